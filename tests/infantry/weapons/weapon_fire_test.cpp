// The soldier's weapon firing: pacing at any frame time, reloads, spread, the shotgun's
// pellets, the launcher's hold, the knife's reach and bad level data.

#include <gtest/gtest.h>

#include <algorithm>

#include "WeaponFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "infantry/weapons/Projectile.h"

using namespace engine;

namespace {

constexpr int kReloadKey = 'r';

// Degrees between a bullet's heading and the line from the muzzle to the screen-centre point,
// which lies 100 ahead of the camera when nothing is in the way.
float OffCentre(const Bullet& bullet, Vector3 muzzle, Vector3 centre) {
    return Vector3::Angle(bullet.transform()->forward(), centre - muzzle);
}

}  // namespace

class WeaponFire : public WeaponTest {};

// Twenty rounds a second whatever the frame time.
TEST_F(WeaponFire, HeldFireKeepsItsRateAtAnyFrameTime) {
    for (double dt : {1.0 / 120, 1.0 / 60, 1.0 / 10}) {
        SCOPED_TRACE(dt);
        weapon->machineGun.bulletsPerClip = 100;
        weapon->machineGun.bulletsLeft = 100;
        Run(0.2f, dt);  // started; the clip is refilled to 100 at start
        weapon->machineGun.bulletsLeft = 100;
        HoldFire(1, dt);
        // The held second fires 20; the frame after letting go may fire what the last held
        // frame asked for.
        EXPECT_NEAR(100 - weapon->machineGun.bulletsLeft, 20, 2);
        Run(1, dt);
    }
}

// A pull after a pause fires at once, and a frame longer than the interval fires every shot it
// spans: ceil(0.12 / 0.05) = 3.
TEST_F(WeaponFire, FirstFrameAfterAPauseFiresEveryShotItSpans) {
    struct Case {
        double dt;
        int shots;
    };
    for (Case c : {Case{0.12, 3}, Case{0.02, 1}}) {
        SCOPED_TRACE(c.dt);
        Run(0.5f, c.dt);
        const int before = weapon->machineGun.bulletsLeft;
        const size_t bulletsBefore = Bullets().size();
        Input::PressKey(KeyCode::LeftControl);
        engine.RunFrame(c.dt);  // the input step asks for fire
        engine.RunFrame(c.dt);  // the kind step fires
        Input::ReleaseKey(KeyCode::LeftControl);
        EXPECT_EQ(before - weapon->machineGun.bulletsLeft, c.shots);
        EXPECT_EQ(static_cast<int>(Bullets().size() - bulletsBefore), c.shots);
        Run(0.5f, c.dt);
        weapon->machineGun.bulletsLeft = weapon->machineGun.bulletsPerClip;
    }
}

TEST_F(WeaponFire, SingleFireShootsOncePerPress) {
    weapon->singleFire = true;
    Run(0.1f);
    HoldFire(0.5f);
    EXPECT_EQ(weapon->machineGun.bulletsLeft, 39);
    Pull();
    EXPECT_EQ(weapon->machineGun.bulletsLeft, 38);
}

TEST_F(WeaponFire, EmptyClipReloadsByItselfOneSecondAfterTheLastRound) {
    for (double dt : {1.0 / 60, 1.0 / 10}) {
        SCOPED_TRACE(dt);
        weapon->machineGun.bulletsPerClip = 4;
        weapon->machineGun.clips = 10;
        weapon->machineGun.reloadTime = 1;
        Run(0.1f, dt);
        HoldFire(0.4f, dt);
        EXPECT_EQ(weapon->machineGun.bulletsLeft, 0);
        EXPECT_TRUE(weapon->noBullets);
        // Waits a second from the last round, not longer.
        const float sinceLastRound = Time::time() - weapon->lastShot;
        Run(0.85f - sinceLastRound, dt);
        EXPECT_FALSE(weapon->isReload);
        Run(0.3f, dt);
        EXPECT_TRUE(weapon->isReload);
        EXPECT_FALSE(weapon->canAim);
        Run(1, dt);
        EXPECT_FALSE(weapon->isReload);
        EXPECT_FALSE(weapon->noBullets);
        EXPECT_TRUE(weapon->canAim);
        EXPECT_EQ(weapon->machineGun.bulletsLeft, 4);
        EXPECT_EQ(weapon->machineGun.clips, 6);
        weapon->machineGun.clips = 10;
    }
}

