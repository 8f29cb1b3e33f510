/*
 * Checks how a shot takes over the view and the clock and gives both back. A fired bullet gets a
 * preset from the camera; the preset's reports (seen ahead, close ahead, hit) become timed
 * actions, slow motion and a field of view on the camera, which switches the scene's cameras and
 * listeners. Time scale and physics step are global and change during a test, while actions and
 * slow motion last for real seconds, so waits are measured in real time. A test calls MakeCamera
 * first, then chooses a preset, places a target and runs a step before it fires.
 */
#include <set>
#include <vector>

#include "SniperFixture.h"
#include "engine/Camera.h"
#include "engine/Light.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/audio/AudioListener.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "sniper/AP_BulletFollowPreset.h"
#include "sniper/AP_FastHit.h"
#include "sniper/AP_HitSlowPreset.h"
#include "sniper/AP_SlowHitPreset.h"
#include "sniper/AP_Slowmotion.h"
#include "sniper/Qk_ActionCamera.h"
#include "sniper/Qk_Bullet.h"
#include "sniper/Qk_BulletHiter.h"

using namespace engine;

namespace {

// The player's view (camera and listener on) and the action camera (camera and listener off)
// with its five presets on child objects; bullets fly along +z from the origin.
class ActionCameraTest : public SniperTest {
protected:
    // Sets the physics step explicitly because slow motion scales it, and the expected values are
    // worked out from 0.02.
    void SetUp() override {
        SniperTest::SetUp();
        Time::SetFixedDeltaTime(0.02f);
        GameObject* player = Object("PlayerView", {0, 1, -1});
        view = player->AddComponent<Camera>();
        viewListener = player->AddComponent<AudioListener>();
        bulletTemplate = scene->CreateTemplate("Bullet");
        // Without gravity the bullet keeps to the z axis, so it meets targets at any distance.
        bulletTemplate->AddComponent<Rigidbody>()->useGravity = false;
        bulletTemplate->AddComponent<Qk_Bullet>();
    }

    void TearDown() override {
        // A test that stops in the middle of slow motion leaves a shortened step behind, which the
        // next test would inherit.
        Time::SetFixedDeltaTime(0.02f);
        SniperTest::TearDown();
    }

    // Adds the presets as indices 0 to 4: follow, fast, hit-slow, slow-hit, slow motion. Without a
    // Camera, `own` and `ownListener` stay null.
    Qk_ActionCamera* MakeCamera(bool withCamera = true) {
        GameObject* object = Object("ActionCamera", {0, 1, -5});
        if (withCamera) {
            own = object->AddComponent<Camera>();
            own->SetEnabled(false);
            own->fieldOfView = 50;
            ownListener = object->AddComponent<AudioListener>();
            ownListener->SetEnabled(false);
        }
        // Must be set before the presets are made, because Preset hangs them under this object.
        camera = object->AddComponent<Qk_ActionCamera>();
        presets = {Preset<AP_BulletFollowPreset>("Follow"), Preset<AP_FastHit>("Fast"),
                   Preset<AP_HitSlowPreset>("HitSlow"), Preset<AP_SlowHitPreset>("SlowHit"),
                   Preset<AP_Slowmotion>("Slowmotion")};
        for (Qk_ActionPreset* preset : presets) {
            camera->ActionPresets.emplace_back(preset);
        }
        camera->HaveAnotherTimeSytem = true;
        Frames(1);  // starts
        return camera;
    }

    template <class T>
    Qk_ActionPreset* Preset(const std::string& name) {
        return Object(name, {}, camera->transform())->AddComponent<T>();
    }

    // Turns the random choice off, so that the next bullet gets the preset at this index.
    void UseOnly(int index) {
        camera->RandomIndex = false;
        camera->PresetIndex = index;
    }

