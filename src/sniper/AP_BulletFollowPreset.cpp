#include "sniper/AP_BulletFollowPreset.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "sniper/Qk_ActionCamera.h"
#include "sniper/Qk_Bullet.h"

using namespace engine;

namespace {
constexpr float kShotFov = 20;         // degrees while the bullet flies
constexpr float kFollowDuration = 10;  // s of real time for a followed flight
constexpr float kFollowTimeScale = 0.25f;
constexpr float kFollowSlowDuration = 7;    // s
constexpr float kNearTimeScale = 0.015f;    // once the target is close ahead
constexpr float kNearSlowDuration = 5;      // s
constexpr float kFollowLengthMult = 0.2f;   // 3 m behind the bullet at Length 15
// Just above the bullet's line: the camera looks along the shot, so the target it flies at
// stays in frame for the whole flight (a metre to the side would swing it out of view).
constexpr Vector3 kFollowOffset{0, 0.1f, 0};
constexpr float kHitDuration = 2;           // s the view stays after the hit
constexpr float kHitTimeScale = 0.1f;
constexpr float kHitSlowDuration = 1.6f;  // s
constexpr float kHitDistance = 5;         // m before the struck point, × ZoomMulti
}  // namespace

void AP_BulletFollowPreset::Fields(FieldVisitor& visitor) {
    Qk_ActionPreset::Fields(visitor);
    FIELD(ZoomMulti);
    STATE(detected);
}

void AP_BulletFollowPreset::Shoot(GameObject* bullet) {
    if (!ActionCam) {
        return;
    }
    detected = false;
    ActionCam->FOVTarget = kShotFov;
    ActionCam->InAction = false;
    ActionCam->ObjectLookAt.Reset(bullet);
    ActionCam->SetPosition(bullet->transform()->position(), false);
}

void AP_BulletFollowPreset::FirstDetected(Qk_Bullet* bullet, Qk_BulletHiter* target,
                                          Vector3 point) {
    if (ActionCam && !ActionCam->InAction) {
        ActionCam->ObjectLookAt.Reset(bullet->gameObject());
        ActionCam->Follow = true;
        ActionCam->ActionBullet(kFollowDuration);
        ActionCam->SlowmotionNow(kFollowTimeScale, kFollowSlowDuration);
        ActionCam->LengthMult = kFollowLengthMult;
        ActionCam->SetPosition(bullet->transform()->position(), ActionCam->Detected);
        ActionCam->CameraOffset = kFollowOffset;
        detected = true;
    }
    Qk_ActionPreset::FirstDetected(bullet, target, point);
}

void AP_BulletFollowPreset::TargetDetected(Qk_Bullet* bullet, Qk_BulletHiter* target,
                                           Vector3 point) {
    if (ActionCam && !ActionCam->HitTarget) {
        ActionCam->Follow = true;
        ActionCam->ActionBullet(kFollowDuration);
        ActionCam->Slowmotion(kNearTimeScale, kNearSlowDuration);
        ActionCam->LengthMult = kFollowLengthMult;
    }
    Qk_ActionPreset::TargetDetected(bullet, target, point);
}

// A followed bullet leaves the camera where it flew; one that was not followed gets the camera
// placed before the struck point, looking at it.
void AP_BulletFollowPreset::TargetHited(Qk_Bullet* bullet, Qk_BulletHiter* target, Vector3 point) {
    if (!ActionCam) {
        return;
    }
    Qk_ActionCamera& camera = *ActionCam;
    if (!detected) {
        camera.FOVTarget = kShotFov;
    }
    camera.ActionBullet(kHitDuration);
    camera.ObjectLookAt.Reset(nullptr);
    camera.SlowmotionNow(kHitTimeScale, kHitSlowDuration);
    camera.Follow = false;
    if (detected) {
        camera.SetPosition(camera.transform()->position(), camera.Detected);
        camera.FOVTarget = camera.fovTemp;
    } else {
        camera.SetPosition(point - bullet->transform()->forward() * kHitDistance * ZoomMulti,
                           false);
        camera.lookAtPosition = point;
    }
    Qk_ActionPreset::TargetHited(bullet, target, point);
}
