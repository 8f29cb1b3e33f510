/*
 * Carries out the camera steps that presets share, with the numbers that differ between presets
 * coming from their WaitAtPoint. Wait serves the detection and Hold the hit; nothing is kept here
 * between the calls, so what Hold finds is the state of the camera itself.
 */
#include "sniper/ActionPresetSteps.h"

#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "sniper/Qk_ActionCamera.h"
#include "sniper/Qk_Bullet.h"

using namespace engine;

namespace action_preset {
namespace {
constexpr float kFirstTimeScale = 0.5f;
constexpr float kFirstSlowDuration = 0.3f;  // s
constexpr float kWaitTimeScale = 0.02f;
constexpr float kWaitSlowDuration = 3;  // s
constexpr float kHitDuration = 3;       // s the view stays after the hit
}  // namespace

void SlowOnFirstSight(Qk_ActionCamera& camera) {
    // An action that holds the view keeps its own time scale.
    if (!camera.InAction) {
        camera.Slowmotion(kFirstTimeScale, kFirstSlowDuration);
    }
}

void FaceAlongShot(Qk_ActionCamera& camera, const Qk_Bullet& bullet) {
    camera.transform()->SetRotation(Quaternion::LookRotation(bullet.transform()->forward()));
}

void Wait(Qk_ActionCamera& camera, const WaitAtPoint& plan, const Qk_Bullet& bullet,
          Vector3 point) {
    camera.lookAtPosition = point;
    FaceAlongShot(camera, bullet);
    camera.Follow = false;
    camera.SlowmotionNow(kWaitTimeScale, kWaitSlowDuration);
    camera.SetPositionDistance(point + plan.placeOffset, false);
    camera.ActionBullet(plan.waitDuration);
    camera.FOVTarget = plan.waitFov;
}

void Hold(Qk_ActionCamera& camera, const WaitAtPoint& plan, const Qk_Bullet& bullet,
          Vector3 point) {
    // A camera placed at the detection stays put. The late placement leaves out placeOffset and
    // measures from the struck point itself.
    if (!camera.Detected) {
        FaceAlongShot(camera, bullet);
        camera.SetPositionDistance(point, false);
    }
    camera.ActionBullet(kHitDuration);
    // Replaces the 0.02 of the wait with the plan's own scale.
    camera.SlowmotionNow(plan.hitTimeScale, plan.hitSlowDuration);
    camera.Follow = false;
    camera.ObjectLookAt.Reset(nullptr);
}

}  // namespace action_preset