TEST_F(WeaponFire, LastRoundWithNoReserveLeavesTheWeaponDry) {
    weapon->machineGun.bulletsPerClip = 2;
    weapon->machineGun.clips = 0;
    Run(0.1f);
    HoldFire(0.5f);
    Run(2);
    EXPECT_EQ(weapon->machineGun.bulletsLeft, 0);
    EXPECT_FALSE(weapon->noBullets);
    EXPECT_FALSE(weapon->isReload);
}

TEST_F(WeaponFire, ReloadKeyTopsTheClipUpFromTheReserve) {
    struct Case {
        int clips, left, wantLeft, wantClips;
    };
    for (Case c : {Case{15, 0, 15, 0}, Case{100, 12, 40, 72}, Case{28, 12, 40, 0},
                   Case{5, 40, 40, 5}, Case{0, 12, 12, 0}}) {
        SCOPED_TRACE(testing::Message() << c.clips << " reserve, " << c.left << " in the clip");
        Run(0.1f);
        weapon->machineGun.clips = c.clips;
        weapon->machineGun.bulletsLeft = c.left;
        Tap(kReloadKey);
        const bool reloads = c.clips >= 1 && c.left != 40;
        EXPECT_EQ(weapon->isReload, reloads);
        Run(1.2f);
        EXPECT_FALSE(weapon->isReload);
        EXPECT_EQ(weapon->machineGun.bulletsLeft, c.wantLeft);
        EXPECT_EQ(weapon->machineGun.clips, c.wantClips);
    }
}

// A reload by hand in the wait after the last round meets the need: the automatic one does
// not follow, and the weapon fires again at once.
TEST_F(WeaponFire, ReloadByHandDuringThePendingAutomaticReload) {
    weapon->machineGun.bulletsPerClip = 4;
    weapon->machineGun.clips = 4;
    weapon->machineGun.reloadTime = 0.5f;
    Run(0.1f);
    HoldFire(0.4f);
    ASSERT_TRUE(weapon->noBullets);
    Run(0.2f);
    Tap(kReloadKey);
    Run(0.6f);
    EXPECT_FALSE(weapon->isReload);
    EXPECT_EQ(weapon->machineGun.bulletsLeft, 4);
    EXPECT_EQ(weapon->machineGun.clips, 0);
    Run(0.5f);  // past the automatic reload's moment
    EXPECT_FALSE(weapon->isReload);
    HoldFire(0.1f);
    EXPECT_LT(weapon->machineGun.bulletsLeft, 4);
}

TEST_F(WeaponFire, PressesDoNothingWhileReloadingPausedOrPutAway) {
    weapon->machineGun.clips = 100;
    Run(0.1f);
    weapon->machineGun.bulletsLeft = 10;
    Tap(kReloadKey);
    ASSERT_TRUE(weapon->isReload);
    HoldFire(0.3f);
    EXPECT_EQ(weapon->machineGun.bulletsLeft, 10);
    Run(1);

    Time::SetTimeScale(0);
    HoldFire(0.3f);
    Time::SetTimeScale(1);
    EXPECT_EQ(weapon->machineGun.bulletsLeft, 40);

    weaponObject->SendMessage("deselectWeapon");
    HoldFire(0.3f);
    EXPECT_EQ(weapon->machineGun.bulletsLeft, 40);
    weaponObject->SendMessage("selectWeapon");
    HoldFire(0.3f);
    EXPECT_LT(weapon->machineGun.bulletsLeft, 40);
}