    // A part with a hit receiver, a 1 m box at distance z.
    GameObject* Target(float z) {
        // The box is centred at z, so its near face is half a metre closer: 99.5 for a target at
        // 100.
        GameObject* part = Box("Target", {0, 0, z})->gameObject();
        part->AddComponent<Qk_BulletHiter>();
        return part;
    }

    // The bullet has its preset by the time this returns, so the choice must be made before
    // firing.
    Qk_Bullet* Fire() {
        return scene->Instantiate(*bulletTemplate, {0, 0, 0}, Quaternion::identity())
            ->GetComponent<Qk_Bullet>();
    }

    // Frames of 1/60 s until `done` holds; false after `limit` frames.
    template <class Done>
    bool FramesUntil(Done done, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) {
                return true;
            }
            Frames(1);
        }
        // Asks once more, since the last frame may have brought the condition about.
        return done();
    }

    // Measured on the unscaled clock, so slow motion does not stretch the wait. A zero or negative
    // length returns without running a frame, and the frame limit caps it at about 33 s.
    void RealSeconds(float seconds) {
        const float end = Time::realtimeSinceStartup() + seconds;
        FramesUntil([&] { return Time::realtimeSinceStartup() >= end; });
    }

    // One frame holding exactly one physics step.
    void OneStep() { engine.RunFrame(Time::fixedDeltaTime() + 1e-7); }

    // A camera object without a Camera counts as switched off.
    bool ViewIsBack() const {
        return view->enabled() && viewListener->enabled() && (!own || !own->enabled());
    }

    Camera* view = nullptr;
    AudioListener* viewListener = nullptr;
    Camera* own = nullptr;
    AudioListener* ownListener = nullptr;
    Qk_ActionCamera* camera = nullptr;
    std::vector<Qk_ActionPreset*> presets;
    GameObject* bulletTemplate = nullptr;
};

TEST_F(ActionCameraTest, PresetIndexPicksOnlyWithRandomChoiceOffAndAValidIndex) {
    struct Case {
        bool random;
        int index;
        bool alwaysThird;
    };
    MakeCamera();
    // Index -1 and index 5, one past the end, fall back to the random choice, as does a valid
    // index while RandomIndex is on.
    for (const Case c : {Case{false, 2, true}, Case{false, -1, false}, Case{false, 5, false},
                         Case{true, 2, false}}) {
        SCOPED_TRACE(c.index);
        camera->RandomIndex = c.random;
        camera->PresetIndex = c.index;
        std::set<Qk_ActionPreset*> taken;
        for (int i = 0; i < 40; ++i) {
            taken.insert(camera->GetPresets());
        }
        if (c.alwaysThird) {
            EXPECT_EQ(taken, std::set<Qk_ActionPreset*>{presets[2]});
        } else {
            // An even pick among five would give two or fewer different presets in 40 draws about
            // once in 10^15 runs, so this does not fail by chance.
            EXPECT_GT(taken.size(), 2u);
        }
    }
    camera->ActionPresets.clear();
    EXPECT_EQ(camera->GetPresets(), nullptr);
}

TEST_F(ActionCameraTest, DampingCoversItsShareOfTheWayPerStep) {
    struct Case {
        float damping;
        float xAfterOneStep;
    };
    MakeCamera();
    // The share is Damping itself, capped at 1: 0.1 covers 1 m of the 10 m way, while 1 and 10
    // both arrive in one step and never overshoot.
    for (const Case c : {Case{10, 10}, Case{1, 10}, Case{0.1f, 1}}) {
        SCOPED_TRACE(c.damping);
        camera->Damping = c.damping;
        // With false the camera jumps at once, which puts it back at x = 0 for each case; with
        // true it eases during the steps.
        camera->SetPosition({0, 1, -5}, false);
        camera->SetPosition({10, 1, -5}, true);
        OneStep();
        EXPECT_NEAR(camera->transform()->position().x, c.xAfterOneStep, 1e-4f);
    }
}

