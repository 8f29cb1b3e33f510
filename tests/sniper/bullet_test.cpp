/*
 * Fires clones of a bullet template at boxes, walls and characters set along the flight path, and
 * checks which hits count, what they tell the game and what they leave behind. Targets are placed
 * first and given a frame, then Fire launches the bullet and Steps moves it on. A physics step of
 * 0.02 s carries it 15.8 m; the first ray looks up to 20 units ahead at the start, and running
 * rays cover the rest. GameManager's flags are static and outlast a shot, so tests that loop over
 * cases reset them and clear away the old objects.
 */
#include <vector>

#include "SniperFixture.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "platform/PathMover.h"
#include "run/CivillianHit.h"
#include "run/TerroristHit.h"
#include "sniper/DamageManager.h"
#include "sniper/Hit_Body.h"
#include "sniper/Hit_Head.h"
#include "sniper/Hit_Normal.h"
#include "sniper/Qk_ActionPreset.h"
#include "sniper/Qk_Bullet.h"
#include "sniper/Qk_Environment.h"
#include "sniper/Qk_Globals.h"
#include "sniper/Qk_SniperManager.h"
#include "sniper/Qk_SoundOnHit.h"

using namespace engine;

namespace {

// A camera preset that writes down what the bullet tells it.
class RecordingPreset : public Qk_ActionPreset {
public:
    void Shoot(GameObject*) override { calls.push_back("Shoot"); }
    void FirstDetected(Qk_Bullet*, Qk_BulletHiter*, Vector3) override {
        calls.push_back("FirstDetected");
    }
    void TargetDetected(Qk_Bullet*, Qk_BulletHiter* target, Vector3) override {
        calls.push_back("TargetDetected");
        detected = target->gameObject();
    }
    void TargetHited(Qk_Bullet*, Qk_BulletHiter*, Vector3) override {
        calls.push_back("TargetHited");
    }
    void OnBulletDestroy() override { calls.push_back("OnBulletDestroy"); }
    // Kept in the order of arrival, so a test can compare the whole sequence and would notice a
    // repeated or misplaced call.
    std::vector<std::string> calls;
    // The object named by the latest TargetDetected call; null until there is one.
    GameObject* detected = nullptr;
};

// Offers the preset from an ordinary scene component. No test hands it to a bullet: standing in
// the scene before the shot is enough for the bullet to find it.
class RecordingCamera : public Behaviour, public Qk_ActionPresetSource {
public:
    Qk_ActionPreset* GetPresets() override { return preset; }
    Qk_ActionPreset* preset = nullptr;
};

// Bullets fired along +z from the origin at 790 m/s, one physics step per frame.
class BulletTest : public SniperTest {
protected:
    void SetUp() override {
        SniperTest::SetUp();
        // Settings such as "Sound" would otherwise carry over from an earlier test and change how
        // bullets are set up.
        Preferences::Store().DeleteAll();
        bulletTemplate = scene->CreateTemplate("Bullet");
        body = bulletTemplate->AddComponent<Rigidbody>();
        body->useGravity = false;
        bulletTemplate->AddComponent<AudioSource>();
        settings = bulletTemplate->AddComponent<Qk_Bullet>();
    }

    // The clone's own setup runs inside Instantiate, so settings it picks up, such as the wind,
    // can be read from the returned bullet at once. It has not moved yet; the flight begins with
    // the next frame.
    Qk_Bullet* Fire(Vector3 from = {0, 0, 0}, Vector3 direction = {0, 0, 1}) {
        GameObject* clone =
            scene->Instantiate(*bulletTemplate, from, Quaternion::LookRotation(direction));
        return clone->GetComponent<Qk_Bullet>();
    }

