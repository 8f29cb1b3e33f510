#pragma once

#include <array>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"
#include "engine/Coroutine.h"
#include "engine/Fields.h"
#include "engine/Math.h"
#include "engine/MissingReference.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Contacts.h"

// How a moving platform's velocity carries over when the soldier jumps or falls off it.
enum class FPSMovementTransferOnJump {
    None = 0,
    InitTransfer = 1,
    PermaTransfer = 2,
    PermaLocked = 3
};

template <>
struct engine::EnumNames<FPSMovementTransferOnJump> {
    static constexpr std::array names{"None", "InitTransfer", "PermaTransfer", "PermaLocked"};
};

// One key of a speed curve: the factor `value` at `time` (degrees of slope).
struct FPSCurveKey {
    float time = 0;
    float value = 0;

    void Fields(engine::FieldVisitor& visitor);
};

// A curve of float over degrees with flat tangents at every key: it eases between keys and
// holds the end values beyond the first and last key. No keys reads as 1 (no slowdown).
struct FPSSpeedCurve {
    std::vector<FPSCurveKey> keys;

    void Fields(engine::FieldVisitor& visitor);
    float Evaluate(float time) const;
};

// The affine part of a local-to-world matrix: where a platform's transform takes a local point.
struct FPSPlatformMatrix {
    engine::Vector3 axisX;  // images of the local unit axes (scaled and turned)
    engine::Vector3 axisY;
    engine::Vector3 axisZ;
    engine::Vector3 origin;

    void Fields(engine::FieldVisitor& visitor);
    static FPSPlatformMatrix Of(const engine::Transform& transform);
    engine::Vector3 MultiplyPoint(engine::Vector3 point) const;
};

struct FPScontrollerMovement {
    // Designer fields
    float maxForwardSpeed = 10;    // units/s; replaced from the first step by run and stance
    float maxSidewaysSpeed = 10;   // units/s; likewise
    float maxBackwardsSpeed = 10;  // units/s; likewise
    float WalkSpeed = 6;           // units/s forwards and sideways; backwards half of it
    float RunSpeed = 9;            // units/s forwards and sideways
    bool canCrouch = true;
    float CrouchSpeed = 3;      // units/s in every direction
    float crouchHeight = 1.5f;  // capsule and look-object height crouched, units
    float crouchSmooth = 8;     // stance easing: each step covers dt / crouchSmooth of the way
    bool canProne = true;
    float ProneSpeed = 1.5f;   // units/s in every direction
    float proneHeight = 0.7f;  // capsule and look-object height prone, units
    FPSSpeedCurve slopeSpeedMultiplier{{{-90, 1}, {0, 1}, {90, 0}}};  // factor over slope, degrees
    float maxGroundAcceleration = 30;  // units/s of velocity change per second
    float maxAirAcceleration = 20;     // likewise in the air
    float gravity = 10;                // units/s²
    float maxFallSpeed = 20;           // units/s
    bool enableGravity = true;         // false on ladders

    // Runtime state
    engine::CollisionFlags collisionFlags = engine::CollisionFlags::None;
    engine::Vector3 velocity;
    engine::Vector3 frameVelocity;  // platform velocity handed over on the last jump or fall
    engine::Vector3 hitPoint;
    engine::Vector3 lastHitPoint{engine::Math::Infinity, 0, 0};

    void Fields(engine::FieldVisitor& visitor);
};

struct FPScontrollerJumping {
    // Designer fields
    bool enabled = true;
    float baseHeight = 1;          // units the take-off speed lifts to
    float extraHeight = 4.1f;      // replaced from the first step by the run logic
    float perpAmount = 0;          // lean of the jump towards the ground normal, walkable ground
    float steepPerpAmount = 0.5f;  // likewise on ground too steep to walk

    // Runtime state
    bool jumping = false;
    bool holdingJumpButton = false;
    float lastStartTime = 0;          // s
    float lastButtonDownTime = -100;  // s; -100: no pending press
    engine::Vector3 jumpDir{0, 1, 0};

    void Fields(engine::FieldVisitor& visitor);
};

struct FPScontrollerMovingPlatform {
    // Designer fields
    bool enabled = true;
    FPSMovementTransferOnJump movementTransfer = FPSMovementTransferOnJump::PermaTransfer;

    // Runtime state
    engine::Ref<engine::Transform> hitPlatform;
    engine::Ref<engine::Transform> activePlatform;
    engine::Vector3 activeLocalPoint;
    engine::Vector3 activeGlobalPoint;
    engine::Quaternion activeLocalRotation;
    engine::Quaternion activeGlobalRotation;
    FPSPlatformMatrix lastMatrix;
    engine::Vector3 platformVelocity;
    bool newPlatform = false;

    void Fields(engine::FieldVisitor& visitor);
};

