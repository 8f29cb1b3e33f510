#pragma once

#include <string>
#include <vector>

#include "engine/AssetRef.h"
#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Quaternion.h"
#include "engine/Texture.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/audio/AudioClip.h"
#include "engine/gui/GUIStyle.h"
#include "engine/gui/Rect.h"
#include "game/WeaponStatus.h"

namespace engine {
class Animation;
class AudioSource;
class Camera;
class GameObject;
class Transform;
}  // namespace engine

class FPSController;

// One sniper rifle in the player's hands: magazine, spare pack, fire rate, bolt cycle with a
// shell, reload, kick, and the zoom slider it draws itself. It fires by cloning its bullet
// template at the view camera. The gun holder switches exactly one rifle on and forwards the
// player's commands to it.
class Gun : public engine::Behaviour {
public:
    // gunState values.
    static constexpr int kReady = 0;
    static constexpr int kCooldown = 1;
    static constexpr int kBoltCycle = 2;
    static constexpr int kReloadStart = 3;
    static constexpr int kReloading = 4;

    Gun();

    void Fields(engine::FieldVisitor& visitor) override;
    static void Operations(engine::OperationList<Gun>& operations);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnGUI() override;

    // Called by the gun holder.
    void Shoot();
    void SetActive(bool active);
    void Reload();
    void Zoom();
    void ZoomToggle();
    void ZoomDelta(int plus);
    void OffsetAdjust(engine::Vector2 adj);

    // Zoom steps: the slider runs from 0 to 10; at 1 or below the scope is off, steps 1 to 9
    // cover [step, step + 1) and step 10 is the top end. Step n looks through SniperZoomList[n-1].
    static constexpr int kTopZoomStep = 10;
    static int ZoomStepOf(float sliderValue);
    // Moves the zoom slider by whole steps (+ in, - out), landing mid-step so a later drag or
    // step starts from a clear step.
    void StepZoom(int steps);
    // The field of view of a zoom step 1..10, degrees, deepened by the zoom upgrade; 0 when
    // SniperZoomList has no entry.
    float ZoomStepFieldOfView(int step) const;
    // Whether a pointer (pixels, y from the bottom) is on the zoom slider this rifle draws.
    bool PointerOnSlider(engine::Vector2 pointer) const;
    // Where the zoom slider is drawn, GUI pixels from the top left.
    engine::Rect SliderRect() const;
    // How many times larger the scope shows things than the unzoomed view (1 unzoomed).
    float ZoomFactor() const;
    // m/s the bullets leave at: the template's speed, raised by the range upgrade.
    float BulletSpeed() const;

    // What the head-up display shows of this rifle, brought up to date every frame.
    const game::WeaponStatus& Status() const { return status_; }

