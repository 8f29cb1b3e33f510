#include "sniper/Qk_ActionCamera.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Light.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioListener.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/GuiOverlay.h"
#include "sniper/Qk_BulletHiter.h"

using namespace engine;

namespace {

// Operation names, each also the name it is registered under.
constexpr const char* kGetPresets = "GetPresets";
constexpr const char* kSetTarget = "setTarget";
constexpr const char* kActionBullet = "ActionBullet";
constexpr const char* kSlowmotion = "Slowmotion";
constexpr const char* kSlowmotionNow = "SlowmotionNow";
constexpr const char* kSlowmotionOnce = "SlowmotionOnce";
constexpr const char* kTimeSet = "TimeSet";
constexpr const char* kTimeSetNow = "TimeSetNow";
constexpr const char* kSetPosition = "SetPosition";
constexpr const char* kSetPositionDistance = "SetPositionDistance";
constexpr const char* kSetFOV = "SetFOV";
constexpr const char* kResetFOV = "ResetFOV";
constexpr const char* kSetLookAtPosition = "SetLookAtPosition";
constexpr const char* kDirection = "Direction";
constexpr const char* kClearTarget = "ClearTarget";

constexpr float kTimeEasing = 0.5f;  // share of the way to the target time scale per 1/60 s
constexpr float kEasingFramesPerSecond = 60;  // the frame rate the easing shares are given at
constexpr float kFovEasing = 0.5f;            // share per step, times the time scale
constexpr float kNormalTimeScale = 1;
constexpr float kShortestDistance = 0.01f;  // m, a look-at point on the camera counts as this
constexpr float kGroundClearance = 1;       // m kept above the ground during an action

}  // namespace

void Qk_ActionCamera::Fields(FieldVisitor& visitor) {
    FIELD(ActionPresets);
    FIELD(FOVTarget, 1, 179, "degrees");
    FIELD(PresetIndex, engine::AtLeast(0));
    FIELD(RandomIndex);
    FIELD(Length, engine::AtLeast(0), "m");
    FIELD(Damping, engine::AtLeast(0));
    FIELD(IgnoreCameraLayer, 0, 31);
    FIELD(ColliderOffset, "m");
    FIELD(SpotLight);
    FIELD(HaveAnotherTimeSytem);
    STATE(ObjectLookAt);
    STATE(TimeDuration);
    STATE(SlowTimeDuration);
    STATE(InAction);
    STATE(Detected);
    STATE(HitTarget);
    STATE(timeTemp);
    STATE(slowtimeTemp);
    STATE(cameraEnabledTemp);
    STATE(audiolistenerEnabledTemp);
    STATE(timeScaleTarget);
    STATE(cameraTemp);
    STATE(Follow);
    STATE(LengthMult);
    STATE(lengthCast);
    STATE(MainCamera);
    STATE(timeRequest);
    STATE(fovTemp);
    STATE(cams);
    STATE(CameraOffset);
    STATE(cameraPosition);
    STATE(LookAtOffset);
    STATE(lookAtPosition);
    STATE(CollisionEnabled);
    STATE(onWallCollision);
}

void Qk_ActionCamera::ClassFields(FieldVisitor& visitor) {
    STATE(initialFixedTimeStep);
}

void Qk_ActionCamera::Operations(OperationList<Qk_ActionCamera>& operations) {
    operations.Add(kGetPresets, &Qk_ActionCamera::GetPresets);
    operations.Add(kSetTarget, &Qk_ActionCamera::setTarget);
    operations.Add(kActionBullet, &Qk_ActionCamera::ActionBullet);
    operations.Add(kSlowmotion, &Qk_ActionCamera::Slowmotion);
    operations.Add(kSlowmotionNow, &Qk_ActionCamera::SlowmotionNow);
    operations.Add(kSlowmotionOnce, &Qk_ActionCamera::SlowmotionOnce);
    operations.Add(kTimeSet, &Qk_ActionCamera::TimeSet);
    operations.Add(kTimeSetNow, &Qk_ActionCamera::TimeSetNow);
    operations.Add(kSetPosition, &Qk_ActionCamera::SetPosition);
    operations.Add(kSetPositionDistance, &Qk_ActionCamera::SetPositionDistance);
    operations.Add(kSetFOV, &Qk_ActionCamera::SetFOV);
    operations.Add(kResetFOV, &Qk_ActionCamera::ResetFOV);
    operations.Add(kSetLookAtPosition, &Qk_ActionCamera::SetLookAtPosition);
    operations.Add(kDirection, &Qk_ActionCamera::Direction);
    operations.Add(kClearTarget, &Qk_ActionCamera::ClearTarget);
}

