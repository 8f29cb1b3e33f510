/*
 * Drives the soldier's motor through whole physics steps and checks where the feet end up, what
 * the motor's flags say and how often it reported a jump, fall, landing or push. A test makes a
 * soldier, gives input as keys or straight into the motor's input fields, steps the scene and then
 * reads the result. Moving decks come from a small mover component that shifts and turns its
 * object each step. Tests that loop over cases switch one soldier off before making the next, so
 * that a single motor answers the keys.
 */
#include <cmath>
#include <vector>

#include "SoldierFixture.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"

using engine::Vector3;

namespace {

// Moves its object by a fixed velocity and turn rate in each physics step: a lift or a ferry.
class PlatformMover : public engine::Behaviour {
public:
    // Velocity and turn rate are per second and scaled by the step time, so {2, 0, 0} carries the
    // deck 2 units in one second whatever the step length.
    void FixedUpdate() override {
        const float dt = engine::Time::deltaTime();
        transform()->SetPosition(transform()->position() + velocity * dt);
        transform()->Rotate(Vector3{0, turnRate * dt, 0});
    }
    Vector3 velocity;
    float turnRate = 0;  // degrees/s about the vertical
};

}  // namespace

class MotorTest : public SoldierTest {
protected:
    // A deck 1 high of the given footprint, still until the test sets its mover going, with
    // the soldier standing on it.
    PlatformMover* Ferry(float width, float depth) {
        // A centre at 0.5 with height 1 puts the top of the deck at 1, exactly where the soldier's
        // feet are placed.
        deck = Box("Ferry", {0, 0.5f, 0}, {width, 1, depth});
        auto* mover = deck->gameObject()->AddComponent<PlatformMover>();
        MakeSoldier({0, 1, 0});
        // The soldier settles on the still deck first, so the motor has its ground before a test
        // sets the mover going.
        Steps(5);
        return mover;
    }

    // Set by Ferry and null until then. Tests read its position to measure the soldier relative to
    // the deck.
    engine::BoxCollider* deck = nullptr;
};

TEST_F(MotorTest, AtRestStaysPutWithWalkingTopSpeeds) {
    MakeSoldier();
    StepSeconds(1);
    EXPECT_NEAR(Feet().x, 0, 1e-4);
    EXPECT_NEAR(Feet().z, 0, 1e-4);
    EXPECT_NEAR(Feet().y, 0, 0.05f);
    EXPECT_TRUE(motor->grounded);
    EXPECT_FALSE(motor->Walking);
    EXPECT_FALSE(motor->Running);
    EXPECT_FLOAT_EQ(motor->movement.maxForwardSpeed, 6);
    EXPECT_FLOAT_EQ(motor->movement.maxSidewaysSpeed, 6);
    EXPECT_FLOAT_EQ(motor->movement.maxBackwardsSpeed, 3);
    // Settling on the ground after creation must not count as a fall.
    EXPECT_EQ(messages->falls, 0);
}

// Keys held for 2 s: the distance is the top speed times 2 less what accelerating at
// 30 units/s² costs (top² / 60).
TEST_F(MotorTest, TopSpeedPerDirectionWithinTheAccelerationLimit) {
    struct Case {
        std::vector<const char*> keys;
        Vector3 direction;
        float topSpeed;
    };
    // Expected distances: 6 * 2 - 36 / 60 = 11.4 for walking, 18 - 81 / 60 = 16.65 for running and
    // 6 - 9 / 60 = 5.85 for walking backwards.
    const std::vector<Case> cases = {
        {{"w"}, {0, 0, 1}, 6},
        {{"LeftShift", "w"}, {0, 0, 1}, 9},
        {{"s"}, {0, 0, -1}, 3},
        {{"d"}, {1, 0, 0}, 6},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index);
        // The index goes up here, after the trace has read it, and sets the soldiers 10 apart
        // along x.
        MakeSoldier({10.0f * index++, 0, 0});
        const Vector3 start = Feet();
        for (const char* key : c.keys) {
            engine::Input::PressKey(*engine::KeyCodeFromName(key));
        }
        StepSeconds(2);
        for (const char* key : c.keys) {
            engine::Input::ReleaseKey(*engine::KeyCodeFromName(key));
        }
        // Reaching speed v at 30 units/s² takes v / 30 s, during which half the distance at full
        // speed is lost: v² / 60.
        const float expected = c.topSpeed * 2 - c.topSpeed * c.topSpeed / 60;
        // The input reaches the motor one frame late and running starts one step after walking.
        EXPECT_NEAR(Vector3::Dot(Feet() - start, c.direction), expected, 0.25f);
        // The keys are up but no step has run since, so the motor still shows the velocity and
        // flags of the last step with the keys held.
        EXPECT_NEAR(Vector3::Dot(motor->movement.velocity, c.direction), c.topSpeed, 1e-3);
        EXPECT_TRUE(motor->Walking);
        EXPECT_EQ(motor->Running, c.topSpeed == 9);
        StepSeconds(1);
        EXPECT_FALSE(motor->Walking);
        soldier->SetActive(false);
    }
}

