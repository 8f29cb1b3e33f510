#pragma once

#include <vector>

#include "engine/AssetRef.h"
#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"
#include "engine/Coroutine.h"
#include "engine/Fields.h"
#include "engine/MissingReference.h"
#include "engine/audio/AudioClip.h"
#include "game/SoldierStatus.h"
#include "game/WeaponStatus.h"

class FPScontroller;
class WeaponScript;

// The soldier's weapon holder: the object whose children are the weapon objects. It keeps the
// weapons carried, in switching order, and the one in hand. A switch puts the old weapon away
// ("deselectWeapon"), waits SwitchTime, plays the take-in sound, swaps the objects and takes
// the new one in ("selectWeapon"). Keys 1 and 2, the mouse wheel and the ammo display's tabs
// all switch through the same routine, and only while no switch runs. It publishes the weapon
// in hand and the carried row to the HUD, and the root motor's flags for the crosshair.
class WeaponManager : public engine::Behaviour,
                      public game::WeaponStatus::Source,
                      public game::WeaponRack,
                      public game::SoldierStatus::Source {
public:
    void Fields(engine::FieldVisitor& visitor) override;
    static void Operations(engine::OperationList<WeaponManager>& operations);

    // Designer fields
    float SwitchTime = 0.5f;  // s from putting the old weapon away to taking the new one in
    engine::Ref<WeaponScript> SelectedWeapon;  // runtime: allWeapons[index], every frame
    int index = 0;                             // the weapon in hand within allWeapons
    engine::AssetRef<engine::AudioClip> takeInAudio;
    std::vector<engine::Ref<WeaponScript>> allWeapons;     // carried, in switching order
    engine::Ref<engine::GameObject> defaultPrimaryWeap;    // not read
    engine::Ref<engine::GameObject> defaultSecondaryWeap;  // not read

    // Runtime state
    std::vector<engine::Ref<WeaponScript>> availableWeapons;  // every weapon under the holder
    bool canSwitch = false;                                   // no switch runs

    void Awake() override;
    void Update() override;

    void TakeFirstWeapon(engine::GameObject* nextWeapon);
    // The switch routine, for the caller to start: the manager's keys, or a pick-up.
    engine::Coroutine SwitchWeapons(engine::GameObject* currentWeapon,
                                    engine::GameObject* nextWeapon);

    // Switches to the next or the previous carried weapon, wrapping round, when no switch runs.
    void NextWeapon();
    void PreviousWeapon();
    // Switches to the knife among the carried weapons (the pad's right-stick press).
    void TakeKnife();

    const game::WeaponStatus* CurrentWeaponStatus() const override;
    int CarriedCount() const override;
    const game::WeaponStatus* CarriedStatus(int carried) const override;
    int SelectedIndex() const override { return index; }
    bool RequestSwitch(int carried) override;
    const game::SoldierStatus* CurrentSoldierStatus() const override;

private:
    void SwitchTo(int carried);
    void PlayTakeIn();
    engine::GameObject* CarriedObject(int carried, const char* operation);

    engine::Ref<FPScontroller> motor_;  // on the soldier's root, for the crosshair's flags
    mutable game::SoldierStatus soldier_;
    engine::MissingReference missing_{"WeaponManager"};
};
