#pragma once

#include "engine/Behaviour.h"
#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Quaternion.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "game/PlayerCommand.h"
#include "platform/CharacterMotor.h"

// The sniper player's body: turns look input into a smoothed yaw and pitch with scope sway,
// breath and recoil kick, walks the character motor, bobs the view camera while walking and
// hides the weapon camera on request. An input driver on the same object feeds it each frame;
// the rifle switches its sway and sensitivity with the zoom and kicks it on each shot.
class FPSController : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;
    static void Operations(engine::OperationList<FPSController>& operations);

    // Designer fields
    engine::Ref<engine::Camera> FPSCamera;    // view camera; else the first on the object or below
    engine::Ref<engine::GameObject> FPSmain;  // takes the look rotation; none: own object
    engine::Ref<engine::Camera> GunView;      // optional weapon camera switched by HideGun
    float sensitivityXMult = 1;               // written every frame by the rifle
    float sensitivityYMult = 1;
    float sensitivityX = 15;  // degrees of turn per unit of look input
    float sensitivityY = 15;
    float minimumX = -360;  // yaw limits, degrees
    float maximumX = 360;
    float minimumY = -60;  // pitch limits, degrees
    float maximumY = 60;
    float delayMouse = 3;  // the view covers 1/delayMouse of the remaining turn per frame, > 0
    float noiseX = 0.1f;   // sway amplitude; replaced at creation by the stability rule
    float noiseY = 0.1f;

    // Runtime state
    engine::Ref<platform::CharacterMotor> motor;  // found on its own object at start
    engine::Vector2 mouseDirection;               // look input of this frame (x right, y up)
    bool Noise = false;                           // sway on; the rifle sets it while zoomed
    float rotationX = 0;                          // smoothed yaw, degrees
    float rotationY = 0;                          // smoothed pitch, degrees, positive up
    float rotationXtemp = 0;                      // target yaw that input accumulates into
    float rotationYtemp = 0;                      // target pitch
    engine::Quaternion originalRotation;          // rest local rotation, taken at start
    float noisedeltaX = 0;                        // current sway offsets, degrees per frame
    float noisedeltaY = 0;
    float stunY = 0;                  // extra pitch of a recoil kick, degrees; recovers in ~0.03 s
    float breathHolderValtarget = 1;  // 0: breath held (no sway), 1: breathing
    float breathHolderVal = 1;        // current breath factor on the sway, eases 1/10 a frame
    engine::Vector3 direction;        // last move input; the rifle rolls by its x
    engine::Vector3 rotationDif;      // change of the view camera's world Euler angles, degrees
    engine::Vector3 lastRotation;     // the view camera's world Euler angles last frame
    engine::Vector3 localCameraPositionTemp;     // rest local position of the view camera
    engine::Quaternion localCameraRotationTemp;  // rest local rotation of the view camera
    engine::Vector3 localCameraRotationOffset;   // extra Euler rotation, degrees, fading to zero
    float breathLeft = 4;                        // s the breath can still be held
    bool breathRecovering = false;               // held out: no hold until it is full again

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;

    // Operations for the input drivers, the rifle and designer buttons.
    void Aim(engine::Vector2 newDirection);
    void Move(engine::Vector3 directionVector);
    void Jump(bool jump);
    void Boost(float mult);
    void Holdbreath(float val);
    void Stun(float val);
    void CameraForceRotation(engine::Vector3 axis);
    void HideGun(bool visible);
    static float ClampAngle(float angle, float min, float max);

    // The frame's player command from the live input driver: look, walk, jump, and the breath
    // held when the driver holds it.
    void TakeCommand(const game::PlayerCommand& command);
    // What is left of the held breath, 0..1 (the breath bar).
    float BreathShare() const;

private:
    void HoldBreathFor(bool held);
    // The by-name forms of Aim and ClampAngle.
    void AimBy(engine::Vector3 newDirection);
    float ClampAngleBy(float angle, float min, float max);
    void ApplyStability();
    void Sway();
    void Look();
    engine::Transform& LookTarget() const;
    // A missing motor or view camera logs once and ends the callback that needs it.
    bool HasMotor();
    bool HasCamera();

    bool motorReported_ = false;
    bool cameraReported_ = false;
};
