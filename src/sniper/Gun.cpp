#include "sniper/Gun.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/gui/GUI.h"
#include "engine/physics/Rigidbody.h"
#include "game/RunState.h"
#include "sniper/FPSController.h"
#include "sniper/Qk_ActionCamera.h"
#include "sniper/Qk_Bullet.h"
#include "sniper/RifleUpgrades.h"

using namespace engine;

namespace {
constexpr float kAimUnit = 0.001f;       // Offset and Spread are in thousandths
constexpr float kMuzzleLifeTime = 3;     // s
constexpr float kShellLifeTime = 5;      // s
constexpr float kShellPush = 2;          // N along the spawn point's right
constexpr float kShellSpin = 10;         // N m per degree of a random rotation
constexpr float kPoseFade = 0.5f;        // s of cross-fade into the bolt and reload clips
constexpr float kBoltDone = 0.9f;        // normalised bolt time at which the chamber is full
constexpr float kReloadDone = 0.8f;      // normalised reload time at which the clip is full
constexpr float kMinPitch = 0.5f;        // slow motion deepens the rifle's sounds to here
constexpr float kRangeSpeedGain = 0.5f;  // a full range upgrade: bullets half as fast again
const Vector3 kBoltRoll{0, 0, 20};       // degrees of view roll while the bolt opens
const Vector3 kBoltShellRoll{0, 0, -5};  // degrees, as the shell flies
constexpr float kBoltKick = 0.2f;        // degrees
constexpr float kBoltShellKick = 0.1f;   // degrees
}  // namespace

Gun::Gun() : w(static_cast<float>(Screen::width())), h(static_cast<float>(Screen::height())) {}

void Gun::Fields(FieldVisitor& visitor) {
    FIELD(Active);
    FIELD(Bullets);
    FIELD(LifeTimeBullet);
    FIELD(Shell);
    FIELD(ShellSpawn);
    FIELD(MuzzlePoint);
    FIELD(MuzzleFX);
    FIELD(NormalCamera);
    FIELD(FireRate);
    FIELD(KickPower);
    FIELD(ZoomFOVLists);
    FIELD(IndexZoom);
    FIELD(Offset);
    FIELD(CooldownTime);
    FIELD(BoltTime);
    FIELD(CrosshairImg);
    FIELD(CrosshairZoom);
    FIELD(HideGunWhileZooming);
    FIELD(SoundGunFire);
    FIELD(SoundBoltEnd);
    FIELD(SoundBoltStart);
    FIELD(SoundReloadStart);
    FIELD(SoundReloadEnd);
    FIELD(MouseSensitive);
    FIELD(Zooming);
    FIELD(SemiAuto);
    FIELD(InfinityAmmo);
    FIELD(BulletNum);
    FIELD(Spread);
    FIELD(Clip);
    FIELD(ClipSize);
    FIELD(AmmoIn);
    FIELD(AmmoPack);
    FIELD(AmmoPackMax);
    FIELD(MouseSensitiveZoom);
    STATE(boltout);
    STATE(timefire);
    STATE(gunState);
    STATE(audiosource);
    STATE(fovTemp);
    STATE(cooldowntime);
    STATE(rotationTemp);
    STATE(positionTemp);
    FIELD(IdlePose);
    FIELD(ShootPose);
    FIELD(ReloadPose);
    FIELD(BoltPose);
    STATE(FPSmotor);
    STATE(vSliderValue);
    STATE(lastZoomStep);
    STATE(zoomUpgrade);
    STATE(rangeUpgrade);
    FIELD(style);
    STATE(w);
    STATE(h);
    FIELD(SniperZoomList);
}

void Gun::Operations(OperationList<Gun>& operations) {
    operations.Add("Shoot", &Gun::Shoot);
    operations.Add("SetActive", &Gun::SetActive);
    operations.Add("Reload", &Gun::Reload);
    operations.Add("Zoom", &Gun::Zoom);
    operations.Add("ZoomToggle", &Gun::ZoomToggle);
    operations.Add("ZoomDelta", &Gun::ZoomDelta);
    operations.Add("OffsetAdjust", &Gun::OffsetAdjustBy);
}

void Gun::Awake() {
    TakeRestPose();
    w = static_cast<float>(Screen::width());
    h = static_cast<float>(Screen::height());
}