    // A terrorist at distance z: a root with the death clip's player and a path mover, and a
    // part named `partName` (a 1 m box) tagged "Terrorist" with its receivers.
    struct Terrorist {
        GameObject* root;
        GameObject* part;
        DamageManager* damage;
    };
    // The receiver type decides whether the part counts as a head or a body. Damage and the death
    // animation belong to the root, so several parts of one character can share them. The part is
    // centred at height 0 and therefore lies across the default line of fire.
    template <class Receiver>
    Terrorist AddTerrorist(float z, const std::string& partName = "Body", float x = 0) {
        GameObject* root = Object("Terrorist", {x, 0, z});
        auto* animation = root->AddComponent<Animation>();
        root->AddComponent<platform::PathMover>();
        auto* damage = root->AddComponent<DamageManager>();
        GameObject* part = Object(partName, {x, 0, z}, root->transform());
        part->SetTag("Terrorist");
        part->AddComponent<BoxCollider>();
        part->AddComponent<TerroristHit>()->anim.Reset(animation);
        part->AddComponent<Receiver>();
        return {root, part, damage};
    }

    // Unlike a terrorist, a civilian is a single object, and it is told of a hit through
    // CivillianHit; no tag is set here.
    GameObject* AddCivilian(float z) {
        GameObject* civilian = Object("Civilian", {0, 0, z});
        civilian->AddComponent<Animation>();
        civilian->AddComponent<BoxCollider>();
        civilian->AddComponent<CivillianHit>();
        return civilian;
    }

    // The tag matters to the flight: a "scene" wall stops a bullet even with DestroyWhenHit off,
    // while an "Untagged" one then lets it through.
    GameObject* AddWall(float z, const std::string& tag, float thickness = 0.1f) {
        GameObject* wall = Box("Wall", {0, 0, z}, {4, 4, thickness})->gameObject();
        wall->SetTag(tag);
        wall->AddComponent<Hit_Normal>();
        return wall;
    }