void Qk_ActionCamera::Start() {
    for (const Ref<Qk_ActionPreset>& preset : ActionPresets) {
        if (preset) {
            preset->FindCamera();
        }
    }
    if (Camera* own = OwnCamera()) {
        fovTemp = own->fieldOfView;
        MainCamera.Reset(own);
    }
    initialFixedTimeStep = Time::fixedDeltaTime();
    cameraPosition = transform()->position();
}

// Each physics step: first the move, then the wall test for the next step.
void Qk_ActionCamera::FixedUpdate() {
    MoveCamera();
    TestWalls();
}

void Qk_ActionCamera::Update() {
    UpdateTime();
    if (Time::realtimeSinceStartup() >= timeTemp + TimeDuration) {
        ClearTarget();  // also while idle: what a Shoot set lasts until here
    }
    if (cameraTemp) {
        KeepOtherCamerasOff();
    }
    MatchSpotLight();
}

// The random draw is made even when the index decides, so the sequence does not depend on it.
Qk_ActionPreset* Qk_ActionCamera::GetPresets() {
    if (ActionPresets.empty()) {
        return nullptr;
    }
    const int count = static_cast<int>(ActionPresets.size());
    int index = Random::Range(0, count);
    if (!RandomIndex && PresetIndex >= 0 && PresetIndex < count) {
        index = PresetIndex;
    }
    return ActionPresets[index].get();
}

void Qk_ActionCamera::setTarget() {
    InAction = true;
    Camera* own = OwnCamera();
    if (!own) {
        // Switching the others off would leave no view at all: the action runs unseen.
        if (!reportedNoCamera_) {
            Log::Warning("Qk_ActionCamera on '", gameObject()->Path(),
                         "': no Camera on its object; the other cameras keep the view");
            reportedNoCamera_ = true;
        }
        return;
    }
    CameraActive();
    own->SetEnabled(true);
    if (AudioListener* listener = OwnListener()) {
        listener->SetEnabled(true);
    }
}

void Qk_ActionCamera::ActionBullet(float actionduration) {
    TimeDuration = actionduration;
    timeTemp = Time::realtimeSinceStartup();
    CollisionEnabled = true;
    setTarget();
}

void Qk_ActionCamera::Slowmotion(float timescale, float slowduration) {
    BeginTimeRequest();
    timeScaleTarget = timescale;
    SlowTimeDuration = slowduration;
    slowtimeTemp = Time::realtimeSinceStartup();
}

void Qk_ActionCamera::SlowmotionNow(float timescale, float slowduration) {
    Slowmotion(timescale, slowduration);
    WriteTimeScale(timescale);
}

void Qk_ActionCamera::SlowmotionOnce(float timescale, float slowduration) {
    if (timeScaleTarget != timescale) {
        Slowmotion(timescale, slowduration);
    }
}

void Qk_ActionCamera::TimeSet(float scale) {
    BeginTimeRequest();
    timeScaleTarget = scale;
}

void Qk_ActionCamera::TimeSetNow(float scale) {
    TimeSet(scale);
    WriteTimeScale(scale);
}

void Qk_ActionCamera::SetPosition(Vector3 position, bool blend) {
    cameraPosition = position;
    if (!blend) {
        transform()->SetPosition(position);
    }
}

void Qk_ActionCamera::SetPositionDistance(Vector3 position, bool blend) {
    lengthCast = Length * LengthMult;
    SetPosition(position + (-transform()->forward() + CameraOffset) * lengthCast, blend);
}