void Gun::Start() {
    FPSmotor.Reset(transform()->root()->gameObject()->GetComponentInChildren<FPSController>());
    Zooming = false;
    audiosource.Reset(GetComponent<AudioSource>());
    if (NormalCamera) {
        fovTemp = NormalCamera->fieldOfView;
    }
    AmmoIn = std::min(AmmoIn, BulletNum);
    zoomUpgrade = BoughtForChosenRifle(game::UpgradeKind::Zoom);
    rangeUpgrade = BoughtForChosenRifle(game::UpgradeKind::Range);
}

void Gun::FixedUpdate() {
    if (FPSmotor && Active) {
        SwayInHand();
    }
}

void Gun::Update() {
    if (HideGunWhileZooming && FPSmotor && NormalCamera && NormalCamera->isActiveAndEnabled()) {
        FPSmotor->HideGun(!Zooming);
    }
    Animation* animation = Anim();
    if (!animation || !Active) {
        return;
    }
    FollowZoomStep();
    ShowRifleModel(!(HideGunWhileZooming && Zooming));
    StepState(*animation);
    ApplySensitivityAndSway();
    ApplyFieldOfView();
    if (audiosource) {
        audiosource->pitch = std::max(Time::timeScale(), kMinPitch);
    }
    PublishStatus();
}

void Gun::OnGUI() {
    if (!Active || Time::timeScale() == 0 || !game::RunFlags::isgamestart ||
        Qk_ActionCamera::HoldsTheView()) {
        return;
    }
    // The slider follows the screen as it is now (a resized window, full screen).
    w = static_cast<float>(Screen::width());
    h = static_cast<float>(Screen::height());
    GUI::SetSkin(&style);
    if (NormalCamera && NormalCamera->isActiveAndEnabled()) {
        DrawBreathBar();
        DrawCrosshair();
    }
    DrawZoomSlider();
}

void Gun::Shoot() {
    if (!Active || !(Time::time() > timefire + FireRate) || gunState != kReady) {
        return;
    }
    if (AmmoIn >= 1) {
        if (FPSmotor) {
            FPSmotor->stunY = KickPower * ViewShare();
        }
        PlaySound(SoundGunFire);
        FireBullets();
        boltout = false;
        if (Animation* animation = Anim()) {
            animation->Stop();
            animation->Play(ShootPose);
        }
        timefire = cooldowntime = Time::time();
        if (SemiAuto) {
            EjectShell();
            if (Clip >= 1) {
                AmmoIn = 1;
                Clip -= 1;
            } else {
                gunState = kReloadStart;
            }
        } else {
            gunState = kCooldown;
            AmmoIn -= 1;
        }
    }
    // An empty magazine starts the reload at once, also right after its last cartridge.
    if (Clip <= 0) {
        gunState = kReloadStart;
    }
}

void Gun::SetActive(bool active) {
    // A rifle placed switched off has not woken yet; its rest pose is where the designer put
    // it, not where switching it off moves it.
    TakeRestPose();
    Active = active;
    gameObject()->SetActive(active);
    Zooming = false;
    IndexZoom = 0;
    transform()->SetLocalPosition(positionTemp - Vector3::up());
    if (NormalCamera) {
        NormalCamera->fieldOfView = fovTemp;
    }
}

// A partly full magazine is topped up from the pack; the chambered cartridge stays.
void Gun::Reload() {
    if (gunState != kReady || Clip >= ClipSize) {
        return;
    }
    gunState = kReloadStart;
}

// Slider, wheel, buttons and the scope toggle all move the one zoom state, the slider.

// The scope goes off, or back on at the last zoom step used (the first, before any).
void Gun::Zoom() {
    const int step = ZoomStepOf(vSliderValue);
    if (step > 0) {
        lastZoomStep = step;
        SetZoomStep(0);
    } else {
        SetZoomStep(std::max(1, lastZoomStep));
    }
}

// One step in; past the top the scope goes off.
void Gun::ZoomToggle() {
    const int step = ZoomStepOf(vSliderValue);
    SetZoomStep(step >= kTopZoomStep ? 0 : step + 1);
}