TEST_F(MotorTest, TurnedSoldierWalksAlongItsOwnForward) {
    MakeSoldier();
    // A yaw of 90 degrees turns the soldier's forward from +z to +x. One second of walking covers
    // about 6 - 0.6 = 5.4, so 4 leaves room for the input delay.
    soldier->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    Hold(1, "w");
    EXPECT_GT(Feet().x, 4);
    EXPECT_NEAR(Feet().z, 0, 1e-3);
}

// Released at once the jump rises to baseHeight; held, gravity is cancelled for the lift time
// and it rises about extraHeight further. The explicit step adds half a step's rise.
TEST_F(MotorTest, JumpTakesOffAtTheSquareRootOfTwiceGravityTimesHeight) {
    struct Case {
        float holdSeconds;
        float peak;
    };
    int index = 0;
    // Both soldiers leave the ground at the same speed, sqrt(2 * 10 * 1) = 4.47; only the hold
    // differs. At that speed one more unit takes about 0.22 s, so a hold of 0.5 s outlasts the
    // lift.
    for (const Case c : {Case{0.02f, 1}, Case{0.5f, 2}}) {
        SCOPED_TRACE(c.holdSeconds);
        // Without the key input component the test alone writes inputJump.
        MakeSoldier({5.0f * index++, 0, 0}, /*withInput=*/false);
        Steps(5);
        motor->inputJump = true;
        Steps(1);
        // The message counters start afresh with each soldier, so one jump is expected in both
        // cases.
        ASSERT_EQ(messages->jumps, 1);
        EXPECT_NEAR(motor->movement.velocity.y, std::sqrt(20.0f), 1e-3);
        EXPECT_TRUE(motor->IsJumping());
        EXPECT_FALSE(motor->grounded);
        float peak = 0;
        StepUntil(
            [&] {
                // For 0.02 the limit is -0.01, so the jump is let go at the first check; for 0.5
                // it stays held until 0.47 s after take-off.
                motor->inputJump =
                    engine::Time::time() - motor->jumping.lastStartTime < c.holdSeconds - 0.03f;
                peak = std::max(peak, Feet().y);
                return messages->landings > 0;
            },
            3);
        // The 0.045 is half of one step's rise at take-off: 4.47 * 0.02 / 2.
        EXPECT_NEAR(peak, c.peak + 0.045f, 0.03f);
        EXPECT_EQ(messages->landings, 1);
        EXPECT_FALSE(motor->IsJumping());
        soldier->SetActive(false);
    }
}

// A press held from shortly before landing jumps on landing; one held longer does not.
TEST_F(MotorTest, JumpPressIsRememberedForAFifthOfASecondBeforeLanding) {
    // Drops a soldier from height 3 and returns the step it landed in and the jumps made by two
    // steps later. A first run without a press measures the landing step; later runs fall the same
    // way, so a press can be placed a known number of steps before it.
    const auto landingStep = [&](int pressBefore, int knownLanding) {
        MakeSoldier({0, 3, 0});
        int step = 0;
        while (messages->landings == 0 && step < 200) {
            // The check for a negative pressBefore is needed: in the measuring run both arguments
            // are -1, their difference is 0, and Space would otherwise go down in the first step.
            if (pressBefore >= 0 && step == knownLanding - pressBefore) {
                engine::Input::PressKey(engine::KeyCode::Space);
            }
            Steps(1);
            ++step;
        }
        Steps(2);  // a remembered press jumps in the step after landing
        const int jumps = messages->jumps;
        engine::Input::ReleaseKey(engine::KeyCode::Space);
        soldier->SetActive(false);
        // One step passes with Space up before the next run makes its soldier, so the press does
        // not carry over.
        Steps(1);
        return std::pair{step, jumps};
    };
    const int landing = landingStep(-1, -1).first;  // no press: when it lands
    // The earliest press comes 14 steps before landing, so the fall has to be longer than that for
    // the press to happen in the air.
    ASSERT_GT(landing, 20);
    struct Case {
        int stepsBefore;  // of 0.02 s
        bool jumps;
    };
    // The presses come 0.04, 0.16 and 0.28 s before landing, two inside the 0.2 s memory and one
    // outside it.
    for (const Case c : {Case{2, true}, Case{8, true}, Case{14, false}}) {
        SCOPED_TRACE(c.stepsBefore);
        EXPECT_EQ(landingStep(c.stepsBefore, landing).second == 1, c.jumps);
    }
}

