#pragma once

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/MissingReference.h"
#include "engine/Object.h"

class FPScontroller;
class FPSMouseLook;

// Gives the soldier control while the object tagged "EnableHelper" exists and is switched on,
// and takes it away otherwise: the motor's canControl and both look components follow it,
// once per physics step, so switching that object off freezes the soldier within one step.
// The level's MainMenu switches the object off while a panel is up. It sits on the soldier's
// root with the references set to the rig's motor, weapon manager and two look components.
class EnableHelper final : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;

    void Start() override;
    void FixedUpdate() override;

    // Designer fields
    engine::Ref<FPScontroller> fpsController;
    // The weapon manager; none until the soldier is armed, and then nothing to switch.
    engine::Ref<engine::Behaviour> weaponManager;
    engine::Ref<FPSMouseLook> mouseLook1;
    engine::Ref<FPSMouseLook> mouseLook2;

    // Runtime state
    engine::Ref<engine::GameObject> enablerReferenceObject;  // the object tagged "EnableHelper"

private:
    void SetLooks(bool on);

    engine::MissingReference missing_{"EnableHelper"};
};
