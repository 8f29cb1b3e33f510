/*
 * Runs one weapon object, with GunType choosing between machine gun, shotgun, grenade launcher and
 * knife. Each unpaused frame Update eases aim, sway and recoil, lets KindStep act on the `fire`
 * flag left by the previous frame, and reads the input last. Held and single shots of the three
 * guns pass through PacedFire, which calls the kind's one-shot method; the knife strikes from a
 * single pull. Reloads, flashes and kicks are coroutines that steer the frame code through
 * isReload, canAim and camPos. WeaponManager's selectWeapon and deselectWeapon messages open and
 * close firing.
 */
#include "infantry/weapons/WeaponScript.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Light.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/AimScope.h"
#include "game/MessageNames.h"
#include "game/Pause.h"
#include "game/PlayerCommand.h"
#include "infantry/player/FPSMouseLook.h"
#include "infantry/player/FPScontroller.h"
#include "infantry/player/WalkSway.h"
#include "infantry/weapons/Bullet.h"
#include "infantry/weapons/Projectile.h"
#include "infantry/weapons/SniperAnimation.h"
#include "infantry/weapons/WeaponAnimation.h"
#include "platform/TouchInput.h"

using namespace engine;

namespace {

// The scope slider aims the weapon above this value; the value is then the field of view.
constexpr float kAimedSlider = 1;
// The screen-centre ray's reach, and the point taken when it finds nothing, units.
constexpr float kCentreRayLength = 300;
constexpr float kCentreFallback = 100;
// Look-axis values within this size leave the weapon easing back to rest.
constexpr float kLookDeadZone = 0.1f;
// s from the last round of a clip to the automatic reload.
constexpr float kAutoReloadDelay = 1;
constexpr float kMuzzleFlashTime = 0.04f;  // s
constexpr int kMuzzleTurns = 359;          // the flash turns a whole 0..358 degrees
constexpr float kSmokeTime = 0.3f;         // s of the shotgun's puff
// The knife reaches this far from the camera, units.
constexpr float kKnifeReach = 2;
constexpr int kReloadKey = 'r';

// Kicks of the camera recoil, by the shake amount s: the machine gun's light and short, the
// shotgun's and launcher's heavy, upward and to the right.
constexpr float kLightKickHold = 0.05f;  // s
constexpr float kHeavyKickHold = 0.1f;   // s

}  // namespace

void MachineGun::Fields(FieldVisitor& visitor) {
    FIELD(bullet);
    FIELD(muzzleFlash);
    FIELD(fireSound);
    FIELD(reloadSound);
    FIELD(pointLight);
    // Kept above zero because PacedFire advances by this interval; a step of 0 would empty the
    // whole clip in one frame.
    FIELD(fireRate, AtLeast(0.001), "s");
    FIELD(bulletsPerClip, AtLeast(1));
    FIELD(clips, AtLeast(0));
    FIELD(bulletsLeft, AtLeast(0));
    FIELD(reloadTime, AtLeast(0), "s");
    FIELD(NoAimErrorAngle, 0, 90, "degrees");
    FIELD(AimErrorAngle, 0, 90, "degrees");
}

void shotGun::Fields(FieldVisitor& visitor) {
    FIELD(bullet);
    FIELD(fractions, AtLeast(0));
    FIELD(errorAngle, 0, 90, "degrees");
    // PacedFire's step for the shotgun, so it must stay above zero as well.
    FIELD(fireRate, AtLeast(0.001), "s");
    FIELD(reloadTime, AtLeast(0), "s");
    FIELD(fireSound);
    FIELD(reloadSound);
    FIELD(bulletsPerClip, AtLeast(1));
    FIELD(bulletsLeft, AtLeast(0));
    FIELD(clips, AtLeast(0));
    FIELD(smoke);
}

void GrenadeLauncher::Fields(FieldVisitor& visitor) {
    FIELD(projectile);
    FIELD(fireSound);
    FIELD(reloadSound);
    FIELD(initialSpeed, AtLeast(0), "units/s");
    FIELD(shotDelay, AtLeast(0), "s");
    FIELD(waitBeforeReload, AtLeast(0), "s");
    // Serves twice: as the length of the reload and as PacedFire's interval between launches,
    // hence the lower bound above zero.
    FIELD(reloadTime, AtLeast(0.001), "s");
    FIELD(ammoCount, AtLeast(0));
}

void Knife::Fields(FieldVisitor& visitor) {
    FIELD(bullet);
    FIELD(fireSound);
    // May be 0, unlike the guns' rates: the knife only compares it with the time since the last
    // strike and never loops over it.
    FIELD(fireRate, AtLeast(0), "s");
    FIELD(delayTime, AtLeast(0), "s");
    FIELD(damage);
}

void AimVariables::Fields(FieldVisitor& visitor) {
    FIELD(aimPosition);
    // Aiming divides the frame time by this value, so it may not reach zero.
    FIELD(smoothTime, AtLeast(0.001), "s");
    FIELD(toFov, 1, 179, "degrees");
    FIELD(aimBobbingAmount, AtLeast(0));
    FIELD(playAnimation);
}

void RotationReal::Fields(FieldVisitor& visitor) {
    FIELD(RotationAmplitude, "degrees");
    FIELD(smooth, AtLeast(0));
}

void SmoothMov::Fields(FieldVisitor& visitor) {
    FIELD(maxAmount, AtLeast(0));
    FIELD(Smooth, AtLeast(0));
}