void Gun::ZoomDelta(int plus) {
    if (!Active) {
        return;
    }
    StepZoom(plus >= 1 ? 1 : -1);
}

int Gun::ZoomStepOf(float sliderValue) {
    if (sliderValue <= 1) {
        return 0;
    }
    return std::min(kTopZoomStep, static_cast<int>(std::floor(sliderValue)));
}

void Gun::StepZoom(int steps) {
    if (steps == 0) {
        return;
    }
    SetZoomStep(Math::Clamp(ZoomStepOf(vSliderValue) + steps, 0, kTopZoomStep));
}

// The range upgrade drives the bullet faster: it reaches farther in its life and drops less
// on the way.
float Gun::BulletSpeed() const {
    const Qk_Bullet* flight = Bullets ? Bullets->GetComponent<Qk_Bullet>() : nullptr;
    const float speed = flight ? flight->MuzzleVelocity : 0;
    return speed * (1 + kRangeSpeedGain * rangeUpgrade);
}

// The zoomed view as a share of the unzoomed one: a kick of the same share of the view keeps
// the target in the scope at every step.
float Gun::ViewShare() const {
    const float zoomed = Zooming ? ZoomStepFieldOfView(ZoomStepOf(vSliderValue)) : 0;
    return zoomed > 0 && fovTemp > 0 ? zoomed / fovTemp : 1;
}

void Gun::SetZoomStep(int step) {
    vSliderValue = step == 0 || step == kTopZoomStep ? static_cast<float>(step) : step + 0.5f;
    FollowZoomStep();
}

void Gun::FollowZoomStep() {
    IndexZoom = ZoomStepOf(vSliderValue);
    Zooming = IndexZoom > 0;
}

void Gun::OffsetAdjust(Vector2 adj) {
    Offset += adj;
}

// Buttons and the scenario runner pass vectors in three components; the aim offset uses x, y.
void Gun::OffsetAdjustBy(Vector3 adj) {
    OffsetAdjust({adj.x, adj.y});
}

// The rifle starts one unit below its rest pose and rises into place with the weapon bob.
void Gun::TakeRestPose() {
    if (restPoseTaken_) {
        return;
    }
    restPoseTaken_ = true;
    rotationTemp = transform()->localRotation();
    positionTemp = transform()->localPosition();
    transform()->SetLocalPosition(positionTemp - Vector3::up());
}

Animation* Gun::Anim() const {
    return GetComponent<Animation>();
}

Vector3 Gun::BulletDirection(Transform& view) const {
    const float r1 = static_cast<float>(Random::Range(-Spread, Spread));
    const float r2 = static_cast<float>(Random::Range(-Spread, Spread));
    const float r3 = static_cast<float>(Random::Range(-Spread, Spread));
    return view.forward() + Vector3(r1 + Offset.x, r2 + Offset.y, r3) * kAimUnit;
}

// Bullets leave from the view camera's own position (the screen centre at depth 0).
void Gun::FireBullets() {
    if (Bullets && !NormalCamera) {
        Log::Error("Gun on ", gameObject()->Path(), ": no NormalCamera to fire from");
    }
    for (int i = 0; i < BulletNum && Bullets && NormalCamera; ++i) {
        const Vector3 centre{static_cast<float>(Screen::width() / 2),
                             static_cast<float>(Screen::height() / 2), 0};
        Transform& view = *NormalCamera->transform();
        GameObject* bullet =
            Instantiate(*Bullets, NormalCamera->ScreenToWorldPoint(centre), view.rotation());
        if (!bullet) {
            continue;
        }
        bullet->transform()->SetRotation(Quaternion::LookRotation(BulletDirection(view)));
        if (auto* flight = bullet->GetComponent<Qk_Bullet>()) {
            flight->MuzzleVelocity = BulletSpeed();
        }
        Destroy(bullet, LifeTimeBullet);
    }
    if (MuzzleFX && MuzzlePoint) {
        GameObject* flash = Instantiate(*MuzzleFX, MuzzlePoint->position(), MuzzlePoint->rotation(),
                                        MuzzlePoint.get());
        Destroy(flash, kMuzzleLifeTime);
    }
}

