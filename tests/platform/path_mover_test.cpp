/*
 * Walks a PathMover along small paths in a running engine and checks where it ends up, which way
 * it faces and what it logs. Load builds a one-object scene and points mover at its walker;
 * Seconds then runs frames of 1/60 s, and the tests compare the result with positions worked out
 * by hand. Load must come before any use of mover, which is null until then.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationSystem.h"
#include "platform/PathMover.h"
#include "platform/register_components.h"

using namespace engine;
using platform::PathMode;
using platform::PathMover;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

// A terrorist standing on the first point of an L-shaped path: 6 m east, then 6 m north, and
// (looping) 8.49 m back south-west. At 6 m/s and 60 frames a second it walks 0.1 m a frame.
class PathMoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        RegisterEngineComponents(ComponentRegistry::Instance());
        platform::RegisterPlatformComponents(ComponentRegistry::Instance());
        engine.AddSystem(animationSystem);
    }
    // animationSystem is declared after engine and so is destroyed before it; taking it out here
    // leaves the engine without a system that is about to die.
    void TearDown() override { engine.RemoveSystem(animationSystem); }

    // Builds and loads the scene; `dress` may add to the walker before it wakes.
    void Load(PathMode mode, const std::function<void(GameObject&, PathMover&)>& dress = {}) {
        const std::string name = "Level" + std::to_string(loads++);
        engine.AddScene({name, -1, [=, this](Scene& scene, std::string&) {
                             GameObject* walker = scene.CreateHeldObject("Terrorist");
                             mover = walker->AddComponent<PathMover>();
                             mover->waypoints = {{0, 0, 0}, {6, 0, 0}, {6, 0, 6}};
                             mover->speed = 6;
                             mover->mode = mode;
                             mover->turnSpeed = 0;
                             if (dress) {
                                 dress(*walker, *mover);
                             }
                             return true;
                         }});
        // A failed ASSERT leaves only this helper; the calling test goes on with whatever mover
        // holds.
        ASSERT_TRUE(engine.LoadNow(name));
    }
    void Seconds(float seconds) {
        // Rounding, not truncating, gives the whole frame count when the product falls just short:
        // 0.5 s is 30 frames, 2.5 s is 150.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) {
            engine.RunFrame(1.0 / 60.0);
        }
    }
    Vector3 position() const { return mover->transform()->position(); }

    Engine engine;
    AnimationSystem animationSystem;
    PathMover* mover = nullptr;
    int loads = 0;
};

TEST_F(PathMoverTest, WalksThePathAtItsSpeedLoopingPingPongingOrStopping) {
    const float diagonal = 3 / std::sqrt(2.0f);  // 3 m along the way back, per axis
    struct Case {
        PathMode mode;
        float seconds;
        Vector3 position;
        int target;
    };
    // Distance is 6 m/s times the seconds. Loop after 4 s: 24 m less a lap of 6 + 6 + 8.485 leaves
    // 3.515 m east, which is 12 - sqrt(72). PingPong after 4.5 s: 27 m less 24 m out and back
    // leaves 3 m east, heading for point 1 again. Once stops at the last point and keeps its
    // index, 2.
    const Case cases[] = {
        {PathMode::Loop, 0.5f, {3, 0, 0}, 1},
        {PathMode::Loop, 1.5f, {6, 0, 3}, 2},
        {PathMode::Loop, 2.5f, {6 - diagonal, 0, 6 - diagonal}, 0},
        {PathMode::Loop, 4, {12 - std::sqrt(72.0f), 0, 0}, 1},  // a lap and 3.5 m
        {PathMode::PingPong, 2.5f, {6, 0, 3}, 1},
        {PathMode::PingPong, 4.5f, {3, 0, 0}, 1},
        {PathMode::Once, 2.5f, {6, 0, 6}, 2},
    };
    for (const Case& c : cases) {
        Load(c.mode);
        Seconds(c.seconds);
        const std::string what = "mode " + std::to_string(static_cast<int>(c.mode)) + " after " +
                                 std::to_string(c.seconds) + " s";
        ExpectNear(position(), c.position, what);
        EXPECT_EQ(mover->targetIndex(), c.target) << what;
    }
}

TEST_F(PathMoverTest, FacesWhereItWalksAndReportsItsVelocity) {
    Load(PathMode::Loop);
    Seconds(0.5f);
    ExpectNear(mover->transform()->forward(), {1, 0, 0}, "east");
    ExpectNear(mover->velocity(), {6, 0, 0}, "6 m/s east");
    Seconds(2);
    ExpectNear(mover->transform()->forward(), Vector3(-1, 0, -1).normalized(), "back south-west");

    // East is a yaw of 90 degrees; from yaw 0, half a second at 90 degrees a second gets halfway.
    Load(PathMode::Loop, [](GameObject&, PathMover& m) { m.turnSpeed = 90; });
    Seconds(0.5f);
    EXPECT_NEAR(mover->transform()->eulerAngles().y, 45, 0.1f) << "90 degrees a second";
}

TEST_F(PathMoverTest, StoppedMoverStaysStopped) {
    Load(PathMode::Loop);
    Seconds(0.5f);
    std::string error;
    ASSERT_TRUE(mover->CallOperation("Stop", {}, &error)) << error;
    const Vector3 where = position();
    Seconds(1);
    ExpectNear(position(), where, "stopped");
    EXPECT_EQ(mover->velocity(), Vector3::zero());
    // The component and its object are switched separately, since either could run the mover's
    // start-up again.
    mover->SetEnabled(false);
    mover->SetEnabled(true);
    mover->gameObject()->SetActive(false);
    mover->gameObject()->SetActive(true);
    Seconds(1);
    ExpectNear(position(), where, "switching it off and on does not restart it");
    EXPECT_TRUE(mover->stopped());
}

TEST_F(PathMoverTest, LoopsItsWalkClipOnTheObjectsAnimation) {
    Animation* animation = nullptr;
    Load(PathMode::Loop, [&](GameObject& walker, PathMover&) {
        animation = walker.AddComponent<Animation>();
        // The clip lasts 0.5 s, so after 1 s it can still be playing only if the mover made it
        // loop.
        auto walk = std::make_shared<AnimationClip>("Walk", 0.5f);
        animation->clips = {AssetRef<AnimationClip>("test/Walk", walk)};
    });
    Seconds(1);
    EXPECT_TRUE(animation->IsPlaying("Walk")) << "looped, though the clip itself plays once";
    EXPECT_EQ(animation->State("Walk")->wrapMode, WrapMode::Loop);
}

TEST_F(PathMoverTest, MissingPathOrWalkClipIsReportedOnceAndNothingBreaks) {
    Load(PathMode::Loop, [](GameObject& walker, PathMover& m) {
        m.waypoints.clear();
        walker.AddComponent<Animation>();
    });
    Seconds(1);
    ExpectNear(position(), {0, 0, 0}, "no path: it stands");
    EXPECT_EQ(Log::CountContaining("PathMover on 'Terrorist': no waypoints"), 1u);

    // The log is kept between the loads and the first walker had an empty Animation too, so the
    // count of one covers both.
    Load(PathMode::Loop, [](GameObject& walker, PathMover&) { walker.AddComponent<Animation>(); });
    Seconds(1);
    EXPECT_EQ(Log::CountContaining("no clip named 'Walk'"), 1u);
    ExpectNear(position(), {6, 0, 0}, "it walks without its clip");
}

TEST_F(PathMoverTest, PathOfOnePointOrOfCoincidentPointsEndsItsWalkThere) {
    // The point is 5 m from the start at the origin, reached in 0.83 s, which leaves over a second
    // to show that the walker stays.
    Load(PathMode::Loop, [](GameObject&, PathMover& m) { m.waypoints = {{3, 0, 4}}; });
    Seconds(2);
    ExpectNear(position(), {3, 0, 4}, "walked to the only point and stays");
    Load(PathMode::PingPong, [](GameObject&, PathMover& m) {
        // Both points coincide, so turning round uses up no distance; the test also shows that
        // such a frame ends.
        m.waypoints = {{1, 0, 0}, {1, 0, 0}};
    });
    Seconds(1);
    ExpectNear(position(), {1, 0, 0}, "a path with no length");
}

}  // namespace
