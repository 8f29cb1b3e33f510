/*
 * Plays levels with targets in them, feeds in hits or lets frames pass, and reads the outcome from
 * the static flags of GameManager, the result panels, the log and the stored preferences.
 * TargetsTest builds one terrorist, one civilian and a goal zone in level 3; a hit goes straight
 * to a receiver's OnHit, and panels, score and removal follow seconds later. EnemyTest puts a
 * single walker on a ground and drives its state, target and think counter directly. Since the
 * flags and preferences are shared by the whole process, tests that loop put values back by hand
 * between passes.
 */
#include <gtest/gtest.h>

#include <string>

#include "RunFixture.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "platform/PathMover.h"
#include "run/CivillianHit.h"
#include "run/Enemy.h"
#include "run/Terrorist.h"
#include "run/TerroristHit.h"

using namespace engine;

namespace {

using Flags = GameManager;

// Targets inside level 3's level object: a terrorist walking east towards its goal zone (head
// and body parts under a root with the mover, the trigger capsule and the "death" clip) and a
// civilian walking west, both on a flat ground.
class TargetsTest : public RunTest {
protected:
    // Builds the level through the callback that Play runs, so the target pointers below are valid
    // only after Play. With withEnter false the goal zone still exists, but neither receiver knows
    // it.
    void PlayLevel3(bool withEnter = true) {
        Preferences::SetInt("LevelsUnlocked", 3);
        Play(3, [=, this](Scene& scene) {
            Transform* level = levels[2]->transform();
            GameObject* ground = scene.CreateObject("Ground", level);
            // A box 1 high centred at y = -0.5 has its top face at y = 0, the floor the targets
            // stand on.
            ground->transform()->SetPosition({0, -0.5f, 0});
            ground->AddComponent<BoxCollider>()->size = {200, 1, 200};
            ground->SetTag("scene");

            terrorist = scene.CreateObject("Terrorist", level);
            terrorist->transform()->SetPosition({0, 1, 10});
            terrorist->AddComponent<CapsuleCollider>();
            terrorist->AddComponent<Terrorist>();
            auto* clips = terrorist->AddComponent<Animation>();
            clips->AddClip(EmptyClip("Walk"));
            clips->AddClip(EmptyClip("death"));
            terroristMover = terrorist->AddComponent<platform::PathMover>();
            // At speed 2 the 20 m path takes 10 s, with the goal zone halfway along it at x = 10.
            terroristMover->waypoints = {{0, 1, 10}, {20, 1, 10}};
            terroristMover->speed = 2;
            // Both receivers get the Animation of the root, so a hit on either part plays the one
            // death clip there.
            for (const char* part : {"Head", "Body"}) {
                GameObject* hittable = scene.CreateObject(part, terrorist->transform());
                hittable->SetTag("Terrorist");
                auto* receiver = hittable->AddComponent<TerroristHit>();
                receiver->anim = clips;
                (std::string(part) == "Head" ? head : body) = receiver;
            }
            goal = scene.CreateObject("Goal", level);
            goal->transform()->SetPosition({10, 1, 10});
            goal->SetTag("Enter");
            goal->SetLayer(Physics::kIgnoreRaycastLayer);
            // The box is 1 wide around x = 10, so it spans 9.5 to 10.5 and the capsule touches it
            // before its centre arrives.
            auto* zone = goal->AddComponent<BoxCollider>();
            zone->isTrigger = true;
            zone->size = {1, 3, 3};
            // Both parts hold the same zone, so a hit on either can switch it off.
            if (withEnter) {
                head->enter = goal;
                body->enter = goal;
            }

            civilian = scene.CreateObject("Civilian", level);
            civilian->transform()->SetPosition({0, 1, 30});
            civilian->AddComponent<CapsuleCollider>();
            civilian->AddComponent<Animation>()->AddClip(EmptyClip("death01"));
            civilianMover = civilian->AddComponent<platform::PathMover>();
            civilianMover->waypoints = {{-20, 1, 30}};
            civilianHit = civilian->AddComponent<CivillianHit>();
            // A template does not count as a scene object: CountNamed finds no "Blood" until a hit
            // makes a copy.
            GameObject* bloodTemplate = scene.CreateTemplate("Blood");
            civilianHit->blood = bloodTemplate;
        });
        manager->LetGo();
        Frames(1);
    }

    // Only the point is filled in; the other fields keep their defaults.
    RaycastHit HitAt(Vector3 point) const {
        RaycastHit hit;
        hit.point = point;
        return hit;
    }
    // Counts by exact name over the active scene. Objects already marked for destruction may still
    // be in the list, so they are left out.
    int CountNamed(const std::string& name) {
        int count = 0;
        for (GameObject* object : engine.activeScene().objects()) {
            count += object->name == name && !object->destroyRequested();
        }
        return count;
    }