TEST_F(MotorTest, WalkingOffALedgeFallsCappedAndLands) {
    // The top is at 25 and its edge at z = 2, half a unit ahead of the soldier. Under gravity 10 a
    // fall reaches speed 20 after 20 units, so this height lets the cap show.
    Box("Tower", {0, 12.5f, 0}, {4, 25, 4});
    MakeSoldier({0, 25, 1.5f});
    Steps(3);
    ASSERT_TRUE(motor->grounded);
    engine::Input::PressKey('w');
    float before = Feet().y;
    StepUntil(
        [&] {
            const bool fell = messages->falls > 0;
            // Follows the feet until the fall is reported and then freezes, leaving the height
            // from the check before it.
            before = fell ? before : Feet().y;
            return fell;
        },
        2);
    engine::Input::ReleaseKey('w');
    ASSERT_EQ(messages->falls, 1);
    // The push-down of the step that found no ground is undone.
    EXPECT_NEAR(Feet().y, before, 0.03f);  // not the 0.3 of the push-down
    float fastest = 0;
    StepUntil(
        [&] {
            fastest = std::max(fastest, -motor->movement.velocity.y);
            return messages->landings > 0;
        },
        6);
    EXPECT_NEAR(fastest, 20, 1e-3);
    EXPECT_EQ(messages->landings, 1);
    EXPECT_TRUE(motor->grounded);
    EXPECT_NEAR(Feet().y, 0, 0.05f);
}

TEST_F(MotorTest, CrouchLowersCapsuleLookAndSpeedAndStandsAgain) {
    MakeSoldier();
    Tap("c");
    EXPECT_TRUE(motor->crouch);
    // The stance changes at once but the capsule takes time to shrink, so heights are read a
    // second later. The centre stays at half the height, 1.5 / 2 = 0.75, which keeps the bottom of
    // the capsule at the feet.
    StepSeconds(1);
    EXPECT_NEAR(capsule->height, 1.5f, 0.011f);
    EXPECT_NEAR(capsule->center.y, 0.75f, 0.011f);
    EXPECT_NEAR(look->transform()->localPosition().y, 1.5f, 0.011f);
    EXPECT_FLOAT_EQ(motor->movement.maxForwardSpeed, 3);
    EXPECT_FLOAT_EQ(motor->movement.maxBackwardsSpeed, 3);
    Tap("c");
    EXPECT_FALSE(motor->crouch);
    StepSeconds(1);
    EXPECT_NEAR(capsule->height, 2, 0.011f);
    EXPECT_NEAR(capsule->center.y, 1, 0.011f);
    EXPECT_FLOAT_EQ(motor->movement.maxForwardSpeed, 6);
}

TEST_F(MotorTest, LowCeilingKeepsTheSoldierCrouchedAndStopsRunning) {
    MakeSoldier();
    Tap("c");
    StepSeconds(1);
    // Added once the soldier is already low, and followed by two steps so that the motor sees it
    // before the flags are read.
    Box("Ceiling", {0, 2.2f, 0}, {6, 0.2f, 6});  // underside at 2.1: the standing test hits it
    Steps(2);
    EXPECT_FALSE(motor->canStand);
    EXPECT_FALSE(motor->canStandCrouch);
    Tap("c");
    EXPECT_TRUE(motor->crouch);
    // Running is tried as a second way out of the crouch; it must neither raise the soldier nor
    // start a run.
    Hold(0.5f, "LeftShift", "w");
    EXPECT_FALSE(motor->Running);
    EXPECT_TRUE(motor->crouch);
    EXPECT_NEAR(capsule->height, 1.5f, 0.011f);
}