// Hip shots spread within NoAimErrorAngle of the line to the screen centre; aimed shots with
// AimErrorAngle 0 fly exactly along it.
TEST_F(WeaponFire, ShotsSpreadWithinTheErrorAngle) {
    struct Case {
        float slider;
        float most;
    };
    for (Case c : {Case{0, 3}, Case{10, 0}}) {
        SCOPED_TRACE(c.slider);
        for (Bullet* bullet : Bullets()) {
            Destroy(bullet->gameObject());
        }
        scope->slider = c.slider;
        weapon->singleFire = true;
        weapon->machineGun.fireRate = 0.01f;
        Run(0.1f);
        for (int shot = 0; shot < 30; ++shot) {
            Pull();
        }
        const Vector3 centre =
            camera->transform()->position() + camera->transform()->forward() * 100;
        float widest = 0;
        for (Bullet* bullet : Bullets()) {
            widest = std::max(widest, OffCentre(*bullet, muzzle->transform()->position(), centre));
        }
        EXPECT_LE(widest, c.most + 0.01f);
        EXPECT_GE(widest, c.most * 0.6f);
        weapon->machineGun.bulletsLeft = 40;
    }
}

TEST_F(WeaponFire, ShotgunPelletsAreBulletsEachWithItsOwnSpread) {
    weapon->GunType = gunType::SHOTGUN;
    weapon->singleFire = true;
    weapon->ShotGun.fractions = 5;
    weapon->ShotGun.errorAngle = 4;
    Run(0.1f);
    Pull();
    const std::vector<Bullet*> pellets = Bullets();
    ASSERT_EQ(pellets.size(), 5u);
    EXPECT_EQ(weapon->ShotGun.bulletsLeft, 39);
    const Vector3 centre = camera->transform()->position() + camera->transform()->forward() * 100;
    for (Bullet* pellet : pellets) {
        EXPECT_TRUE(pellet->doDamage);
        EXPECT_LE(OffCentre(*pellet, muzzle->transform()->position(), centre), 4.01f);
    }
    EXPECT_GT(
        Vector3::Angle(pellets[0]->transform()->forward(), pellets[1]->transform()->forward()),
        0.01f);
    Pull();  // within the one-second fire rate
    EXPECT_EQ(weapon->ShotGun.bulletsLeft, 39);
}

TEST_F(WeaponFire, ShotgunLastRoundWithNoReserveStartsNoReload) {
    weapon->GunType = gunType::SHOTGUN;
    weapon->singleFire = true;
    weapon->ShotGun.bulletsPerClip = 1;
    weapon->ShotGun.clips = 0;
    Run(0.1f);
    Pull();
    Run(2);
    EXPECT_EQ(weapon->ShotGun.bulletsLeft, 0);
    EXPECT_FALSE(weapon->noBullets);
    EXPECT_FALSE(weapon->isReload);
}

class LauncherFire : public WeaponTest {
protected:
    void SetUp() override {
        WeaponTest::SetUp();
        grenade = scene->CreateTemplate("GrenadeTemplate");
        grenade->AddComponent<SphereCollider>()->radius = 0.05f;
        grenade->AddComponent<Rigidbody>()->useGravity = false;
        grenade->AddComponent<Projectile>()->timeOut = 100;
        weapon->GunType = gunType::GRENADE_LAUNCHER;
        weapon->singleFire = true;
        weapon->grenadeLauncher.projectile = grenade;
        weapon->grenadeLauncher.initialSpeed = 20;
    }

    std::vector<Projectile*> Grenades() const { return scene->FindObjectsOfType<Projectile>(); }

    GameObject* grenade = nullptr;
};

// Each launch holds fire for waitBeforeReload + reloadTime (1 s with the defaults), at any
// frame time.
TEST_F(LauncherFire, LaunchHoldsFireForTheReloadDelay) {
    for (double dt : {1.0 / 60, 1.0 / 10}) {
        SCOPED_TRACE(dt);
        weapon->grenadeLauncher.ammoCount = 5;
        Run(0.1f, dt);
        Pull(dt);
        EXPECT_EQ(weapon->grenadeLauncher.ammoCount, 4);
        EXPECT_TRUE(weapon->isReload);
        Run(0.8f, dt);
        Pull(dt);
        EXPECT_EQ(weapon->grenadeLauncher.ammoCount, 4);
        Run(0.3f, dt);
        EXPECT_FALSE(weapon->isReload);
        Pull(dt);
        EXPECT_EQ(weapon->grenadeLauncher.ammoCount, 3);
        Run(1.2f, dt);
    }
}

