/*
 * Moves a soldier's capsule: input, slope, gravity, jumps and platforms make a velocity, the
 * CharacterController moves by it, and the velocity is then measured back from the distance really
 * covered. Each physics step first updates the platform's velocity and the fall tracking, then
 * moves, then settles running, walking and the stances, whose capsule height and top speeds the
 * next move uses. During a move the collision callback records the ground normal and the object
 * hit, and the code after the move reads them. `grounded` and `movement.velocity` carry over
 * between steps, so the order of the calls matters.
 */
#include "infantry/player/FPScontroller.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/ActionInput.h"
#include "game/MessageNames.h"
#include "game/PadResponse.h"

using namespace engine;

namespace {

// A jump press is remembered this long before landing, s.
constexpr float kJumpBuffer = 0.2f;
// Running lifts the jump's extra height by this much, units.
constexpr float kRunJumpBonus = 0.15f;
// A stance's ease stops this close to its target height, units.
constexpr float kStanceTolerance = 0.01f;

Vector3 Horizontal(Vector3 v) {
    return {v.x, 0, v.z};
}

// The up direction turned towards `normal` by the share `t` of the angle between them.
Vector3 LeanFromUp(Vector3 normal, float t) {
    // A zero normal means no ground contact was recorded, and there is no angle to lean by.
    if (normal == Vector3::zero()) {
        return Vector3::up();
    }
    const Quaternion towards = Quaternion::FromToRotation(Vector3::up(), normal);
    return Quaternion::Slerp(Quaternion::identity(), towards, t) * Vector3::up();
}

}  // namespace

void FPSCurveKey::Fields(FieldVisitor& visitor) {
    FIELD(time, -90, 90, "degrees");
    FIELD(value);
}

void FPSSpeedCurve::Fields(FieldVisitor& visitor) {
    FIELD(keys);
}

float FPSSpeedCurve::Evaluate(float time) const {
    if (keys.empty()) {
        return 1;
    }
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        const FPSCurveKey& from = keys[i - 1];
        const FPSCurveKey& to = keys[i];
        if (time <= to.time) {
            // Flat tangents at both keys: the Hermite blend reduces to a smoothstep.
            const float s = Math::InverseLerp(from.time, to.time, time);
            return Math::LerpUnclamped(from.value, to.value, s * s * (3 - 2 * s));
        }
    }
    return keys.back().value;
}

void FPSPlatformMatrix::Fields(FieldVisitor& visitor) {
    STATE(axisX);
    STATE(axisY);
    STATE(axisZ);
    STATE(origin);
}

// Keeps the transformed unit axes as offsets from the origin, so scale is held along with
// rotation, and a platform's earlier pose can still be applied after the platform has moved on.
FPSPlatformMatrix FPSPlatformMatrix::Of(const Transform& transform) {
    const Vector3 origin = transform.position();
    return {transform.TransformPoint(Vector3::right()) - origin,
            transform.TransformPoint(Vector3::up()) - origin,
            transform.TransformPoint(Vector3::forward()) - origin, origin};
}

Vector3 FPSPlatformMatrix::MultiplyPoint(Vector3 point) const {
    return origin + axisX * point.x + axisY * point.y + axisZ * point.z;
}

void FPScontrollerMovement::Fields(FieldVisitor& visitor) {
    FIELD(maxForwardSpeed, AtLeast(0), "units/s");
    FIELD(maxSidewaysSpeed, AtLeast(0), "units/s");
    FIELD(maxBackwardsSpeed, AtLeast(0), "units/s");
    FIELD(WalkSpeed, AtLeast(0), "units/s");
    FIELD(RunSpeed, AtLeast(0), "units/s");
    FIELD(canCrouch);
    FIELD(CrouchSpeed, AtLeast(0), "units/s");
    FIELD(crouchHeight, AtLeast(0), "units");
    FIELD(crouchSmooth, AtLeast(0), "s");
    FIELD(canProne);
    FIELD(ProneSpeed, AtLeast(0), "units/s");
    FIELD(proneHeight, AtLeast(0), "units");
    FIELD(slopeSpeedMultiplier);
    FIELD(maxGroundAcceleration, AtLeast(0), "units/s²");
    FIELD(maxAirAcceleration, AtLeast(0), "units/s²");
    FIELD(gravity, AtLeast(0), "units/s²");
    FIELD(maxFallSpeed, AtLeast(0), "units/s");
    FIELD(enableGravity);
    STATE(collisionFlags);
    STATE(velocity);
    STATE(frameVelocity);
    STATE(hitPoint);
    STATE(lastHitPoint);
}

