#pragma once

#include <deque>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/Vector3.h"
#include "sniper/Qk_ActionPreset.h"

namespace engine {
class AudioListener;
class Camera;
class GameObject;
class Light;
}  // namespace engine

// The bullet-follow camera: a shot's reports, through the preset its bullet took, make it take
// the view from every other camera, fly with the bullet or hold beside the struck point, and
// slow game time; after a duration in real time it gives the view back.
//
// Time: while a slow-motion request runs, the camera eases the time scale halfway to its target
// each frame and keeps the physics step at initialFixedTimeStep × scale. When the request ends
// it puts back time scale 1 and the initial step, unless another part (the level run's pause
// or ad-break freeze, the slow-motion key) wrote the time scale meanwhile: the camera notices
// the clock no longer holds what it last wrote and leaves the time scale to that part (the
// step goes back to normal at once, unless that part set it) until the camera's next request.
// Without a request of its own it never touches time, with HaveAnotherTimeSytem on or off
// alike: easing toward 1 in every frame would undo the level run's freeze.
class Qk_ActionCamera : public engine::Behaviour, public Qk_ActionPresetSource {
public:
    void Fields(engine::FieldVisitor& visitor) override;
    static void ClassFields(engine::FieldVisitor& visitor);
    static void Operations(engine::OperationList<Qk_ActionCamera>& operations);

    // Callbacks
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    // The preset for a new bullet, or null; called by the bullet at its creation.
    Qk_ActionPreset* GetPresets() override;

    // Called by the presets.
    // Takes the view from every other camera.
    void setTarget();
    // Starts (or restarts) an action of `actionduration` real-time seconds and takes the view.
    void ActionBullet(float actionduration);
    // Asks for time scale `timescale` (eased) for `slowduration` real-time seconds.
    void Slowmotion(float timescale, float slowduration);
    // As Slowmotion, and the time scale jumps there now.
    void SlowmotionNow(float timescale, float slowduration);
    // As Slowmotion, unless that scale is the target already.
    void SlowmotionOnce(float timescale, float slowduration);
    void TimeSet(float scale);
    void TimeSetNow(float scale);
    // Where the camera goes; with blend it glides there by Damping, else it is moved at once.
    void SetPosition(engine::Vector3 position, bool blend);
    // Length × LengthMult behind `position` along the camera's view, plus CameraOffset.
    void SetPositionDistance(engine::Vector3 position, bool blend);
    void SetFOV(float target, bool blend);
    void ResetFOV();
    void SetLookAtPosition(engine::Vector3 pos);
    // Unit vector from point2 toward point1.
    engine::Vector3 Direction(engine::Vector3 point1, engine::Vector3 point2);
    // Ends the action and gives the view back to the cameras that held it.
    void ClearTarget();

    // True while a bullet-follow camera holds the view: the head-up display steps aside for
    // the cinematic.
    static bool HoldsTheView() { return viewHolder_ && viewHolder_->cameraTemp; }

    // Designer fields (in the order of the camera's field table)
    std::vector<engine::Ref<Qk_ActionPreset>> ActionPresets;  // what bullets choose from
    float FOVTarget = 60;        // degrees the field of view eases toward, 1..179
    int PresetIndex = 0;         // preset taken when RandomIndex is off, 0..count-1
    bool RandomIndex = true;     // every bullet takes a random preset
    float Length = 15;           // m kept behind the look-at point, × LengthMult
    float Damping = 10;          // share of the way to the camera place per step; >= 1 jumps
    int IgnoreCameraLayer = 11;  // layer that never blocks the camera, 0..31
    float ColliderOffset = 1;    // m the wall test reaches beyond the camera distance
    engine::Ref<engine::Light> SpotLight;  // optional: on exactly while the camera is on
    bool HaveAnotherTimeSytem = false;     // kept for scenes; see the time note above

    // Runtime state (in the order of the camera's field table)
    engine::Ref<engine::GameObject> ObjectLookAt;   // its position is looked at every step
    float TimeDuration = 2;                         // s of real time the current action lasts
    float SlowTimeDuration = 2;                     // s of real time the current slow request lasts
    bool InAction = false;                          // the camera holds the view
    bool Detected = false;                          // a target was reported ahead of the bullet
    bool HitTarget = false;                         // the bullet struck a target
    float timeTemp = 0;                             // s, real time the action started
    float slowtimeTemp = 0;                         // s, real time the slow request started
    std::deque<bool> cameraEnabledTemp;             // per camera in cams, saved at takeover
    std::deque<bool> audiolistenerEnabledTemp;      // per camera's listener (off when none)
    float timeScaleTarget = 1;                      // time scale eased toward, >= 0
    bool cameraTemp = false;                        // the other cameras are off and saved
    bool Follow = false;                            // the camera place follows the look-at point
    float LengthMult = 0;                           // 1 after every clear
    float lengthCast = 0;                           // m, current distance behind the look-at point
    engine::Ref<engine::Camera> MainCamera;         // own camera, found at start
    bool timeRequest = false;                       // a slow-motion request runs
    float fovTemp = 60;                             // degrees, own camera's at start
    std::vector<engine::Ref<engine::Camera>> cams;  // scene cameras captured at takeover
    engine::Vector3 CameraOffset;    // added to the camera place (× lengthCast by distance)
    engine::Vector3 cameraPosition;  // place the camera moves to
    engine::Vector3 LookAtOffset;    // added to the look-at point
    engine::Vector3 lookAtPosition;  // point the camera looks at
    bool CollisionEnabled = true;    // walls may shorten the camera distance
    bool onWallCollision = false;    // the last wall test shortened it

    // Class-wide: the normal physics step (s), taken at the camera's start.
    static inline float initialFixedTimeStep = 1;

private:
    void UpdateTime();
    void BeginTimeRequest();
    void GiveClockAway();
    void EndTimeRequest();
    void WriteTimeScale(float scale);
    void CameraActive();
    void RestoreCameras();
    void HideScreenWidgets(bool hidden);
    void KeepOtherCamerasOff();
    void MatchSpotLight();
    void MoveCamera();
    void TestWalls();
    engine::Camera* OwnCamera() const;
    engine::AudioListener* OwnListener() const;
    bool Blocks(const engine::GameObject* object) const;

    float writtenTimeScale_ = 1;  // what the camera last wrote to the clock
    float writtenFixedStep_ = 0;  // s, the physics step it last wrote
    bool timeTakenOver_ = false;  // another part wrote the time scale during this request
    bool reportedNoCamera_ = false;

    static inline engine::Ref<Qk_ActionCamera> viewHolder_;  // the camera that took the view last
};