void Qk_ActionCamera::SetFOV(float target, bool blend) {
    FOVTarget = target;
    Camera* own = OwnCamera();
    if (!blend && own) {
        own->fieldOfView = target;
    }
}

void Qk_ActionCamera::ResetFOV() {
    FOVTarget = fovTemp;
}

void Qk_ActionCamera::SetLookAtPosition(Vector3 pos) {
    lookAtPosition = pos;
    ObjectLookAt.Reset(nullptr);
}

Vector3 Qk_ActionCamera::Direction(Vector3 point1, Vector3 point2) {
    return (point1 - point2).normalized();
}

void Qk_ActionCamera::ClearTarget() {
    Follow = InAction = HitTarget = Detected = false;
    ObjectLookAt.Reset(nullptr);
    LengthMult = 1;
    lengthCast = 0;
    LookAtOffset = CameraOffset = Vector3::zero();
    FOVTarget = fovTemp;
    if (cameraTemp) {
        cameraTemp = false;
        RestoreCameras();
        HideScreenWidgets(false);
    }
}

// ---- time ------------------------------------------------------------------------------------

void Qk_ActionCamera::UpdateTime() {
    if (!timeRequest) {
        return;
    }
    if (!timeTakenOver_ && Time::timeScale() != writtenTimeScale_) {
        GiveClockAway();
    }
    if (Time::realtimeSinceStartup() >= slowtimeTemp + SlowTimeDuration) {
        EndTimeRequest();
        return;
    }
    if (!timeTakenOver_) {
        // In real time, so the slow motion sets in alike at any frame rate.
        const float share =
            1 - std::pow(1 - kTimeEasing, Time::unscaledDeltaTime() * kEasingFramesPerSecond);
        WriteTimeScale(Time::timeScale() + (timeScaleTarget - Time::timeScale()) * share);
    }
}

// Another part wrote the time scale: it keeps it. The physics step goes back to normal now
// when it still holds the camera's slowed step (a freeze or resume sets only the time scale,
// and play after the resume must not run at a tiny step for the rest of the request).
void Qk_ActionCamera::GiveClockAway() {
    timeTakenOver_ = true;
    if (Time::fixedDeltaTime() == writtenFixedStep_) {
        Time::SetFixedDeltaTime(initialFixedTimeStep);
    }
}

// Normal time comes back unless another part took the clock over.
void Qk_ActionCamera::EndTimeRequest() {
    timeScaleTarget = kNormalTimeScale;
    timeRequest = false;
    if (!timeTakenOver_) {
        WriteTimeScale(kNormalTimeScale);
    }
}

// Every request takes the clock as it finds it as its baseline, also one that replaces a
// running request: a pause and resume during a shot leaves the clock to the level run only
// until the shot's next report asks for slow motion again.
void Qk_ActionCamera::BeginTimeRequest() {
    writtenTimeScale_ = Time::timeScale();
    timeTakenOver_ = false;
    timeRequest = true;
}

// The physics step follows the scale; a frozen clock keeps the last step (it cannot be 0).
void Qk_ActionCamera::WriteTimeScale(float scale) {
    if (timeTakenOver_ || !Time::SetTimeScale(scale)) {
        return;
    }
    writtenTimeScale_ = Time::timeScale();
    const float step = initialFixedTimeStep * Time::timeScale();
    if (step > 0 && Time::SetFixedDeltaTime(step)) {
        writtenFixedStep_ = Time::fixedDeltaTime();
    }
}

// ---- cameras ---------------------------------------------------------------------------------

void Qk_ActionCamera::CameraActive() {
    if (cameraTemp) {
        return;
    }
    cams.clear();
    cameraEnabledTemp.clear();
    audiolistenerEnabledTemp.clear();
    for (Camera* camera : FindObjectsOfType<Camera>()) {
        cams.emplace_back(camera);
        cameraEnabledTemp.push_back(camera->enabled());
        AudioListener* listener = camera->GetComponent<AudioListener>();
        audiolistenerEnabledTemp.push_back(listener && listener->enabled());
        camera->SetEnabled(false);
        if (listener) {
            listener->SetEnabled(false);
        }
    }
    cameraTemp = true;
    viewHolder_.Reset(this);
    HideScreenWidgets(true);
}

