#include "run/Enemy.h"

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Quaternion.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

constexpr const char* kUpdate = "Update";
constexpr int kWanderRange = 200;  // target x and z in -200..199, world units
constexpr int kThinkMin = 100;     // frames between decisions, 100..499
constexpr int kThinkMax = 500;
constexpr float kTurnRate = 5;            // share of the turn per second, clamped to 1 per frame
constexpr float kFade = 0.3f;             // s, cross-fade between run and idle
constexpr float kFallAcceleration = -90;  // speed factor per second, times GravityMult
constexpr float kGroundRayExtra = 0.1f;   // m beyond DistanceToGround

constexpr int kWalking = 0;
constexpr int kStanding = 1;

}  // namespace

void Enemy::Fields(FieldVisitor& visitor) {
    FIELD(GravityMult);
    FIELD(Slip);
    STATE(fallvelocity);
    STATE(moveDirection);
    FIELD(Myself);
    FIELD(Speed);
    STATE(targetPosition);
    STATE(timethink);
    FIELD(RunPose);
    FIELD(IdlePose);
    STATE(state);
    STATE(characterController);
    FIELD(DistanceToGround);
    STATE(isGrounded);
}

void Enemy::Start() {
    if (!Myself) {
        Myself = transform();
    }
    characterController = GetComponent<CharacterController>();
    if (Animation* animation = Myself->gameObject()->GetComponent<Animation>()) {
        animation->PlayQueued(IdlePose);
    }
}

void Enemy::Update() {
    const float deltaTime = Time::deltaTime();
    Think();
    isGrounded = GroundCheck();
    targetPosition.y = transform()->position().y;
    Turn(deltaTime);
    Walk(deltaTime);
    if (!isGrounded) {
        fallvelocity += GravityMult * kFallAcceleration * deltaTime;
    }
}

// A new target and state every 100 to 499 frames (counted in frames, not seconds).
void Enemy::Think() {
    if (timethink > 0) {
        timethink -= 1;
        return;
    }
    // Two draws in order: x first, then z.
    const float x = static_cast<float>(Random::Range(-kWanderRange, kWanderRange));
    const float z = static_cast<float>(Random::Range(-kWanderRange, kWanderRange));
    targetPosition = Vector3(x, 0, z);
    timethink = Random::Range(kThinkMin, kThinkMax);
    state = Random::Range(kWalking, kStanding + 1);
}

void Enemy::Turn(float deltaTime) {
    Transform* own = transform();
    const Vector3 toTarget = (targetPosition - own->position()).normalized();
    own->SetRotation(Quaternion::Lerp(own->rotation(), Quaternion::LookRotation(toTarget),
                                      Math::Clamp01(deltaTime * kTurnRate)));
}

void Enemy::Walk(float deltaTime) {
    Animation* animation = Myself ? Myself->gameObject()->GetComponent<Animation>() : nullptr;
    if (state == kWalking) {
        if (animation) {
            animation->CrossFade(RunPose, kFade);
        }
        const Vector3 toTarget = (targetPosition - transform()->position()).normalized();
        moveDirection = Vector3::Lerp(moveDirection, toTarget, deltaTime * Slip);
    } else if (state == kStanding) {
        if (animation) {
            animation->CrossFade(IdlePose, kFade);
        }
        moveDirection = Vector3::zero();
    }
    moveDirection.y = fallvelocity;
    if (!characterController) {
        missing_.Report(*this, kUpdate, "characterController");
        return;
    }
    characterController->Move(moveDirection * Speed * deltaTime);
}

// On the ground when the capsule says so, or when a short ray from the middle of its collider
// straight down meets something; never without a collider.
bool Enemy::GroundCheck() const {
    auto* collider = GetComponent<Collider>();
    if (!collider) {
        return false;
    }
    if (characterController && characterController->isGrounded()) {
        return true;
    }
    return Physics::Raycast(collider->bounds().center, Vector3::down(),
                            DistanceToGround + kGroundRayExtra);
}