TEST_F(ActionCameraTest, AWallBetweenLookAtPointAndCameraShortensTheDistance) {
    struct Case {
        const char* what;
        int layer;
        bool receiver;
        bool shortens;
    };
    MakeCamera();
    // Only the plain wall blocks. Layer 11 and objects with a hit receiver are looked through, so
    // the struck target does not push the camera in.
    for (const Case c : {Case{"plain wall", 0, false, true}, Case{"layer 11", 11, false, false},
                         Case{"hit receiver", 0, true, false}}) {
        SCOPED_TRACE(c.what);
        GameObject* wall = Box("Wall", {0, 1, -5}, {4, 4, 0.2f})->gameObject();
        wall->SetLayer(c.layer);
        if (c.receiver) {
            wall->AddComponent<Qk_BulletHiter>();
        }
        // Holds the action open for 100 s, far longer than the steps below need.
        camera->ActionBullet(100);
        camera->SetLookAtPosition({0, 1, 0});
        camera->SetPosition({0, 1, -10}, false);
        Steps(2);
        EXPECT_EQ(camera->onWallCollision, c.shortens);
        const float z = camera->transform()->position().z;
        if (c.shortens) {
            // The wall is 0.2 thick around z = -5, so its near face is 4.9 m from the look-at
            // point at z = 0, and the camera stops there instead of at -10.
            EXPECT_NEAR(camera->lengthCast, 4.9f, 1e-3f);
            EXPECT_NEAR(z, -4.9f, 1e-3f);
        } else {
            EXPECT_NEAR(z, -10, 1e-3f);
        }
        // Wall and target are cleared, with a step in between, so that the next case starts
        // without them.
        scene->Destroy(*wall, 0);
        camera->ClearTarget();
        Steps(1);
    }
}

TEST_F(ActionCameraTest, GroundCloserThanOneMetreLiftsTheCameraDuringAnAction) {
    MakeCamera();
    Ground();
    camera->ActionBullet(100);
    camera->SetLookAtPosition({0, 1, 20});
    // The ground's surface is 0.4 m below this point, so both the wanted position and the camera
    // itself must rise to 1 m.
    camera->SetPosition({0, 0.4f, -10}, false);
    Steps(2);
    EXPECT_NEAR(camera->cameraPosition.y, 1, 1e-3f);
    EXPECT_NEAR(camera->transform()->position().y, 1, 1e-3f);
}

// Fired at a part 100 m off: seen ahead at once (0.25), close ahead within the running
// detection's 40 m (easing toward 0.015), struck (0.1 at once for 1.6 s, view for 2 s).
TEST_F(ActionCameraTest, FollowedShotSlowsInThreeStagesAndEndsTwoSecondsAfterTheHit) {
    MakeCamera();
    UseOnly(0);
    Target(100);
    Steps(1);
    Qk_Bullet* bullet = Fire();
    Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
    // The step shrinks with the time scale, so slowed motion still gets as many physics steps per
    // frame.
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.005f);  // 0.02 × 0.25
    EXPECT_TRUE(camera->InAction);
    EXPECT_TRUE(own->enabled());
    EXPECT_TRUE(ownListener->enabled());
    EXPECT_FALSE(view->enabled());
    EXPECT_FALSE(viewListener->enabled());
    EXPECT_EQ(AudioListener::active(), ownListener);

    ASSERT_TRUE(FramesUntil([&] { return bullet->targetdetected; }));
    // Each frame halves the distance to the wanted scale: from 0.25 toward 0.015, eight frames
    // leave 0.235 / 256, or about 0.0159.
    Frames(8);
    EXPECT_LT(Time::timeScale(), 0.016f);
    EXPECT_GT(Time::timeScale(), 0.015f);

    ASSERT_TRUE(FramesUntil([&] { return camera->HitTarget; }));
    const float hit = Time::realtimeSinceStartup();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
    RealSeconds(1.5f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
    EXPECT_TRUE(camera->InAction);
    // Waits for what is left until 1.9 s after the hit, between the end of slow motion at 1.6 s
    // and the end of the action at 2 s.
    RealSeconds(hit + 1.9f - Time::realtimeSinceStartup());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_TRUE(camera->InAction);
    RealSeconds(0.2f);
    EXPECT_FALSE(camera->InAction);
    EXPECT_TRUE(ViewIsBack());
}