// The prone toggle from crouched, and rising again under ceilings of three heights.
TEST_F(MotorTest, ProneRisesAsFarAsTheHeadroomAllows) {
    struct Case {
        float ceilingUnderside;  // 0: none
        bool crouched, prone;    // after the second prone toggle
    };
    const std::vector<Case> cases = {
        {0, false, false},    // full headroom: stands
        {2.1f, true, false},  // no standing headroom: crouches
        {1.5f, false, true},  // no crouch headroom: stays prone
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index);
        const float x = 10.0f * index++;
        MakeSoldier({x, 0, 0});
        Tap("c");
        Tap("z");
        EXPECT_TRUE(motor->prone);
        EXPECT_FALSE(motor->crouch);
        // The capsule has to be down to 0.7 before the ceiling is added, because an underside at
        // 1.5 would cut through a soldier still standing 2 high.
        StepSeconds(1);
        EXPECT_NEAR(capsule->height, 0.7f, 0.011f);
        EXPECT_FLOAT_EQ(motor->movement.maxForwardSpeed, 1.5f);
        if (c.ceilingUnderside > 0) {
            // The slab is 0.2 thick, so its centre lies 0.1 above the wanted underside. It is 3
            // wide and the soldiers are 10 apart, so it does not cover the next case.
            Box("Ceiling", {x, c.ceilingUnderside + 0.1f, 0}, {3, 0.2f, 3});
        }
        Steps(2);
        Tap("z");
        EXPECT_EQ(motor->crouch, c.crouched);
        EXPECT_EQ(motor->prone, c.prone);
        soldier->SetActive(false);
    }
}

// Jump held while crouched or prone stands the soldier up instead, and nothing moves that step.
TEST_F(MotorTest, JumpFromALowStanceHoldsStillAndStandsUp) {
    int index = 0;
    for (const char* stance : {"c", "z"}) {
        SCOPED_TRACE(stance);
        MakeSoldier({5.0f * index++, 0, 0});
        Tap(stance);
        StepSeconds(0.5f);
        ASSERT_TRUE(motor->crouch || motor->prone);
        const Vector3 before = Feet();
        Tap("Space");
        EXPECT_FALSE(motor->crouch);
        EXPECT_FALSE(motor->prone);
        EXPECT_EQ(messages->jumps, 0);
        // Standing up changes the capsule around fixed feet, so even a tiny shift would mean that
        // the press had moved the soldier.
        EXPECT_NEAR((Feet() - before).magnitude(), 0, 1e-5);
        soldier->SetActive(false);
    }
}

TEST_F(MotorTest, SlidesDownGroundSteeperThanTheSlopeLimit) {
    engine::BoxCollider* ramp = Box("Ramp", {0, 5, 0}, {6, 0.5f, 20});
    ramp->transform()->SetRotation(engine::Quaternion::Euler(-60, 0, 0));
    MakeSoldier({0, 8, 0.5f});
    // Touching a face too steep to stand on still counts as a landing, and the measurement starts
    // there.
    ASSERT_TRUE(StepUntil([&] { return messages->landings > 0; }, 2));
    const Vector3 start = Feet();
    float fastest = 0;
    bool slidEveryStep = true;
    const bool down = StepUntil(
        [&] {
            const Vector3 v = motor->movement.velocity;
            fastest = std::max(fastest, std::hypot(v.x, v.z));
            // One check without sliding makes this false for good, so it covers the whole way
            // down.
            slidEveryStep = slidEveryStep && motor->IsSliding();
            // Stops above the level ground, where sliding would end and spoil the check.
            return Feet().y < 1.5f;
        },
        2);
    EXPECT_TRUE(down);
    EXPECT_TRUE(slidEveryStep);
    EXPECT_GT(std::hypot(Feet().x - start.x, Feet().z - start.z), 1);
    EXPECT_LE(fastest, 15 + 1e-3);
    EXPECT_GT(fastest, 3);
}

// Calls the hit handler directly with a hand-made hit and runs no steps, so gravity and real
// contacts cannot change the crate's velocity.
TEST_F(MotorTest, PushesALooseBodyFromTheSideButNotFromAbove) {
    MakeSoldier();
    engine::ControllerColliderHit hit;
    engine::GameObject* crate = Object("Crate", {0, 0.5f, 2});
    crate->AddComponent<engine::BoxCollider>();
    hit.rigidbody = crate->AddComponent<engine::Rigidbody>();
    hit.normal = {0, 0, -1};
    struct Case {
        Vector3 moveDirection;
        Vector3 pushed;
    };
    // The crate gets twice the horizontal part of the move and no vertical speed: {0.6, -0.2,
    // 0.77} gives {1.2, 0, 1.54}, and a move straight down gives nothing.
    for (const Case c : {Case{{0, 0, 1}, {0, 0, 2}}, Case{{0.6f, -0.2f, 0.77f}, {1.2f, 0, 1.54f}},
                         Case{{0, -1, 0}, {0, 0, 0}}}) {
        // Without this reset the last case would still show the push of the case before it.
        hit.rigidbody->SetVelocity(Vector3::zero());
        hit.moveDirection = c.moveDirection;
        motor->OnControllerColliderHit(hit);
        EXPECT_NEAR((hit.rigidbody->velocity() - c.pushed).magnitude(), 0, 1e-5);
    }
}

