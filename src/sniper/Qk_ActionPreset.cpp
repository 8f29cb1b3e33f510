#include "sniper/Qk_ActionPreset.h"

#include "engine/Engine.h"
#include "sniper/Qk_ActionCamera.h"

using namespace engine;

namespace {
constexpr float kNormalTimeScale = 1;
}

void Qk_ActionPreset::Fields(FieldVisitor& visitor) {
    STATE(ActionCam);
}

void Qk_ActionPreset::Start() {
    FindCamera();
}

void Qk_ActionPreset::FindCamera() {
    ActionCam.Reset(FindObjectOfType<Qk_ActionCamera>());
}

void Qk_ActionPreset::Shoot(GameObject* /*bullet*/) {}

void Qk_ActionPreset::FirstDetected(Qk_Bullet* /*bullet*/, Qk_BulletHiter* /*target*/,
                                    Vector3 /*point*/) {
    if (ActionCam) {
        ActionCam->Detected = true;
    }
}

void Qk_ActionPreset::TargetDetected(Qk_Bullet* /*bullet*/, Qk_BulletHiter* /*target*/,
                                     Vector3 /*point*/) {
    if (ActionCam) {
        ActionCam->Detected = true;
    }
}

void Qk_ActionPreset::TargetHited(Qk_Bullet* /*bullet*/, Qk_BulletHiter* /*target*/,
                                  Vector3 /*point*/) {
    if (ActionCam) {
        ActionCam->HitTarget = true;
    }
}

// A bullet finished on a surface without a hit receiver gives the view back at once and asks
// for normal time.
void Qk_ActionPreset::OnBulletDestroy() {
    if (!ActionCam || ActionCam->HitTarget) {
        return;
    }
    ActionCam->ClearTarget();
    ActionCam->TimeSet(kNormalTimeScale);
}