void cameraRecoil::Fields(FieldVisitor& visitor) {
    FIELD(recoilPower, "degrees");
    FIELD(shakeAmount, AtLeast(0), "degrees");
    FIELD(smooth, AtLeast(0));
}

void WeaponScript::Fields(FieldVisitor& visitor) {
    FIELD(Recoil);
    FIELD(singleFire);
    FIELD(managerObject);
    FIELD(GunType);
    FIELD(FlashLight);
    FIELD(weaponName);
    FIELD(Aim);
    FIELD(firePoint);
    FIELD(ShotGun);
    FIELD(grenadeLauncher);
    FIELD(machineGun);
    FIELD(knife);
    FIELD(RotRealism);
    FIELD(SmoothMovement);
    FIELD(DefaultPos);
    FIELD(CameraRecoil);
    FIELD(emptySound);
    STATE(aimed);
    STATE(fire);
    STATE(canAim);
    STATE(isReload);
    STATE(noBullets);
    STATE(canFire);
    STATE(motor);
    STATE(player);
    STATE(controller);
    STATE(mouseLook);
    STATE(walkSway);
    STATE(defaultBobbingAmount);
    STATE(defaultFov);
    STATE(defaultPosition);
    STATE(currentFov);
    STATE(currentPosition);
    STATE(lastShot);
    STATE(errorAngle);
    STATE(nextFireTime);
    STATE(currentAnglex);
    STATE(currentAngley);
    STATE(camDefaultRotation);
    STATE(camPos);
    STATE(weaponAnimation);
    STATE(sniperAnimation);
    STATE(mainCameraT);
    STATE(sc);
}

void WeaponScript::Operations(OperationList<WeaponScript>& operations) {
    // These two are registered under the names WeaponManager sends, which is how a switch reaches
    // the weapon.
    operations.Add(game::Messages::selectWeapon, &WeaponScript::selectWeapon);
    operations.Add(game::Messages::deselectWeapon, &WeaponScript::deselectWeapon);
    operations.Add("machineGunReload", &WeaponScript::machineGunReload);
    operations.Add("machineGunStopFire", &WeaponScript::machineGunStopFire);
    operations.Add("shotGunReload", &WeaponScript::shotGunReload);
    operations.Add("shotGunStopFire", &WeaponScript::shotGunStopFire);
    operations.Add("knifeOneShot", &WeaponScript::knifeOneShot);
}

// The rig's parts are taken as the weapon manager first switches the weapon on.
void WeaponScript::Awake() {
    // Kept as a plain Behaviour and cast back to AimScope in ScopeSlider; a weapon without a scope
    // leaves it null.
    sc = dynamic_cast<Behaviour*>(GetComponent<game::AimScope>());
    audio_ = GetComponent<AudioSource>();
    GameObject& root = *transform()->root()->gameObject();
    player = &root;
    motor = root.GetComponent<FPScontroller>();
    controller = root.GetComponent<CharacterController>();
    // During a scene load the rest of the rig may not be awake yet, so switched-off parts count.
    for (FPSMouseLook* look : root.GetComponentsInChildren<FPSMouseLook>(true)) {
        // Only the vertical look is wanted, because Kicks pushes the view through it. Should
        // several match, the last one found is kept.
        if (look->axes == RotationAxes::MouseY) {
            mouseLook = look;
        }
    }
    weaponAnimation = GetComponentInChildren<WeaponAnimation>(true);
    // The sniper animation is sought only when there is no WeaponAnimation, so Awake finds at most
    // one of the two, and callers test each for null.
    if (!weaponAnimation) {
        sniperAnimation = GetComponentInChildren<SniperAnimation>(true);
    }
}

void WeaponScript::Start() {
    walkSway = player ? player->GetComponentInChildren<WalkSway>(true) : nullptr;
    if (walkSway) {
        // The bobbing, camera rotation, field of view and weapon position read in this method are
        // the rest values that Aiming and the recoil return to, so they must be read before Update
        // starts moving things.
        defaultBobbingAmount = walkSway->bobbingAmount;
    }
    if (Camera* camera = Camera::main()) {
        mainCameraT = camera->transform();
        camDefaultRotation = mainCameraT->localRotation();
        defaultFov = camera->fieldOfView;
    }
    // The recoil target begins at rest; otherwise cameraRecoilDo would turn the camera before the
    // first kick.
    camPos = camDefaultRotation;
    ReportMissingRig();
    defaultPosition = transform()->localPosition();
    switch (GunType) {
        case gunType::MACHINE_GUN:
            // The clip starts full whatever count was set in the fields; the reserve in `clips` is
            // left as set.
            machineGun.bulletsLeft = machineGun.bulletsPerClip;
            if (machineGun.muzzleFlash) {
                machineGun.muzzleFlash->SetActive(false);
            }
            canFire = canAim = true;
            break;
        case gunType::GRENADE_LAUNCHER:
            canFire = canAim = true;
            break;
        case gunType::SHOTGUN:
            ShotGun.bulletsLeft = ShotGun.bulletsPerClip;
            canFire = canAim = true;
            break;
        case gunType::KNIFE:
            canFire = true;
            // With canAim false InputUpdate leaves `aimed` alone, so the knife stays at the hip;
            // selectWeapon makes the same exception.
            canAim = false;
            break;
    }
}

void WeaponScript::Update() {
    if (game::GamePaused()) {
        return;
    }
    // Aiming pulls the weapon towards its rest or aim position before SmoothMove pushes it off
    // again; without that pull the push would add up frame after frame.
    Aiming();
    RotationRealism();
    SmoothMove();
    if (Recoil) {
        cameraRecoilDo();
    }
    // Comes before InputUpdate, so held fire starts one frame after the trigger is read, while a
    // single shot fires from InputUpdate in the same frame.
    KindStep();
    if (motor && motor->Running) {
        aimed = false;
    }
    InputUpdate();
}

