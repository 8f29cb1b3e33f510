#pragma once

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Vector3.h"
#include "game/ActionInput.h"
#include "infantry/player/FPScontroller.h"
#include "infantry/player/SoldierPad.h"

// The soldier's live input driver, on its root beside the motor. Each frame it fills the
// player command from the keyboard, the on-screen controls (through the touch input kit) and the
// first gamepad (SoldierPad), and asks for the pointer while the soldier is controllable; late in
// the frame it hands the command to the motor.
// The keys are the player's bindings (game::Options): by default W/A/S/D and the arrows walk,
// Space held jumps, Left Shift held runs, C and Z toggle crouch and prone, the left button fires,
// the right button aims (held, or toggled as the options say) and R reloads.
class FPSinput : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;

    // Runtime state
    engine::Ref<FPScontroller> motor;  // on the same object, found at creation

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

    // The raw move vector (x sideways, z forwards, each -1..1) as the motor asks for it: a
    // stick half-way out asks for a quarter of the top speed, longer vectors are cut to 1.
    static engine::Vector3 ShapeMove(engine::Vector3 raw);

private:
    engine::MissingReference missing_{"FPSinput"};
    game::HoldOrToggle aim_;
    SoldierPad pad_;
};