void FPScontrollerJumping::Fields(FieldVisitor& visitor) {
    FIELD(enabled);
    FIELD(baseHeight, AtLeast(0), "units");
    FIELD(extraHeight, AtLeast(0), "units");
    FIELD(perpAmount, 0, 1);
    FIELD(steepPerpAmount, 0, 1);
    STATE(jumping);
    STATE(holdingJumpButton);
    STATE(lastStartTime);
    STATE(lastButtonDownTime);
    STATE(jumpDir);
}

void FPScontrollerMovingPlatform::Fields(FieldVisitor& visitor) {
    FIELD(enabled);
    FIELD(movementTransfer);
    STATE(hitPlatform);
    STATE(activePlatform);
    STATE(activeLocalPoint);
    STATE(activeGlobalPoint);
    STATE(activeLocalRotation);
    STATE(activeGlobalRotation);
    STATE(lastMatrix);
    STATE(platformVelocity);
    STATE(newPlatform);
}

void FPScontrollerSliding::Fields(FieldVisitor& visitor) {
    FIELD(enabled);
    FIELD(slidingSpeed, AtLeast(0), "units/s");
    FIELD(sidewaysControl, AtLeast(0));
    FIELD(speedControl, AtLeast(0));
}

void FPScontrollerPushing::Fields(FieldVisitor& visitor) {
    FIELD(canPush);
    FIELD(pushPower, AtLeast(0), "units/s");
}

void FallDamage::Fields(FieldVisitor& visitor) {
    FIELD(fallLimit, AtLeast(0));
    FIELD(fallDamageMultiplier, AtLeast(0));
}

void FPScontroller::Fields(FieldVisitor& visitor) {
    FIELD(canControl);
    FIELD(lookObj);
    FIELD(movement);
    FIELD(jumping);
    FIELD(movingPlatform);
    FIELD(sliding);
    FIELD(pushing);
    FIELD(fallDamage);
    STATE(Running);
    STATE(Walking);
    STATE(canRun);
    STATE(onLadder);
    STATE(inputMoveDirection);
    STATE(inputJump);
    STATE(inputRun);
    STATE(inputCrouch);
    STATE(inputProne);
    STATE(crouch);
    STATE(standartHeight);
    STATE(centerY);
    STATE(canStand);
    STATE(canStandCrouch);
    STATE(prone);
    STATE(grounded);
    STATE(groundNormal);
    STATE(lastGroundNormal);
    STATE(tr);
    STATE(controller);
    STATE(playerYSpeed);
    STATE(previousPositionY);
    STATE(timeInAir);
}

void FPScontroller::Operations(OperationList<FPScontroller>& operations) {
    operations.Add(game::Messages::OnLadder, &FPScontroller::OnLadder);
    operations.Add(game::Messages::OffLadder, &FPScontroller::OffLadder);
    operations.Add("IsJumping", &FPScontroller::IsJumping);
    operations.Add("IsSliding", &FPScontroller::IsSliding);
    operations.Add("IsTouchingCeiling", &FPScontroller::IsTouchingCeiling);
    operations.Add("IsGrounded", &FPScontroller::IsGrounded);
    operations.Add("GetDirection", &FPScontroller::GetDirection);
    operations.Add("SetControllable", &FPScontroller::SetControllable);
    operations.Add("SetVelocity", &FPScontroller::SetVelocity);
}

// The standing height and centre are read here, before a stance alters the capsule.
// StandingRecovery eases back to them, and Crouch tests the headroom with that height.
void FPScontroller::Awake() {
    tr = transform();
    controller = GetComponent<CharacterController>();
    if (controller) {
        standartHeight = controller->height;
        centerY = controller->center.y;
    }
    canRun = true;
    canStand = true;
    StartCoroutine(setupBools());
}

// The original game starts every soldier with prone allowed for a moment; a designer value of
// false comes back after 0.2 s.
Coroutine FPScontroller::setupBools() {
    if (movement.canProne) {
        co_return;
    }
    movement.canProne = true;
    co_await Wait(0.2);
    movement.canProne = false;
}

