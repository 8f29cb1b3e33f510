/*
 * Drives one rifle through its cycle in a small simulated scene: shot, cooldown, bolt, reload and
 * zoom, with the upgrades that change them. Commands such as Shoot and Reload act at once, while
 * the rest happens as Steps runs frames of 0.02 s and the rifle moves through its states. Zoom is
 * read from vSliderValue: the GUI, the zoom buttons and the toggles write it, and the rifle
 * derives the step, the camera's field of view, the look sensitivity and the sway from it. Tests
 * often set ammunition and state directly to start from a chosen point.
 */
#include <cmath>

#include "SniperFixture.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/gui/GUI.h"
#include "engine/physics/Rigidbody.h"
#include "menus/MainMenuManager.h"
#include "sniper/FPSController.h"
#include "sniper/Gun.h"
#include "sniper/Qk_Bullet.h"

using namespace engine;

namespace {

// A sniper post: the player with its controller, the view camera, and one bolt-action rifle
// with its four clips, a bullet and a shell template.
class GunTest : public SniperTest {
protected:
    void SetUp() override {
        SniperTest::SetUp();
        GameObject* player = Object("Player", {0, 1, 0});
        player->SetTag("Player");
        controller = player->AddComponent<FPSController>();
        camera = Object("View", {0, 1.6f, 0}, player->transform())->AddComponent<Camera>();
        camera->fieldOfView = 60;

        GameObject* rifle = Object("Barret", {0, 1.4f, 0.3f}, player->transform());
        animation = rifle->AddComponent<Animation>();
        animation->playAutomatically = false;
        animation->AddClip(Clip("Idle", 1, WrapMode::Loop));
        animation->AddClip(Clip("Shoot", 0.3f, WrapMode::Once));
        animation->AddClip(Clip("Reload", 1, WrapMode::Once));
        // One second long, so the normalized time of this clip equals seconds and one frame adds
        // 0.02.
        animation->AddClip(Clip("Bolt", 1, WrapMode::Once));
        source = rifle->AddComponent<AudioSource>();
        gun = rifle->AddComponent<Gun>();
        gun->NormalCamera.Reset(camera);
        gun->ZoomFOVLists = {60, 50, 40};
        // Entry 0 belongs to zoom step 1 and entry 9 to step 10.
        gun->SniperZoomList = {40, 36, 32, 28, 24, 20, 16, 12, 8, 4};
        gun->Bullets.Reset(BulletTemplate());
        gun->Shell.Reset(ShellTemplate());
        gun->ShellSpawn.Reset(
            Object("ShellSpawn", {0.1f, 1.4f, 0.4f}, rifle->transform())->transform());
        Steps(30);  // past the fire rate after the load
    }

    GameObject* BulletTemplate() {
        GameObject* bullet = scene->CreateTemplate("Bullet");
        bullet->AddComponent<Rigidbody>()->useGravity = false;
        bullet->AddComponent<Qk_Bullet>();
        return bullet;
    }

    GameObject* ShellTemplate() {
        GameObject* shell = scene->CreateTemplate("Shell");
        shell->SetTag("Shell");
        shell->AddComponent<Rigidbody>()->useGravity = false;
        return shell;
    }

    size_t BulletCount() const { return scene->FindObjectsOfType<Qk_Bullet>().size(); }
    size_t ShellCount() const { return scene->FindAllWithTag("Shell").size(); }
    float BoltTimeNow() const { return animation->State("Bolt")->normalizedTime(); }

    // Runs frames until the rifle is ready (or the limit passes); returns the frames run.
    int StepsUntilReady(int limit = 300) {
        int frames = 0;
        // Reaching the limit is not a failure here, so a caller must check the state itself. 300
        // frames are 6 s.
        while (gun->gunState != Gun::kReady && frames < limit) {
            Steps(1);
            ++frames;
        }
        return frames;
    }

    void SetSlider(float value) {
        std::string error;
        // A failed assertion returns from this helper only; the test that called it goes on.
        ASSERT_TRUE(GUI::InjectSliderValue("Gun", value, error)) << error;
        Steps(2);  // the GUI stores it in one frame; the rifle zooms from it in the next
    }

