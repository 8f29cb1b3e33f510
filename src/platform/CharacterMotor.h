#pragma once

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Vector3.h"

namespace engine {
class CharacterController;
}

namespace platform {

// The sniper player's walker: it moves the character capsule on its own object once per
// physics step, towards the desired move direction at the top speeds (times the boost),
// accelerating as fast as the ground or the air allows, under its own gravity, with a jump on
// each press of the jump request while on the ground (a press up to 0.2 s before landing
// counts). Forwards, sideways and backwards are its own object's, seen from above.
class CharacterMotor : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;

    // Designer fields
    float maxForwardSpeed = 6;         // m/s at boost 1
    float maxSidewaysSpeed = 6;        // m/s
    float maxBackwardsSpeed = 3;       // m/s
    float maxGroundAcceleration = 30;  // m/s², change of velocity on the ground
    float maxAirAcceleration = 20;     // m/s², in the air
    float gravity = 10;                // m/s², downwards
    float maxFallSpeed = 20;           // m/s
    float jumpHeight = 1;              // m; 0 cannot jump

    // Runtime state: inputs, written by the sniper controller
    engine::Vector3 inputMoveDirection;  // world space, length 0..1; its height is ignored
    bool inputJump = false;              // the jump request, held or not
    float boostMultiplier = 1;           // multiplies the three top speeds
    // Runtime state: results
    engine::Vector3 velocity;  // m/s of the body, as it moved in the last step
    bool grounded = false;     // standing on something after the last step

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    void NotePress();
    engine::Vector3 DesiredVelocity() const;
    float VerticalSpeed(float deltaTime);

    engine::Ref<engine::CharacterController> controller_;
    bool jumpHeld_ = false;
    float pressTime_ = -100;  // s of game time of a press not yet jumped on
    bool reported_ = false;   // the missing capsule has been logged
};

}  // namespace platform