// The whole motor runs in the physics step: walking, stances and ladders then come out the
// same at any frame time.
void FPScontroller::FixedUpdate() {
    if (!HasRig()) {
        return;
    }
    const float dt = Time::deltaTime();
    // Comes before the move, because a jump or a fall inside FrameStep hands this velocity over to
    // the soldier.
    PlatformVelocityStep(dt);
    FallTrackingStep(dt);
    FrameStep(dt);
    // A stance toggle acts once, however many steps a frame holds.
    inputCrouch = false;
    inputProne = false;
}

void FPScontroller::PlatformVelocityStep(float dt) {
    FPScontrollerMovingPlatform& platform = movingPlatform;
    if (!platform.enabled) {
        return;
    }
    Transform* active = platform.activePlatform.get();
    if (!active) {
        platform.platformVelocity = Vector3::zero();
        return;
    }
    const FPSPlatformMatrix now = FPSPlatformMatrix::Of(*active);
    // A platform taken up in the last move skips one measurement, and platformVelocity keeps its
    // earlier value for that step.
    if (!platform.newPlatform) {
        // Compares where the remembered contact point sits now with where the last pose puts it:
        // 0.1 units of travel in a 0.02 s step makes 5 units/s.
        platform.platformVelocity = (now.MultiplyPoint(platform.activeLocalPoint) -
                                     platform.lastMatrix.MultiplyPoint(platform.activeLocalPoint)) /
                                    dt;
    }
    platform.lastMatrix = now;
    platform.newPlatform = false;
}

void FPScontroller::FallTrackingStep(float dt) {
    const float y = tr->position().y;
    // Positive means downwards: dropping from 10 to 9.9 in 0.02 s gives 5. The rising part of a
    // jump therefore adds nothing to timeInAir.
    playerYSpeed = (previousPositionY - y) / dt;
    if (!grounded && playerYSpeed > 0) {
        timeInAir += dt;
    }
    if (onLadder) {
        timeInAir = 0;
    }
    previousPositionY = y;
}

void FPScontroller::FrameStep(float dt) {
    UpdateFunction(dt);
    // Running is asked of the forward keys' own axis, as the original game does, or of the
    // pad's left stick, read as live.
    const float forward =
        std::max(game::ActionAxis(game::Action::Back, game::Action::Forward, "Vertical"),
                 game::PadWalkForward());
    // Walking is set further down from the measured velocity, so this test sees the value of the
    // step before: a soldier has to be moving already before he can run.
    if (forward > 0.1f && inputRun && canRun && Walking && !onLadder) {
        // When the headroom flags refuse, neither OnRunning nor OffRunning is called, and Running
        // and the top speeds stay as they were.
        if (canStand && canStandCrouch) {
            OnRunning();
        }
    } else {
        OffRunning();
    }
    const Vector3 velocity = movement.velocity;
    Walking = std::abs(velocity.x) > 0.01f || std::abs(velocity.z) > 0.01f;
    // Without control the stances neither toggle nor ease, but the move above has already run, so
    // gravity and platforms still act on the soldier.
    if (!canControl) {
        return;
    }
    if (movement.canCrouch && !onLadder) {
        Crouch(dt);
    }
    if (movement.canProne && !onLadder) {
        Prone(dt);
    }
    if (onLadder) {
        grounded = false;
        crouch = false;
        // StandingRecovery would pull the capsule up against the crouch or prone ease, so it is
        // kept for a soldier in neither stance. One on a ladder has just had both flags cleared
        // and does get it.
        prone = false;
    } else if (crouch || prone) {
        return;
    }
    StandingRecovery(dt);
}