void WeaponScript::selectWeapon() {
    // isReload is not touched here; deselectWeapon has already cleared it when the weapon was put
    // away.
    canFire = true;
    if (GunType != gunType::KNIFE) {
        canAim = true;
    }
    aimed = false;
    if (weaponAnimation) {
        weaponAnimation->takeIn();
    }
    if (sniperAnimation) {
        sniperAnimation->takeIn();
    }
}

void WeaponScript::deselectWeapon() {
    canAim = false;
    isReload = false;
    aimed = false;
    // With canFire false InputUpdate computes `fire` as false and ignores pulls, so the weapon is
    // silent for as long as the manager keeps it active during the switch.
    canFire = false;
    if (weaponAnimation) {
        weaponAnimation->takeOut();
    }
    if (sniperAnimation) {
        sniperAnimation->takeOut();
    }
}

Vector3 WeaponScript::GetCenterOfScreen() {
    if (!mainCameraT) {
        missing_.Report(*this, "GetCenterOfScreen", "mainCameraT (the main camera)");
        // Without a camera the weapon's own forward axis stands in, so a shot still has a point to
        // aim at.
        return transform()->position() + transform()->forward() * kCentreFallback;
    }
    const Vector3 origin = mainCameraT->position();
    const Vector3 forward = mainCameraT->forward();
    RaycastHit hit;
    // The muzzle sits beside the camera, so shots are turned towards the point the screen centre
    // covers rather than fired parallel to the view. Something 250 units away gives its own hit
    // point; an empty view gives a point 100 units ahead.
    if (NearestHitPastSoldier(origin, forward, kCentreRayLength, &hit)) {
        return hit.point;
    }
    return origin + forward * kCentreFallback;
}

bool WeaponScript::IsSoldiersOwn(const Transform& struck) const {
    // The shared root covers the rig itself; the climb below also catches objects under another
    // root that have a Player-tagged ancestor.
    if (struck.root() == transform()->root()) {
        return true;
    }
    for (const Transform* t = &struck; t; t = t->parent()) {
        if (t->gameObject()->CompareTag("Player")) {
            return true;
        }
    }
    return false;
}

// Looking down, the camera ray crosses the soldier's own capsule first; the aim and the blade
// look past it.
bool WeaponScript::NearestHitPastSoldier(Vector3 origin, Vector3 direction, float length,
                                         RaycastHit* nearest) const {
    bool found = false;
    // The hits are not taken to be in order of distance, so the smallest is kept by comparison.
    for (const RaycastHit& hit : Physics::RaycastAll(origin, direction, length)) {
        if (!hit.transform || IsSoldiersOwn(*hit.transform)) {
            continue;
        }
        // `nearest` is read only once something was found, so callers may pass it unset; on a
        // false return it has not been written.
        if (!found || hit.distance < nearest->distance) {
            *nearest = hit;
            found = true;
        }
    }
    return found;
}

float WeaponScript::ScopeSlider() const {
    const auto* scope = dynamic_cast<const game::AimScope*>(sc.get());
    // 0 lies below kAimedSlider, so a weapon without a scope reads as one whose slider is at rest.
    return scope ? scope->SliderValue() : 0.0f;
}

const game::WeaponStatus& WeaponScript::Status() {
    // One record per weapon is refilled on each call and returned by reference, so a kept
    // reference changes with the next call.
    status_.name = weaponName;
    // The cast needs gunType and game::WeaponKind to number their kinds alike; a kind added to one
    // must be added to the other in the same place.
    status_.kind = static_cast<game::WeaponKind>(GunType);
    // All counts are cleared first, since each kind fills in only its own: the launcher leaves the
    // clip at 0 and the knife shows zeros throughout.
    status_.roundsInClip = 0;
    status_.reserve = 0;
    status_.grenades = 0;
    switch (GunType) {
        case gunType::MACHINE_GUN:
            status_.roundsInClip = machineGun.bulletsLeft;
            status_.reserve = machineGun.clips;
            break;
        case gunType::SHOTGUN:
            status_.roundsInClip = ShotGun.bulletsLeft;
            status_.reserve = ShotGun.clips;
            break;
        case gunType::GRENADE_LAUNCHER:
            status_.grenades = grenadeLauncher.ammoCount;
            break;
        case gunType::KNIFE:
            break;
    }
    status_.aimed = aimed;
    const float slider = ScopeSlider();
    // The fraction is cut off: aimed with the slider at 4.7 gives step 4, and a slider of 1 or
    // less gives 0.
    status_.zoomStep = aimed && slider > kAimedSlider ? static_cast<int>(slider) : 0;
    status_.reloading = isReload;
    status_.fire = fire;
    status_.canFire = canFire;
    status_.noBullets = noBullets;
    status_.singleFire = singleFire;
    return status_;
}

