#include "sniper/FPSController.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/PadResponse.h"
#include "game/Progress.h"
#include "game/RunState.h"
#include "sniper/RifleUpgrades.h"

using namespace engine;

namespace {

// Two stability purchases of 0.33 each remove the scope sway.
constexpr float kSteadyStability = 0.66f;
// Sway amplitude per rifle below full stability.
constexpr float kBlastSway = 0.3f;   // rifle 2
constexpr float kBarretSway = 0.4f;  // rifle 1

// s: the kick falls to a third in this time, well inside the flight of a shot at any level,
// so the target stays in the scope while the bullet flies.
constexpr float kKickRecovery = 0.03f;
constexpr float kBreathHold = 4;      // s the breath can be held
constexpr float kBreathRecovery = 4;  // s from held out to a full breath again
constexpr float kBreathEase = 10;     // the breath factor covers 1/10 of the way per frame
constexpr float kSwayEase = 100;      // the sway offsets cover 1/100 of the way per frame
constexpr float kCameraEase = 3;      // per second of physics step: bob, rotation offset

struct Bob {
    float frequency;
    float amplitude;
};

// Walking faster bobs the view faster and further; standing still only lifts it.
Bob BobFor(float speed) {
    if (speed > 3) {
        return {1.8f, 2};
    }
    if (speed > 1) {
        return {1, 1};
    }
    return {0, 1};
}

}  // namespace

void FPSController::Fields(FieldVisitor& visitor) {
    STATE(motor);
    STATE(mouseDirection);
    FIELD(FPSCamera);
    FIELD(FPSmain);
    FIELD(GunView);
    FIELD(sensitivityXMult);
    FIELD(sensitivityYMult);
    FIELD(sensitivityX);
    FIELD(sensitivityY);
    FIELD(minimumX);
    FIELD(maximumX);
    FIELD(minimumY);
    FIELD(maximumY);
    FIELD(delayMouse);
    FIELD(noiseX);
    FIELD(noiseY);
    STATE(Noise);
    STATE(rotationX);
    STATE(rotationY);
    STATE(rotationXtemp);
    STATE(rotationYtemp);
    STATE(originalRotation);
    STATE(noisedeltaX);
    STATE(noisedeltaY);
    STATE(stunY);
    STATE(breathHolderValtarget);
    STATE(breathHolderVal);
    STATE(direction);
    STATE(rotationDif);
    STATE(lastRotation);
    STATE(localCameraPositionTemp);
    STATE(localCameraRotationTemp);
    STATE(localCameraRotationOffset);
    STATE(breathLeft);
    STATE(breathRecovering);
}

void FPSController::Operations(OperationList<FPSController>& operations) {
    operations.Add("Aim", &FPSController::AimBy);
    operations.Add("Move", &FPSController::Move);
    operations.Add("Jump", &FPSController::Jump);
    operations.Add("Boost", &FPSController::Boost);
    operations.Add("Holdbreath", &FPSController::Holdbreath);
    operations.Add("Stun", &FPSController::Stun);
    operations.Add("CameraForceRotation", &FPSController::CameraForceRotation);
    operations.Add("HideGun", &FPSController::HideGun);
    operations.Add("ClampAngle", &FPSController::ClampAngleBy);
}

void FPSController::Awake() {
    ApplyStability();
}

void FPSController::Start() {
    if (!FPSCamera) {
        FPSCamera = GetComponentInChildren<Camera>();
    }
    if (Camera* view = FPSCamera.get()) {
        localCameraPositionTemp = view->transform()->localPosition();
        localCameraRotationTemp = view->transform()->localRotation();
    }
    motor = GetComponent<platform::CharacterMotor>();
    if (Rigidbody* body = GetComponent<Rigidbody>()) {
        body->freezeRotation = true;
    }
    originalRotation = transform()->localRotation();
}