    FPSController* controller = nullptr;
    Camera* camera = nullptr;
    Animation* animation = nullptr;
    AudioSource* source = nullptr;
    Gun* gun = nullptr;
};

TEST_F(GunTest, ASecondShotWithinTheFireRateDoesNothing) {
    gun->SemiAuto = true;  // no bolt: only the fire rate stands between shots
    gun->Shoot();
    EXPECT_EQ(BulletCount(), 1u);
    Steps(5);  // 0.1 s
    gun->Shoot();
    EXPECT_EQ(BulletCount(), 1u);
    Steps(6);  // 0.22 s after the first
    gun->Shoot();
    EXPECT_EQ(BulletCount(), 2u);
    // Without a bolt the next cartridge is chambered within Shoot itself: two shots take the
    // magazine from 30 to 28 and leave one chambered.
    EXPECT_EQ(gun->Clip, 28);
    EXPECT_EQ(gun->AmmoIn, 1);
}

TEST_F(GunTest, AShotKicksTheViewAndFiresAlongTheViewWithTheAimOffset) {
    // The offset counts in thousandths of the forward vector's length: 10 and -5 add 0.010 and
    // -0.005 before normalizing.
    gun->Offset = {10, -5};
    gun->Shoot();
    EXPECT_FLOAT_EQ(controller->stunY, 10);
    auto bullets = scene->FindObjectsOfType<Qk_Bullet>();
    ASSERT_EQ(bullets.size(), 1u);
    Transform& bullet = *bullets[0]->transform();
    // No frame has run since the shot, so the bullet is still where it started, at the camera and
    // not at the rifle.
    EXPECT_NEAR(Vector3::Distance(bullet.position(), camera->transform()->position()), 0, 1e-4);
    const Vector3 expected =
        (camera->transform()->forward() + Vector3(0.010f, -0.005f, 0)).normalized();
    EXPECT_NEAR(Vector3::Distance(bullet.forward(), expected), 0, 1e-4);
}

TEST_F(GunTest, BoltActionCyclesShellAtBoltTimeAndChambersAfterNineTenths) {
    gun->Shoot();
    EXPECT_EQ(gun->gunState, Gun::kCooldown);
    EXPECT_EQ(gun->AmmoIn, 0);

    // The cooldown lasts 0.8 s of game time.
    int cooldownFrames = 0;
    while (gun->gunState == Gun::kCooldown && cooldownFrames < 100) {
        Steps(1);
        ++cooldownFrames;
    }
    EXPECT_NEAR(cooldownFrames * Time::fixedDeltaTime(), 0.8f, 0.03f);
    // The cooldown ends in one frame and the bolt starts in the next. Starting it takes the
    // cartridge out of the magazine, 30 to 29, but AmmoIn stays 0 until the bolt has passed nine
    // tenths.
    Steps(1);
    ASSERT_EQ(gun->gunState, Gun::kBoltCycle);
    EXPECT_EQ(gun->Clip, 29);
    EXPECT_EQ(ShellCount(), 0u);

    float shellAt = -1;
    float chamberedAt = -1;
    for (int frames = 0; gun->gunState == Gun::kBoltCycle && frames < 200; ++frames) {
        // Must be read before the step, because afterwards the clip has moved on. At 0.34 the
        // rifle does nothing and at 0.36 it ejects the shell, so shellAt falls within one frame
        // above 0.35.
        const float seen = BoltTimeNow();  // what the rifle reads in this frame
        const size_t shells = ShellCount();
        Steps(1);
        if (shells == 0 && ShellCount() == 1) {
            shellAt = seen;
        }
        if (gun->gunState == Gun::kReady) {
            chamberedAt = seen;
        }
    }
    const float frame = Time::fixedDeltaTime();  // of the 1 s clip
    EXPECT_GT(shellAt, 0.35f);
    EXPECT_LE(shellAt, 0.35f + frame + 1e-4f);
    EXPECT_GT(chamberedAt, 0.9f);
    EXPECT_LE(chamberedAt, 0.9f + frame + 1e-4f);
    EXPECT_EQ(gun->AmmoIn, 1);
    EXPECT_EQ(ShellCount(), 1u);

    gun->Shoot();
    EXPECT_EQ(BulletCount(), 2u);
}

TEST_F(GunTest, TheLastCartridgeStartsTheReloadWithoutABoltCycle) {
    gun->Clip = 0;  // one chambered, none in the magazine
    gun->Shoot();
    EXPECT_EQ(gun->gunState, Gun::kReloadStart);
    Steps(1);
    EXPECT_EQ(gun->gunState, Gun::kReloading);
    EXPECT_FALSE(animation->IsPlaying("Bolt"));
    StepsUntilReady();
    // The reload fills only the magazine; the chamber is still empty when the rifle reports ready,
    // so the next frame starts the bolt.
    EXPECT_EQ(gun->Clip, 30);
    Steps(1);
    EXPECT_EQ(gun->gunState, Gun::kBoltCycle);  // then the bolt chambers from the full magazine
    EXPECT_EQ(gun->Clip, 29);
}

// A reload tops a partly full magazine up from the pack; the chambered cartridge stays.
TEST_F(GunTest, ReloadTopsTheMagazineUpFromThePack) {
    struct Case {
        bool infinity;
        int pack;
        int clipAfter;
        int packAfter;
    };
    // From 12 to 30 takes 18 cartridges. A pack of 10 gives all it has, 12 + 10 = 22; a pack of 90
    // keeps 72; with InfinityAmmo the pack stays at 90.
    const Case cases[] = {{true, 90, 30, 90}, {false, 10, 22, 0}, {false, 90, 30, 72}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "InfinityAmmo " << c.infinity << ", pack " << c.pack);
        gun->gunState = Gun::kReady;
        gun->InfinityAmmo = c.infinity;
        gun->AmmoPack = c.pack;
        gun->Clip = 12;
        gun->Reload();
        EXPECT_EQ(gun->Clip, 12);
        EXPECT_EQ(gun->AmmoIn, 1);
        Steps(1);
        EXPECT_EQ(gun->gunState, Gun::kReloading);
        StepsUntilReady();
        EXPECT_EQ(gun->Clip, c.clipAfter);
        EXPECT_EQ(gun->AmmoPack, c.packAfter);
        EXPECT_EQ(gun->AmmoIn, 1);
    }
    gun->Reload();
    EXPECT_EQ(gun->gunState, Gun::kReady) << "a full magazine takes no reload";
}