struct FPScontrollerSliding {
    // Designer fields
    bool enabled = true;        // read only by IsSliding
    float slidingSpeed = 15;    // units/s down a slope too steep to walk
    float sidewaysControl = 1;  // share of the input across the slope
    float speedControl = 0.4f;  // share of the input along the slope

    void Fields(engine::FieldVisitor& visitor);
};

struct FPScontrollerPushing {
    // Designer fields
    bool canPush = true;
    float pushPower = 2;  // units/s per unit of move direction

    void Fields(engine::FieldVisitor& visitor);
};

// Measured but not applied: the soldier has no health.
struct FallDamage {
    // Designer fields
    float fallLimit = 0.5f;
    float fallDamageMultiplier = 5;

    void Fields(engine::FieldVisitor& visitor);
};

// The infantry soldier's motor on its root object: walks, runs, jumps, falls, slides, rides
// platforms, pushes loose bodies, changes stance and hands the capsule to the ladder. It
// moves the character capsule on its own object once per physics step, so the outcome is the
// same at any frame time; its input fields are written by FPSinput.
class FPScontroller : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;
    static void Operations(engine::OperationList<FPScontroller>& operations);

    // Designer fields
    bool canControl = true;                   // false: no move or jump input, stances frozen
    engine::Ref<engine::GameObject> lookObj;  // camera holder; its local height follows the stance
    FPScontrollerMovement movement;
    FPScontrollerJumping jumping;
    FPScontrollerMovingPlatform movingPlatform;
    FPScontrollerSliding sliding;
    FPScontrollerPushing pushing;
    FallDamage fallDamage;

    // Runtime state
    bool Running = false;
    bool Walking = false;  // horizontal speed above 0.01 on x or z in the last step
    bool canRun = false;   // true from start-up
    bool onLadder = false;
    engine::Vector3 inputMoveDirection;  // world space, length at most 1
    bool inputJump = false;              // jump held
    bool inputRun = false;               // run held
    bool inputCrouch = false;            // crouch toggle: used up by the step that acts on it
    bool inputProne = false;             // prone toggle: likewise
    bool crouch = false;
    float standartHeight = 0;    // standing capsule height, from start-up
    float centerY = 0;           // standing capsule centre height, from start-up
    bool canStand = true;        // headroom to rise one stance
    bool canStandCrouch = true;  // headroom for the full standing height
    bool prone = false;
    bool grounded = true;
    engine::Vector3 groundNormal;      // this step's ground contact; zero with none
    engine::Vector3 lastGroundNormal;  // groundNormal of the previous step
    engine::Ref<engine::Transform> tr;
    engine::Ref<engine::CharacterController> controller;
    float playerYSpeed = 0;       // units/s downwards, positive while falling
    float previousPositionY = 0;  // soldier height at the previous physics step
    float timeInAir = 0;          // s spent falling while not grounded; reset on ladders only

    void Awake() override;
    void FixedUpdate() override;
    void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;

    // Messages from the ladder.
    void OnLadder();
    void OffLadder();

    // Queries, also by name (non-const, as named operations are).
    bool IsJumping() { return jumping.jumping; }
    bool IsSliding();
    bool IsTouchingCeiling();
    bool IsGrounded() { return grounded; }
    engine::Vector3 GetDirection() { return inputMoveDirection; }
    void SetControllable(bool controllable) { canControl = controllable; }
    void SetVelocity(engine::Vector3 velocity);

private:
    engine::Coroutine setupBools();
    // One physics step: the platform and fall tracking, then the movement, run and stance step.
    void PlatformVelocityStep(float dt);
    void FallTrackingStep(float dt);
    void FrameStep(float dt);
    void UpdateFunction(float dt);
    engine::Vector3 ApplyInputVelocityChange(engine::Vector3 velocity, float dt);
    engine::Vector3 ApplyGravityAndJumping(engine::Vector3 velocity, float dt);
    void CarryWithPlatform();
    void GroundTransitions(float pushDown);
    void RememberPlatformPoint();
    bool MoveWithPlatform() const;
    bool IsGroundedTest() const { return groundNormal.y > 0.01f; }
    void SubtractNewPlatformVelocity();
    bool TransfersOnJump() const;
    void OnRunning();
    void OffRunning();
    void Crouch(float dt);
    void Prone(float dt);
    void StandingRecovery(float dt);
    void EaseStance(float height, float centreY, float dt);
    bool HeadroomBlocked(float distance) const;
    bool TooSteep() const;
    engine::Vector3 GetDesiredHorizontalVelocity() const;
    engine::Vector3 AdjustGroundVelocityToNormal(engine::Vector3 hVelocity,
                                                 engine::Vector3 normal) const;
    float GetMaxAcceleration(bool isGrounded) const;
    float CalculateJumpVerticalSpeed(float targetJumpHeight) const;
    float MaxSpeedInDirection(engine::Vector3 desiredMovementDirection) const;
    bool HasRig();

    engine::MissingReference missing_{"FPScontroller"};
};