TEST_F(MotorTest, WalkingIntoACrateMovesIt) {
    MakeSoldier();
    engine::GameObject* crate = Object("Crate", {0, 0.5f, 1.5f});
    crate->AddComponent<engine::BoxCollider>();
    crate->AddComponent<engine::Rigidbody>()->mass = 5;
    // The same push through real contact: the crate starts at z = 1.5 and must be carried at least
    // one unit.
    Hold(1.5f, "w");
    EXPECT_GT(crate->transform()->position().z, 2.5f);
}

TEST_F(MotorTest, RidesAPlatformAndTakesItsVelocityIntoAJump) {
    PlatformMover* mover = Ferry(6, 6);
    ASSERT_TRUE(motor->grounded);
    mover->velocity = {2, 0, 0};
    mover->turnRate = 30;
    StepSeconds(1);
    // The soldier stands on the deck's turning axis, so the turn changes its heading by 30 degrees
    // in the second but does not shift it sideways.
    EXPECT_NEAR(Feet().x - deck->transform()->position().x, 0, 0.1f);
    EXPECT_NEAR(motor->movingPlatform.platformVelocity.x, 2, 0.1f);
    EXPECT_NEAR(soldier->transform()->eulerAngles().y, 30, 1.5f);
    Tap("Space");
    ASSERT_EQ(messages->jumps, 1);
    EXPECT_NEAR(motor->movement.frameVelocity.x, 2, 0.1f);
    // With the deck stopped, any further travel comes from the speed the soldier took along: 2 *
    // 0.3 = 0.6.
    mover->velocity = Vector3::zero();
    mover->turnRate = 0;
    const float takeOff = Feet().x;
    StepSeconds(0.3f);
    EXPECT_NEAR(Feet().x - takeOff, 0.6f, 0.1f);  // still moving with the handed-over speed
}

TEST_F(MotorTest, LandingOnTheSamePlatformTakesItsVelocityBack) {
    PlatformMover* mover = Ferry(12, 12);
    mover->velocity = {2, 0, 0};
    StepSeconds(0.5f);
    Tap("Space");
    StepUntil([&] { return messages->landings > 0; }, 3);
    ASSERT_EQ(messages->landings, 1);
    // On the deck the motor's velocity is relative to it, so riding along at 2 units/s reads as
    // about 0.
    EXPECT_NEAR(motor->movement.velocity.x, 0, 0.2f);
    StepSeconds(0.5f);
    EXPECT_NEAR(Feet().x - deck->transform()->position().x, 0, 0.25f);
}

// Walking off a moving deck hands its velocity over; the ground met on landing is a new
// platform, so nothing is taken back.
TEST_F(MotorTest, FallingOffAPlatformKeepsItsVelocityOnTheNewGround) {
    // The deck is 2 deep, so its front edge is one unit ahead and a short walk leads off it.
    PlatformMover* mover = Ferry(6, 2);
    mover->velocity = {2, 0, 0};
    StepSeconds(0.3f);
    engine::Input::PressKey('w');
    ASSERT_TRUE(StepUntil([&] { return messages->falls > 0; }, 2));
    engine::Input::ReleaseKey('w');
    EXPECT_NEAR(motor->movement.frameVelocity.x, 2, 0.1f);
    ASSERT_TRUE(StepUntil([&] { return messages->landings > 0; }, 2));
    // Unlike a landing on the same deck, the full sideways speed remains here, read as soon as the
    // landing is reported.
    EXPECT_NEAR(motor->movement.velocity.x, 2, 0.3f);
}

TEST_F(MotorTest, NoControlMeansNoWalkNoJumpNoStance) {
    MakeSoldier();
    motor->SetControllable(false);
    Hold(0.5f, "w", "Space");
    Tap("c");
    EXPECT_NEAR(Feet().z, 0, 1e-4);
    EXPECT_EQ(messages->jumps, 0);
    EXPECT_FALSE(motor->crouch);
    EXPECT_EQ(motor->GetDirection(), Vector3::zero());
}