    GameObject* bulletTemplate = nullptr;
    // This and settings point into the template, not into a flying bullet. A change made through
    // them shows in bullets fired afterwards.
    Rigidbody* body = nullptr;
    Qk_Bullet* settings = nullptr;
};

TEST_F(BulletTest, TheFirstRayWinsOnAPartWithinTwentyUnits) {
    struct Case {
        bool head;
        int headShot;
        int hpAfter;
    };
    // Damage is taken from 100 points, so a head leaves 100 - 30 = 70 and a body 100 - 10 = 90.
    for (const Case c : {Case{true, 300, 70}, Case{false, 0, 90}}) {
        SCOPED_TRACE(c.head ? "head" : "body");
        GameManager::islevelWin = false;
        GameManager::HeadShot = 0;
        // The first target is not removed, so the body case stands 10 m to the side, out of the
        // way of the head case.
        const Terrorist target = c.head ? AddTerrorist<Hit_Head>(15, "Head", c.head ? 0 : 10)
                                        : AddTerrorist<Hit_Body>(15, "Body", 10);
        Steps(1);
        Qk_Bullet* bullet = Fire(target.part->transform()->position() - Vector3(0, 0, 15));
        Steps(1);
        // These two flags tell the rays apart: the hit at 15 m belongs to the first ray, and the
        // running ray has found nothing.
        EXPECT_TRUE(bullet->firsthited);
        EXPECT_FALSE(bullet->hited);
        EXPECT_TRUE(bullet->destroyed);
        EXPECT_TRUE(GameManager::islevelWin);
        EXPECT_EQ(GameManager::HeadShot, c.headShot);
        EXPECT_EQ(target.damage->hp, c.hpAfter);  // a head takes 30, a body 10
        GameObject* sound = scene->FindPath("SoundHit");
        ASSERT_NE(sound, nullptr);
        EXPECT_NE(sound->GetComponent<Qk_SoundOnHit>(), nullptr);
        const AudioSource* source = sound->GetComponent<AudioSource>();
        ASSERT_NE(source, nullptr);
        EXPECT_GE(source->minDistance, 150.0f);  // full volume at the post of the farthest level
    }
}

// A thin target far out is found whether a frame holds one physics step or five (a slow or
// hitching frame): each step scans the path flown in that step.
TEST_F(BulletTest, RunningRaysCoverEveryStepOfTheFlightAtAnyFrameTime) {
    for (const int stepsPerFrame : {1, 3, 5}) {
        SCOPED_TRACE(testing::Message() << stepsPerFrame << " steps a frame");
        GameManager::islevelWin = false;
        // The distances lie beyond the first ray's 20 units, so the running rays have to find the
        // targets. With steps of 15.8 m, 25 m falls in the second step and 33 m in the third.
        for (const float z : {25.0f, 33.0f, 300.0f}) {
            const Terrorist target = AddTerrorist<Hit_Body>(z);
            target.part->GetComponent<BoxCollider>()->size = {1, 1, 0.05f};  // thinner than a step
            Steps(1);
            Qk_Bullet* bullet = Fire();
            // Even at one step a frame, 40 frames cover 632 m, twice the farthest distance.
            for (int frame = 0; frame < 40 && !GameManager::islevelWin; ++frame) {
                // The small surplus keeps rounding from leaving the frame just short of its last
                // physics step, which would then run a frame later.
                engine.RunFrame(stepsPerFrame * Time::fixedDeltaTime() + 1e-6);
            }
            EXPECT_TRUE(GameManager::islevelWin) << "target at " << z << " m";
            EXPECT_EQ(bullet->hitcount, 1);
            // Without this reset the flight loop for the next distance would end before its first
            // frame, and its check would pass on the old win.
            GameManager::islevelWin = false;
            scene->Destroy(*target.root);
            scene->Destroy(*bullet->gameObject());
            Steps(1);
        }
    }
}

TEST_F(BulletTest, TheRunningRayIsThePathOfOneStep) {
    Qk_Bullet* bullet = Fire();
    // The frame holds three steps and moves the bullet 47.4 m, yet the ray must measure 15.8 m. A
    // ray measured per frame would be three times too long.
    engine.RunFrame(3 * Time::fixedDeltaTime() + 1e-6);
    EXPECT_NEAR(bullet->runningmMagnitude, 790 * Time::fixedDeltaTime(), 0.01f);
}

TEST_F(BulletTest, HitsOutsideTheForwardConeAreIgnoredTargetsIncluded) {
    struct Case {
        float x;  // of the target beside the turned bullet's path
        bool hit;
    };
    // Seen from the firing point at 20 m the target lies 51 degrees off the shot; at 40 m, 68.
    for (const Case c : {Case{40, false}, Case{20, true}}) {
        SCOPED_TRACE(testing::Message() << "target at x " << c.x);
        GameManager::islevelWin = false;
        Qk_Bullet* bullet = Fire();
        Steps(1);
        // About 15.8 m after one step. Placing the target at this depth puts it straight in the
        // path once the bullet turns to +x, so the two cases differ only in the angle seen from
        // the firing point: atan(20 / 15.8) is 51 degrees and atan(40 / 15.8) is 68.
        const float z = bullet->transform()->position().z;
        const Terrorist target = AddTerrorist<Hit_Body>(z, "Body", c.x);
        bullet->rigidBodyComp->SetVelocity({790, 0, 0});  // as a homing turn could
        // Five steps carry the turned bullet 79 m, past both positions, so a miss at x 40 is not
        // for want of flight time.
        Steps(5);
        EXPECT_EQ(GameManager::islevelWin, c.hit);
        EXPECT_EQ(bullet->hitcount, c.hit ? 1 : 0);
        scene->Destroy(*target.root);
        scene->Destroy(*bullet->gameObject());
        Steps(1);
    }
}

TEST_F(BulletTest, ThePlayerIsNeverHit) {
    // Player and wall both lie within the first ray's 20 units. The player stands nearer, yet must
    // neither enter the list of hits nor use up the one hit that stops the bullet.
    GameObject* player = Box("Player", {0, 0, 5})->gameObject();
    player->SetTag("Player");
    GameObject* wall = AddWall(12, "scene");
    Qk_Bullet* bullet = Fire();
    Steps(1);
    ASSERT_EQ(bullet->hittedList.size(), 1u);
    EXPECT_EQ(bullet->hittedList[0]->gameObject(), wall);
    EXPECT_EQ(bullet->hitcount, 1);
}

// Hits are taken nearest first, and the one that stops the bullet covers what lies behind it on
// the same ray: no target behind it is told, no impact appears behind it.
TEST_F(BulletTest, TheFirstStoppingHitCoversWhatLiesBehindIt) {
    struct Case {
        const char* what;
        bool wall;           // a "scene" wall at 8 m
        bool terrorist;      // a terrorist at 12 m
        bool passesThrough;  // DestroyWhenHit off
        bool win;
        bool fail;  // the civilian at 16 m was told
    };
    // Wall, terrorist and civilian all lie within the first ray's 20 units, so a single cast meets
    // them together and the order of handling decides. The passing-through cases expect the same
    // results as the others, because a "scene" wall and a target stop the bullet whatever
    // DestroyWhenHit says.
    for (const Case c : {Case{"wall in front", true, true, false, false, false},
                         Case{"wall in front, passing through", true, true, true, false, false},
                         Case{"civilian behind the terrorist", false, true, false, true, false},
                         Case{"civilian behind, passing through", false, true, true, true, false},
                         Case{"civilian alone", false, false, false, false, true}}) {
        SCOPED_TRACE(c.what);
        GameManager::islevelWin = GameManager::islevelfailed = false;
        settings->DestroyWhenHit = !c.passesThrough;
        // Gathered so that the case can clear its own objects; a leftover wall at 8 m would cover
        // the targets of the next case.
        std::vector<GameObject*> placed;
        if (c.wall) {
            placed.push_back(AddWall(8, "scene"));
        }
        if (c.terrorist) {
            placed.push_back(AddTerrorist<Hit_Body>(12).root);
        }
        placed.push_back(AddCivilian(16));
        Steps(1);
        Qk_Bullet* bullet = Fire();
        Steps(1);
        EXPECT_EQ(GameManager::islevelWin, c.win);
        EXPECT_EQ(GameManager::islevelfailed, c.fail);
        EXPECT_TRUE(bullet->destroyed);
        EXPECT_EQ(bullet->hitcount, 1);
        for (GameObject* object : placed) {
            scene->Destroy(*object);
        }
        scene->Destroy(*bullet->gameObject());
        Steps(1);
    }
}

TEST_F(BulletTest, NoImpactAppearsBehindATarget) {
    AddTerrorist<Hit_Body>(12);
    GameObject* wall = AddWall(14, "scene");
    // The template itself carries the tag, but FindWithTag does not report templates. A result
    // other than null would therefore be a clone spawned by a hit on the wall.
    GameObject* impact = scene->CreateTemplate("Impact");
    impact->SetTag("Impact");
    wall->GetComponent<Hit_Normal>()->ParticleHit.Reset(impact);
    Steps(1);
    Fire();
    Steps(2);
    EXPECT_TRUE(GameManager::islevelWin);
    EXPECT_EQ(scene->FindWithTag("Impact"), nullptr);
    GameObject* sound = scene->FindPath("SoundHit");
    ASSERT_NE(sound, nullptr);
    EXPECT_LT(sound->transform()->position().z, 13);  // the body's, not the wall's
}

// Only the shot that kills pays the head-shot mark: the head of a terrorist already shot in the
// body pays nothing.
TEST_F(BulletTest, AHeadStruckAfterTheKillingBodyShotPaysNoHeadShot) {
    const Terrorist target = AddTerrorist<Hit_Body>(12);
    // The head box spans heights 1 to 2 and the body box -0.5 to 0.5, so a level shot at either
    // height strikes just one of them. Both parts hang on the same root and share its
    // DamageManager.
    GameObject* head = Object("Head", {0, 1.5f, 12}, target.root->transform());
    head->SetTag("Terrorist");
    head->AddComponent<BoxCollider>();
    head->AddComponent<TerroristHit>()->anim.Reset(target.root->GetComponent<Animation>());
    head->AddComponent<Hit_Head>();
    Steps(1);
    Fire();
    Steps(1);
    ASSERT_TRUE(GameManager::islevelWin);
    Fire({0, 1.5f, 0});
    Steps(1);
    // The second shot did arrive, as the head's own isdead shows below; it is only the mark that
    // is withheld.
    EXPECT_EQ(GameManager::HeadShot, 0);
    EXPECT_TRUE(head->GetComponent<TerroristHit>()->isdead);
}

TEST_F(BulletTest, WithoutDestroyWhenHitItPassesThroughUpToTenHits) {
    struct Case {
        int boxes;
        int sceneAt;  // index of the one "scene" wall; -1 for none
        int hits;
    };
    // Twelve walls that let the bullet through end the flight at the limit of ten hits. In the
    // second case the "scene" wall has index 3, so three walls are passed and the fourth stops it:
    // four hits.
    for (const Case c : {Case{12, -1, 10}, Case{8, 3, 4}}) {
        SCOPED_TRACE(testing::Message() << c.boxes << " walls, scene at " << c.sceneAt);
        settings->DestroyWhenHit = false;
        std::vector<GameObject*> walls;
        for (int i = 0; i < c.boxes; ++i) {
            // The first wall stands beyond the first ray's reach and the gaps exceed the 15.8 m of
            // a step, so the hits come from separate running rays and the count has to build up
            // over the flight.
            walls.push_back(AddWall(30.0f + 25.0f * i, i == c.sceneAt ? "scene" : "Untagged"));
        }
        Steps(1);
        Qk_Bullet* bullet = Fire();
        for (int i = 0; i < 40 && !bullet->destroyed; ++i) {
            Steps(1);
        }
        EXPECT_TRUE(bullet->destroyed);
        EXPECT_EQ(bullet->hitcount, c.hits);
        for (GameObject* wall : walls) {
            scene->Destroy(*wall);
        }
        Steps(1);
    }
}

TEST_F(BulletTest, WindFromTheEnvironmentDriftsTheBullet) {
    GameObject* level = Object("Level", {0, 0, 0});
    // The level has to stand before the shot, because the bullet takes the wind over while it is
    // being created; the check after Fire runs before any frame.
    level->AddComponent<Qk_Environment>()->WindSpeed = {40, 0, 0};
    level->AddComponent<Qk_SniperManager>();
    Qk_Bullet* bullet = Fire();
    EXPECT_EQ(bullet->WindSpeed, Vector3(40, 0, 0));
    Steps(10);  // the first step runs in the first frame
    // Wind acts as an acceleration: ten steps of 0.02 s at 40 give 8 m/s sideways. The drift by
    // then is a little over 0.8 m, hence the bound of 0.5 below.
    EXPECT_NEAR(bullet->rigidBodyComp->velocity().x, 40 * 10 * Time::fixedDeltaTime(), 0.5f);
    EXPECT_GT(bullet->transform()->position().x, 0.5f);
}

TEST_F(BulletTest, GravityBulletsPredictTheirTargetAndHomeOntoIt) {
    for (bool homing : {true, false}) {
        SCOPED_TRACE(homing ? "homing" : "no homing");
        GameManager::islevelWin = false;
        body->useGravity = true;
        // Set on the template before Fire. The two cases also use separate lanes, x 0 and x 5.
        settings->Homing = homing;
        // On the dropping path: 1.26 m below the aim line at 400 m.
        const Terrorist target = AddTerrorist<Hit_Body>(400, "Body", homing ? 0 : 5);
        // A drop of 1.26 m fits the flight time: 400 / 790 is 0.506 s, and half of 9.81 times its
        // square is 1.26. Moving the root takes the part along.
        target.root->transform()->SetPosition({homing ? 0.0f : 5.0f, -1.26f, 400});
        Steps(1);
        Qk_Bullet* bullet = Fire({homing ? 0.0f : 5.0f, 0, 0});
        Steps(1);
        // The prediction locks onto the part 400 m away within the first frame, with or without
        // homing, so the cases differ only in whether the bullet steers afterwards. The sidestep
        // of 1.5 m that follows clears the box, which reaches only 0.5 m from its centre.
        ASSERT_EQ(bullet->targetLocked.get(), target.part);
        // The part steps aside after the prediction; only homing still finds it.
        target.root->transform()->SetPosition(target.root->transform()->position() +
                                              Vector3(1.5f, 0, 0));
        // Sixty steps cover about 948 m; a bullet without homing uses them up without ending on
        // the target.
        for (int i = 0; i < 60 && !bullet->destroyed; ++i) {
            Steps(1);
        }
        EXPECT_EQ(GameManager::islevelWin, homing);
        scene->Destroy(*target.root);
        Steps(1);
    }
}

TEST_F(BulletTest, AHitPushesTheBodyAndLeavesItsEffects) {
    // Makes the impact effect a child of what was struck, which the parent check below relies on.
    settings->ParticleSticky = true;
    GameObject* crate = Box("Crate", {0, 0, 10})->gameObject();
    auto* crateBody = crate->AddComponent<Rigidbody>();
    crateBody->useGravity = false;
    crateBody->mass = 100;
    auto* receiver = crate->AddComponent<Hit_Normal>();
    GameObject* impact = scene->CreateTemplate("Impact");
    impact->SetTag("Impact");
    receiver->ParticleHit.Reset(impact);
    GameObject* decal = scene->CreateTemplate("Decal");
    decal->SetTag("Decal");
    receiver->DecayFX.Reset(decal);
    Steps(1);
    Fire();
    Steps(2);

    // The push is a force of 3000 acting for one step on 100 kg: 30 m/s² times 0.02 s gives 0.6
    // m/s.
    EXPECT_NEAR(crateBody->velocity().z, 3000 / 100.0f * Time::fixedDeltaTime(), 0.05f);
    GameObject* impactClone = scene->FindWithTag("Impact");
    ASSERT_NE(impactClone, nullptr);
    EXPECT_EQ(impactClone->transform()->parent(), crate->transform());
    // The impact faces back out of the struck surface, against the shot, while the decal below
    // looks into the surface with a slight downward tilt.
    EXPECT_NEAR(Vector3::Distance(impactClone->transform()->forward(), {0, 0, -1}), 0, 1e-3);
    GameObject* decalClone = scene->FindWithTag("Decal");
    ASSERT_NE(decalClone, nullptr);
    // The crate's front face: its centre at 10 less half of its 1 m depth.
    EXPECT_NEAR(decalClone->transform()->position().z, 9.5f, 1e-3);
    EXPECT_NEAR(
        Vector3::Distance(decalClone->transform()->forward(), Vector3(0, -0.2f, 1).normalized()), 0,
        1e-3);
}

TEST_F(BulletTest, TheCameraPresetHearsOfTheFlight) {
    auto* preset = Object("Preset", {0, 0, 0})->AddComponent<RecordingPreset>();
    // Has to be in place before Fire, since the first expected call, "Shoot", belongs to the
    // launch.
    Object("ActionCamera", {0, 0, 0})->AddComponent<RecordingCamera>()->preset = preset;
    AddTerrorist<Hit_Body>(100);
    Steps(1);
    Fire();
    // The target at 100 m is reached in the seventh step; the remaining frames would bring out any
    // call made after the bullet's end.
    for (int i = 0; i < 20; ++i) {
        Steps(1);
    }
    const std::vector<std::string> expected{"Shoot", "FirstDetected", "TargetDetected",
                                            "TargetHited", "OnBulletDestroy"};
    EXPECT_EQ(preset->calls, expected);
}

// The running detection names the nearest part ahead, not the wall behind it, and the hit is
// counted for the hit mark.
TEST_F(BulletTest, TheDetectionNamesTheNearestPartAheadAndTheHitIsCounted) {
    auto* preset = Object("Preset", {0, 0, 0})->AddComponent<RecordingPreset>();
    Object("ActionCamera", {0, 0, 0})->AddComponent<RecordingCamera>()->preset = preset;
    // The wall's front at 102.5 is 3 m behind the head's at 99.5, close enough for one running ray
    // of 15.8 m to meet both.
    AddWall(103, "scene", 1);
    const Terrorist target = AddTerrorist<Hit_Head>(100, "Head");
    // The hit mark's counter is global and may already hold hits from other tests, so only its
    // growth is checked.
    const int hitsBefore = Qk_Globals::targetHits.count;
    Steps(1);
    Fire();
    Steps(20);
    EXPECT_EQ(preset->detected, target.part);
    EXPECT_EQ(Qk_Globals::targetHits.count, hitsBefore + 1);
    EXPECT_TRUE(Qk_Globals::targetHits.head);
    EXPECT_FALSE(Qk_Globals::targetHits.civilian);
}

TEST_F(BulletTest, TheSoundSettingSwitchesTheBulletsOwnSource) {
    const std::pair<int, bool> cases[] = {{1, true}, {0, false}};
    for (auto [setting, on] : cases) {
        // The setting is read while the bullet is created, so it has to be stored before Fire; the
        // source is checked without running a frame.
        Preferences::SetInt("Sound", setting);
        Qk_Bullet* bullet = Fire();
        EXPECT_EQ(bullet->GetComponent<AudioSource>()->enabled(), on) << "Sound " << setting;
    }
}

// The setting mutes the bullet in flight, not the impacts: each plays on its own source.
TEST_F(BulletTest, HitSoundsPlayWithTheSoundSettingOff) {
    Preferences::SetInt("Sound", 0);
    auto* receiver = AddWall(10, "scene")->GetComponent<Hit_Normal>();
    // 2205 samples at 22050 Hz last 0.1 s, so the clip is still sounding after the two steps of
    // 0.04 s, when isPlaying is checked.
    receiver->Sounds = {AssetRef<AudioClip>(
        "test/hit", AudioClip::FromSamples("hit", std::vector<float>(2205, 0.2f), 22050))};
    Steps(1);
    Fire();
    Steps(2);
    GameObject* sound = scene->FindPath("SoundHit");
    ASSERT_NE(sound, nullptr);
    auto* source = sound->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->enabled());
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(BulletTest, AShortFirstRayStillReachesTwoUnits) {
    // A reach of 0.5 would end short of the wall at 1.5, so a hit shows that the ray is lengthened
    // to at least 2. The firsthited check rules out that a running ray found the wall instead.
    settings->FirstRaylength = 0.5f;
    AddWall(1.5f, "scene");
    Steps(1);
    Qk_Bullet* bullet = Fire();
    Steps(1);
    EXPECT_TRUE(bullet->firsthited);
    EXPECT_EQ(bullet->hitcount, 1);
}

// Scenarios and timed calls reach the ray by its name: a first ray cast again at its full
// reach finds the wall that the short first ray at the start fell short of.
TEST_F(BulletTest, TheFirstRayCanBeCastAgainByName) {
    settings->FirstRaylength = 5;
    AddWall(10, "scene");
    Steps(1);
    Qk_Bullet* bullet = Fire();
    Steps(1);
    ASSERT_FALSE(bullet->firsthited);
    // Changed on the flying bullet, not on the template: the named call takes the reach from the
    // field as it stands at that moment.
    bullet->FirstRaylength = 20;
    std::string error;
    // A call by name can fail at run time, for example on a misspelt name. Asserting it first,
    // with its message, keeps such a failure from looking like a ray that missed.
    ASSERT_TRUE(bullet->CallOperation("RayShoot", {Value(true)}, &error)) << error;
    EXPECT_TRUE(bullet->firsthited);
    EXPECT_EQ(bullet->hitcount, 1);
    EXPECT_TRUE(bullet->destroyed);
}

TEST_F(BulletTest, DamageManagerDiesOnceAndReportsItsPointsOnce) {
    // The suffix passed with the damage selects the points reported for the kill.
    const std::pair<int, int> cases[] = {{2, 50}, {0, 10}};  // suffix, points
    for (auto [suffix, points] : cases) {
        // Both cases write to the same log, so it is emptied to let the count below cover this
        // character alone.
        Log::Clear();
        GameObject* character = Object("Character", {0, 0, 0});
        auto* animation = character->AddComponent<Animation>();
        animation->AddClip(Clip("Death", 1, WrapMode::ClampForever));
        auto* damage = character->AddComponent<DamageManager>();
        Steps(1);
        damage->ApplyDamage(60, {}, 120, suffix);
        EXPECT_FALSE(damage->isdead);
        // The first 60 leave 40 of 100 points; this one brings them to -20 and kills. The distance
        // kept is that of the killing hit, 150, not the earlier 120.
        damage->ApplyDamage(60, {}, 150, suffix);
        EXPECT_TRUE(damage->isdead);
        EXPECT_FLOAT_EQ(damage->distancedamage, 150);
        Steps(10);
        EXPECT_TRUE(animation->IsPlaying("Death"));
        // Ten steps last 0.2 s. Starting the clip anew each frame would hold its time near zero,
        // though IsPlaying would still be true.
        EXPECT_GT(animation->State("Death")->time, 0.1f);  // not restarted every frame
        const std::string report = "killed for " + std::to_string(points) + " points";
        EXPECT_EQ(Log::CountContaining(report), 1u) << report;
        damage->ApplyDamage(60, {}, 150, suffix);
        EXPECT_EQ(damage->hp, -20);  // dead characters take no more damage
    }
}

}  // namespace
