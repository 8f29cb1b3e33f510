/*
 * Checks the swing that CameraBob and WalkSway add to an object's local position while the soldier
 * moves. Both are driven through their common base BobMotion: a physics step places the object
 * from the current phase, advances the phase by the speed chosen earlier, and picks the next speed
 * and amplitude from the motor's flags. Tests therefore set the flags, run steps, and then read
 * the phase, the pace or the eased position.
 */
#include <cmath>

#include "BodyFixture.h"
#include "infantry/player/CameraBob.h"
#include "infantry/player/WalkSway.h"

using namespace engine;

namespace {

constexpr Vector3 kRest{0.2f, 1.6f, 0};

class BobTest : public BodyTest {
protected:
    // The rest position must be set before the component is added, because creation copies it into
    // midpoint. The holder sits under the soldier so that the bob can find the motor from the
    // root. Separate calls build separate holders, so two bobs in one test do not move each other.
    template <class Bob>
    Bob* MakeBob() {
        GameObject* holder = Object("Holder", {0, 1.8f, 0}, soldier->transform());
        GameObject* bobbed = Object("Bobbed", {}, holder->transform());
        bobbed->transform()->SetLocalPosition(kRest);
        return bobbed->AddComponent<Bob>();
    }
};

TEST_F(BobTest, CreationTakesTheRestPositionAndTheRootsMotor) {
    auto* bob = MakeBob<CameraBob>();
    EXPECT_EQ(bob->midpoint, kRest);
    EXPECT_EQ(bob->player.get(), soldier);
    EXPECT_EQ(bob->motor.get(), motor);
}

// Speeds are radians per physics step; the rest amplitude is three tenths of bobbingAmount.
TEST_F(BobTest, PaceFollowsWalkingAndRunningOnBothBobs) {
    struct Case {
        bool walking, running;
        float speed, amount;
    };
    // The last row runs without walking and still gets the running pace, so running does not
    // depend on the walking flag.
    const Case cases[] = {
        {false, false, 0.1f, 0.03f},
        {true, false, 0.21f, 0.1f},
        {true, true, 0.35f, 0.1f},
        {false, true, 0.35f, 0.1f},
    };
    auto* camera = MakeBob<CameraBob>();
    auto* sway = MakeBob<WalkSway>();
    for (const Case& c : cases) {
        Moving(c.walking, c.running);
        Steps(1);
        // The casts give both pointers one type, so that a single list can hold them.
        for (BobMotion* bob : {static_cast<BobMotion*>(camera), static_cast<BobMotion*>(sway)}) {
            EXPECT_FLOAT_EQ(bob->bobbingSpeed, c.speed) << c.walking << c.running;
            EXPECT_FLOAT_EQ(bob->BobbingAmount, c.amount) << c.walking << c.running;
        }
    }
}

TEST_F(BobTest, PhaseAdvancesByTheLastChosenSpeedAndWrapsAtAFullTurn) {
    auto* bob = MakeBob<CameraBob>();
    Moving(true, true);
    Steps(1);  // this step advances by 0 and chooses 0.35
    EXPECT_FLOAT_EQ(bob->timer, 0);
    Steps(10);
    EXPECT_NEAR(bob->timer, 3.5f, 1e-4f);
    // Twenty steps of 0.35 make 7.0, which is past a full turn, so the timer continues from about
    // 0.717.
    Steps(10);
    EXPECT_NEAR(bob->timer, 7.0f - 6.2831855f, 1e-4f);
}

TEST_F(BobTest, OnTheGroundTheObjectEasesAlongTheFigureOfEight) {
    auto* bob = MakeBob<CameraBob>();
    Moving(true);
    Steps(2);
    // The phase is set by hand so that the target can be worked out: x is 0.0479 + 0.2 and y is
    // 0.0841 + 1.6. The step must use this phase before advancing it, or the expected point would
    // be wrong.
    bob->timer = 0.5f;
    const Vector3 before = bob->transform()->localPosition();
    Steps(1);
    // Target (sin t, sin 2t) * 0.1 around the rest point, z 0, reached 2 % a step (smooth 1).
    const Vector3 target{std::sin(0.5f) * 0.1f + kRest.x, std::sin(1.0f) * 0.1f + kRest.y, 0};
    const Vector3 expected = Vector3::Lerp(before, target, 0.02f);
    EXPECT_NEAR(bob->transform()->localPosition().x, expected.x, 1e-5f);
    EXPECT_NEAR(bob->transform()->localPosition().y, expected.y, 1e-5f);
    EXPECT_NEAR(bob->transform()->localPosition().z, 0, 1e-5f);
}

TEST_F(BobTest, InTheAirBothBobsEaseTowardsTheLocalOrigin) {
    auto* camera = MakeBob<CameraBob>();
    auto* sway = MakeBob<WalkSway>();
    Moving(true, false, false);
    // Ten seconds are 500 steps of 0.02 s. Easing 2 % a step, as the camera bob does, shrinks the
    // starting distance of about 1.6 far below the 0.05 allowed.
    StepSeconds(10);
    for (BobMotion* bob : {static_cast<BobMotion*>(camera), static_cast<BobMotion*>(sway)}) {
        EXPECT_LT(bob->transform()->localPosition().magnitude(), 0.05f);
    }
}

// A quarter turn puts sin(2t) at 0 up to rounding; at exactly 0 the target is the rest point.
TEST_F(BobTest, APhaseWhereTheVerticalSwingIsZeroRestsAtTheMidpointEvenInTheAir) {
    auto* bob = MakeBob<CameraBob>();
    Moving(false, false, false);
    bob->timer = 0;
    // With no speed the phase cannot leave 0 during the step.
    bob->bobbingSpeed = 0;
    // The object starts where the air would pull it, so a rise in y can only come from the
    // midpoint: 2 % of 1.6 is 0.032.
    bob->transform()->SetLocalPosition({});
    Steps(1);
    EXPECT_GT(bob->transform()->localPosition().y, 0) << "eased towards the midpoint";
}

TEST_F(BobTest, ProneFreezesTheCameraBobButTheSwayKeepsASlowRestMotion) {
    auto* camera = MakeBob<CameraBob>();
    auto* sway = MakeBob<WalkSway>();
    Moving(true);
    Steps(30);
    Stance(false, true);
    const Vector3 frozen = camera->transform()->localPosition();
    const float frozenTimer = camera->timer;
    const Vector3 swayBefore = sway->transform()->localPosition();
    Steps(30);
    // Exact equality is meant: a prone camera is not eased at all, not merely moved by little.
    EXPECT_EQ(camera->transform()->localPosition(), frozen);
    EXPECT_EQ(camera->timer, frozenTimer);
    EXPECT_NE(sway->transform()->localPosition(), swayBefore);
    EXPECT_FLOAT_EQ(sway->bobbingSpeed, 0.1f);
    EXPECT_FLOAT_EQ(sway->BobbingAmount, 0.03f);
}

// Walking prone is rest for the sway, and so is running prone: rest is tested last and wins.
TEST_F(BobTest, TheSwayCountsProneAsRestWhateverTheMotorFlagsSay) {
    auto* sway = MakeBob<WalkSway>();
    Stance(false, true);
    for (bool running : {false, true}) {
        Moving(true, running);
        Steps(1);
        EXPECT_FLOAT_EQ(sway->bobbingSpeed, 0.1f) << running;
        EXPECT_FLOAT_EQ(sway->BobbingAmount, 0.03f) << running;
    }
}

// Away from time scale 1 the speeds follow the step, so the phase keeps its rate per second.
TEST_F(BobTest, SlowMotionWithAShorterStepHalvesTheSpeedsPerStep) {
    auto* bob = MakeBob<CameraBob>();
    Time::SetTimeScale(0.5f);
    Time::SetFixedDeltaTime(0.01f);
    // At half time scale 0.02 s of real time is 0.01 s of game time. The small extra keeps
    // rounding from leaving the frame without its step.
    const double frame = 0.02 + 1e-6;  // one step of 0.01 s of game time
    Moving(true);
    engine.RunFrame(frame);
    // The walking speed 0.21 is halved because the step is 0.01 instead of 0.02; below, the rest
    // speed 0.1 becomes 0.05 in the same way.
    EXPECT_FLOAT_EQ(bob->bobbingSpeed, 0.105f);
    Moving(false);
    engine.RunFrame(frame);
    EXPECT_FLOAT_EQ(bob->bobbingSpeed, 0.05f);
}

TEST_F(BobTest, AMissingMotorIsReportedOnceAndTheObjectStays) {
    // This object has no soldier above it, so there is no motor to find.
    GameObject* loose = Object("Loose", {1, 2, 3});
    auto* bob = loose->AddComponent<CameraBob>();
    Log::Clear();
    Steps(5);
    EXPECT_EQ(bob->transform()->localPosition(), (Vector3{1, 2, 3}));
    int lines = 0;
    for (const std::string& line : Log::Lines()) {
        // A line counts when it names both the component and the field, which keeps unrelated
        // messages out of the count.
        lines +=
            line.find("CameraBob") != std::string::npos && line.find("motor") != std::string::npos;
    }
    EXPECT_EQ(lines, 1);
}

}  // namespace