TEST_F(MotorTest, SetVelocityLaunchesTheSoldierAndTells) {
    MakeSoldier();
    Steps(2);
    motor->SetVelocity({0, 5, 3});
    // The soldier leaves the ground and the push is reported within the call itself, before a step
    // runs.
    EXPECT_FALSE(motor->grounded);
    EXPECT_EQ(messages->pushes, 1);
    StepSeconds(0.2f);
    // Rising at 5 against gravity 10 gives about 1 - 0.2 = 0.8 in 0.2 s. Undiminished, the forward
    // 3 would give 0.6, so both bounds are loose.
    EXPECT_GT(Feet().y, 0.5f);
    EXPECT_GT(Feet().z, 0.15f);
}

TEST_F(MotorTest, MissingLookObjectIsReportedOnceAndTheStanceStillChanges) {
    MakeSoldier();
    motor->lookObj = nullptr;
    engine::Log::Clear();
    Tap("c");
    StepSeconds(1);
    EXPECT_NEAR(capsule->height, 1.5f, 0.011f);
    // A second of steps with the object missing may add one line, not one per step.
    EXPECT_EQ(engine::Log::CountContaining("lookObj"), 1u);
}

TEST(FPSSpeedCurve, FlatKeysEaseBetweenAndHoldBeyond) {
    const FPSSpeedCurve curve = FPScontrollerMovement{}.slopeSpeedMultiplier;
    struct Case {
        float degrees, factor;
    };
    // Between the flat keys at 0 and 90 degrees the factor eases by 3t² - 2t³. At 22.5, t is 0.25
    // and the drop 0.1875 - 0.03125 = 0.15625, leaving 0.84375; beyond the end keys their values
    // hold.
    for (const Case c : {Case{-120, 1}, Case{-45, 1}, Case{0, 1}, Case{45, 0.5f},
                         Case{22.5f, 0.84375f}, Case{90, 0}, Case{120, 0}}) {
        EXPECT_NEAR(curve.Evaluate(c.degrees), c.factor, 1e-5) << c.degrees;
    }
    // A curve without keys leaves the speed unscaled.
    EXPECT_FLOAT_EQ(FPSSpeedCurve{}.Evaluate(30), 1);
}

// The same walk, jump and crouch at frame times 1/120 to 1/10 ends in the same place.
TEST_F(MotorTest, SameOutcomeAtAnyFrameTime) {
    struct Outcome {
        Vector3 feet;
        Vector3 velocity;
        float height;
    };
    const auto run = [&](double frame, float x) {
        MakeSoldier({x, 0, 0}, /*withInput=*/false);
        const auto frames = [&](double seconds) {
            // The times are multiples of 0.1 s, which is 12, 6, 3 or 1 whole frames at the four
            // rates, so input changes fall at the same simulated moments. Rounding absorbs a
            // quotient slightly off a whole number.
            for (long i = std::lround(seconds / frame); i > 0; --i) {
                engine.RunFrame(frame);
            }
        };
        frames(0.2);
        motor->inputMoveDirection = {0, 0, 1};
        frames(1.0);
        motor->inputJump = true;
        frames(0.1);
        motor->inputJump = false;
        frames(0.9);
        motor->inputCrouch = true;
        frames(0.8);
        motor->inputMoveDirection = {0.6f, 0, 0.8f};
        frames(0.5);
        // Feet are taken relative to the start, since each run has its own lane along x.
        Outcome outcome{Feet() - Vector3{x, 0, 0}, motor->movement.velocity, capsule->height};
        soldier->SetActive(false);
        return outcome;
    };
    const Outcome reference = run(1.0 / 60, 0);
    // Makes sure that the reference run really walked and crouched; otherwise equal outcomes would
    // prove little.
    ASSERT_GT(reference.feet.z, 10);
    ASSERT_LT(reference.height, 1.6f);
    int index = 1;
    for (double frame : {1.0 / 120, 1.0 / 30, 1.0 / 10}) {
        SCOPED_TRACE(frame);
        const Outcome outcome = run(frame, 8.0f * index++);
        EXPECT_NEAR((outcome.feet - reference.feet).magnitude(), 0, 1e-3);
        EXPECT_NEAR((outcome.velocity - reference.velocity).magnitude(), 0, 1e-3);
        EXPECT_NEAR(outcome.height, reference.height, 1e-4);
    }
}
