#include "sniper/AP_Slowmotion.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "sniper/Qk_ActionCamera.h"
#include "sniper/Qk_Bullet.h"

using namespace engine;

namespace {
constexpr float kShotFov = 20;  // degrees while the bullet flies
constexpr float kSlowTimeScale = 0.1f;
constexpr float kSlowDuration = 1;  // s
constexpr float kBehind = 2;        // m behind the bullet, × ZoomMulti (and as much to its right)
}  // namespace

void AP_Slowmotion::Fields(FieldVisitor& visitor) {
    Qk_ActionPreset::Fields(visitor);
    FIELD(ZoomMulti);
}

void AP_Slowmotion::Shoot(GameObject* /*bullet*/) {
    if (!ActionCam) {
        return;
    }
    ActionCam->ObjectLookAt.Reset(nullptr);
    ActionCam->InAction = false;
    ActionCam->Follow = false;
    ActionCam->FOVTarget = kShotFov;
}

// Never takes the view itself: the camera moves, but is seen only if an action holds it.
void AP_Slowmotion::FirstDetected(Qk_Bullet* bullet, Qk_BulletHiter* target, Vector3 point) {
    if (ActionCam && !ActionCam->InAction) {
        const Transform* flight = bullet->transform();
        ActionCam->Follow = true;
        ActionCam->SetPosition(flight->position() + flight->right() * ZoomMulti -
                                   flight->forward() * kBehind * ZoomMulti,
                               false);
        ActionCam->Slowmotion(kSlowTimeScale, kSlowDuration);
    }
    Qk_ActionPreset::FirstDetected(bullet, target, point);
}

void AP_Slowmotion::TargetHited(Qk_Bullet* bullet, Qk_BulletHiter* target, Vector3 point) {
    if (ActionCam) {
        ActionCam->ClearTarget();
        ActionCam->FOVTarget = ActionCam->fovTemp;
    }
    Qk_ActionPreset::TargetHited(bullet, target, point);
}