void WeaponScript::KindStep() {
    // A single-fire weapon never has `fire` set, so it takes the not-firing branch here in every
    // frame and shoots through Trigger.
    const bool firing = fire && !isReload;
    switch (GunType) {
        case gunType::MACHINE_GUN:
            if (firing) {
                machineGunFire();
            } else {
                LetRun();
                if (machineGun.muzzleFlash) {
                    machineGun.muzzleFlash->SetActive(false);
                }
            }
            if (isReload) {
                // Repeated each frame of the reload, so aiming stays blocked until
                // ClipReloadRoutine gives canAim back at its end.
                canAim = false;
            }
            break;
        case gunType::GRENADE_LAUNCHER:
            if (firing) {
                grenadeLauncherFIre();
            } else {
                LetRun();
            }
            break;
        case gunType::SHOTGUN:
            if (firing) {
                shotGunFire();
            } else {
                shotGunStopFire();
            }
            if (isReload) {
                canAim = false;
            }
            break;
        // Held fire does nothing for the knife; from the input it strikes only through Trigger, so
        // it needs singleFire set.
        case gunType::KNIFE:
            break;
    }
}

// Automatic fire asks for shots in every frame the trigger is held; single fire shoots in the
// frame it goes down. Both go through the kind's pacing.
void WeaponScript::InputUpdate() {
    const game::PlayerCommand& command = game::PlayerCommand::Current();
    // When aiming is barred, `aimed` keeps the value its last writer gave it, which is false after
    // a reload's start or a deselect.
    if (canAim) {
        aimed =
            ScopeSlider() > kAimedSlider || platform::TouchInput::GetButton("Fire2") || command.aim;
    }
    fire = (platform::TouchInput::GetButton("Fire1") || command.fireHeld) && canFire && !singleFire;
    const bool pulled = platform::TouchInput::GetButtonDown("Fire1") || command.fireDown;
    // Tested before the shot, so the click sounds on a pull with an already empty weapon and not
    // on the pull that spends the last round.
    if (pulled && canFire && !isReload && OutOfAmmunition() && emptySound && audio_) {
        audio_->PlayOneShot(emptySound);
    }
    if (pulled && canFire && !isReload && singleFire) {
        Trigger();
    } else if (GunType == gunType::MACHINE_GUN) {
        LetRun();
    }
    ReloadKey();
}

void WeaponScript::Trigger() {
    switch (GunType) {
        // The guns go through their paced methods even here, so quick pulls cannot beat the fire
        // rate.
        case gunType::MACHINE_GUN:
            machineGunFire();
            break;
        case gunType::GRENADE_LAUNCHER:
            grenadeLauncherFIre();
            break;
        case gunType::SHOTGUN:
            shotGunFire();
            break;
        case gunType::KNIFE:
            knifeOneShot();
            break;
    }
}

void WeaponScript::ReloadKey() {
    const bool asked =
        platform::TouchInput::GetKeyDown(kReloadKey) || game::PlayerCommand::Current().reload;
    if (!asked || isReload) {
        return;
    }
    // `clips` counts rounds in reserve, so a single spare round is enough to reload, while a full
    // clip is refused. The launcher and the knife have no reload by key.
    if (GunType == gunType::MACHINE_GUN && machineGun.clips >= 1 &&
        machineGun.bulletsLeft != machineGun.bulletsPerClip) {
        machineGunReload();
    } else if (GunType == gunType::SHOTGUN && ShotGun.clips >= 1 &&
               ShotGun.bulletsLeft != ShotGun.bulletsPerClip) {
        shotGunReload();
    }
}

bool WeaponScript::OutOfAmmunition() const {
    switch (GunType) {
        case gunType::MACHINE_GUN:
            // Only the loaded rounds count: a gun with an empty clip clicks even when its reserve
            // is full.
            return machineGun.bulletsLeft <= 0;
        case gunType::GRENADE_LAUNCHER:
            return grenadeLauncher.ammoCount <= 0;
        case gunType::SHOTGUN:
            return ShotGun.bulletsLeft <= 0;
        case gunType::KNIFE:
            return false;
    }
    return false;
}

// Fires every shot due by now, one per `interval`: a trigger pulled after a pause fires at
// once, and a frame longer than the interval fires all the shots it spans, so the rate is the
// same at any frame time. A reload that begins (the launcher's hold) stops the run.
void WeaponScript::PacedFire(const int& ammunition, float interval,
                             void (WeaponScript::*oneShot)()) {
    // `ammunition` is a reference to the weapon's live count, which the one-shot methods lower, so
    // the loop below sees each round go.
    if (ammunition <= 0) {
        return;
    }
    const float now = Time::time();
    // Idle time must not pile up as owed shots. With an interval of 0.1 s, a 0.02 s frame and now
    // at 10.00, a stale value becomes 9.98: one shot fires and the next is due at 10.08. A frame
    // of 0.25 s starts at 9.75 and fires three, at 9.75, 9.85 and 9.95.
    if (nextFireTime < now - interval) {
        nextFireTime = now - Time::deltaTime();
    }
    while (nextFireTime < now && ammunition > 0 && !isReload) {
        (this->*oneShot)();
        nextFireTime += interval;
    }
}

// Aiming and weapon motion.

void WeaponScript::Aiming() {
    Camera* camera = MainCamera();
    // The share of the remaining way covered this frame: 0.02 s with a smoothTime of 0.2 gives
    // 0.1. The clamp keeps a frame longer than smoothTime from overshooting.
    const float share = Math::Clamp01(Time::deltaTime() / Aim.smoothTime);
    // Running counts as the hip even while `aimed` is still set, because Update clears the flag
    // only after this step.
    const bool hip = !aimed || (motor && motor->Running);
    if (hip) {
        currentFov = defaultFov;
        currentPosition = defaultPosition;
        // Both branches take the machine gun's angles whatever the kind, since only
        // machineGunOneShot reads errorAngle; the shotgun has its own.
        errorAngle = machineGun.NoAimErrorAngle;
        if (walkSway) {
            walkSway->bobbingAmount = defaultBobbingAmount;
        }
    } else {
        currentPosition = Aim.aimPosition;
        currentFov = static_cast<float>(Aim.toFov);
        errorAngle = machineGun.AimErrorAngle;
        if (walkSway) {
            walkSway->bobbingAmount = Aim.aimBobbingAmount;
        }
    }
    if (camera) {
        // Through the scope the slider names the field of view; aimed without it, toFov does.
        const float slider = ScopeSlider();
        const float target = !hip && slider > kAimedSlider ? slider : currentFov;
        camera->fieldOfView += (target - camera->fieldOfView) * share;
    }
    Transform& self = *transform();
    self.SetLocalPosition(Vector3::Lerp(self.localPosition(), currentPosition, share));
}