TEST_F(ActionCameraTest, ABulletFinishedOnAWallWithoutReceiverGivesTheViewBackAtOnce) {
    MakeCamera();
    UseOnly(0);
    Target(100);
    // Stands well short of the target, so the bullet has already seen the target and started the
    // action when the wall ends its flight.
    Box("Wall", {0, 0, 30}, {4, 4, 0.2f})->gameObject()->SetTag("scene");
    Steps(1);
    Qk_Bullet* bullet = Fire();
    Frames(1);
    ASSERT_TRUE(camera->InAction);
    ASSERT_TRUE(FramesUntil([&] { return bullet->destroyed; }));
    EXPECT_FALSE(camera->InAction);
    EXPECT_TRUE(ViewIsBack());
    // Only the view returns at once. The slow-motion request stays open, now heading for 1, and
    // the clock is checked after it has run out.
    EXPECT_TRUE(camera->timeRequest);
    EXPECT_FLOAT_EQ(camera->timeScaleTarget, 1);
    RealSeconds(7);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

// Uses one camera that is off and one that is on besides the player's, so that restoring differs
// from simply switching all of them on.
TEST_F(ActionCameraTest, CameraStatesComeBackExactlyUnlessTheCameraCountChanged) {
    GameObject* overview = Object("Overview", {0, 10, 0});
    Camera* off = overview->AddComponent<Camera>();
    off->SetEnabled(false);
    Camera* weapon = Object("Weapon", {0, 1, -1})->AddComponent<Camera>();
    MakeCamera();
    camera->ActionBullet(1);
    EXPECT_FALSE(view->enabled() || off->enabled() || weapon->enabled());
    // The running action switches it off again on the next frame. At the end it is on because it
    // was on when the action began.
    weapon->SetEnabled(true);  // another part switches one on during the action
    Frames(1);
    EXPECT_FALSE(weapon->enabled());
    RealSeconds(1.1f);
    EXPECT_TRUE(ViewIsBack());
    EXPECT_FALSE(off->enabled());
    EXPECT_TRUE(weapon->enabled());

    camera->ActionBullet(1);
    // The added camera is disabled, so only the changed count can matter. The recorded states are
    // then not given back: the action ends, but the action camera stays on.
    Object("Added", {})->AddComponent<Camera>()->SetEnabled(false);
    RealSeconds(1.1f);
    EXPECT_FALSE(camera->InAction);
    EXPECT_FALSE(view->enabled());
    EXPECT_TRUE(own->enabled());
}

// The rule the camera keeps: a request ends in time scale 1 and the normal physics step; a
// time scale another part sets during the request (the level run's ad-break freeze) stays;
// without a request time is never touched. The same with HaveAnotherTimeSytem on or off.
TEST_F(ActionCameraTest, TimeComesBackWhenARequestEndsUnlessAnotherPartTookIt) {
    MakeCamera();
    for (const bool another : {true, false}) {
        SCOPED_TRACE(another);
        camera->HaveAnotherTimeSytem = another;

        camera->Slowmotion(0.25f, 0.5f);
        Frames(3);
        // Three frames halve the distance three times: 1, 0.625, 0.4375, 0.34375, which is 0.25 +
        // 0.75 / 8.
        EXPECT_NEAR(Time::timeScale(), 0.25f + 0.75f / 8, 1e-5f);
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f * Time::timeScale());
        RealSeconds(0.5f);
        EXPECT_FLOAT_EQ(Time::timeScale(), 1);
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
        EXPECT_FALSE(camera->timeRequest);

        camera->SlowmotionNow(0.1f, 0.5f);
        Frames(2);
        // A time scale the camera did not write marks the clock as taken. The request may then put
        // back the physics step but not the scale.
        Time::SetTimeScale(0);  // the ad break freezes time
        RealSeconds(0.6f);
        EXPECT_FLOAT_EQ(Time::timeScale(), 0);
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);  // ready for the resume

        // No request is open here, so the camera has no reason to touch the clock.
        Time::SetTimeScale(0.3f);  // no request of the camera's
        RealSeconds(0.5f);
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.3f);
        Time::SetTimeScale(1);
    }
}

