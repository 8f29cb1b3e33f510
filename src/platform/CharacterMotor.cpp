/*
 * Moves the capsule on the same object once per physics step. Update and FixedUpdate both note
 * jump presses; FixedUpdate then steers the level velocity towards the input, gets the vertical
 * speed, moves, and derives velocity and grounded from the outcome. Those two carry over into the
 * next step, where they choose the acceleration and whether a jump is possible.
 */
#include "platform/CharacterMotor.h"

#include <algorithm>
#include <cmath>

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/CharacterController.h"

using engine::CollisionFlags;
using engine::Time;
using engine::Vector3;

namespace platform {
namespace {

constexpr float kJumpMemory = 0.2f;  // s a press waits for the ground

Vector3 Level(Vector3 v) {
    return {v.x, 0, v.z};
}

// Top speed along a unit direction (x across, z along) of the ellipse with these half axes.
float EllipseSpeed(float x, float z, float across, float along) {
    if ((x != 0 && !(across > 0)) || (z != 0 && !(along > 0))) {
        return 0;  // no speed at all that way
    }
    // Solves the ellipse equation for the speed. Straight diagonally backwards with half axes 6
    // and 3: 0.5 / 36 + 0.5 / 9 = 0.069, giving about 3.8 m/s.
    const float terms =
        (x == 0 ? 0 : (x / across) * (x / across)) + (z == 0 ? 0 : (z / along) * (z / along));
    return terms > 0 ? 1 / std::sqrt(terms) : 0;
}

}  // namespace

void CharacterMotor::Fields(engine::FieldVisitor& visitor) {
    FIELD(maxForwardSpeed);
    FIELD(maxSidewaysSpeed);
    FIELD(maxBackwardsSpeed);
    FIELD(maxGroundAcceleration);
    FIELD(maxAirAcceleration);
    FIELD(gravity);
    FIELD(maxFallSpeed);
    FIELD(jumpHeight);
    STATE(inputMoveDirection);
    STATE(inputJump);
    STATE(boostMultiplier);
    STATE(velocity);
    STATE(grounded);
}

void CharacterMotor::Start() {
    controller_ = GetComponent<engine::CharacterController>();
}

void CharacterMotor::Update() {
    // Catches a press that begins and ends between two physics steps.
    NotePress();
}

void CharacterMotor::FixedUpdate() {
    NotePress();
    engine::CharacterController* capsule = controller_.get();
    if (!capsule) {
        if (!reported_) {
            reported_ = true;
            engine::Log::Error(gameObject()->Path(),
                               ": CharacterMotor needs a CharacterController on its object");
        }
        return;
    }
    const float deltaTime = Time::deltaTime();
    if (deltaTime <= 0) {
        return;
    }
    // Level velocity: towards the desired one, by at most the acceleration allows.
    const Vector3 change = Vector3::ClampMagnitude(
        DesiredVelocity() - Level(velocity),
        (grounded ? maxGroundAcceleration : maxAirAcceleration) * deltaTime);
    Vector3 step = (Level(velocity) + change) * deltaTime;
    // Must precede the press down: a jump clears grounded here, and the capsule would otherwise be
    // held to the ground as it takes off.
    const float verticalSpeed = VerticalSpeed(deltaTime);
    step.y = verticalSpeed * deltaTime;
    // On the ground, press down as far as a step, to follow the ground down slopes and stairs.
    const float pressDown =
        grounded ? std::max(capsule->stepOffset, Level(step).magnitude()) : 0.0f;
    step.y -= pressDown;

    engine::Transform& body = *transform();
    const Vector3 before = body.position();
    CollisionFlags touched = capsule->Move(step);
    const bool onGround = HasAny(touched, CollisionFlags::Below);
    if (!onGround && pressDown > 0) {
        capsule->Move({0, pressDown, 0});  // walked off a ledge: take the press back
    }
    // Measured from the real movement, so a wall that stops the body also takes its speed.
    const Vector3 moved = (body.position() - before) / deltaTime;
    const bool blockedAbove = HasAny(touched, CollisionFlags::Above) && verticalSpeed > 0;
    // The vertical part is the intended speed, not the measured one, which would include the press
    // down and slopes.
    velocity = {moved.x, onGround || blockedAbove ? 0 : verticalSpeed, moved.z};
    grounded = onGround;
}

void CharacterMotor::NotePress() {
    // Only the change to held counts, so holding the request does not jump again on landing.
    if (inputJump && !jumpHeld_) {
        pressTime_ = Time::time();
    }
    jumpHeld_ = inputJump;
}

Vector3 CharacterMotor::DesiredVelocity() const {
    Vector3 direction = Vector3::ClampMagnitude(Level(inputMoveDirection), 1);
    if (direction == Vector3::zero()) {
        return Vector3::zero();
    }
    // Turned into the body's own axes only to pick the speed; the result keeps the world
    // direction.
    const Vector3 local = Level(transform()->InverseTransformDirection(direction)).normalized();
    const float along = local.z > 0 ? maxForwardSpeed : maxBackwardsSpeed;
    const float speed = EllipseSpeed(local.x, local.z, maxSidewaysSpeed, along);
    return direction * (speed * boostMultiplier);
}

float CharacterMotor::VerticalSpeed(float deltaTime) {
    if (!grounded) {
        return std::max(velocity.y - gravity * deltaTime, -maxFallSpeed);
    }
    if (jumpHeight > 0 && Time::time() - pressTime_ < kJumpMemory) {
        // Spends the press, so it cannot cause a second jump within the memory time.
        pressTime_ = -100;
        grounded = false;
        // The launch speed that just reaches jumpHeight: height 1 and gravity 10 give about 4.5
        // m/s.
        return std::sqrt(2 * jumpHeight * gravity);
    }
    return std::min(0.0f, velocity.y) - gravity * deltaTime;
}

}  // namespace platform