// The widgets lifted over the scope (pause button, clock) step aside for the cinematic; their
// objects stay as the level run switched them.
void Qk_ActionCamera::HideScreenWidgets(bool hidden) {
    for (GuiOverlay* overlay : FindObjectsOfType<GuiOverlay>(true)) {
        overlay->hidden = hidden;
    }
}

// A different number of cameras than at the takeover restores nothing: the saved states
// would land on the wrong cameras.
void Qk_ActionCamera::RestoreCameras() {
    cams.clear();
    for (Camera* camera : FindObjectsOfType<Camera>()) {
        cams.emplace_back(camera);
    }
    if (cams.empty() || cams.size() != cameraEnabledTemp.size()) {
        return;
    }
    for (size_t i = 0; i < cams.size(); ++i) {
        cams[i]->SetEnabled(cameraEnabledTemp[i]);
        if (auto* listener = cams[i]->GetComponent<AudioListener>()) {
            listener->SetEnabled(audiolistenerEnabledTemp[i]);
        }
    }
}

void Qk_ActionCamera::KeepOtherCamerasOff() {
    const Camera* own = OwnCamera();
    for (const Ref<Camera>& camera : cams) {
        if (camera && camera.get() != own) {
            camera->SetEnabled(false);
        }
    }
}

void Qk_ActionCamera::MatchSpotLight() {
    if (MainCamera && SpotLight) {
        SpotLight->SetEnabled(MainCamera->enabled());
    }
}

// ---- placing ---------------------------------------------------------------------------------

void Qk_ActionCamera::MoveCamera() {
    Transform* place = transform();
    if (onWallCollision) {
        place->SetPosition(lookAtPosition - place->forward() * lengthCast);
        cameraPosition = place->position();
    } else {
        place->SetPosition(
            Vector3::Lerp(place->position(), cameraPosition, Math::Clamp01(Damping)));
    }
    if (Camera* own = OwnCamera()) {
        own->fieldOfView += (FOVTarget - own->fieldOfView) * (Time::timeScale() * kFovEasing);
    }
    place->LookAt(lookAtPosition + LookAtOffset);
    if (ObjectLookAt) {
        lookAtPosition = ObjectLookAt->transform()->position();
    }
    if (Follow) {
        cameraPosition = lookAtPosition - place->forward() * lengthCast + CameraOffset;
    }
    lengthCast = Length * LengthMult;
}

void Qk_ActionCamera::TestWalls() {
    onWallCollision = false;
    const Vector3 lookAt = lookAtPosition + LookAtOffset;
    const Vector3 position = transform()->position();
    float distance = Vector3::Distance(lookAt, position);
    if (distance <= 0) {
        distance = kShortestDistance;
    }
    if (distance > Length) {
        distance = Length;
    }
    if (InAction) {
        RaycastHit hit;
        if (Physics::Raycast(lookAt, -transform()->forward(), &hit, distance + ColliderOffset) &&
            Blocks(hit.collider->gameObject()) &&
            !hit.collider->gameObject()->GetComponent<Qk_BulletHiter>()) {
            lengthCast = hit.distance;
            onWallCollision = true;
        }
        if (Physics::Raycast(position, Vector3::down(), &hit, kGroundClearance) &&
            Blocks(hit.collider->gameObject())) {
            cameraPosition.y = hit.point.y + kGroundClearance;
        }
    }
    if (!CollisionEnabled) {
        onWallCollision = false;
    }
}

bool Qk_ActionCamera::Blocks(const GameObject* object) const {
    return object != gameObject() && object->layer() != IgnoreCameraLayer;
}

Camera* Qk_ActionCamera::OwnCamera() const {
    return GetComponent<Camera>();
}

AudioListener* Qk_ActionCamera::OwnListener() const {
    return GetComponent<AudioListener>();
}