void Gun::EjectShell() {
    if (!Shell || !ShellSpawn) {
        return;
    }
    GameObject* shell = Instantiate(*Shell, ShellSpawn->position(), ShellSpawn->rotation());
    if (!shell) {
        return;
    }
    if (auto* body = shell->GetComponent<Rigidbody>()) {
        body->AddForce(ShellSpawn->right() * kShellPush);
        body->AddTorque(Random::rotation().eulerAngles() * kShellSpin);
    }
    Destroy(shell, kShellLifeTime);
}

void Gun::PlaySound(const AssetRef<AudioClip>& sound) {
    if (sound && audiosource) {
        audiosource->PlayOneShot(sound);
    }
}

void Gun::StepState(Animation& animation) {
    switch (gunState) {
        case kReady:
            if (AmmoIn < 1) {
                if (Clip < 1) {
                    gunState = kReloadStart;
                } else {
                    StartBoltCycle(animation);
                }
            }
            break;
        case kCooldown:
            if (Time::time() >= cooldowntime + CooldownTime) {
                gunState = kReady;
            }
            break;
        case kBoltCycle:
            StepBoltCycle(animation);
            break;
        case kReloadStart:
            StartReload(animation);
            break;
        case kReloading:
            StepReload(animation);
            break;
        default:
            break;
    }
}

namespace {
// Makes the named clip the player's default and fades into it, fading the others out.
void FadeIntoDefault(Animation& animation, const std::string& pose) {
    if (AnimationState* state = animation.State(pose)) {
        animation.clip = state->clip();
    }
    animation.CrossFade(pose, kPoseFade);
}

float NormalizedTime(const Animation& animation, const std::string& pose) {
    const AnimationState* state = animation.State(pose);
    return state ? state->normalizedTime() : 0.0f;
}
}  // namespace

void Gun::StartBoltCycle(Animation& animation) {
    FadeIntoDefault(animation, BoltPose);
    gunState = kBoltCycle;
    if (FPSmotor && Zooming) {
        FPSmotor->localCameraRotationOffset = kBoltRoll;
        FPSmotor->stunY = kBoltKick;
    }
    PlaySound(SoundBoltStart);
    Clip -= 1;
}

void Gun::StepBoltCycle(Animation& animation) {
    animation.Play();
    const float boltTime = NormalizedTime(animation, BoltPose);
    if (boltTime > BoltTime && Shell && ShellSpawn && !boltout) {
        EjectShell();
        boltout = true;
        if (FPSmotor && Zooming) {
            FPSmotor->localCameraRotationOffset = kBoltShellRoll;
            FPSmotor->stunY = kBoltShellKick;
        }
    }
    if (boltTime > kBoltDone) {
        gunState = kReady;
        AmmoIn = BulletNum;
        animation.CrossFade(IdlePose);
        PlaySound(SoundBoltEnd);
    }
}

void Gun::StartReload(Animation& animation) {
    if (!animation.State(ReloadPose) || (AmmoPack < 1 && !InfinityAmmo)) {
        gunState = kReady;
        return;
    }
    FadeIntoDefault(animation, ReloadPose);
    Zooming = false;
    gunState = kReloading;
    PlaySound(SoundReloadStart);
}

void Gun::StepReload(Animation& animation) {
    if (!animation.State(ReloadPose)) {
        gunState = kReady;
        return;
    }
    if (!animation.clip || animation.clip->name != ReloadPose) {
        FadeIntoDefault(animation, ReloadPose);
    }
    if (NormalizedTime(animation, ReloadPose) > kReloadDone) {
        gunState = kReady;
        Refill();
        if (Clip >= 1) {
            animation.CrossFade(IdlePose);
            PlaySound(SoundReloadEnd);
        }
    }
}

void Gun::Refill() {
    if (InfinityAmmo) {
        Clip = ClipSize;
        return;
    }
    const int taken = std::clamp(ClipSize - Clip, 0, AmmoPack);
    Clip += taken;
    AmmoPack -= taken;
}

void Gun::PublishStatus() {
    status_.name = gameObject()->name;
    status_.roundsInClip = Clip;
    status_.reserve = AmmoPack;
    status_.aimed = Zooming;
    status_.zoomStep = Zooming ? ZoomStepOf(vSliderValue) : 0;
    status_.reloading = gunState == kReloadStart || gunState == kReloading;
}