void WeaponScript::RotationRealism() {
    const float lookX = platform::TouchInput::GetAxis("Mouse X");
    const float lookY = platform::TouchInput::GetAxis("Mouse Y");
    const float amplitude = static_cast<float>(RotRealism.RotationAmplitude);
    // A look speed of 0.5 with an amplitude of 4 tilts the weapon 2 degrees; inside the dead zone
    // the target is 0 and the weapon swings back.
    const float yaw = std::fabs(lookX) > kLookDeadZone ? lookX * amplitude : 0.0f;
    const float pitch = std::fabs(lookY) > kLookDeadZone ? -lookY * amplitude : 0.0f;
    Transform& self = *transform();
    self.SetLocalRotation(Quaternion::Slerp(self.localRotation(), Quaternion::Euler(pitch, yaw, 0),
                                            Time::deltaTime() * RotRealism.smooth));
}

// The weapon lags against climbing and falling and against walking forwards; the aiming pulls
// it back, so a lasting move settles at an offset.
void WeaponScript::SmoothMove() {
    const float most = SmoothMovement.maxAmount;
    const float climb = controller ? controller->velocity().y : 0.0f;
    const float forward = Input::GetAxis("Vertical");
    float dy = 0;
    // The margin of 1 keeps small vertical speeds, as on slopes, from moving the weapon: with
    // maxAmount 0.5 the climb must pass 1.5 units/s.
    if (climb > most + 1) {
        dy = -most;
    } else if (climb < -(most + 1)) {
        dy = most;
    }
    // Walking forwards draws the weapon back and walking backwards pushes it out, by at most
    // maxAmount either way.
    const float dz = Math::Clamp(-forward, -most, most);
    Transform& self = *transform();
    const Vector3 target = self.localPosition() + Vector3{0, dy, dz};
    self.SetLocalPosition(
        Vector3::Lerp(self.localPosition(), target, Time::deltaTime() * SmoothMovement.Smooth));
}

void WeaponScript::cameraRecoilDo() {
    if (!mainCameraT) {
        return;
    }
    // The camera only ever eases towards camPos; CameraKick moves that target out and back, and
    // this step makes both movements smooth.
    mainCameraT->SetLocalRotation(Quaternion::Slerp(mainCameraT->localRotation(), camPos,
                                                    Time::deltaTime() * CameraRecoil.smooth));
}

// The rotation from the muzzle towards the screen-centre point, turned aside by a random angle
// of at most `spreadAngle` degrees.
Quaternion WeaponScript::SpreadTowardsCentre(float spreadAngle) {
    // Without a firePoint the line starts at the weapon's own position.
    const Vector3 muzzle = firePoint ? firePoint->position() : transform()->position();
    Vector3 line = GetCenterOfScreen() - muzzle;
    // A muzzle exactly on the aimed point leaves no direction to look along, so a forward axis
    // replaces the zero vector.
    if (line.sqrMagnitude() == 0) {
        line = mainCameraT ? mainCameraT->forward() : transform()->forward();
    }
    const Vector2 offset = Random::insideUnitCircle() * spreadAngle;
    // The random turn stands on the right, so it is made in the frame of the aimed line and
    // spreads evenly round it whichever way the soldier faces.
    return Quaternion::LookRotation(line) * Quaternion::Euler(offset.y, offset.x, 0);
}

GameObject* WeaponScript::CloneBullet(const Ref<GameObject>& bullet, Quaternion rotation,
                                      const char* operation, const char* field) {
    // A missing bullet or firePoint is reported and gives null. The one-shot methods ignore the
    // result, so sound, kick and round count go on as for any shot.
    if (!bullet) {
        missing_.Report(*this, operation, field);
        return nullptr;
    }
    if (!firePoint) {
        missing_.Report(*this, operation, "firePoint");
        return nullptr;
    }
    GameObject* clone = Instantiate(*bullet, firePoint->position(), rotation);
    if (clone) {
        if (auto* flying = clone->GetComponent<Bullet>()) {
            flying->doDamage = true;
        }
    }
    return clone;
}

void WeaponScript::FireAnimation(bool sniperToo) {
    if (weaponAnimation) {
        weaponAnimation->Fire();
    }
    if (sniperToo && sniperAnimation) {
        sniperAnimation->Fire();
    }
}

void WeaponScript::Kicks(Coroutine (WeaponScript::*cameraKick)()) {
    if (!Recoil) {
        return;
    }
    // The kick has two parts: the coroutine swings the camera aside and back, and mouseLook is
    // pushed by recoilPower separately.
    StartCoroutine((this->*cameraKick)());
    if (mouseLook) {
        mouseLook->Recoil(CameraRecoil.recoilPower);
    }
}

