#pragma once

#include <array>
#include <string>

#include "engine/AssetRef.h"
#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"
#include "engine/Coroutine.h"
#include "engine/Fields.h"
#include "engine/MissingReference.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"
#include "engine/audio/AudioClip.h"
#include "game/WeaponStatus.h"

namespace engine {
class AudioSource;
class Camera;
class CharacterController;
class Light;
struct RaycastHit;
class Transform;
}  // namespace engine

class FPScontroller;
class FPSMouseLook;
class SniperAnimation;
class WalkSway;
class WeaponAnimation;

// The kind of a soldier's weapon: which settings record it uses.
enum class gunType { MACHINE_GUN = 0, GRENADE_LAUNCHER = 1, SHOTGUN = 2, KNIFE = 3 };

template <>
struct engine::EnumNames<gunType> {
    static constexpr std::array names{"MACHINE_GUN", "GRENADE_LAUNCHER", "SHOTGUN", "KNIFE"};
};

struct MachineGun {
    // Designer fields
    engine::Ref<engine::GameObject> bullet;       // template cloned per shot
    engine::Ref<engine::GameObject> muzzleFlash;  // shown for a moment per shot
    engine::AssetRef<engine::AudioClip> fireSound;
    engine::AssetRef<engine::AudioClip> reloadSound;
    engine::Ref<engine::Light> pointLight;  // lit with the muzzle flash
    float fireRate = 0.05f;                 // s between shots
    int bulletsPerClip = 40;
    int clips = 15;             // reserve rounds outside the clip
    int bulletsLeft = 0;        // rounds in the clip; filled at start
    float reloadTime = 1;       // s
    float NoAimErrorAngle = 3;  // degrees of spread from the hip, every kind
    float AimErrorAngle = 0;    // degrees of spread aimed, every kind

    void Fields(engine::FieldVisitor& visitor);
};

struct shotGun {
    // Designer fields
    engine::Ref<engine::GameObject> bullet;  // pellet template, one clone per fraction
    int fractions = 5;                       // pellets per shot
    float errorAngle = 3;                    // degrees of each pellet's spread
    float fireRate = 1;                      // s between shots
    float reloadTime = 2;                    // s
    engine::AssetRef<engine::AudioClip> fireSound;
    engine::AssetRef<engine::AudioClip> reloadSound;
    int bulletsPerClip = 40;
    int bulletsLeft = 0;                    // filled at start
    int clips = 15;                         // reserve rounds
    engine::Ref<engine::GameObject> smoke;  // switched on for a short puff at each shot

    void Fields(engine::FieldVisitor& visitor);
};

struct GrenadeLauncher {
    // Designer fields
    engine::Ref<engine::GameObject> projectile;  // grenade template with a rigid body
    engine::AssetRef<engine::AudioClip> fireSound;
    engine::AssetRef<engine::AudioClip> reloadSound;
    int initialSpeed = 20;          // units/s along the weapon's forward axis
    float shotDelay = 0;            // s from the pull to the launch
    float waitBeforeReload = 0.5f;  // s from the launch to the reload
    float reloadTime = 0.5f;        // s; also the least time between launches
    int ammoCount = 20;             // grenades carried

    void Fields(engine::FieldVisitor& visitor);
};

struct Knife {
    // Designer fields
    engine::Ref<engine::GameObject> bullet;  // not read
    engine::AssetRef<engine::AudioClip> fireSound;
    float fireRate = 0.5f;  // s between attacks
    float delayTime = 0;    // s from the swing to the blade landing
    int damage = 50;        // sent with "ApplyDamage" to what the blade strikes

    void Fields(engine::FieldVisitor& visitor);
};

struct AimVariables {
    // Designer fields
    engine::Vector3 aimPosition;  // local position aimed
    float smoothTime = 5;         // s, easing divisor: larger eases more slowly
    int toFov = 45;               // degrees aimed without the scope slider
    float aimBobbingAmount = 0;   // walk sway amount aimed
    bool playAnimation = false;   // aimed shots play the fire clip

    void Fields(engine::FieldVisitor& visitor);
};

struct RotationReal {
    // Designer fields
    int RotationAmplitude = 2;  // degrees per look-axis unit
    int smooth = 7;             // easing rate, per second

    void Fields(engine::FieldVisitor& visitor);
};

struct SmoothMov {
    // Designer fields
    float maxAmount = 0.5f;  // units the weapon lags by per step
    int Smooth = 3;          // easing rate, per second

    void Fields(engine::FieldVisitor& visitor);
};

struct cameraRecoil {
    // Designer fields
    float recoilPower = 0.5f;  // degrees each shot raises the view
    float shakeAmount = 6;     // degrees of the camera's random kick
    int smooth = 3;            // easing rate towards the kick, per second

    void Fields(engine::FieldVisitor& visitor);
};

