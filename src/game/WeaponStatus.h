#pragma once

#include <string>

namespace game {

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

    // Implemented by a component that holds weapons: the status of the one in hand, or null
    // when its holder has nothing selected.
    class Source {
    public:
        virtual const WeaponStatus* CurrentWeaponStatus() const = 0;

    protected:
        ~Source() = default;
    };
};

}  // namespace game