void WeaponScript::Play(const AssetRef<AudioClip>& sound, const char* operation,
                        const char* field) {
    // A missing sound or source is reported and skipped; the shot or reload that asked for it
    // carries on.
    if (!sound) {
        missing_.Report(*this, operation, field);
        return;
    }
    if (!audio_) {
        missing_.Report(*this, operation, "an AudioSource on the weapon");
        return;
    }
    audio_->clip = sound;
    audio_->Play();
}

// Tops the clip up from the reserve; a reserve of 0 gives nothing.
void WeaponScript::Refill(int& bulletsLeft, int bulletsPerClip, int& clips) {
    // In a 30-round clip with 12 left, 18 are needed: a reserve of 50 gives a full clip and leaves
    // 32, while a reserve of 10 gives 22 and leaves 0.
    const int need = bulletsPerClip - bulletsLeft;
    if (clips > need) {
        clips -= need;
        bulletsLeft += need;
    } else {
        bulletsLeft += clips;
        clips = 0;
    }
}

Coroutine WeaponScript::CameraKick(Kick kick) {
    // Only the target is set here; cameraRecoilDo turns the camera, so the hold time and the
    // smoothing together decide how far a kick gets.
    camPos = Quaternion::Euler(Random::Range(kick.pitchMin, kick.pitchMax),
                               Random::Range(kick.yawMin, kick.yawMax), 0);
    co_await Wait(kick.hold);
    camPos = camDefaultRotation;
}

// The weapon only ever lets the soldier run; nothing stops him.
void WeaponScript::LetRun() {
    if (motor) {
        motor->canRun = true;
    }
}

// The rig parts every weapon needs, each told once; the weapon goes on without them.
void WeaponScript::ReportMissingRig() {
    if (!motor) {
        missing_.Report(*this, "Start", "motor (an FPScontroller on the rig's root)");
    }
    if (!controller) {
        missing_.Report(*this, "Start", "controller (a CharacterController on the rig's root)");
    }
    if (!walkSway) {
        missing_.Report(*this, "Start", "walkSway (a WalkSway under the rig's root)");
    }
    if (!mainCameraT) {
        missing_.Report(*this, "Start", "mainCameraT (the main camera)");
    }
}

Camera* WeaponScript::MainCamera() const {
    // Null without a main camera; Aiming then skips the zoom but still moves the weapon.
    return mainCameraT ? mainCameraT->GetComponent<Camera>() : nullptr;
}

// An emptied clip with reserve left reloads by itself a second later.
void WeaponScript::AfterLastRound(int clips, int bulletsLeft, void (WeaponScript::*reload)()) {
    // With the reserve empty too, nothing is scheduled and noBullets stays as it was; rounds
    // picked up later go in through the reload key.
    if (clips < 1 || bulletsLeft != 0) {
        return;
    }
    // Marks a reload as owed. ClipReloadRoutine clears it, which is how a reload by hand cancels
    // the automatic one still waiting.
    noBullets = true;
    StartCoroutine(AutomaticReload(reload));
}

Coroutine WeaponScript::AutomaticReload(void (WeaponScript::*reload)()) {
    co_await Wait(kAutoReloadDelay);
    // A reload started by hand meanwhile has already met the need.
    if (!isReload && noBullets) {
        (this->*reload)();
    }
}

// The clip reloads of the machine gun and the shotgun: hold fire for the reload time, then top
// the clip up from the reserve. It always ends with the weapon ready again, also when the
// reserve ran dry meanwhile. The machine gun also drops aiming at once (the shotgun's kind step
// does it from the next frame) and plays the scoped rifle's reload.
template <class Record>
Coroutine WeaponScript::ClipReloadRoutine(Record& record, bool machineGunRules,
                                          const char* operation, const char* soundField) {
    // Blocks the trigger, the reload key and PacedFire's loop until the routine ends, so reloads
    // started from the input cannot overlap.
    isReload = true;
    aimed = false;
    if (machineGunRules) {
        canAim = false;
    }
    if (weaponAnimation) {
        weaponAnimation->Reloading(record.reloadTime);
    }
    if (machineGunRules && sniperAnimation) {
        sniperAnimation->Reloading(record.reloadTime);
    }
    Play(record.reloadSound, operation, soundField);
    co_await Wait(record.reloadTime);
    // Filled after the wait, from the live counts, so ammunition picked up during the reload is
    // used as well. `record` is a reference held across the wait, so callers must pass a member of
    // the weapon, not a local.
    Refill(record.bulletsLeft, record.bulletsPerClip, record.clips);
    noBullets = false;
    isReload = false;
    canAim = true;
    LetRun();
}

// Machine gun.

void WeaponScript::machineGunFire() {
    PacedFire(machineGun.bulletsLeft, machineGun.fireRate, &WeaponScript::machineGunOneShot);
}

void WeaponScript::machineGunReload() {
    StartCoroutine(ClipReloadRoutine(machineGun, /*machineGunRules=*/true, "machineGunReload",
                                     "machineGun.reloadSound"));
}

void WeaponScript::machineGunMuzzleFlash() {
    StartCoroutine(MachineGunMuzzleFlashRoutine());
}

void WeaponScript::machineGunCameraRecoil() {
    StartCoroutine(MachineGunCameraRecoilRoutine());
}

void WeaponScript::machineGunStopFire() {
    LetRun();
}

