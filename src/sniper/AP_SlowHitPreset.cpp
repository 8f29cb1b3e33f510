/*
 * Sends a shot's camera through the shared preset steps. TargetDetected and TargetHited pass the
 * same kPlan to Wait and Hold, so the numbers for both phases are set in one place.
 */
#include "sniper/AP_SlowHitPreset.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "sniper/ActionPresetSteps.h"
#include "sniper/Qk_ActionCamera.h"

using namespace engine;

namespace {
constexpr float kShotFov = 20;  // degrees while the bullet flies
// No offset from the struck point, 3 s of waiting at 35 degrees, then time at 0.01 for 3 s from
// the hit.
constexpr action_preset::WaitAtPoint kPlan{Vector3{}, 3, 35, 0.01f, 3};
}  // namespace

void AP_SlowHitPreset::Fields(FieldVisitor& visitor) {
    Qk_ActionPreset::Fields(visitor);
    FIELD(ZoomMulti);
}

void AP_SlowHitPreset::Shoot(GameObject* bullet) {
    if (!ActionCam) {
        return;
    }
    ActionCam->FOVTarget = kShotFov;
    ActionCam->SetPosition(bullet->transform()->position(), false);
}

void AP_SlowHitPreset::FirstDetected(Qk_Bullet* bullet, Qk_BulletHiter* target, Vector3 point) {
    if (ActionCam) {
        action_preset::SlowOnFirstSight(*ActionCam);
    }
    Qk_ActionPreset::FirstDetected(bullet, target, point);
}

void AP_SlowHitPreset::TargetDetected(Qk_Bullet* bullet, Qk_BulletHiter* target, Vector3 point) {
    // Without a camera only the camera step is skipped; the base step still gets the report.
    if (ActionCam) {
        action_preset::Wait(*ActionCam, kPlan, *bullet, point);
    }
    Qk_ActionPreset::TargetDetected(bullet, target, point);
}

void AP_SlowHitPreset::TargetHited(Qk_Bullet* bullet, Qk_BulletHiter* target, Vector3 point) {
    if (ActionCam) {
        action_preset::Hold(*ActionCam, kPlan, *bullet, point);
    }
    Qk_ActionPreset::TargetHited(bullet, target, point);
}
