/*
 * Checks how the soldier latches to a ladder, moves on it and comes off. Ladder sits on a trigger
 * volume and gives the climb direction from its two markers; the soldier's climber latches on
 * entering, tells the motor, and the motor drops gravity until the climber lets go. Tests build
 * the ladder, then the soldier inside its volume, and run two steps before they count on the
 * latch.
 */
#include <cmath>

#include "SoldierFixture.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "infantry/player/Ladder.h"

using engine::Vector3;

// A ladder board 4 wide and 6 high just in front of the soldier (its face 0.3 ahead of the
// capsule), inside a trigger volume that the soldier starts in, with markers 4 apart.
class LadderTest : public SoldierTest {
protected:
    Ladder* MakeLadder(bool withMarkers = true) {
        Box("Board", {0, 3, 0.8f}, {4, 6, 0.2f});
        // The volume reaches from -0.3 to 0.9 in z and 2 to either side in x, so a soldier at the
        // origin is inside it from the start. As a trigger it reports the soldier without blocking
        // him, while the board stays solid.
        engine::BoxCollider* volume = Box("LadderVolume", {0, 3, 0.3f}, {4, 6, 1.2f});
        volume->isTrigger = true;
        ladder = volume->gameObject()->AddComponent<Ladder>();
        // Without markers both fields stay unset, which is the faulty setup the last test wants.
        if (withMarkers) {
            ladder->ladderBottom = Object("Bottom", {0, 0, 0.6f});
            ladder->ladderTop = Object("Top", {0, 4, 0.6f});
        }
        return ladder;
    }

    Ladder* ladder = nullptr;
};

TEST_F(LadderTest, EnteringTheVolumeLatchesAndSwitchesOffGravity) {
    MakeLadder();
    MakeSoldier();
    Steps(2);
    EXPECT_TRUE(climber->latchedToLadder);
    EXPECT_TRUE(motor->onLadder);
    EXPECT_FALSE(motor->movement.enableGravity);
    // The direction is top minus bottom and keeps its length: markers at heights 0 and 4 give 4,
    // not 1.
    EXPECT_EQ(ladder->ClimbDirection(), Vector3(0, 4, 0));
    StepSeconds(0.5f);
    EXPECT_NEAR(Feet().y, 0, 0.05f);  // hangs on, no fall, no walk
    // The feet are still at floor height here, so not being grounded comes from the ladder and not
    // from the height.
    EXPECT_FALSE(motor->grounded);
}

// Forward input climbs at 6 units per second, at any frame time.
TEST_F(LadderTest, ClimbsAtSixUnitsPerSecond) {
    MakeLadder();
    MakeSoldier();
    Steps(2);
    for (double frame : {1.0 / 120, 1.0 / 60, 1.0 / 10}) {
        SCOPED_TRACE(frame);
        const float start = Feet().y;
        engine::Input::PressKey('w');
        // Rounding gives 36, 18 and 3 frames, each 0.3 s in total, so each round climbs 6 * 0.3 =
        // 1.8. The three together reach 5.4, still within the ladder's height of 6.
        for (long i = std::lround(0.3 / frame); i > 0; --i) {
            engine.RunFrame(frame);
        }
        engine::Input::ReleaseKey('w');
        Steps(1);
        EXPECT_NEAR(Feet().y - start, 1.8f, 1e-3);
        EXPECT_NEAR(Feet().x, 0, 1e-4);
    }
}

TEST_F(LadderTest, LookingDownClimbsDownAndSideInputMovesAlongTheRight) {
    MakeLadder();
    MakeSoldier();
    Steps(2);
    // Half a second lifts the soldier about 3 units, which leaves room for the 1.8 down that
    // follows.
    Hold(0.5f, "w");
    Steps(1);  // the release shows before the next press
    const Vector3 high = Feet();
    look->transform()->SetLocalRotation(engine::Quaternion::Euler(30, 0, 0));
    // A pitch of 30 degrees down gives a forward y of -sin 30 = -0.5; the sign of the view turns
    // the climb around, while the speed stays 6.
    ASSERT_NEAR(camera->transform()->forward().y, -0.5f, 1e-4);
    Hold(0.3f, "w");
    EXPECT_NEAR(Feet().y - high.y, -1.8f, 1e-3);
    look->transform()->SetLocalRotation(engine::Quaternion::identity());
    Hold(0.3f, "d");
    // Moving 1.8 to the side stays inside the volume's half width of 2, so the soldier is still
    // latched afterwards.
    EXPECT_NEAR(Feet().x - high.x, 1.8f, 1e-3);
    EXPECT_TRUE(climber->latchedToLadder);
}

TEST_F(LadderTest, SpaceLetsGoAndGravityReturns) {
    MakeLadder();
    MakeSoldier();
    Steps(2);
    Hold(0.5f, "w");
    Tap("Space");
    EXPECT_FALSE(climber->latchedToLadder);
    EXPECT_FALSE(motor->onLadder);
    EXPECT_TRUE(motor->movement.enableGravity);
    const float let = Feet().y;
    StepSeconds(0.3f);
    EXPECT_LT(Feet().y, let - 0.2f);
    // On a ladder Space is spent on letting go, so the motor must not report a jump for it.
    EXPECT_EQ(messages->jumps, 0);
}

TEST_F(LadderTest, TurningAwayLetsGo) {
    MakeLadder();
    MakeSoldier();
    Steps(2);
    Hold(0.3f, "w");
    ASSERT_TRUE(climber->latchedToLadder);
    // The ladder lies towards +z, so half a turn puts it behind the soldier. No key is pressed:
    // facing away is enough.
    soldier->transform()->SetRotation(engine::Quaternion::Euler(0, 180, 0));
    Steps(1);
    EXPECT_FALSE(climber->latchedToLadder);
    EXPECT_FALSE(motor->onLadder);
    EXPECT_TRUE(motor->movement.enableGravity);
}

TEST_F(LadderTest, SomethingThatIsNotThePlayerDoesNotLatch) {
    MakeLadder();
    engine::GameObject* walker = Object("Walker", {0, 0, 0});
    // The walker has a controller and a LadderPlayer and stands in the volume, yet this does not
    // make it the player. It is passed over without a message.
    walker->AddComponent<engine::CharacterController>()->center = {0, 1, 0};
    auto* other = walker->AddComponent<LadderPlayer>();
    engine::Log::Clear();
    Steps(3);
    EXPECT_FALSE(other->latchedToLadder);
    EXPECT_TRUE(engine::Log::Lines().empty());
}

TEST_F(LadderTest, LadderWithoutMarkersIsReportedOnceAndNothingLatches) {
    MakeLadder(/*withMarkers=*/false);
    engine::Log::Clear();
    MakeSoldier();
    Steps(3);
    // Switching the soldier off and on makes him enter the volume a second time; the counts of 1
    // below show that the second entry adds no message.
    soldier->SetActive(false);
    Steps(1);
    soldier->SetActive(true);  // enters again
    Steps(3);
    EXPECT_FALSE(climber->latchedToLadder);
    EXPECT_FALSE(motor->onLadder);
    EXPECT_EQ(engine::Log::CountContaining("ladderTop"), 1u);
    EXPECT_EQ(engine::Log::CountContaining("ladderBottom"), 1u);
}