// One bullet, with its sound, flash, animation and kick; the last round of a clip with reserve
// left sets the automatic reload going.
void WeaponScript::machineGunOneShot() {
    // errorAngle was chosen by Aiming, so the spread follows whether the weapon was aimed when
    // that step last ran.
    CloneBullet(machineGun.bullet, SpreadTowardsCentre(errorAngle), "machineGunOneShot",
                "machineGun.bullet");
    lastShot = Time::time();
    // Must come before AfterLastRound below, which looks for a count of exactly 0.
    machineGun.bulletsLeft -= 1;
    Play(machineGun.fireSound, "machineGunOneShot", "machineGun.fireSound");
    machineGunMuzzleFlash();
    // Aimed shots play the animation only if the weapon's Aim settings allow it; shots from the
    // hip always ask for it.
    if (!aimed || Aim.playAnimation) {
        FireAnimation(/*sniperToo=*/true);
    }
    Kicks(&WeaponScript::MachineGunCameraRecoilRoutine);
    AfterLastRound(machineGun.clips, machineGun.bulletsLeft, &WeaponScript::machineGunReload);
}

Coroutine WeaponScript::MachineGunMuzzleFlashRoutine() {
    if (machineGun.muzzleFlash) {
        // A new random turn for each shot keeps the flash from looking the same in rapid fire.
        machineGun.muzzleFlash->transform()->SetLocalRotation(Quaternion::AngleAxis(
            static_cast<float>(Random::Range(0, kMuzzleTurns)), Vector3::left()));
        machineGun.muzzleFlash->SetActive(true);
    }
    if (machineGun.pointLight) {
        machineGun.pointLight->SetEnabled(true);
    }
    co_await Wait(kMuzzleFlashTime);
    // Looked up again after the wait, because the flash or the light may have gone in the
    // meantime.
    if (machineGun.muzzleFlash) {
        machineGun.muzzleFlash->SetActive(false);
    }
    if (machineGun.pointLight) {
        machineGun.pointLight->SetEnabled(false);
    }
}

Coroutine WeaponScript::MachineGunCameraRecoilRoutine() {
    const float s = CameraRecoil.shakeAmount;
    // Pitch limits come first, then yaw: with s = 2 the camera goes 0 to 2 degrees up and up to 2
    // degrees to either side.
    return CameraKick({-s, 0, -s, s, kLightKickHold});
}

// Shotgun.

void WeaponScript::shotGunFire() {
    PacedFire(ShotGun.bulletsLeft, ShotGun.fireRate, &WeaponScript::shotGunOneShot);
}

void WeaponScript::shotGunReload() {
    StartCoroutine(ClipReloadRoutine(ShotGun, /*machineGunRules=*/false, "shotGunReload",
                                     "ShotGun.reloadSound"));
}

void WeaponScript::shotGunSmokeEffect() {
    StartCoroutine(ShotGunSmokeEffectRoutine());
}

void WeaponScript::shotGunCameraRecoil() {
    StartCoroutine(HeavyCameraRecoilRoutine());
}

void WeaponScript::shotGunStopFire() {
    LetRun();
}

// Each pellet is a bullet of its own, spread about the line to the screen centre.
void WeaponScript::shotGunOneShot() {
    // The aimed point and the random turn are worked out anew for each pellet. However many
    // pellets fly, the shot costs one round.
    for (int pellet = 0; pellet < ShotGun.fractions; ++pellet) {
        CloneBullet(ShotGun.bullet, SpreadTowardsCentre(ShotGun.errorAngle), "shotGunOneShot",
                    "ShotGun.bullet");
    }
    lastShot = Time::time();
    Play(ShotGun.fireSound, "shotGunOneShot", "ShotGun.fireSound");
    ShotGun.bulletsLeft -= 1;
    if (!aimed || Aim.playAnimation) {
        FireAnimation(/*sniperToo=*/false);
    }
    shotGunSmokeEffect();
    Kicks(&WeaponScript::HeavyCameraRecoilRoutine);
    AfterLastRound(ShotGun.clips, ShotGun.bulletsLeft, &WeaponScript::shotGunReload);
}

Coroutine WeaponScript::ShotGunSmokeEffectRoutine() {
    GameObject* smoke = ShotGun.smoke.get();
    if (!smoke) {
        co_return;
    }
    smoke->SetActive(true);
    co_await Wait(kSmokeTime);
    // The reference is tested again, since the smoke object may have been destroyed during the
    // wait.
    if (ShotGun.smoke) {
        ShotGun.smoke->SetActive(false);
    }
}

Coroutine WeaponScript::HeavyCameraRecoilRoutine() {
    const float s = CameraRecoil.shakeAmount;
    // With s = 2 the pitch falls between -3 and -2 degrees and the yaw between 0.67 and 1, so this
    // kick never goes down or left.
    return CameraKick({-1.5f * s, -s, s / 3, s * 0.5f, kHeavyKickHold});
}

// Grenade launcher.

void WeaponScript::grenadeLauncherFIre() {
    // Held fire arrives on a flag from the previous frame, and the weapon may have been put away
    // since.
    if (!canFire) {
        return;
    }
    // With a shotDelay the count drops only when the grenade leaves, so the hold set by the reload
    // routine has to end PacedFire's run.
    PacedFire(grenadeLauncher.ammoCount, grenadeLauncher.reloadTime,
              &WeaponScript::grenadeLauncherOneShot);
}

void WeaponScript::grenadeLauncherReload() {
    StartCoroutine(GrenadeLauncherReloadRoutine());
}

void WeaponScript::grenadeLauncherOneShot() {
    StartCoroutine(GrenadeLauncherOneShotRoutine());
}

void WeaponScript::grenadeLauncherCameraRecoil() {
    StartCoroutine(HeavyCameraRecoilRoutine());
}