// One weapon in the soldier's hands, of one of four kinds: machine gun, grenade launcher,
// shotgun or knife. Every frame it moves the weapon and the camera for aiming, look lag and
// recoil, fires through its kind's pacing and reloads as the soldier's player command asks.
// Shots leave the muzzle for the point at the screen centre, spread by the current error
// angle. The weapon manager selects and puts it away by message; the scope overlay on the same
// object gives the zoom slider that aims it (without one the slider reads 0); desktop players
// also aim with "Fire2" (the right mouse button) at Aim.toFov.
class WeaponScript : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;
    static void Operations(engine::OperationList<WeaponScript>& operations);

    // Designer fields
    bool Recoil = false;      // shots kick the camera
    bool singleFire = false;  // one shot per press; otherwise automatic while Fire1 is held
    engine::Ref<engine::GameObject> managerObject;  // not read
    gunType GunType = gunType::MACHINE_GUN;
    bool FlashLight = false;  // not read
    std::string weaponName;   // pick-up items carry it as their name
    AimVariables Aim;
    engine::Ref<engine::Transform> firePoint;  // muzzle: shots start here
    shotGun ShotGun;
    GrenadeLauncher grenadeLauncher;
    MachineGun machineGun;
    Knife knife;
    RotationReal RotRealism;
    SmoothMov SmoothMovement;
    engine::Vector3 DefaultPos;  // not read
    cameraRecoil CameraRecoil;
    engine::AssetRef<engine::AudioClip> emptySound;  // the click of a pull with nothing to fire

    // Runtime state
    bool aimed = false;
    bool fire = false;  // automatic fire asked for in the last input step
    bool canAim = false;
    bool isReload = false;   // a reload, or the launcher's hold, runs
    bool noBullets = false;  // clip empty with reserve left: the automatic reload is pending
    bool canFire = false;
    engine::Ref<FPScontroller> motor;
    engine::Ref<engine::GameObject> player;  // the rig's root
    engine::Ref<engine::CharacterController> controller;
    engine::Ref<FPSMouseLook> mouseLook;  // the vertical look
    engine::Ref<WalkSway> walkSway;
    float defaultBobbingAmount = 0;
    float defaultFov = 0;  // degrees
    engine::Vector3 defaultPosition;
    float currentFov = 0;  // degrees the aiming steers to
    engine::Vector3 currentPosition;
    float lastShot = -10;     // s, game time of the last shot or knife attack
    float errorAngle = 0;     // degrees of spread now
    float nextFireTime = 0;   // s, game time the next paced shot is due
    float currentAnglex = 0;  // not read
    float currentAngley = 0;  // not read
    engine::Quaternion camDefaultRotation;
    engine::Quaternion camPos;  // where the camera recoil eases the camera to
    engine::Ref<WeaponAnimation> weaponAnimation;
    engine::Ref<SniperAnimation> sniperAnimation;
    engine::Ref<engine::Transform> mainCameraT;
    engine::Ref<engine::Behaviour> sc;  // the scope overlay (a game::AimScope) on this object

    void Awake() override;
    void Start() override;
    void Update() override;

    // Messages from the weapon manager.
    void selectWeapon();
    void deselectWeapon();

    // The world point at the screen centre that every shot heads for.
    engine::Vector3 GetCenterOfScreen();

    // The scope overlay's slider, 0 without one.
    float ScopeSlider() const;
    // What the ammo display, the crosshair and the look read of this weapon, as it is now.
    const game::WeaponStatus& Status();

    // Machine gun.
    void machineGunFire();
    void machineGunReload();
    void machineGunOneShot();
    void machineGunMuzzleFlash();
    void machineGunCameraRecoil();
    void machineGunStopFire();
    // Shotgun.
    void shotGunFire();
    void shotGunReload();
    void shotGunOneShot();
    void shotGunSmokeEffect();
    void shotGunCameraRecoil();
    void shotGunStopFire();
    // Grenade launcher.
    void grenadeLauncherFIre();
    void grenadeLauncherReload();
    void grenadeLauncherOneShot();
    void grenadeLauncherCameraRecoil();
    // Knife.
    void knifeOneShot();

    // Weapon motion, each frame before the kind step.
    void Aiming();
    void RotationRealism();
    void SmoothMove();
    void cameraRecoilDo();

private:
    // A kick's pitch (x) and yaw (y) ranges, degrees, and how long it holds.
    struct Kick {
        float pitchMin, pitchMax, yawMin, yawMax, hold;
    };

    void KindStep();
    void InputUpdate();
    void Trigger();
    void ReloadKey(bool asked);
    bool OutOfAmmunition() const;
    void PacedFire(const int& ammunition, float interval, void (WeaponScript::*oneShot)());
    engine::Quaternion SpreadTowardsCentre(float spreadAngle);
    engine::GameObject* CloneBullet(const engine::Ref<engine::GameObject>& bullet,
                                    engine::Quaternion rotation, const char* operation,
                                    const char* field);
    void FireAnimation(bool sniperToo);
    void Kicks(engine::Coroutine (WeaponScript::*cameraKick)());
    void Play(const engine::AssetRef<engine::AudioClip>& sound, const char* operation,
              const char* field);
    void Launch();
    void GrenadeShotEffect();
    void Refill(int& bulletsLeft, int bulletsPerClip, int& clips);
    void AfterLastRound(int clips, int bulletsLeft, void (WeaponScript::*reload)());
    engine::Coroutine AutomaticReload(void (WeaponScript::*reload)());
    template <class Record>
    engine::Coroutine ClipReloadRoutine(Record& record, bool machineGunRules, const char* operation,
                                        const char* soundField);
    void KnifeStrike();
    bool IsSoldiersOwn(const engine::Transform& struck) const;
    bool NearestHitPastSoldier(engine::Vector3 origin, engine::Vector3 direction, float length,
                               engine::RaycastHit* nearest) const;
    void LetRun();
    void ReportMissingRig();
    engine::Camera* MainCamera() const;

    engine::Coroutine MachineGunMuzzleFlashRoutine();
    engine::Coroutine MachineGunCameraRecoilRoutine();
    engine::Coroutine ShotGunSmokeEffectRoutine();
    engine::Coroutine HeavyCameraRecoilRoutine();
    engine::Coroutine GrenadeLauncherOneShotRoutine();
    engine::Coroutine GrenadeLauncherReloadRoutine();
    engine::Coroutine KnifeOneShotRoutine();
    engine::Coroutine CameraKick(Kick kick);

    engine::Ref<engine::AudioSource> audio_;  // on this object, found at creation
    game::WeaponStatus status_;
    engine::MissingReference missing_{"WeaponScript"};
};