TEST_F(LauncherFire, GrenadeFliesAlongTheWeaponsForwardAxis) {
    weapon->grenadeLauncher.ammoCount = 1;
    weaponObject->transform()->SetRotation(Quaternion::Euler(-30, 0, 0));
    Run(0.1f);
    Pull();
    ASSERT_EQ(Grenades().size(), 1u);
    const Vector3 velocity = Grenades()[0]->GetComponent<Rigidbody>()->velocity();
    EXPECT_NEAR(velocity.magnitude(), 20, 0.5f);
    EXPECT_LT(Vector3::Angle(velocity, weaponObject->transform()->forward()), 2);
    // The last grenade starts no reload.
    EXPECT_EQ(weapon->grenadeLauncher.ammoCount, 0);
    EXPECT_FALSE(weapon->isReload);
}

TEST_F(LauncherFire, ShotDelayHoldsFireBeforeTheGrenadeLeavesEvenForTheLast) {
    weapon->grenadeLauncher.ammoCount = 1;
    weapon->grenadeLauncher.shotDelay = 0.3f;
    Run(0.1f);
    Pull();
    EXPECT_TRUE(weapon->isReload);
    EXPECT_TRUE(Grenades().empty());
    EXPECT_EQ(weapon->grenadeLauncher.ammoCount, 1);
    Run(0.4f);
    EXPECT_EQ(Grenades().size(), 1u);
    EXPECT_EQ(weapon->grenadeLauncher.ammoCount, 0);
}

TEST_F(LauncherFire, PutAwayLauncherDoesNotLaunch) {
    Run(0.1f);
    weapon->singleFire = false;
    Input::PressKey(KeyCode::LeftControl);
    engine.RunFrame(1.0 / 60);  // fire is asked for
    weaponObject->SendMessage("deselectWeapon");
    engine.RunFrame(1.0 / 60);
    Input::ReleaseKey(KeyCode::LeftControl);
    EXPECT_EQ(weapon->grenadeLauncher.ammoCount, 20);
}

TEST_F(LauncherFire, GrenadeWithoutRigidBodyIsToldOnceAndTheLauncherGoesOn) {
    GameObject* bare = scene->CreateTemplate("BareGrenade");
    bare->AddComponent<SphereCollider>()->radius = 0.05f;
    weapon->grenadeLauncher.projectile = bare;
    Run(0.1f);
    Pull();
    Run(1.2f);
    Pull();
    EXPECT_EQ(weapon->grenadeLauncher.ammoCount, 18);
    EXPECT_EQ(Log::CountContaining("a Rigidbody on grenadeLauncher.projectile"), 1u);
    EXPECT_TRUE(Log::Contains("Player/CameraHolder/WalkSway/WeaponHolder/Weapon"));
}

class KnifeAttack : public WeaponTest {
protected:
    void SetUp() override {
        WeaponTest::SetUp();
        weapon->GunType = gunType::KNIFE;
        weapon->singleFire = true;
        weapon->knife.damage = 35;
    }

    // A dummy whose near face is `distance` ahead of the camera.
    StrikeCounter* Dummy(float distance) {
        BoxCollider* box = Box("Dummy", {0, 1.6f, distance + 0.5f});
        return box->gameObject()->AddComponent<StrikeCounter>();
    }
};

TEST_F(KnifeAttack, StrikesOnlyWhatIsWithinReach) {
    struct Case {
        float distance;
        int hits;
    };
    for (Case c : {Case{1.5f, 1}, Case{2.5f, 0}}) {
        SCOPED_TRACE(c.distance);
        StrikeCounter* dummy = Dummy(c.distance);
        Run(0.1f);
        Physics::SyncTransforms();
        Pull();
        Run(0.1f);
        EXPECT_EQ(dummy->hits, c.hits);
        EXPECT_EQ(dummy->total, 35 * c.hits);
        Destroy(dummy->gameObject());
        Run(1);
    }
}