void WeaponScript::GrenadeShotEffect() {
    if (!aimed || Aim.playAnimation) {
        FireAnimation(/*sniperToo=*/false);
    }
    Kicks(&WeaponScript::HeavyCameraRecoilRoutine);
}

Coroutine WeaponScript::GrenadeLauncherOneShotRoutine() {
    // Without a delay Launch does everything, effects and reload hold included. With one, the
    // effects and the hold begin at the trigger and the grenade follows shotDelay seconds later,
    // so Launch must not start them again.
    if (grenadeLauncher.shotDelay <= 0) {
        Launch();
        co_return;
    }
    GrenadeShotEffect();
    grenadeLauncherReload();
    co_await Wait(grenadeLauncher.shotDelay);
    Launch();
}

// The grenade leaves along the weapon's own forward axis, not at the screen centre, and passes
// through the soldier's own colliders.
void WeaponScript::Launch() {
    // Tested as the grenade leaves, because with a delay the count may have changed since the
    // trigger.
    if (grenadeLauncher.ammoCount <= 0) {
        return;
    }
    if (!grenadeLauncher.projectile) {
        missing_.Report(*this, "grenadeLauncherOneShot", "grenadeLauncher.projectile");
    } else if (!firePoint) {
        missing_.Report(*this, "grenadeLauncherOneShot", "firePoint");
    } else if (GameObject* grenade = Instantiate(*grenadeLauncher.projectile, firePoint->position(),
                                                 firePoint->rotation())) {
        if (auto* flight = grenade->GetComponent<Projectile>()) {
            flight->isRemote = false;
        }
        if (auto* body = grenade->GetComponent<Rigidbody>()) {
            // The spawn takes the firePoint's position and rotation, but the speed follows the
            // weapon's own axis: an initialSpeed of 20 is 20 units/s along its forward direction,
            // with none of the soldier's movement added.
            body->SetVelocity(transform()->TransformDirection(
                {0, 0, static_cast<float>(grenadeLauncher.initialSpeed)}));
        } else {
            missing_.Report(*this, "grenadeLauncherOneShot",
                            "a Rigidbody on grenadeLauncher.projectile");
        }
        // The grenade appears close to the soldier, and without this it could strike his own
        // colliders on the way out.
        if (auto* shell = grenade->GetComponent<Collider>(); shell && player) {
            for (Collider* own : player->GetComponentsInChildren<Collider>()) {
                Physics::IgnoreCollision(*own, *shell);
            }
        }
    }
    lastShot = Time::time();
    grenadeLauncher.ammoCount -= 1;
    Play(grenadeLauncher.fireSound, "grenadeLauncherOneShot", "grenadeLauncher.fireSound");
    if (grenadeLauncher.shotDelay <= 0) {
        GrenadeShotEffect();
        // The last grenade starts no hold on this path, as there is nothing left to load.
        if (grenadeLauncher.ammoCount >= 1) {
            grenadeLauncherReload();
        }
    }
}

// Holds fire after a launch; no ammunition changes.
Coroutine WeaponScript::GrenadeLauncherReloadRoutine() {
    // The hold lasts both waits together: 0.5 s before the reload and 1.5 s of reload keep the
    // launcher from firing for 2 s. The animation and sound start only after the first wait.
    isReload = true;
    co_await Wait(grenadeLauncher.waitBeforeReload);
    aimed = false;
    if (weaponAnimation) {
        weaponAnimation->Reloading(grenadeLauncher.reloadTime);
    }
    Play(grenadeLauncher.reloadSound, "grenadeLauncherReload", "grenadeLauncher.reloadSound");
    co_await Wait(grenadeLauncher.reloadTime);
    isReload = false;
}

// Knife.

void WeaponScript::knifeOneShot() {
    StartCoroutine(KnifeOneShotRoutine());
}

// The attack counts from the last one that landed: lastShot is written once the blade lands.
Coroutine WeaponScript::KnifeOneShotRoutine() {
    // With a fireRate of 1 and a strike that landed at 10.3 s, the next swing may start only after
    // 11.3 s; an earlier pull is dropped.
    if (!(Time::time() > knife.fireRate + lastShot)) {
        co_return;
    }
    if (firePoint) {
        // Turns the firePoint only; the hit itself is found along the camera's ray in KnifeStrike.
        firePoint->LookAt(GetCenterOfScreen());
    }
    Play(knife.fireSound, "knifeOneShot", "knife.fireSound");
    if (weaponAnimation) {
        weaponAnimation->Fire();
    }
    co_await Wait(knife.delayTime);
    // The ray is cast after delayTime, so what counts is what stands before the camera when the
    // blade lands, not when the swing began.
    KnifeStrike();
    lastShot = Time::time();
}

// The blade reaches kKnifeReach from the camera; the soldier never cuts himself.
void WeaponScript::KnifeStrike() {
    if (!mainCameraT) {
        missing_.Report(*this, "knifeOneShot", "mainCameraT (the main camera)");
        return;
    }
    RaycastHit hit;
    // Only the nearest hit is used, so a swing wounds one target and cannot reach through a wall
    // to someone behind it.
    if (NearestHitPastSoldier(mainCameraT->position(), mainCameraT->forward(), kKnifeReach, &hit)) {
        // Sent upwards because the struck collider may be a limb while the damage handler sits on
        // a parent. No receiver is required, since walls and props may have none.
        hit.transform->gameObject()->SendMessageUpwards(game::Messages::ApplyDamage, knife.damage,
                                                        /*requireReceiver=*/false);
    }
}
