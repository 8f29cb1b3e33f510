/*
 * Prepares a civilian to be shot and carries out its death. Start adds the body, sizes the capsule
 * and sets the tag; OnHit then runs the whole sequence in one call and leaves the removal to a
 * delayed Destroy. A missing animation, capsule or blood template is reported and its step
 * skipped, so the level is still lost.
 */
#include "run/CivillianHit.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/Quaternion.h"
#include "engine/animation/Animation.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/Progress.h"
#include "platform/PathMover.h"
#include "run/GameManager.h"
#include "run/HitOperation.h"

using namespace engine;

namespace {

constexpr const char* kStart = "Start";
constexpr const char* kOnHit = "OnHit";
constexpr const char* kCivilianTag = "Civillian";
constexpr const char* kDeathClip = "death01";
constexpr float kCapsuleRadius = 0.35f;  // m, the civilian's hittable capsule
constexpr float kBloodLifetime = 2.5f;   // s of game time
constexpr float kRemoveAfter = 3.0f;     // s of game time: the death clip plays first

}  // namespace

void CivillianHit::Operations(OperationList<CivillianHit>& operations) {
    AddOnHitOperation(operations);
}

void CivillianHit::Fields(FieldVisitor& visitor) {
    STATE(anim);
    STATE(isdead);
    FIELD(blood);
    STATE(rb);
    STATE(cac);
}

void CivillianHit::Start() {
    anim = GetComponent<Animation>();
    rb = gameObject()->AddComponent<Rigidbody>();
    rb->useGravity = false;
    // Kinematic, so that physics does not push the civilian about while PathMover sets its
    // position.
    rb->isKinematic = true;
    cac = GetComponent<CapsuleCollider>();
    if (cac) {
        cac->radius = kCapsuleRadius;
    } else {
        missing_.Report(*this, kStart, "cac (a capsule collider on its object)");
    }
    gameObject()->SetTag(kCivilianTag);
}

bool CivillianHit::OnHit(const RaycastHit& hit) {
    // The body stays in the scene for 3 s after the first hit; this keeps later bullets from
    // failing the level or scheduling the removal again.
    if (isdead) {
        return false;
    }
    // A civilian without a mover simply stands, which is not reported.
    if (auto* mover = GetComponent<platform::PathMover>()) {
        mover->Stop();
    }
    if (anim) {
        anim->Play(kDeathClip);
    } else {
        missing_.Report(*this, kOnHit, "anim");
    }
    // An unset preference reads 0, which means no blood, as in BloodEffect.
    if (Preferences::GetInt(game::ProgressKeys::Blood, 0) == 1) {
        ShowBlood(hit.point);
    }
    GameManager::Fail(FailCause::CivilianHit);
    Destroy(gameObject(), kRemoveAfter);
    isdead = true;
    return true;
}

void CivillianHit::ShowBlood(Vector3 point) {
    if (!blood) {
        missing_.Report(*this, kOnHit, "blood");
        return;
    }
    GameObject* effect = Instantiate(*blood, point, Quaternion::identity());
    if (effect) {
        // The clone has its own timer, and its 2.5 s run out before the civilian goes at 3 s.
        Destroy(effect, kBloodLifetime);
    }
}
