#pragma once

#include <string>

namespace game {

// The soldier's weapon kinds, with the values of the weapon's gunType.
enum class WeaponKind { MachineGun = 0, GrenadeLauncher = 1, ShotGun = 2, Knife = 3 };

// What the weapon in the player's hands shows the head-up display and the look: published by
// the weapon holders (the sniper's rifle holder, the soldier's weapon manager), read by HUDs.
struct WeaponStatus {
    std::string name;      // the weapon's name, empty with nothing in hand
    int roundsInClip = 0;  // rounds in the magazine
    int reserve = 0;       // rounds outside the magazine
    int grenades = 0;      // grenades left, launcher only
    bool aimed = false;    // aimed down the sights or through the scope
    int zoomStep = 0;      // zoom step, 0 unzoomed
    bool reloading = false;
    // The soldier's weapons also tell the ammo display and the crosshair these.
    WeaponKind kind = WeaponKind::MachineGun;
    bool fire = false;        // automatic fire asked for in the last input step
    bool canFire = false;     // firing allowed (selected, not put away)
    bool noBullets = false;   // clip empty with reserve left: the automatic reload is pending
    bool singleFire = false;  // one shot per press

    // Implemented by a component that holds weapons: the status of the one in hand, or null
    // when its holder has nothing selected.
    class Source {
    public:
        virtual const WeaponStatus* CurrentWeaponStatus() const = 0;

    protected:
        ~Source() = default;
    };
};

// The soldier's carried weapons in switching order, as the ammo display's tab row shows them:
// implemented by the weapon manager. A tapped tab asks for a switch through the same routine
// as the keys.
class WeaponRack {
public:
    virtual int CarriedCount() const = 0;
    // The status of the carried weapon at `index` (0..CarriedCount()-1), null when unset.
    virtual const WeaponStatus* CarriedStatus(int index) const = 0;
    virtual int SelectedIndex() const = 0;
    // Switches to the carried weapon at `index` when no switch runs; false when it cannot.
    virtual bool RequestSwitch(int index) = 0;

protected:
    ~WeaponRack() = default;
};

}  // namespace game