void FPSController::FixedUpdate() {
    if (!HasMotor()) {
        return;
    }
    const float speed = motor->velocity.magnitude() * 0.5f;
    const Bob bob = BobFor(speed);
    const float step = Time::deltaTime();
    localCameraRotationOffset =
        Vector3::Lerp(localCameraRotationOffset, Vector3::zero(), step * kCameraEase);
    if (!HasCamera()) {
        return;
    }
    Transform& view = *FPSCamera->transform();
    const float clock = Time::fixedTime();
    const Vector3 target = localCameraPositionTemp +
                           Vector3(bob.amplitude * 0.2f * std::sin(bob.frequency * clock * 5),
                                   bob.amplitude * 0.3f * std::cos(bob.frequency * clock * 10), 0);
    view.SetLocalPosition(Vector3::Lerp(view.localPosition(), target, step * kCameraEase));
    const Quaternion rest =
        Quaternion::Euler(localCameraRotationTemp.eulerAngles() + localCameraRotationOffset);
    view.SetLocalRotation(Quaternion::Lerp(view.localRotation(), rest, step * kCameraEase));
}

void FPSController::Update() {
    if (!HasMotor()) {
        return;
    }
    motor->boostMultiplier += (1 - motor->boostMultiplier) * Time::deltaTime();
}

// After every Update, so the look the input driver handed over this frame turns the view in
// this frame.
void FPSController::LateUpdate() {
    if (!HasMotor()) {
        return;
    }
    stunY *= std::exp(-Time::deltaTime() / kKickRecovery);
    Sway();
    Look();
    breathHolderVal += (breathHolderValtarget - breathHolderVal) / kBreathEase;
    if (!HasCamera()) {
        return;
    }
    const Vector3 angles = FPSCamera->transform()->eulerAngles();
    rotationDif = angles - lastRotation;
    lastRotation = angles;
}

void FPSController::Aim(Vector2 newDirection) {
    mouseDirection = newDirection;
}

void FPSController::Move(Vector3 directionVector) {
    direction = directionVector;
    Vector3 walk = directionVector;
    const float length = walk.magnitude();
    if (length > 0) {
        // Soft near the centre of a stick (half deflection walks at a quarter), never beyond 1.
        const float reach = std::min(1.0f, length);
        walk = walk / length * (reach * reach);
    }
    if (!HasMotor()) {
        return;
    }
    const Quaternion heading = Quaternion::Euler(0, LookTarget().eulerAngles().y, 0);
    motor->inputMoveDirection = heading * walk;
}

void FPSController::Jump(bool jump) {
    if (HasMotor()) {
        motor->inputJump = jump;
    }
}

void FPSController::TakeCommand(const game::PlayerCommand& command) {
    Aim(command.look + game::PadLookUnits(command.lookDegrees, {sensitivityX, sensitivityY}));
    Move(Vector3(command.move.x, 0, command.move.y));
    Jump(command.jump);
    HoldBreathFor(command.holdBreath);
}

// A held breath stills the sway for a limited time; once it runs out it must recover fully
// before it can be held again.
void FPSController::HoldBreathFor(bool held) {
    const float deltaTime = Time::deltaTime();
    if (held && !breathRecovering && breathLeft > 0) {
        breathLeft = std::max(0.0f, breathLeft - deltaTime);
        breathRecovering = breathLeft <= 0;
        Holdbreath(0);
        return;
    }
    breathLeft = std::min(kBreathHold, breathLeft + deltaTime * kBreathHold / kBreathRecovery);
    breathRecovering = breathRecovering && breathLeft < kBreathHold;
    Holdbreath(1);
}

float FPSController::BreathShare() const {
    return breathLeft / kBreathHold;
}

void FPSController::Boost(float mult) {
    if (HasMotor()) {
        motor->boostMultiplier = mult;
    }
}

void FPSController::Holdbreath(float val) {
    breathHolderValtarget = val;
}

void FPSController::Stun(float val) {
    stunY = val;
}

void FPSController::CameraForceRotation(Vector3 axis) {
    localCameraRotationOffset = axis;
}

