#pragma once

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/MissingReference.h"
#include "engine/Object.h"

class FPScontroller;
class FPSMouseLook;
class WeaponManager;

// Gives the soldier control while the object tagged "EnableHelper" exists and is switched on,
// and takes it away otherwise: the motor's canControl, the weapon manager with the weapon in
// hand, and both look components follow it, once per physics step, so switching that object
// off freezes the soldier within one step.
// The level's MainMenu switches the object off while a panel is up. It sits on the soldier's
// root with the references set to the rig's motor, weapon manager and two look components.
class EnableHelper final : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;

    void Start() override;
    void FixedUpdate() override;

    // Designer fields
    engine::Ref<FPScontroller> fpsController;
    engine::Ref<WeaponManager> weaponManager;  // unset: the one below the soldier's root
    engine::Ref<FPSMouseLook> mouseLook1;
    engine::Ref<FPSMouseLook> mouseLook2;

    // Runtime state
    engine::Ref<engine::GameObject> enablerReferenceObject;  // the object tagged "EnableHelper"

private:
    void SetWeapons(bool on);
    void SetLooks(bool on);

    engine::MissingReference missing_{"EnableHelper"};
};