void FPScontroller::UpdateFunction(float dt) {
    Vector3 velocity = ApplyInputVelocityChange(movement.velocity, dt);
    if (movement.enableGravity) {
        if ((prone || crouch) && inputJump) {
            return;  // the jump stands the soldier up instead; nothing moves this step
        }
        velocity = ApplyGravityAndJumping(velocity, dt);
    }
    if (MoveWithPlatform()) {
        CarryWithPlatform();
    }

    // Taken after the platform's carry, so that the carried distance does not enter the velocity
    // measured below.
    const Vector3 lastPosition = tr->position();
    Vector3 offset = velocity * dt;
    // Grounded, the move reaches down to stay on steps and slopes; undone on leaving the ground.
    const float pushDown = std::max(controller->stepOffset, Horizontal(offset).magnitude());
    if (grounded) {
        offset.y -= pushDown;
    }
    // Both are cleared because OnControllerColliderHit fills them during the move. A leftover
    // normal would hide the new contacts, as the callback accepts only steeper values of y.
    movingPlatform.hitPlatform.Reset(nullptr);
    groundNormal = Vector3::zero();
    movement.collisionFlags = controller->Move(offset);
    // The last point and normal are replaced only after the move, since the callback compares new
    // contacts with those of the previous one.
    movement.lastHitPoint = movement.hitPoint;
    lastGroundNormal = groundNormal;

    FPScontrollerMovingPlatform& platform = movingPlatform;
    if (platform.enabled && platform.hitPlatform &&
        platform.activePlatform.get() != platform.hitPlatform.get()) {
        // Whatever ground was hit becomes the active platform, moving or not; ground at rest
        // simply measures a velocity of zero.
        platform.activePlatform = platform.hitPlatform;
        platform.lastMatrix = FPSPlatformMatrix::Of(*platform.activePlatform);
        platform.newPlatform = true;
    }

    // The measured horizontal velocity never exceeds the asked one nor points against it.
    const Vector3 oldHorizontal = Horizontal(velocity);
    movement.velocity = (tr->position() - lastPosition) / dt;
    const Vector3 newHorizontal = Horizontal(movement.velocity);
    const Vector3 vertical{0, movement.velocity.y, 0};
    // With no horizontal motion asked for, the share below would divide by zero, and a sideways
    // shift caused by contact is not kept as speed.
    if (oldHorizontal == Vector3::zero()) {
        movement.velocity = vertical;
    } else {
        // The share is the part of the asked motion really covered. Asked (4, 0, 0) and measured
        // (3, 0, 1) along an obstacle give 12 / 16 = 0.75, so (3, 0, 0) is kept.
        const float share = Math::Clamp01(Vector3::Dot(newHorizontal, oldHorizontal) /
                                          oldHorizontal.sqrMagnitude());
        movement.velocity = oldHorizontal * share + vertical;
    }
    // True when the soldier ended lower than asked. Going downhill the reach down causes this:
    // asked -0.5 and measured -3 puts -0.5 back, so the reach does not turn into fall speed.
    if (movement.velocity.y < velocity.y - 0.001f) {
        if (movement.velocity.y < 0) {
            movement.velocity.y = velocity.y;  // a fall slowed by contact keeps its speed
        } else {
            jumping.holdingJumpButton = false;  // a jump that hit something gets no more lift
        }
    }
    // Follows the measuring, because losing or meeting ground adds or subtracts the platform's
    // velocity on the final value, which would otherwise be overwritten.
    GroundTransitions(pushDown);
    // Asked again because the move may have changed both `grounded` and the platform. The point
    // stored here is what the next step's carry starts from.
    if (MoveWithPlatform()) {
        RememberPlatformPoint();
    }
}

// Builds a desired velocity and brings the current one towards it by at most acceleration times
// dt: 30 units/s² over 0.02 s allows a change of 0.6 units/s a step.
Vector3 FPScontroller::ApplyInputVelocityChange(Vector3 velocity, float dt) {
    if (!canControl) {
        inputMoveDirection = Vector3::zero();
    }
    Vector3 desired;
    if (grounded && TooSteep()) {
        const Vector3 downhill = Horizontal(groundNormal).normalized();
        const Vector3 along = Vector3::Project(inputMoveDirection, downhill);
        // The slide goes downhill by itself and input only bends it. With a slidingSpeed of 15 and
        // a speedControl of 0.4, full input downhill gives 1.4 * 15 = 21, full input uphill 0.6 *
        // 15 = 9.
        desired = (downhill + along * sliding.speedControl +
                   (inputMoveDirection - along) * sliding.sidewaysControl) *
                  sliding.slidingSpeed;
    } else {
        desired = GetDesiredHorizontalVelocity();
    }
    if (movingPlatform.enabled &&
        movingPlatform.movementTransfer == FPSMovementTransferOnJump::PermaTransfer) {
        // The platform's velocity from take-off stays part of the target, so air acceleration does
        // not brake it away. The next ground contact sets frameVelocity to zero.
        desired += movement.frameVelocity;
        desired.y = 0;
    }
    if (grounded) {
        desired = AdjustGroundVelocityToNormal(desired, groundNormal);
    } else {
        // Keeps fall speed from using up the acceleration limit. With gravity on,
        // ApplyGravityAndJumping takes the vertical speed from movement.velocity again.
        velocity.y = 0;
    }
    const float maxChange = GetMaxAcceleration(grounded) * dt;
    const Vector3 change = Vector3::ClampMagnitude(desired - velocity, maxChange);
    // Without control the input is already zero: on walkable ground the soldier brakes to a stop,
    // in the air he keeps his horizontal speed.
    if (grounded || canControl) {
        velocity += change;
    }
    // Uphill the adjusted velocity points upwards. That part is dropped and the climb is left to
    // the controller's own move, while a downward part is kept.
    if (grounded) {
        velocity.y = std::min(velocity.y, 0.0f);
    }
    return velocity;
}