// A pause or freeze during a shot leaves the clock to the level run, but only for the request
// it interrupted: the shot's next report slows time again, and its end brings normal time.
TEST_F(ActionCameraTest, ARequestAfterAPauseTakesTheClockAgain) {
    MakeCamera();
    // Lasts 5 s, so it would still be running when the pause ends; the scale staying at 1
    // afterwards shows that the interruption ended its hold.
    camera->SlowmotionNow(0.25f, 5);
    Frames(2);
    Time::SetTimeScale(0);  // pause
    Frames(3);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    Time::SetTimeScale(1);  // resume
    Frames(2);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);  // not the slowed step for the rest

    // A new request is not bound by the earlier interruption: scale 0.1 applies again and the step
    // becomes 0.02 × 0.1 = 0.002.
    camera->SlowmotionNow(0.1f, 0.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.002f);
    RealSeconds(0.6f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

// Each preset's reports in the order a shot gives them (fired, seen ahead, close ahead, hit),
// with no frame in between: what the camera holds after the close-ahead report and after the
// hit. `timeScale` is the clock at once (the eased requests leave it until the next frame).
TEST_F(ActionCameraTest, EachPresetSetsItsActionSlowMotionAndFieldOfView) {
    // What the camera should hold at one moment. `target` is the scale it heads for and
    // `timeScale` the clock right now, so the two differ while a request is still easing.
    struct Held {
        bool inAction;
        float timeDuration;  // -1: no action started
        float target;
        float slowDuration;
        float fov;
        float timeScale;
    };
    struct Case {
        const char* preset;
        Held detected;
        Held hit;
    };
    MakeCamera();
    Qk_BulletHiter* target = Target(100)->GetComponent<Qk_BulletHiter>();
    const Vector3 point{0, 0, 99.5f};
    // In the first row the clock reads 0.25 from the seen-ahead report while the close-ahead
    // report has already set 0.015 as the goal. The last preset starts no action, so its duration
    // keeps the -1 marker.
    const Case cases[] = {
        {"Follow", {true, 10, 0.015f, 5, 20, 0.25f}, {true, 2, 0.1f, 1.6f, 50, 0.1f}},
        {"Fast", {true, 2, 0.2f, 0.2f, 20, 1}, {true, 2, 0.2f, 0.2f, 50, 1}},
        {"HitSlow", {true, 6, 0.02f, 3, 25, 0.02f}, {true, 3, 0.03f, 2, 25, 0.03f}},
        {"SlowHit", {true, 3, 0.02f, 3, 35, 0.02f}, {true, 3, 0.01f, 3, 35, 0.01f}},
        {"Slowmotion", {false, -1, 0.1f, 1, 20, 1}, {false, -1, 0.1f, 1, 50, 1}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.preset);
        // Clears what the previous preset left behind. The -1 is a marker no preset writes, so
        // finding it later proves that no action was started.
        camera->ClearTarget();
        camera->TimeDuration = -1;
        camera->timeRequest = false;
        Time::SetTimeScale(1);
        UseOnly(static_cast<int>(i));
        Qk_Bullet* bullet = Fire();  // the preset's Shoot
        ASSERT_EQ(bullet->actionPreset.get(), presets[i]);
        presets[i]->FirstDetected(bullet, target, point);
        presets[i]->TargetDetected(bullet, target, point);
        // Checks the detected state first, then reports the hit and checks again; the order
        // matters because both passes read the same camera.
        for (const bool struck : {false, true}) {
            if (struck) {
                presets[i]->TargetHited(bullet, target, point);
            } else {
                EXPECT_TRUE(camera->Detected);
            }
            const Held& held = struck ? c.hit : c.detected;
            EXPECT_EQ(camera->InAction, held.inAction) << struck;
            EXPECT_FLOAT_EQ(camera->TimeDuration, held.timeDuration) << struck;
            EXPECT_FLOAT_EQ(camera->timeScaleTarget, held.target) << struck;
            EXPECT_FLOAT_EQ(camera->SlowTimeDuration, held.slowDuration) << struck;
            EXPECT_FLOAT_EQ(camera->FOVTarget, held.fov) << struck;
            EXPECT_FLOAT_EQ(Time::timeScale(), held.timeScale) << struck;
        }
        EXPECT_TRUE(camera->HitTarget);
        EXPECT_FALSE(camera->Follow);
        scene->Destroy(*bullet->gameObject(), 0);
    }
    EXPECT_TRUE(Log::Contains(">>>Target"));
}

TEST_F(ActionCameraTest, NullPresetsAndAMissingCameraKeepAWorkingView) {
    MakeCamera(false);
    // The null entry moves the others up by one, so index 0 is now empty and the follow preset is
    // at 1.
    camera->ActionPresets.insert(camera->ActionPresets.begin(), nullptr);
    camera->Start();  // a null entry is skipped when the presets look for the camera
    UseOnly(0);
    EXPECT_EQ(camera->GetPresets(), nullptr);
    Target(60);
    Steps(1);
    Qk_Bullet* plain = Fire();
    Frames(1);
    // An empty entry leaves the bullet without a preset, and it still flies.
    EXPECT_EQ(plain->actionPreset.get(), nullptr);

    UseOnly(1);  // the follow preset, on an object without a Camera
    Fire();
    Frames(1);
    EXPECT_TRUE(camera->InAction);
    // With no Camera to switch to, the player's view must stay on, although the action itself runs
    // and ends as usual.
    EXPECT_TRUE(view->enabled());
    EXPECT_TRUE(Log::Contains("no Camera on its object"));
    RealSeconds(10.1f);
    EXPECT_FALSE(camera->InAction);
    EXPECT_TRUE(view->enabled());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST_F(ActionCameraTest, ABulletDestroyedMidActionLeavesAWorkingViewAndNormalTime) {
    MakeCamera();
    UseOnly(0);
    // Far enough away that the bullet is still in flight when it is destroyed below.
    Target(300);
    Steps(1);
    Qk_Bullet* bullet = Fire();
    Frames(2);
    ASSERT_TRUE(camera->InAction);
    scene->Destroy(*bullet->gameObject(), 0);
    Frames(2);
    // The camera's reference turns empty with the bullet. No hit report can follow, so the action
    // has to end by its own time running out.
    EXPECT_FALSE(camera->ObjectLookAt);
    RealSeconds(10.1f);
    EXPECT_FALSE(camera->InAction);
    EXPECT_TRUE(ViewIsBack());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

TEST_F(ActionCameraTest, SpotLightIsOnExactlyWhileTheCameraIs) {
    MakeCamera();
    auto* light = Object("Spot", {})->AddComponent<Light>();
    camera->SpotLight.Reset(light);
    // The light starts enabled, and one frame with the camera off is enough to switch it off.
    Frames(1);
    EXPECT_FALSE(light->enabled());
    camera->ActionBullet(1);
    Frames(1);
    EXPECT_TRUE(light->enabled());
    RealSeconds(1.1f);
    EXPECT_FALSE(light->enabled());
}

}  // namespace