    // Refilled by each PlayLevel3. They are plain pointers and dangle once an object is removed,
    // which is why tests that outlast a removal keep a Ref.
    GameObject* terrorist = nullptr;
    GameObject* civilian = nullptr;
    GameObject* goal = nullptr;
    TerroristHit* head = nullptr;
    TerroristHit* body = nullptr;
    CivillianHit* civilianHit = nullptr;
    platform::PathMover* terroristMover = nullptr;
    platform::PathMover* civilianMover = nullptr;
};

// Runs once with the goal zone linked and once without, since the link is optional: the kill,
// score and removal must be the same, and the missing zone must not be logged.
TEST_F(TargetsTest, ATerroristHitKillsItOnceAndWinsTheLevel) {
    for (bool withEnter : {true, false}) {
        PlayLevel3(withEnter);
        // A Ref turns false when its object goes, so it can be asked after the removal, when the
        // plain pointer could not.
        Ref<GameObject> root = terrorist;
        EXPECT_TRUE(body->OnHit(HitAt({0, 1, 10})));
        EXPECT_TRUE(Flags::islevelWin);
        EXPECT_TRUE(body->isdead);
        EXPECT_TRUE(head->isdead) << "the terrorist is dead on every part";
        EXPECT_TRUE(terroristMover->stopped());
        EXPECT_TRUE(root->GetComponent<Animation>()->IsPlaying("death"));
        // The hit switches the linked zone off; without the link it stays active.
        EXPECT_EQ(goal->activeSelf(), !withEnter);

        // Cleared by hand so that a second hit setting it again would show. It goes back to true
        // below because the win sequence still has to run.
        Flags::islevelWin = false;
        EXPECT_FALSE(body->OnHit(HitAt({0, 1, 10})));
        EXPECT_FALSE(head->OnHit(HitAt({0, 1.8f, 10})));
        EXPECT_FALSE(Flags::islevelWin) << "a second hit on any part changes nothing";
        Flags::islevelWin = true;

        // The win panel is up 2.05 s after the hit, while the body is still there; one more second
        // makes 3.05 s, just past the removal at 3 s.
        Seconds(2.05f);
        EXPECT_TRUE(Panel(2)->activeSelf());
        EXPECT_EQ(Preferences::GetInt("Score"), 200);
        EXPECT_EQ(Preferences::GetInt("LevelsUnlocked"), 4);
        EXPECT_TRUE(root) << "the body stays for its death clip";
        Seconds(1);
        EXPECT_FALSE(root) << "removed 3 s after the hit";
        EXPECT_FALSE(Log::Contains("is not set"));
        // The score adds up in the store, so the second pass would otherwise start from 200 and
        // miss its expected 200.
        Preferences::SetInt("Score", 0);
    }
}

// The same win that pays 200 for a body hit pays 400 here. The bonus is read when the result is
// worked out, about 2 s later, so marking it after OnHit is early enough.
TEST_F(TargetsTest, AHeadShotPaysTheBonus) {
    PlayLevel3();
    head->OnHit(HitAt({0, 1.8f, 10}));
    Flags::HeadShot = 300;  // as the bullet marks a part with the head receiver
    Seconds(2.1f);
    EXPECT_EQ(Preferences::GetInt("Score"), 400);
    EXPECT_EQ(PanelText(0), "Yes");
    EXPECT_EQ(PanelText(2), "400");
}

// The stored Blood setting decides only whether the effect appears; failure, death clip and
// removal are checked in both passes.
TEST_F(TargetsTest, ACivilianHitFailsTheLevelWithBloodWhenItIsOn) {
    for (int blood : {1, 0}) {
        Preferences::SetInt("Blood", blood);
        PlayLevel3();
        // The fixture sets no tag, Rigidbody or radius on the civilian, so these checks cover what
        // the receiver sets up itself. The tag is compared with exactly this spelling.
        EXPECT_EQ(civilian->tag(), "Civillian");
        ASSERT_TRUE(civilianHit->rb);
        EXPECT_TRUE(civilianHit->rb->isKinematic);
        EXPECT_FALSE(civilianHit->rb->useGravity);
        ASSERT_TRUE(civilianHit->cac);
        EXPECT_FLOAT_EQ(civilianHit->cac->radius, 0.35f);

        Ref<GameObject> own = civilian;
        civilianHit->OnHit(HitAt({1, 1.5f, 30}));
        EXPECT_TRUE(Flags::islevelfailed);
        EXPECT_EQ(GameManager::failcause, FailCause::CivilianHit);
        EXPECT_TRUE(civilianMover->stopped());
        EXPECT_TRUE(own->GetComponent<Animation>()->IsPlaying("death01"));
        EXPECT_EQ(CountNamed("Blood"), blood) << "Blood " << blood;
        if (blood == 1) {
            GameObject* effect = engine.activeScene().FindPath("Blood");
            ASSERT_NE(effect, nullptr);
            // The hit point has x = 1 and y = 1.5 while the civilian stood at x = 0, y = 1, so
            // this tells the two places apart.
            EXPECT_FLOAT_EQ(effect->transform()->position().x, 1);
            EXPECT_FLOAT_EQ(effect->transform()->position().y, 1.5f);
        }

        // Same method as for the terrorist: clear the flag, hit again, then restore it so that the
        // failure sequence goes on.
        Flags::islevelfailed = false;
        civilianHit->OnHit(HitAt({1, 1.5f, 30}));
        EXPECT_FALSE(Flags::islevelfailed) << "a second hit changes nothing";
        EXPECT_LE(CountNamed("Blood"), 1);
        Flags::islevelfailed = true;

        // 2.55 s lies between the blood's removal at 2.5 s and the civilian's at 3 s; the further
        // 0.5 s reaches 3.05 s.
        Seconds(2.55f);
        EXPECT_EQ(CountNamed("Blood"), 0) << "the blood goes after 2.5 s";
        EXPECT_TRUE(Panel(1)->activeSelf());
        EXPECT_TRUE(own);
        Seconds(0.5f);
        EXPECT_FALSE(own) << "the civilian goes after 3 s";
        EXPECT_EQ(Preferences::GetInt("Score"), 0);
    }
}

// Buttons and scenarios reach the receivers by the name OnHit, with no hit record to pass.
TEST_F(TargetsTest, OnHitIsCallableByNameWithNoArgumentOrAHitPoint) {
    PlayLevel3();
    std::string error;
    // A number is neither of the accepted forms, so the call is refused with a message naming the
    // expected one, and the level's state stays as it was.
    EXPECT_FALSE(body->CallOperation("OnHit", {Value(3)}, &error));
    EXPECT_NE(error.find("[x, y, z]"), std::string::npos) << error;
    EXPECT_FALSE(Flags::islevelWin);

    ASSERT_TRUE(body->CallOperation("OnHit", {}, &error)) << error;
    EXPECT_TRUE(Flags::islevelWin);
    EXPECT_TRUE(body->isdead);

    // The level is already won at this point, and the civilian's hit still sets the failure flag.
    ASSERT_TRUE(civilianHit->CallOperation("OnHit", {Value(Vector3{2, 1.5f, 30})}, &error))
        << error;
    EXPECT_TRUE(Flags::islevelfailed);
    GameObject* effect = engine.activeScene().FindPath("Blood");
    ASSERT_NE(effect, nullptr);
    EXPECT_FLOAT_EQ(effect->transform()->position().x, 2) << "blood at the given point";
}

// After 4 s the terrorist is near x = 8, short of the contact at 9; after 5 s it is near 10,
// inside the zone.
TEST_F(TargetsTest, ATerroristReachingItsGoalFailsTheLevel) {
    PlayLevel3();
    Seconds(4);  // 2 m/s from x = 0: its capsule meets the zone at about x = 9
    EXPECT_FALSE(Flags::islevelfailed);
    Seconds(1);
    EXPECT_TRUE(Flags::islevelfailed);
    EXPECT_EQ(GameManager::failcause, FailCause::TargetEscaped);
    Seconds(2.1f);
    EXPECT_TRUE(Panel(1)->activeSelf());
}

// With another tag the same trigger is ignored. Six seconds take the terrorist to about x = 12,
// clear through the zone, so the contact has surely happened.
TEST_F(TargetsTest, OnlyGoalZonesCount) {
    PlayLevel3();
    goal->SetTag("scene");
    Seconds(6);
    EXPECT_FALSE(Flags::islevelfailed);
}

// Without an Animation the win must still count. Two hits leave exactly one log line, so the
// report does not repeat.
TEST_F(RunTest, ATerroristPartWithoutItsRootStillWinsAndSaysWhy) {
    TerroristHit* part = nullptr;
    Play(1, [&](Scene& scene) {
        GameObject* object = scene.CreateObject("Body", levels[0]->transform());
        part = object->AddComponent<TerroristHit>();
    });
    part->OnHit(RaycastHit{});
    part->OnHit(RaycastHit{});
    EXPECT_TRUE(Flags::islevelWin);
    EXPECT_EQ(Log::CountContaining("TerroristHit on 'Level0/Body': OnHit: anim is not set"), 1u);
}

// A walker alone on a flat ground.
class EnemyTest : public RunTest {
protected:
    // Calls `set` last, after the components exist but before any counted frame, so a test's
    // values replace the defaults and the position given here.
    void Spawn(std::function<void(Enemy&)> set) {
        Play(1, [=, this](Scene& scene) {
            GameObject* ground = scene.CreateObject("Ground");
            ground->transform()->SetPosition({0, -0.5f, 0});
            // Reaches 250 units each way, beyond the ±200 range from which the walker picks its
            // targets.
            ground->AddComponent<BoxCollider>()->size = {500, 1, 500};
            GameObject* object = scene.CreateObject("Walker");
            object->transform()->SetPosition({0, 1.1f, 0});
            capsule = object->AddComponent<CharacterController>();
            auto* clips = object->AddComponent<Animation>();
            clips->AddClip(EmptyClip("Run"));
            clips->AddClip(EmptyClip("Idle"));
            walker = object->AddComponent<Enemy>();
            set(*walker);
        });
    }
    Enemy* walker = nullptr;
    CharacterController* capsule = nullptr;
};

TEST_F(EnemyTest, AStandingWalkerKeepsTurningTowardItsTarget) {
    Spawn([](Enemy& enemy) {
        // A think counter of 1000 frames outlasts the test, so no new decision replaces the state
        // and target given here. State 1 stands, state 0 walks.
        enemy.timethink = 1000;
        enemy.state = 1;
        enemy.targetPosition = {10, 0, 0};
    });
    Seconds(1);
    Transform* own = walker->transform();
    EXPECT_NEAR(own->position().x, 0, 1e-3f);
    EXPECT_NEAR(own->position().z, 0, 1e-3f);
    EXPECT_EQ(walker->moveDirection.x, 0);
    // A dot product above 0.99 means facing within about 8 degrees of +x, where the target lies.
    EXPECT_GT(Vector3::Dot(own->forward(), Vector3::right()), 0.99f);
    EXPECT_TRUE(walker->GetComponent<Animation>()->IsPlaying("Idle"));
    // The target was given at y = 0; the walker moves it to its own height, which keeps the turn
    // level.
    EXPECT_FLOAT_EQ(walker->targetPosition.y, own->position().y);
}

TEST_F(EnemyTest, AWalkingWalkerHeadsForItsTargetAtItsSpeedAndStaysOnTheGround) {
    Spawn([](Enemy& enemy) {
        enemy.timethink = 1000;
        enemy.state = 0;
        // At 3 units a second the walker covers about 9 of these 100 units, so it cannot arrive
        // during the test.
        enemy.targetPosition = {0, 0, 100};
    });
    Seconds(2);
    // Measured only after two seconds, so that turning and settling at the start do not spoil the
    // speed.
    const float before = walker->transform()->position().z;
    Seconds(1);
    const float walked = walker->transform()->position().z - before;
    EXPECT_NEAR(walked, 3, 0.2f) << "3 units a second";
    EXPECT_TRUE(walker->isGrounded);
    EXPECT_NEAR(walker->transform()->position().y, 1.1f, 0.15f);
    EXPECT_TRUE(walker->GetComponent<Animation>()->IsPlaying("Run"));
    // Three seconds at 60 frames a second take 180 off the counter, one per frame.
    EXPECT_EQ(walker->timethink, 1000 - 180) << "counted in frames";
}

TEST_F(EnemyTest, ADecisionPicksATargetAroundTheOriginAWaitAndAState) {
    // A fixed seed makes the twenty decisions the same on each run.
    Random::InitState(7);
    Spawn([](Enemy&) {});
    for (int i = 0; i < 20; ++i) {
        // Zero makes the next frame decide again. The upper bounds 199 and 499 fit whole-number
        // ranges whose end, 200 or 500, is left out.
        walker->timethink = 0;
        Frames(1);
        EXPECT_GE(walker->timethink, 100);
        EXPECT_LE(walker->timethink, 499);
        EXPECT_TRUE(walker->state == 0 || walker->state == 1);
        EXPECT_GE(walker->targetPosition.x, -200);
        EXPECT_LE(walker->targetPosition.x, 199);
        EXPECT_GE(walker->targetPosition.z, -200);
        EXPECT_LE(walker->targetPosition.z, 199);
        EXPECT_EQ(walker->targetPosition.x, std::floor(walker->targetPosition.x));
    }
}

TEST_F(EnemyTest, AWalkerInTheAirFalls) {
    Spawn([](Enemy& enemy) {
        enemy.timethink = 1000;
        enemy.state = 1;
        // Overrides the fixture's height of 1.1, leaving a drop of 18.9 units that must end within
        // about two seconds.
        enemy.transform()->SetPosition({0, 20, 0});
    });
    Frames(1);
    EXPECT_FALSE(walker->isGrounded);
    EXPECT_LT(walker->fallvelocity, 0);
    Seconds(2);
    EXPECT_TRUE(walker->isGrounded);
    EXPECT_NEAR(walker->transform()->position().y, 1.1f, 0.2f);
}

}  // namespace