Vector3 FPScontroller::ApplyGravityAndJumping(Vector3 velocity, float dt) {
    FPScontrollerJumping& jump = jumping;
    const float now = Time::time();
    if (!inputJump || !canControl) {
        jump.holdingJumpButton = false;
        jump.lastButtonDownTime = -100;
    }
    // A stored press time is not moved on while the button stays down, so a press older than the
    // buffer no longer causes a jump on landing. The -100 stands for no press and lies far outside
    // the buffer.
    if (inputJump && jump.lastButtonDownTime < 0 && canControl) {
        jump.lastButtonDownTime = now;
    }
    if (grounded) {
        velocity.y = std::min(0.0f, velocity.y) - movement.gravity * dt;
    } else {
        velocity.y = movement.velocity.y - movement.gravity * dt;
        // While the jump is held, gravity is cancelled along the jump for the extra lift time.
        const float liftTime = jump.extraHeight / CalculateJumpVerticalSpeed(jump.baseHeight);
        if (jump.jumping && jump.holdingJumpButton && now < jump.lastStartTime + liftTime) {
            velocity += jump.jumpDir * movement.gravity * dt;
        }
        velocity.y = std::max(velocity.y, -movement.maxFallSpeed);
    }
    if (!grounded) {
        return velocity;
    }
    if (!(jump.enabled && canControl && now - jump.lastButtonDownTime < kJumpBuffer)) {
        jump.holdingJumpButton = false;
        return velocity;
    }
    // Cleared before the move, so this step gets no reach down, which would hold the soldier on
    // the ground.
    grounded = false;
    jump.jumping = true;
    jump.lastStartTime = now;
    jump.lastButtonDownTime = -100;
    jump.holdingJumpButton = true;
    // On a 30 degree slope a share of 0.5 makes the jump leave 15 degrees off the vertical.
    jump.jumpDir = LeanFromUp(groundNormal, TooSteep() ? jump.steepPerpAmount : jump.perpAmount);
    // Removes the gravity just subtracted, so that the take-off has its full speed.
    velocity.y = 0;
    velocity += jump.jumpDir * CalculateJumpVerticalSpeed(jump.baseHeight);
    if (TransfersOnJump()) {
        movement.frameVelocity = movingPlatform.platformVelocity;
        velocity += movingPlatform.platformVelocity;
    }
    gameObject()->SendMessage(game::Messages::OnJump, {}, false);
    return velocity;
}

// Needs an active platform, which MoveWithPlatform has checked. The soldier is shifted by the
// distance the remembered point travelled with the platform; going through Move, the shift is
// still subject to collisions.
void FPScontroller::CarryWithPlatform() {
    FPScontrollerMovingPlatform& platform = movingPlatform;
    Transform& active = *platform.activePlatform;
    const Vector3 newGlobalPoint = active.TransformPoint(platform.activeLocalPoint);
    const Vector3 carried = newGlobalPoint - platform.activeGlobalPoint;
    if (carried != Vector3::zero()) {
        controller->Move(carried);
    }
    const Quaternion newGlobalRotation = active.rotation() * platform.activeLocalRotation;
    const Quaternion turned =
        newGlobalRotation * Quaternion::Inverse(platform.activeGlobalRotation);
    // Only the turn about the vertical is passed on, so a tilting platform does not tip the
    // soldier over.
    const float yaw = turned.eulerAngles().y;
    if (yaw != 0) {
        tr->Rotate(Vector3{0, yaw, 0});
    }
}