TEST_F(KnifeAttack, SecondPressWithinTheFireRateDoesNothingAndTheKnifeNeverAims) {
    StrikeCounter* dummy = Dummy(1);
    scope->slider = 10;
    Run(0.1f);
    weaponObject->SendMessage("selectWeapon");
    Pull();
    Run(0.2f);
    Pull();
    Run(0.4f);
    Pull();
    EXPECT_EQ(dummy->hits, 2);
    EXPECT_FALSE(weapon->canAim);
    EXPECT_FALSE(weapon->aimed);
}

// Looking past a part of the soldier (a collider under the "Player" root, or the root's capsule
// seen from a camera behind it), the aim point and the blade find the dummy beyond.
TEST_F(KnifeAttack, TheSoldiersOwnCollidersNeitherStopTheAimNorTheBlade) {
    struct Case {
        const char* name;
        bool bodyPartAhead;
        float cameraZ;
    };
    for (Case c : {Case{"a body part ahead", true, 0}, Case{"his capsule ahead", false, -0.7f}}) {
        SCOPED_TRACE(c.name);
        GameObject* part = nullptr;
        if (c.bodyPartAhead) {
            part = Object("Arm", {0, 1.6f, 0.8f}, root->transform());
            part->AddComponent<BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
        }
        camera->transform()->SetPosition({0, 1.6f, c.cameraZ});
        StrikeCounter* dummy = Dummy(1);
        Run(0.1f);
        Physics::SyncTransforms();
        EXPECT_NEAR(weapon->GetCenterOfScreen().z, 1, 0.01f);
        Pull();
        Run(0.1f);
        EXPECT_EQ(dummy->hits, 1);
        Destroy(dummy->gameObject());
        if (part) {
            Destroy(part);
        }
        Run(1);
    }
}

TEST_F(WeaponFire, MissingTemplateAndSoundAreToldOnceAndTheGunGoesOn) {
    weapon->machineGun.bullet = nullptr;
    Run(0.1f);
    HoldFire(0.5f);
    EXPECT_LT(weapon->machineGun.bulletsLeft, 35);
    EXPECT_TRUE(Bullets().empty());
    EXPECT_EQ(Log::CountContaining("machineGun.bullet is not set"), 1u);
    // The rig has no sounds either: told once too, and the gun fires on in silence.
    EXPECT_EQ(Log::CountContaining("machineGun.fireSound is not set"), 1u);
    EXPECT_TRUE(Log::Contains("Player/CameraHolder/WalkSway/WeaponHolder/Weapon"));
}

TEST_F(WeaponFire, StatusTellsTheHeadUpDisplayWhatIsInHand) {
    weapon->weaponName = "M4";
    weapon->machineGun.clips = 60;
    Run(0.1f);
    weapon->machineGun.bulletsLeft = 12;
    const game::WeaponStatus& status = weapon->Status();
    EXPECT_EQ(status.name, "M4");
    EXPECT_EQ(status.kind, game::WeaponKind::MachineGun);
    EXPECT_EQ(status.roundsInClip, 12);
    EXPECT_EQ(status.reserve, 60);
    EXPECT_TRUE(status.canFire);
    weapon->GunType = gunType::GRENADE_LAUNCHER;
    weapon->grenadeLauncher.ammoCount = 3;
    EXPECT_EQ(weapon->Status().grenades, 3);
    EXPECT_EQ(weapon->Status().roundsInClip, 0);
}

// A pull with nothing left to fire clicks; one with rounds in the clip does not.
TEST_F(WeaponFire, EmptyWeaponClicks) {
    weapon->singleFire = true;
    weapon->emptySound = AssetRef<AudioClip>(
        "click", AudioClip::FromSamples("click", std::vector<int16_t>(4410, 1000), 44100));
    auto* audio = weaponObject->GetComponent<AudioSource>();
    Run(0.1f);
    Pull();
    EXPECT_FALSE(audio->isPlaying());  // a shot without a fire sound is silent
    weapon->machineGun.bulletsLeft = 0;
    weapon->machineGun.clips = 0;
    Pull();
    EXPECT_TRUE(audio->isPlaying());
}