TEST_F(GunTest, WithNothingLeftTheRifleCannotFire) {
    gun->InfinityAmmo = false;
    gun->AmmoPack = 0;
    gun->Clip = 0;
    gun->AmmoIn = 0;
    for (int i = 0; i < 10; ++i) {
        Steps(1);
        // The rifle may keep asking for a reload, but with an empty pack it must never get as far
        // as kReloading.
        EXPECT_TRUE(gun->gunState == Gun::kReady || gun->gunState == Gun::kReloadStart);
        gun->Shoot();
    }
    EXPECT_EQ(BulletCount(), 0u);
}

TEST_F(GunTest, TheSliderPicksOneOfTenZoomSteps) {
    struct Case {
        float slider;
        bool zoomed;
        float fieldOfView;
    };
    // The whole part of the slider picks the step: 9.99 is step 9, entry 8, view 8. The last case
    // must follow slider 10, since its view is one easing frame from 4 towards 60: 4 + 5.6 = 9.6.
    const Case cases[] = {{1.5f, true, 40}, {2, true, 36}, {3, true, 32},
                          {4, true, 28},    {5, true, 24}, {6, true, 20},
                          {7, true, 16},    {8, true, 12}, {9, true, 8},
                          {9.99f, true, 8}, {10, true, 4}, {1, false, 4.0f + (60 - 4) / 10.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slider " << c.slider);
        SetSlider(c.slider);
        EXPECT_FLOAT_EQ(gun->vSliderValue, c.slider);
        EXPECT_EQ(gun->Zooming, c.zoomed);
        EXPECT_FLOAT_EQ(camera->fieldOfView, c.fieldOfView);
    }
}

TEST_F(GunTest, AtOneOrBelowTheViewEasesBackATenthPerFrame) {
    SetSlider(5);
    ASSERT_FLOAT_EQ(camera->fieldOfView, 24);
    SetSlider(1);
    EXPECT_FALSE(gun->Zooming);
    // SetSlider has already eased once, from 24 to 27.6. The next frame adds a tenth of the
    // remaining 32.4 and gives 30.84.
    const float before = camera->fieldOfView;
    Steps(1);
    EXPECT_NEAR(camera->fieldOfView, before + (60 - before) / 10, 1e-4);
    Steps(200);
    EXPECT_NEAR(camera->fieldOfView, 60, 1e-3);
}

// Zoomed, one count of look turns the same share of the view at every step: the
// sensitivity follows the step's field of view.
TEST_F(GunTest, ZoomSwitchesSensitivityAndSway) {
    gun->MouseSensitive = 2;
    for (const int step : {2, 4, 10}) {
        SetSlider(step + 0.5f);
        Steps(1);
        const float view = gun->SniperZoomList[step - 1];
        // Step 2 has a view of 36, so 2 * 0.016 * 36 = 1.152; step 10 with a view of 4 gives
        // 0.128.
        const float zoomed = 2 * 0.016f * view;
        EXPECT_NEAR(gun->MouseSensitiveZoom, zoomed, 1e-5) << "step " << step;
        EXPECT_NEAR(controller->sensitivityXMult, zoomed, 1e-5);
        EXPECT_NEAR(controller->sensitivityYMult, zoomed, 1e-5);
        EXPECT_NEAR(controller->sensitivityXMult / camera->fieldOfView, 2 * 0.016f, 1e-6);
        EXPECT_TRUE(controller->Noise);
    }

    SetSlider(0);
    EXPECT_FLOAT_EQ(controller->sensitivityXMult, 2);
    EXPECT_FLOAT_EQ(controller->sensitivityYMult, 2);
    EXPECT_FALSE(controller->Noise);
}

TEST_F(GunTest, AnEmptyZoomListKeepsTheViewButSwaysWhileZoomed) {
    gun->SniperZoomList.clear();
    SetSlider(6);
    EXPECT_TRUE(gun->Zooming);
    EXPECT_TRUE(controller->Noise);
    EXPECT_NEAR(camera->fieldOfView, 60, 1e-4);
    EXPECT_FLOAT_EQ(gun->MouseSensitiveZoom, 0.5f);
}

TEST_F(GunTest, AShortZoomListIsReportedOnceAndKeepsTheView) {
    gun->SniperZoomList = {40, 36, 32};
    SetSlider(6);
    // Slider 6 needs entry 5 and the list ends at 2. The entry is still missing in these extra
    // frames, which show that the report is not repeated.
    Steps(5);
    EXPECT_NEAR(camera->fieldOfView, 60, 1e-4);
    EXPECT_EQ(Log::CountContaining("SniperZoomList has no entry 5"), 1u);
}

TEST_F(GunTest, NoSliderWhilePausedOrBeforeTheRunStarts) {
    GameManager::isgamestart = false;
    std::string error;
    // The injection itself succeeds; with no slider drawn, nothing takes the value up.
    ASSERT_TRUE(GUI::InjectSliderValue("Gun", 5, error));
    Steps(2);
    EXPECT_FLOAT_EQ(gun->vSliderValue, 0);
    EXPECT_FALSE(gun->Zooming);
}

TEST_F(GunTest, SoundsFollowSlowMotionDownToHalfPitch) {
    // Pitch is the time scale but not below 0.5, so 0.2 plays at 0.5 and 0.6 at 0.6.
    const std::pair<float, float> cases[] = {{1, 1}, {0.2f, 0.5f}, {0.6f, 0.6f}};
    for (auto [scale, pitch] : cases) {
        Time::SetTimeScale(scale);
        Steps(1);
        EXPECT_FLOAT_EQ(source->pitch, pitch) << "time scale " << scale;
    }
}

TEST_F(GunTest, SetActiveEndsTheZoomAndRestoresTheView) {
    SetSlider(8);
    gun->IndexZoom = 2;
    gun->SetActive(false);
    EXPECT_FALSE(gun->gameObject()->activeSelf());
    EXPECT_FALSE(gun->Zooming);
    EXPECT_EQ(gun->IndexZoom, 0);
    // No frame has run, so SetActive puts the view back at once; the gradual easing belongs to the
    // slider.
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
    EXPECT_FLOAT_EQ(gun->vSliderValue, 8);  // the slider keeps its place
    gun->Shoot();
    gun->SetActive(true);
    EXPECT_EQ(BulletCount(), 0u);
}

TEST_F(GunTest, AtRestTheRifleRisesIntoPlaceJustAboveItsRestPose) {
    gun->SetActive(true);
    // Taking the rifle up places it one unit below positionTemp; it then climbs over the following
    // frames and settles 0.015 above it.
    EXPECT_NEAR(gun->transform()->localPosition().y, gun->positionTemp.y - 1, 1e-4);
    Steps(300);
    const Vector3 rest = gun->positionTemp + Vector3(0, 0.015f, 0);
    EXPECT_NEAR(Vector3::Distance(gun->transform()->localPosition(), rest), 0, 1e-3);
}

// Upgrades bought for the chosen rifle bite in play: zoom narrows the higher steps, range
// drives the bullet faster; rifle 2's keys count only for rifle 2.
TEST_F(GunTest, UpgradesForTheChosenRifleBite) {
    struct Case {
        int rifle;
        float zoom;   // bought for rifle 1 ("zoomslider") / rifle 2 ("zoomslider1")
        float range;  // likewise "rangeslider" / "rangeslider1"
        float topView;
        float firstView;
        float speed;
    };
    // At 0.99 the top view shrinks to 4 * 0.505 = 2.02 and the speed grows to 790 * 1.495 =
    // 1181.05, while step 1 keeps 40. Rifle 2 ignores the same amounts because they are stored
    // under rifle 1's keys.
    const Case cases[] = {{1, 0, 0, 4, 40, 790},
                          {1, 0.99f, 0.99f, 4 * (1 - 0.5f * 0.99f), 40, 790 * (1 + 0.5f * 0.99f)},
                          {2, 0.99f, 0.99f, 4, 40, 790}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rifle " << c.rifle << ", zoom " << c.zoom);
        Preferences::Store().DeleteAll();
        Preferences::SetFloat("zoomslider", c.zoom);
        Preferences::SetFloat("rangeslider", c.range);
        // Must be set before Start, which picks the keys by the chosen rifle.
        MainMenuManager::GunSelected = c.rifle;
        gun->Start();  // reads what was bought, as at the level's start
        EXPECT_NEAR(gun->ZoomStepFieldOfView(10), c.topView, 1e-4);
        EXPECT_NEAR(gun->ZoomStepFieldOfView(1), c.firstView, 1e-4);
        gun->SemiAuto = true;
        Steps(30);
        gun->Shoot();
        const auto bullets = scene->FindObjectsOfType<Qk_Bullet>();
        ASSERT_FALSE(bullets.empty());
        // Bullets of earlier cases may still be in the scene, so the newest is taken as the last
        // one listed.
        EXPECT_NEAR(bullets.back()->MuzzleVelocity, c.speed, 1e-2);
        EXPECT_NEAR(gun->BulletSpeed(), c.speed, 1e-2);
    }
    // Both outlive the test, so the choice and the purchases are cleared for the ones after it.
    MainMenuManager::GunSelected = 0;
    Preferences::Store().DeleteAll();
}

// Wheel, buttons and the scope toggle move the one zoom state the slider shows.
TEST_F(GunTest, EveryZoomControlMovesTheSliderStep) {
    const auto step = [this] { return Gun::ZoomStepOf(gun->vSliderValue); };
    gun->ZoomDelta(1);
    gun->ZoomDelta(1);
    gun->ZoomDelta(1);
    EXPECT_EQ(step(), 3);
    gun->ZoomDelta(0);
    EXPECT_EQ(step(), 2);
    gun->ZoomToggle();
    EXPECT_EQ(step(), 3);
    EXPECT_EQ(gun->IndexZoom, 3);
    EXPECT_TRUE(gun->Zooming);
    Steps(1);
    EXPECT_NEAR(camera->fieldOfView, gun->SniperZoomList[2], 1e-4) << "the view follows it";

    gun->Zoom();  // the scope off, then back at step 3
    EXPECT_EQ(step(), 0);
    EXPECT_FALSE(gun->Zooming);
    gun->Zoom();
    EXPECT_EQ(step(), 3);

    SetSlider(10);
    // Steps run from off through 10; toggling past 10 wraps to off, while ZoomDelta(0) at off
    // stays there.
    gun->ZoomToggle();
    EXPECT_EQ(step(), 0) << "past the top the scope goes off";
    gun->ZoomDelta(0);
    EXPECT_EQ(step(), 0);
}

}  // namespace
