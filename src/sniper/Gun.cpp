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

using namespace engine;

namespace {
constexpr float kAimUnit = 0.001f;    // Offset and Spread are in thousandths
constexpr float kMuzzleLifeTime = 3;  // s
constexpr float kShellLifeTime = 5;   // s
constexpr float kShellPush = 2;       // N along the spawn point's right
constexpr float kShellSpin = 10;      // N m per degree of a random rotation
constexpr float kPoseFade = 0.5f;     // s of cross-fade into the bolt and reload clips
constexpr float kBoltDone = 0.9f;     // normalised bolt time at which the chamber is full
constexpr float kReloadDone = 0.8f;   // normalised reload time at which the clip is full
constexpr float kZoomedSensitivity = 0.16f / 10;  // per degree of the zoom step's value
constexpr int kZoomSteps = 10;     // the slider's steps 1..10 pick SniperZoomList 0..9
constexpr float kFovEase = 10;     // the unzoomed view covers 1/10 of the way a frame
constexpr float kMinPitch = 0.5f;  // slow motion deepens the rifle's sounds to here
constexpr float kCrosshairAlpha = 0.8f;
constexpr float kScopeAspect = 1.8f;  // scope overlay width per screen height
constexpr int kOffsetFontSize = 24;
constexpr float kReadoutDrop = 8;     // pixels from the reticle's horizontal line to the read-out
constexpr float kReadoutPadding = 6;  // pixels of backing box beside the read-out's text
constexpr Color kReadoutBacking{0.95f, 0.93f, 0.88f, 0.75f};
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
}

// Weapon bob and sway: the rifle swings by the view's last turn and rolls when walking
// sideways.
void Gun::FixedUpdate() {
    if (!FPSmotor || !Active) {
        return;
    }
    const float speed = FPSmotor->motor
                            ? Math::Clamp(FPSmotor->motor->velocity.magnitude() * 0.5f, 0.0f, 10.0f)
                            : 0.0f;
    float frequency = 0;
    float amplitude = 0.05f;
    if (speed > 2) {
        frequency = 1.4f;
        amplitude = 0.2f;
    } else if (speed >= 1) {
        frequency = 1;
        amplitude = 0.1f;
    }
    const float step = Time::fixedDeltaTime();
    const float t = Time::time();
    const Vector3 bob{amplitude * 0.2f * std::sin(frequency * t * 5),
                      amplitude * 0.3f * std::cos(frequency * t * 10), 0};
    transform()->SetLocalPosition(
        Vector3::Lerp(transform()->localPosition(), positionTemp + bob, step * 4));

    const Vector3 rest = rotationTemp.eulerAngles();
    const Quaternion sway =
        Quaternion::Euler(rest.x + FPSmotor->rotationDif.x, rest.y + FPSmotor->rotationDif.y,
                          rest.z + FPSmotor->direction.x * 7);
    transform()->SetLocalRotation(Quaternion::Lerp(transform()->localRotation(), sway, step * 3));
}

void Gun::Update() {
    if (HideGunWhileZooming && FPSmotor && NormalCamera && NormalCamera->isActiveAndEnabled()) {
        FPSmotor->HideGun(!Zooming);
    }
    Animation* animation = Anim();
    if (!animation || !Active) {
        return;
    }
    Zooming = vSliderValue > 1;
    StepState(*animation);
    ApplySensitivityAndSway();
    ApplyFieldOfView();
    if (audiosource) {
        audiosource->pitch = std::max(Time::timeScale(), kMinPitch);
    }
}

void Gun::OnGUI() {
    if (!Active || Time::timeScale() == 0 || !game::RunFlags::isgamestart) {
        return;
    }
    GUI::SetSkin(&style);
    if (NormalCamera && NormalCamera->isActiveAndEnabled()) {
        DrawCrosshair();
    }
    vSliderValue = GUI::VerticalSlider(Rect(w * 0.05f, h * 0.58f, w * 0.1f, h * 0.4f), vSliderValue,
                                       kZoomSteps, 0);
}