    // Designer fields
    bool Active = true;                       // this rifle is the one in hand
    engine::Ref<engine::GameObject> Bullets;  // bullet template cloned per shot
    float LifeTimeBullet = 5;                 // s until each cloned bullet is destroyed
    engine::Ref<engine::GameObject> Shell;    // shell template with a rigid body
    engine::Ref<engine::Transform> ShellSpawn;
    engine::Ref<engine::Transform> MuzzlePoint;
    engine::Ref<engine::GameObject> MuzzleFX;
    engine::Ref<engine::Camera> NormalCamera;  // the view camera; set by the gun holder
    float FireRate = 0.2f;                     // s, minimum between shots
    float KickPower = 10;                      // degrees of kick given to the player per shot
    std::vector<float> ZoomFOVLists;  // not read: the zoomed look follows the step's field of view
    int IndexZoom = 0;                // the zoom step in use, 0 (no zoom) .. 10
    engine::Vector2 Offset;           // aim offset (H, V) in thousandths
    float CooldownTime = 0.8f;        // s after a bolt-action shot before the bolt may cycle
    float BoltTime = 0.35f;           // normalised time of the bolt clip at which the shell flies
    engine::AssetRef<engine::Texture2D> CrosshairImg;   // drawn when not zoomed
    engine::AssetRef<engine::Texture2D> CrosshairZoom;  // scope overlay when zoomed
    bool HideGunWhileZooming = true;
    engine::AssetRef<engine::AudioClip> SoundGunFire;
    engine::AssetRef<engine::AudioClip> SoundBoltEnd;
    engine::AssetRef<engine::AudioClip> SoundBoltStart;
    engine::AssetRef<engine::AudioClip> SoundReloadStart;
    engine::AssetRef<engine::AudioClip> SoundReloadEnd;
    float MouseSensitive = 1;         // look sensitivity factor when not zoomed
    bool Zooming = false;             // zoomed now
    bool SemiAuto = false;            // no bolt cycle between shots
    bool InfinityAmmo = true;         // reloads take nothing from AmmoPack
    int BulletNum = 1;                // bullets per shot; cartridges chambered by a bolt cycle
    int Spread = 0;                   // random scatter per axis in thousandths, -Spread..Spread-1
    int Clip = 30;                    // cartridges in the magazine
    int ClipSize = 30;                // magazine capacity
    int AmmoIn = 1;                   // cartridges chambered, ready to fire
    int AmmoPack = 90;                // spare cartridges
    int AmmoPackMax = 90;             // capacity of the pack; nothing reads it
    float MouseSensitiveZoom = 0.5f;  // zoomed sensitivity; recomputed every zoomed frame
    std::string IdlePose = "Idle";
    std::string ShootPose = "Shoot";
    std::string ReloadPose = "Reload";
    std::string BoltPose = "Bolt";
    engine::GUISkin style;              // skin of the overlay
    std::vector<float> SniperZoomList;  // degrees, field of view per zoom step; 10 entries

    // Runtime state
    bool boltout = false;                          // the shell of this bolt cycle has been ejected
    float timefire = 0;                            // s, time of the last shot (fire rate)
    int gunState = kReady;                         // kReady .. kReloading
    engine::Ref<engine::AudioSource> audiosource;  // own, found at start
    float fovTemp = 0;                             // degrees, field of view when not zoomed
    float cooldowntime = 0;                        // s, time of the last shot (cooldown)
    engine::Quaternion rotationTemp;               // rest local rotation
    engine::Vector3 positionTemp;                  // rest local position
    engine::Ref<FPSController> FPSmotor;           // the player controller, found at start
    float vSliderValue = 0;                        // zoom slider, 0..10: the one zoom state
    int lastZoomStep = 0;                          // zoom step the scope toggle goes back to
    float zoomUpgrade = 0;   // bought for the chosen rifle, 0..1, read at start
    float rangeUpgrade = 0;  // bought for the chosen rifle, 0..1, read at start
    float w = 0;             // pixels, screen width used to place the slider
    float h = 0;             // pixels, screen height

private:
    // The rifle's simulation (Gun.cpp): fire, bolt cycle, magazine and reload.
    void OffsetAdjustBy(engine::Vector3 adj);
    void TakeRestPose();
    engine::Animation* Anim() const;
    engine::Vector3 BulletDirection(engine::Transform& view) const;
    void FireBullets();
    void EjectShell();
    void PlaySound(const engine::AssetRef<engine::AudioClip>& sound);
    void StepState(engine::Animation& animation);
    void StartBoltCycle(engine::Animation& animation);
    void StepBoltCycle(engine::Animation& animation);
    void StartReload(engine::Animation& animation);
    void StepReload(engine::Animation& animation);
    void Refill();
    void PublishStatus();
    void SetZoomStep(int step);
    void FollowZoomStep();
    float ViewShare() const;

    // Its presentation (GunPresentation.cpp): the rifle's bob and sway in hand, the look
    // sensitivity, the field of view of the zoom step, the crosshair, the scope and the slider.
    void SwayInHand();
    void ShowRifleModel(bool shown);
    void ApplySensitivityAndSway();
    void ApplyFieldOfView();
    void DrawCrosshair();
    void DrawScope();
    void DrawOffsetReadout();
    void DrawZoomSlider();
    void DrawBreathBar();

    bool zoomListReported_ = false;  // a SniperZoomList too short has been logged
    bool restPoseTaken_ = false;     // rotationTemp and positionTemp hold the designed pose
    bool modelShown_ = true;         // the rifle's model is drawn (hidden while scoped)
    game::WeaponStatus status_;
};