// Compares the state before the move with the contacts made in it. A jump has cleared `grounded`
// beforehand, so only walking off an edge or losing the ground sends OnFall.
void FPScontroller::GroundTransitions(float pushDown) {
    if (grounded && !IsGroundedTest()) {
        grounded = false;
        if (TransfersOnJump()) {
            movement.frameVelocity = movingPlatform.platformVelocity;
            movement.velocity += movingPlatform.platformVelocity;
        }
        gameObject()->SendMessage(game::Messages::OnFall, {}, false);
        tr->SetPosition(tr->position() + Vector3::up() * pushDown);
    } else if (!grounded && IsGroundedTest()) {
        grounded = true;
        jumping.jumping = false;
        // From here on CarryWithPlatform moves the soldier along, so the platform's velocity must
        // leave his own or it would count twice.
        SubtractNewPlatformVelocity();
        gameObject()->SendMessage(game::Messages::OnLand, {}, false);
    }
}

// Stores one point and the soldier's rotation both in world space and relative to the platform;
// CarryWithPlatform derives the platform's motion from the difference. A centre at 1, height 2 and
// radius 0.4 put the point 0.4 above the soldier's position.
void FPScontroller::RememberPlatformPoint() {
    FPScontrollerMovingPlatform& platform = movingPlatform;
    const Transform& active = *platform.activePlatform;
    // The centre of the capsule's bottom sphere.
    const float bottomSphere =
        controller->center.y - controller->height * 0.5f + controller->radius;
    platform.activeGlobalPoint = tr->position() + Vector3{0, bottomSphere, 0};
    platform.activeLocalPoint = active.InverseTransformPoint(platform.activeGlobalPoint);
    platform.activeGlobalRotation = tr->rotation();
    platform.activeLocalRotation =
        Quaternion::Inverse(active.rotation()) * platform.activeGlobalRotation;
}

// PermaLocked keeps the soldier tied to the platform even in the air; the other modes carry him
// only while grounded.
bool FPScontroller::MoveWithPlatform() const {
    return movingPlatform.enabled &&
           (grounded ||
            movingPlatform.movementTransfer == FPSMovementTransferOnJump::PermaLocked) &&
           movingPlatform.activePlatform;
}

void FPScontroller::SubtractNewPlatformVelocity() {
    // A platform met in this very step hands over nothing; the one left behind takes its own back.
    if (TransfersOnJump() && !movingPlatform.newPlatform) {
        movement.velocity -= movingPlatform.platformVelocity;
    }
}

bool FPScontroller::TransfersOnJump() const {
    const FPSMovementTransferOnJump transfer = movingPlatform.movementTransfer;
    return movingPlatform.enabled && (transfer == FPSMovementTransferOnJump::InitTransfer ||
                                      transfer == FPSMovementTransferOnJump::PermaTransfer);
}

void FPScontroller::OnControllerColliderHit(const ControllerColliderHit& hit) {
    // Keeps the most upright contact of a downward move: a normal with y = 0.9 replaces one with
    // 0.5, not the other way round. Walls and ceilings, with y at or below zero, never count as
    // ground.
    if (hit.normal.y > 0 && hit.normal.y > groundNormal.y && hit.moveDirection.y < 0) {
        // A contact point that stays put keeps the ground normal steady.
        const bool moved = (hit.point - movement.lastHitPoint).sqrMagnitude() > 0.001f;
        groundNormal = moved || lastGroundNormal == Vector3::zero() ? hit.normal : lastGroundNormal;
        movingPlatform.hitPlatform.Reset(hit.transform);
        movement.hitPoint = hit.point;
        movement.frameVelocity = Vector3::zero();
    }
    Rigidbody* body = hit.rigidbody;
    // A body stepped on from above is not pushed.
    if (pushing.canPush && body && !body->isKinematic && hit.moveDirection.y >= -0.3f) {
        // Sets the velocity instead of adding to it, so lasting contact does not speed the body up
        // step by step.
        body->SetVelocity(Horizontal(hit.moveDirection) * pushing.pushPower);
    }
}

void FPScontroller::OnLadder() {
    onLadder = true;
    inputMoveDirection = Vector3::zero();
    // Jumping goes off along with gravity, since UpdateFunction calls ApplyGravityAndJumping only
    // while this flag is set.
    movement.enableGravity = false;
}

void FPScontroller::OffLadder() {
    onLadder = false;
    movement.enableGravity = true;
}

bool FPScontroller::IsSliding() {
    return grounded && sliding.enabled && TooSteep();
}

bool FPScontroller::IsTouchingCeiling() {
    return HasAny(movement.collisionFlags, CollisionFlags::Above);
}