void Gun::Shoot() {
    if (!Active || !(Time::time() > timefire + FireRate) || gunState != kReady) {
        return;
    }
    if (AmmoIn >= 1) {
        if (FPSmotor) {
            FPSmotor->stunY = KickPower;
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

// The chambered cartridge and those left in the magazine are dropped.
void Gun::Reload() {
    if (gunState != kReady) {
        return;
    }
    AmmoIn = 0;
    Clip = 0;
    gunState = kReloadStart;
}

void Gun::Zoom() {
    Zooming = !Zooming;
}

void Gun::ZoomToggle() {
    Zooming = true;
    if (IndexZoom < static_cast<int>(ZoomFOVLists.size()) - 1) {
        IndexZoom += 1;
    } else {
        IndexZoom = 0;
        Zooming = false;
    }
}

void Gun::ZoomDelta(int plus) {
    if (!Active) {
        return;
    }
    if (plus >= 1) {
        if (IndexZoom < static_cast<int>(ZoomFOVLists.size()) - 1) {
            IndexZoom += 1;
        }
    } else if (IndexZoom > 0) {
        IndexZoom -= 1;
    }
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
    } else if (AmmoPack < ClipSize) {
        Clip = AmmoPack;
        AmmoPack = 0;
    } else {
        Clip = ClipSize;
        AmmoPack -= ClipSize;
    }
}

void Gun::ApplySensitivityAndSway() {
    if (!FPSmotor) {
        return;
    }
    const float sensitivity = Zooming ? MouseSensitiveZoom : MouseSensitive;
    FPSmotor->sensitivityXMult = sensitivity;
    FPSmotor->sensitivityYMult = sensitivity;
    FPSmotor->Noise = Zooming;
}

// Zoomed, the view jumps to the slider's step; unzoomed it eases back a tenth per frame.
void Gun::ApplyFieldOfView() {
    if (!NormalCamera) {
        return;
    }
    if (!Zooming) {
        NormalCamera->fieldOfView += (fovTemp - NormalCamera->fieldOfView) / kFovEase;
        return;
    }
    if (ZoomFOVLists.empty()) {
        return;
    }
    const int zoomIndex = Math::Clamp(IndexZoom, 0, static_cast<int>(ZoomFOVLists.size()) - 1);
    MouseSensitiveZoom = MouseSensitive * kZoomedSensitivity * ZoomFOVLists[zoomIndex];
    const int step = vSliderValue >= kZoomSteps ? kZoomSteps - 1
                                                : static_cast<int>(std::floor(vSliderValue)) - 1;
    if (step < 0 || step >= static_cast<int>(SniperZoomList.size())) {
        if (zoomListReported_) {
            return;
        }
        zoomListReported_ = true;
        Log::Warning("Gun on ", gameObject()->Path(), ": SniperZoomList has no entry ", step,
                     " (it needs ", kZoomSteps, ")");
        return;
    }
    NormalCamera->fieldOfView = SniperZoomList[step];
}

void Gun::DrawCrosshair() {
    const int screenWidth = Screen::width();
    const float screenHeight = static_cast<float>(Screen::height());
    const float crossWidth = CrosshairImg ? static_cast<float>(CrosshairImg->width()) : 0.0f;
    const float crossHeight = CrosshairImg ? static_cast<float>(CrosshairImg->height()) : 0.0f;
    if (!Zooming) {
        if (CrosshairImg) {
            GUI::SetColor(Color(1, 1, 1, kCrosshairAlpha));
            GUI::DrawTexture(Rect((screenWidth - crossWidth) / 2, (screenHeight - crossHeight) / 2,
                                  crossWidth, crossHeight),
                             CrosshairImg.get());
            GUI::SetColor(Color::white());
        }
        return;
    }
    if (!CrosshairZoom) {
        return;
    }
    const float half = static_cast<float>(screenWidth / 2);
    GUI::DrawTexture(Rect(half - 0.9f * screenHeight, 0, kScopeAspect * screenHeight, screenHeight),
                     CrosshairZoom.get());
    GUI::skin()->label.fontSize = kOffsetFontSize;
    GUI::skin()->label.textColor = Color::black();
    std::ostringstream readout;
    readout << "H " << Offset.x << " : V " << Offset.y;
    // Placed right of the centre by the unzoomed crosshair's size, then dropped just below the
    // reticle's horizontal line onto a light box, so the line never runs through the digits.
    Rect place(screenWidth * 0.5f - crossWidth * 0.2f + 30,
               screenHeight * 0.5f - crossHeight * 0.2f, 200, 30);
    place.y += crossHeight * 0.2f + kReadoutDrop;
    const GUISkin& skin = *GUI::skin();
    const Font& font = skin.font ? *skin.font.get() : *Font::Default();
    const float textWidth = font.MeasureLine(readout.str(), kOffsetFontSize);
    GUI::SetColor(kReadoutBacking);
    GUI::DrawTexture(
        Rect(place.x - kReadoutPadding, place.y, textWidth + 2 * kReadoutPadding, place.height),
        Texture2D::White().get());
    GUI::SetColor(Color::white());
    GUI::Label(place, readout.str());
}