void FPSController::HideGun(bool visible) {
    if (Camera* weaponCamera = GunView.get()) {
        weaponCamera->SetEnabled(visible);
    }
}

float FPSController::ClampAngle(float angle, float min, float max) {
    if (angle < -360) {
        angle += 360;
    }
    if (angle > 360) {
        angle -= 360;
    }
    return Math::Clamp(angle, min, max);
}

// Buttons and the scenario runner pass vectors in three components; look input uses x, y.
void FPSController::AimBy(Vector3 newDirection) {
    Aim({newDirection.x, newDirection.y});
}

float FPSController::ClampAngleBy(float angle, float min, float max) {
    return ClampAngle(angle, min, max);
}

// The stability upgrade bought for the chosen rifle.
void FPSController::ApplyStability() {
    const game::Upgrade* upgrade = game::FindUpgrade(game::MenuChoices::GunSelected == 2 ? 2 : 1,
                                                     game::UpgradeKind::Stability);
    const float stability = Preferences::GetFloat(upgrade->key, 0.0f);
    if (stability >= kSteadyStability) {
        noiseX = noiseY = 0;
    } else if (game::MenuChoices::GunSelected == 2) {
        noiseX = noiseY = kBlastSway;
    } else if (game::MenuChoices::GunSelected == 1) {
        noiseX = noiseY = kBarretSway;
    }
}

void FPSController::Sway() {
    if (!Noise) {
        noisedeltaX = noisedeltaY = 0;
        return;
    }
    const float clock = Time::time();
    const float scale = Time::timeScale();
    const float swayX = noiseX * std::cos(clock) * static_cast<float>(Random::Range(-10, 10)) / 5;
    noisedeltaX += scale * (swayX - noisedeltaX) / kSwayEase;
    const float swayY = noiseY * std::sin(clock) * static_cast<float>(Random::Range(-10, 10)) / 5;
    noisedeltaY += scale * (swayY - noisedeltaY) / kSwayEase;
}

void FPSController::Look() {
    // Look input is per frame, not per second: a mouse reports how far it moved.
    rotationXtemp +=
        mouseDirection.x * sensitivityX * sensitivityXMult + noisedeltaX * breathHolderVal;
    rotationYtemp +=
        mouseDirection.y * sensitivityY * sensitivityYMult + noisedeltaY * breathHolderVal;
    const float scale = Time::timeScale();
    rotationX += (rotationXtemp - rotationX) / delayMouse * scale;
    rotationY += (rotationYtemp - rotationY) / delayMouse * scale;
    if (rotationX >= 360 || rotationX <= -360) {
        rotationX = rotationXtemp = 0;
    }
    rotationX = ClampAngle(rotationX, minimumX, maximumX);
    rotationY = ClampAngle(rotationY, minimumY, maximumY);
    // The target pitch is held too, so input past the limit is not stored up.
    rotationYtemp = ClampAngle(rotationYtemp, minimumY, maximumY);
    const Quaternion yaw = Quaternion::AngleAxis(rotationX, Vector3::up());
    const Quaternion pitch = Quaternion::AngleAxis(rotationY + stunY, Vector3::left());
    LookTarget().SetLocalRotation(originalRotation * yaw * pitch);
}

Transform& FPSController::LookTarget() const {
    GameObject* target = FPSmain.get();
    return *(target ? target : gameObject())->transform();
}

bool FPSController::HasMotor() {
    if (motor) {
        return true;
    }
    if (!motorReported_) {
        motorReported_ = true;
        Log::Error(gameObject()->Path(), ": FPSController needs a CharacterMotor on its object");
    }
    return false;
}

bool FPSController::HasCamera() {
    if (FPSCamera) {
        return true;
    }
    if (!cameraReported_) {
        cameraReported_ = true;
        Log::Error(gameObject()->Path(), ": FPSController needs a view camera (FPSCamera)");
    }
    return false;
}