// Clearing `grounded` lets the given velocity act as a flight: the next move has no reach down,
// and changes are limited by the air acceleration. Speed kept from a platform is dropped.
void FPScontroller::SetVelocity(Vector3 velocity) {
    grounded = false;
    movement.velocity = velocity;
    movement.frameVelocity = Vector3::zero();
    gameObject()->SendMessage(game::Messages::OnExternalVelocity);
}

// MaxSpeedInDirection reads these fields in the next move. The backwards speed is left alone, as
// running is only asked for forwards.
void FPScontroller::OnRunning() {
    Running = true;
    movement.maxForwardSpeed = movement.RunSpeed;
    movement.maxSidewaysSpeed = movement.RunSpeed;
    jumping.extraHeight = jumping.baseHeight + kRunJumpBonus;
}

void FPScontroller::OffRunning() {
    Running = false;
    // Crouch and Prone have set their own top speeds, which the walking values would overwrite on
    // each step without running.
    if (crouch || prone) {
        return;
    }
    movement.maxForwardSpeed = movement.WalkSpeed;
    movement.maxSidewaysSpeed = movement.WalkSpeed;
    movement.maxBackwardsSpeed = movement.WalkSpeed * 0.5f;
    jumping.extraHeight = jumping.baseHeight;
}

void FPScontroller::Crouch(float dt) {
    // canStand dates from an earlier headroom test, so a soldier crouched under a low ceiling
    // cannot toggle himself upright into it.
    if (inputCrouch && !Running && !onLadder && canStand) {
        prone = false;
        crouch = !crouch;
    }
    // canStandCrouch follows the room for full height in either case, while canStand is withdrawn
    // here only from a crouched soldier.
    if (HeadroomBlocked(standartHeight)) {
        if (crouch) {
            canStand = false;
        }
        canStandCrouch = false;
    } else {
        if (inputJump && crouch) {
            crouch = false;  // jump stands up
        }
        if (Running) {
            crouch = false;  // running stands up
        } else if (crouch) {
            canStand = true;
        }
        canStandCrouch = true;
    }
    if (!crouch || prone) {
        return;
    }
    const float target = movement.crouchHeight;
    // Once the height is reached the speeds are no longer written; they last because OffRunning
    // leaves them alone during a stance.
    if (std::abs(controller->height - target) < kStanceTolerance) {
        return;
    }
    // A centre at half the height puts the capsule's bottom at the soldier's position: height 1.2,
    // centre 0.6.
    EaseStance(target, target * 0.5f, dt);
    movement.maxForwardSpeed = movement.CrouchSpeed;
    movement.maxSidewaysSpeed = movement.CrouchSpeed;
    movement.maxBackwardsSpeed = movement.CrouchSpeed;
}

void FPScontroller::Prone(float dt) {
    // A crouched soldier may go prone even where he cannot stand, but a prone one, whose crouch
    // flag is false, needs canStand to get up.
    if (inputProne && !Running && !onLadder && (canStand || crouch)) {
        if (!prone) {
            prone = true;
            crouch = false;
            canStandCrouch = true;
        } else {
            prone = false;
            crouch = !canStandCrouch;  // rise to standing with full headroom, else crouch
        }
    }
    if (inputJump && prone && canStand) {
        prone = false;
        crouch = !canStandCrouch;
        return;
    }
    if (!prone && !Running) {
        return;
    }
    // For a prone soldier canStand means room to rise to a crouch, not to full height: a crouch
    // height of 1 is tested over 0.9.
    if (HeadroomBlocked(movement.crouchHeight * 0.9f)) {
        if (!prone) {
            return;
        }
        canStand = false;
    } else if (Running) {
        if (prone) {
            prone = false;
            crouch = !canStandCrouch;
        }
        return;
    } else {
        if (!prone) {
            return;
        }
        canStand = true;
    }
    // The prone ease stops only from above, so rising from prone can pass through it.
    if (crouch || controller->height <= movement.proneHeight + kStanceTolerance) {
        return;
    }
    EaseStance(movement.proneHeight, movement.proneHeight * 0.5f, dt);
    movement.maxForwardSpeed = movement.ProneSpeed;
    movement.maxSidewaysSpeed = movement.ProneSpeed;
    movement.maxBackwardsSpeed = movement.ProneSpeed;
}

// Returns to the centre read in Awake, which need not be half the height as in the other stances.
void FPScontroller::StandingRecovery(float dt) {
    if (controller->height < standartHeight - kStanceTolerance) {
        EaseStance(standartHeight, centerY, dt);
    }
}

