#include "sniper/AP_HitSlowPreset.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "sniper/ActionPresetSteps.h"
#include "sniper/Qk_ActionCamera.h"

using namespace engine;

namespace {
constexpr float kShotFov = 20;  // degrees while the bullet flies
constexpr action_preset::WaitAtPoint kPlan{Vector3{10, 0, 0}, 6, 25, 0.03f, 2};

// Ten metres to the left of the muzzle, at the bullet's own height and depth: the place
// stays beside the shot instead of at the world's origin, far from the action.
constexpr float kSideDistance = 10;  // m
Vector3 SideOfShot(Vector3 bullet) {
    return {bullet.x - kSideDistance, bullet.y, bullet.z};
}
}  // namespace

void AP_HitSlowPreset::Fields(FieldVisitor& visitor) {
    Qk_ActionPreset::Fields(visitor);
    FIELD(ZoomMulti);
}

void AP_HitSlowPreset::Shoot(GameObject* bullet) {
    if (!ActionCam) {
        return;
    }
    ActionCam->FOVTarget = kShotFov;
    ActionCam->SetPosition(SideOfShot(bullet->transform()->position()), false);
}

void AP_HitSlowPreset::FirstDetected(Qk_Bullet* bullet, Qk_BulletHiter* target, Vector3 point) {
    if (ActionCam) {
        action_preset::SlowOnFirstSight(*ActionCam);
    }
    Qk_ActionPreset::FirstDetected(bullet, target, point);
}

void AP_HitSlowPreset::TargetDetected(Qk_Bullet* bullet, Qk_BulletHiter* target, Vector3 point) {
    if (ActionCam) {
        action_preset::Wait(*ActionCam, kPlan, *bullet, point);
    }
    Qk_ActionPreset::TargetDetected(bullet, target, point);
}

void AP_HitSlowPreset::TargetHited(Qk_Bullet* bullet, Qk_BulletHiter* target, Vector3 point) {
    if (ActionCam) {
        action_preset::Hold(*ActionCam, kPlan, *bullet, point);
    }
    Qk_ActionPreset::TargetHited(bullet, target, point);
}
