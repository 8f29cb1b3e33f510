/*
 * Drives the action camera through one shot: Shoot narrows the view and starts at the bullet, the
 * first sighting slows time, a running detection turns the camera to the target, and the hit
 * releases it again. All steps change the one ActionCam, so each builds on what the step before
 * left there.
 */
#include "sniper/AP_FastHit.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "sniper/ActionPresetSteps.h"
#include "sniper/Qk_ActionCamera.h"
#include "sniper/Qk_Bullet.h"
#include "sniper/Qk_BulletHiter.h"

using namespace engine;

namespace {
constexpr float kShotFov = 20;  // degrees while the bullet flies
constexpr float kNearTimeScale = 0.2f;
constexpr float kNearSlowDuration = 0.2f;  // s
constexpr float kActionDuration = 2;       // s of real time from the detection
}  // namespace

void AP_FastHit::Fields(FieldVisitor& visitor) {
    Qk_ActionPreset::Fields(visitor);
    FIELD(ZoomMulti);
}

void AP_FastHit::Shoot(GameObject* bullet) {
    if (!ActionCam) {
        return;
    }
    ActionCam->FOVTarget = kShotFov;
    ActionCam->SetPosition(bullet->transform()->position(), false);
}

void AP_FastHit::FirstDetected(Qk_Bullet* bullet, Qk_BulletHiter* target, Vector3 point) {
    if (ActionCam) {
        action_preset::SlowOnFirstSight(*ActionCam);
    }
    Qk_ActionPreset::FirstDetected(bullet, target, point);
}

void AP_FastHit::TargetDetected(Qk_Bullet* bullet, Qk_BulletHiter* target, Vector3 point) {
    if (ActionCam) {
        // Looks at the target object rather than at the point, which is only passed on to the base
        // step.
        ActionCam->ObjectLookAt.Reset(target->gameObject());
        ActionCam->Follow = false;
        ActionCam->Slowmotion(kNearTimeScale, kNearSlowDuration);
        action_preset::FaceAlongShot(*ActionCam, *bullet);
        // The distance is taken from the target's own position, after the turn along the shot.
        ActionCam->SetPositionDistance(target->transform()->position(), false);
        ActionCam->ActionBullet(kActionDuration);
        Log::Info(">>>", target->gameObject()->name);
    }
    Qk_ActionPreset::TargetDetected(bullet, target, point);
}

void AP_FastHit::TargetHited(Qk_Bullet* bullet, Qk_BulletHiter* target, Vector3 point) {
    if (!ActionCam) {
        return;
    }
    // With Detected set, the camera keeps its place; otherwise it is turned and placed now, in the
    // same order as in TargetDetected.
    if (!ActionCam->Detected) {
        action_preset::FaceAlongShot(*ActionCam, *bullet);
        ActionCam->SetPositionDistance(target->transform()->position(), false);
    }
    // Ends the 20 degrees that Shoot asked for.
    ActionCam->FOVTarget = ActionCam->fovTemp;
    ActionCam->Follow = false;
    ActionCam->ObjectLookAt.Reset(nullptr);
    Qk_ActionPreset::TargetHited(bullet, target, point);
}