// Eases the capsule height, its centre and the look object's height towards a stance's, by
// dt / crouchSmooth of the way.
void FPScontroller::EaseStance(float height, float centreY, float dt) {
    // Each step covers a share of what is left, so the ease slows down and needs a tolerance to
    // end. With dt 0.02 and a smooth time of 0.1 the share is 0.2: from 2 towards 1.2 the height
    // goes to 1.84, then 1.712. A smooth time shorter than dt finishes in one step.
    const float t = Math::Clamp01(dt / movement.crouchSmooth);
    controller->height = Math::Lerp(controller->height, height, t);
    controller->center.y = Math::Lerp(controller->center.y, centreY, t);
    if (GameObject* look = missing_.Require(*this, lookObj, "stance", "lookObj")) {
        Vector3 local = look->transform()->localPosition();
        local.y = Math::Lerp(local.y, height, t);
        look->transform()->SetLocalPosition(local);
    }
}

bool FPScontroller::HeadroomBlocked(float distance) const {
    RaycastHit hit;
    // The distance is how far the sphere's centre travels, so with a radius of 0.4 and a distance
    // of 1.8 an obstacle up to 2.2 above the start blocks.
    return Physics::SphereCast(tr->position(), controller->radius, tr->up(), &hit, distance);
}

bool FPScontroller::TooSteep() const {
    // At a limit of 45 degrees the bound is 0.707: ground tilted by 50 degrees has y = 0.643 and
    // is too steep, 40 degrees gives 0.766. For limits below 90 degrees a zero normal also passes
    // as too steep, so callers test `grounded` first.
    return groundNormal.y <= std::cos(controller->slopeLimit * Math::Deg2Rad);
}

Vector3 FPScontroller::GetDesiredHorizontalVelocity() const {
    const Vector3 local = tr->InverseTransformDirection(inputMoveDirection);
    float speed = MaxSpeedInDirection(local);
    if (grounded) {
        // The slope is taken from the direction of the last velocity, positive uphill: equal
        // horizontal and upward speeds give 45 degrees.
        const float slope = std::asin(movement.velocity.normalized().y) * Math::Rad2Deg;
        speed *= movement.slopeSpeedMultiplier.Evaluate(slope);
    }
    return tr->TransformDirection(local * speed);
}

// Tilts the velocity into the ground plane and keeps its length. (0, 0, 5) on ground with normal
// (0, 0.8, -0.6) becomes (0, 3, 4): still 5 units/s, but only 4 of them horizontal.
Vector3 FPScontroller::AdjustGroundVelocityToNormal(Vector3 hVelocity, Vector3 normal) const {
    const Vector3 side = Vector3::Cross(Vector3::up(), hVelocity);
    return Vector3::Cross(side, normal).normalized() * hVelocity.magnitude();
}

float FPScontroller::GetMaxAcceleration(bool isGrounded) const {
    return isGrounded ? movement.maxGroundAcceleration : movement.maxAirAcceleration;
}

float FPScontroller::CalculateJumpVerticalSpeed(float targetJumpHeight) const {
    // The speed that gravity uses up exactly at the target height: height 1 and gravity 20 need
    // 6.32 units/s.
    return std::sqrt(2 * targetJumpHeight * movement.gravity);
}

// The top speeds form an ellipse: sideways across, forwards or backwards along the view.
float FPScontroller::MaxSpeedInDirection(Vector3 desiredMovementDirection) const {
    const Vector3 d = desiredMovementDirection;
    if (d == Vector3::zero()) {
        return 0;
    }
    const float along = d.z > 0 ? movement.maxForwardSpeed : movement.maxBackwardsSpeed;
    // Dividing z by k turns the ellipse into a circle for the normalizing, and multiplying
    // restores it. With 6 forwards and 3 sideways k is 2: straight ahead gives 6, an even diagonal
    // about 3.79.
    const float k = along / movement.maxSidewaysSpeed;
    const Vector3 unit = Vector3{d.x, 0, d.z / k}.normalized();
    return Vector3{unit.x, 0, unit.z * k}.magnitude() * movement.maxSidewaysSpeed;
}

bool FPScontroller::HasRig() {
    // The controller is looked up once, in Awake; without one FixedUpdate stops here, before the
    // steps that dereference it.
    if (!controller) {
        missing_.Report(*this, "FixedUpdate", "controller (a CharacterController on the soldier)");
        return false;
    }
    return true;
}
