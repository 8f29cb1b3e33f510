/*
 * Drives FPSController through its input methods, runs a known number of frames and compares its
 * angles, offsets and the transforms it moves with worked-out values. Preferences and the chosen
 * rifle are read when MakePlayer builds the player, so they have to be set before it. Input given
 * through Aim stays in force from frame to frame until replaced, and the view then eases towards
 * the target angles, so most numbers here depend on the exact count of frames.
 */
#include <cmath>

#include "PlayerFixture.h"
#include "engine/Log.h"

using namespace engine;

namespace {

TEST_F(PlayerTest, StabilityUpgradeAndChosenRifleSetTheSwayAmplitude) {
    struct Case {
        float stability;   // "stabilityslider", rifle 1's
        float stability1;  // "stabilityslider1", rifle 2's
        int rifle;
        float noise;
    };
    // Only the chosen rifle's slider counts. Rifle 1 sways by 0.4 and rifle 2 by 0.3 until their
    // own slider reaches 0.66, which stops the sway; 0.33 changes nothing. In the sixth case rifle
    // 2 is fully upgraded but rifle 1 is in hand, so 0.4 remains.
    const Case cases[] = {
        {0.66f, 0, 1, 0},    {0, 0.66f, 2, 0},    {0, 0.99f, 2, 0},
        {0, 0.33f, 2, 0.3f}, {0.33f, 0, 1, 0.4f}, {0, 0.66f, 1, 0.4f},
        {0.66f, 0, 2, 0.3f}, {0.33f, 0, 0, 0.1f},  // no choice yet: the designer's value
    };
    for (const Case& c : cases) {
        Preferences::SetFloat("stabilityslider", c.stability);
        Preferences::SetFloat("stabilityslider1", c.stability1);
        MainMenuManager::GunSelected = c.rifle;
        FPSController* made = MakePlayer();
        EXPECT_FLOAT_EQ(made->noiseX, c.noise) << c.stability << " rifle " << c.rifle;
        EXPECT_FLOAT_EQ(made->noiseY, c.noise) << c.stability << " rifle " << c.rifle;
    }
}

TEST_F(PlayerTest, FullStabilityKeepsTheZoomedViewStill) {
    Preferences::SetFloat("stabilityslider", 0.66f);
    MakePlayer();
    // Sway runs only while this is set, so without it the zeros below would prove nothing about
    // the upgrade.
    controller->Noise = true;
    Steps(120);
    EXPECT_EQ(controller->noisedeltaX, 0);
    EXPECT_EQ(controller->noisedeltaY, 0);
    EXPECT_EQ(controller->rotationX, 0);
    EXPECT_EQ(controller->rotationY, 0);
}

TEST_F(PlayerTest, SwayDriftsTheZoomedViewAndStopsWhenUnzoomed) {
    MakePlayer();  // rifle 1, no upgrade: amplitude 0.4
    controller->Noise = true;
    Steps(120);
    EXPECT_NE(controller->noisedeltaX, 0);
    EXPECT_NE(controller->noisedeltaY, 0);
    // Each offset eases a hundredth of the way to at most 0.4 * 2 per frame.
    EXPECT_LT(std::abs(controller->noisedeltaX), 0.8f);
    EXPECT_NE(controller->rotationXtemp, 0) << "the offsets add to the aim";
    controller->Noise = false;
    // One frame is enough: leaving the zoom clears the offsets at once rather than easing them
    // out.
    Steps(1);
    EXPECT_EQ(controller->noisedeltaX, 0);
    EXPECT_EQ(controller->noisedeltaY, 0);
}

TEST_F(PlayerTest, LookCoversAThirdOfTheRemainingTurnEachFrame) {
    MakePlayer();
    Steps(1);
    controller->Aim({1, 0});
    Steps(1);
    EXPECT_FLOAT_EQ(controller->rotationXtemp, 15) << "input is not scaled by frame time";
    EXPECT_FLOAT_EQ(controller->rotationX, 5);
    // Without this the held input would add another 15 degrees to the target. Now only the
    // remaining 10 are shared out, and a third of them is 3.33.
    controller->Aim({0, 0});
    Steps(1);
    EXPECT_FLOAT_EQ(controller->rotationX, 5 + 10.0f / 3);
    // Positive yaw turns the view to the right.
    const Vector3 forward = player->transform()->forward();
    EXPECT_GT(forward.x, 0);
    EXPECT_NEAR(std::atan2(forward.x, forward.z) * Math::Rad2Deg, controller->rotationX, 1e-3f);
}

TEST_F(PlayerTest, YawReachingAFullTurnResetsItAndItsTargetInTheSameFrame) {
    MakePlayer();
    Steps(1);
    controller->rotationX = 359.9f;
    // The next step would be 359.9 + 40.1 / 3, about 373, which is past a full turn. Were only the
    // angle reset, the view would swing round again towards 400.
    controller->rotationXtemp = 400;
    Steps(1);
    EXPECT_EQ(controller->rotationX, 0);
    EXPECT_EQ(controller->rotationXtemp, 0);
}

TEST_F(PlayerTest, PitchStopsAtItsLimitAndDoesNotDriftBackOnRelease) {
    MakePlayer();
    Steps(1);
    controller->Aim({0, 1});
    // At 15 degrees a frame the limit of 60 is reached in four frames, and the other 26 push
    // against it. That surplus must not be stored, or the way down would begin with a delay.
    Steps(30);
    EXPECT_FLOAT_EQ(controller->rotationYtemp, 60);
    EXPECT_LE(controller->rotationY, 60);
    EXPECT_NEAR(controller->rotationY, 60, 1e-3f);
    EXPECT_GT(view->transform()->forward().y, 0.8f) << "positive pitch looks up";
    controller->Aim({0, 0});
    Steps(10);
    EXPECT_NEAR(controller->rotationY, 60, 1e-3f);
    controller->Aim({0, -1});
    Steps(1);
    EXPECT_FLOAT_EQ(controller->rotationYtemp, 45) << "the way down starts at the limit";
}

TEST_F(PlayerTest, AtTimeScaleZeroTheViewAndTheKickStandStill) {
    MakePlayer();
    controller->Noise = true;
    Steps(60);
    const float swayX = controller->noisedeltaX;
    const float swayY = controller->noisedeltaY;
    const float yaw = controller->rotationX;
    Time::SetTimeScale(0);
    // Given after time has stopped, the kick is taken in but does not fade, so it still stands at
    // 10 after three frames.
    controller->Stun(10);
    controller->Aim({1, 1});
    Steps(3);
    EXPECT_EQ(controller->rotationX, yaw);
    EXPECT_EQ(controller->noisedeltaX, swayX);
    EXPECT_EQ(controller->noisedeltaY, swayY);
    EXPECT_FLOAT_EQ(controller->stunY, 10);
}

// The kick lifts the view and falls back by the clock, not by frames, well within the 0.05 s
// to 0.2 s a shot flies.
TEST_F(PlayerTest, KickLiftsTheViewAndRecoversWithinTheFlightOfAShot) {
    // The same kick is played at one, two and four frames a step. The fade must depend on elapsed
    // time alone, so the value after 0.1 s is the same for all three.
    for (const int framesPerStep : {1, 2, 4}) {
        SCOPED_TRACE(testing::Message() << framesPerStep << " frames a physics step");
        MakePlayer();
        Steps(1);
        controller->Stun(10);
        const double frame = Time::fixedDeltaTime() / framesPerStep;
        engine.RunFrame(frame);
        // The kick decays exponentially with a time constant of 0.03 s: after one frame of 0.02 s,
        // 10 degrees have fallen to 5.13, and after 0.1 s to 0.36.
        const float first = 10 * std::exp(-static_cast<float>(frame) / 0.03f);
        EXPECT_NEAR(controller->stunY, first, 1e-3f);
        const Vector3 forward = player->transform()->forward();
        EXPECT_NEAR(std::asin(forward.y) * Math::Rad2Deg, first, 1e-3f);
        // Starts at 1 because the first frame has already run; together they make up five physics
        // steps.
        for (int i = 1; i < 5 * framesPerStep; ++i) {
            engine.RunFrame(frame);
        }
        EXPECT_NEAR(controller->stunY, 10 * std::exp(-0.1f / 0.03f), 1e-3f);  // after 0.1 s
    }
}

TEST_F(PlayerTest, HeldBreathFadesTheSwayFactorByATenthPerFrameAndBack) {
    MakePlayer();
    Steps(1);
    controller->Holdbreath(0);
    Steps(10);
    EXPECT_NEAR(controller->breathHolderVal, std::pow(0.9f, 10), 1e-5f);  // about a third
    controller->Holdbreath(1);
    Steps(10);
    // The way back closes a tenth of the gap to 1 per frame: from 0.349 the gap of 0.651 shrinks
    // to 0.227 in ten frames, giving 0.773.
    EXPECT_NEAR(controller->breathHolderVal, 1 - (1 - std::pow(0.9f, 10)) * std::pow(0.9f, 10),
                1e-5f);
}

TEST_F(PlayerTest, MoveSoftensSmallInputCutsLongInputAndWalksAlongTheHeading) {
    struct Case {
        Vector3 input;
        float yaw;  // of the player, degrees
        Vector3 desired;
    };
    // Lengths up to 1 are squared, so 0.5 becomes 0.25, and longer ones are cut to 1: {3, 0, 4}
    // has length 5 and keeps only its direction. Zero input must come out as zero, not as a
    // division by its length. The yaw of 90 turns forward into +x.
    const Case cases[] = {
        {{0, 0, 0.5f}, 0, {0, 0, 0.25f}}, {{0, 0, 2}, 0, {0, 0, 1}},
        {{0, 0, 1}, 90, {1, 0, 0}},       {{0, 0, 0}, 0, {0, 0, 0}},
        {{3, 0, 4}, 0, {0.6f, 0, 0.8f}},
    };
    MakePlayer();
    Steps(1);
    for (const Case& c : cases) {
        player->transform()->SetEulerAngles({0, c.yaw, 0});
        // Takes effect at once, with no frame in between, so the player's heading has to be set
        // first.
        controller->Move(c.input);
        EXPECT_EQ(controller->direction, c.input) << "kept as given";
        const Vector3 desired = motor->inputMoveDirection;
        EXPECT_NEAR(desired.x, c.desired.x, 1e-5f) << c.input << " yaw " << c.yaw;
        EXPECT_NEAR(desired.y, c.desired.y, 1e-5f) << c.input << " yaw " << c.yaw;
        EXPECT_NEAR(desired.z, c.desired.z, 1e-5f) << c.input << " yaw " << c.yaw;
    }
}

TEST_F(PlayerTest, LookRotationGoesToFPSmainWhenSetAndItGivesTheHeading) {
    MakePlayer();
    GameObject* body = Object("Body", {0, 0.02f, 0}, player->transform());
    controller->FPSmain = body;
    Steps(1);
    // A single frame of input sets the target, since one unit is worth 15 degrees.
    controller->Aim({6, 0});  // 90 degrees of target yaw
    Steps(1);
    controller->Aim({0, 0});
    Steps(60);
    EXPECT_NEAR(body->transform()->localEulerAngles().y, 90, 1e-2f);
    // The player itself must not turn as well, or the yaw would be applied twice to the child.
    EXPECT_EQ(player->transform()->localRotation(), Quaternion::identity());
    controller->Move({0, 0, 1});
    EXPECT_NEAR(motor->inputMoveDirection.x, 1, 1e-4f);
}

TEST_F(PlayerTest, JumpAndBoostGoToTheMotorAndTheBoostRelaxesToOne) {
    MakePlayer();
    Steps(1);
    controller->Jump(true);
    EXPECT_TRUE(motor->inputJump);
    controller->Boost(3);
    Steps(1);
    // The excess over 1 shrinks at a rate of one per second: from 3 the first frame takes away 2
    // times its duration. After 300 frames, or 6 s, about 0.005 is left.
    EXPECT_NEAR(motor->boostMultiplier, 3 - 2 * Time::deltaTime(), 1e-5f);
    Steps(300);
    EXPECT_NEAR(motor->boostMultiplier, 1, 0.01f);
}

TEST_F(PlayerTest, StandingStillTheViewRestsAHandAboveItsRestPosition) {
    MakePlayer();
    // A long wait, so that the view has settled when its position is compared.
    Steps(400);
    const Vector3 local = view->transform()->localPosition();
    EXPECT_NEAR(local.x, kViewRest.x, 1e-4f);
    EXPECT_NEAR(local.y, kViewRest.y + 0.3f, 1e-4f);
    EXPECT_NEAR(local.z, kViewRest.z, 1e-4f);
}

TEST_F(PlayerTest, WalkingBobsTheViewSideways) {
    MakePlayer();
    Steps(10);
    controller->Move({0, 0, 1});
    float widest = 0;
    for (int i = 0; i < 200; ++i) {
        Steps(1);
        // The bob swings through the middle, so a single reading could land near zero; the widest
        // excursion is what shows it.
        widest = std::max(widest, std::abs(view->transform()->localPosition().x));
    }
    EXPECT_GT(motor->velocity.magnitude(), 5);  // s = 3: frequency 1, amplitude 1
    EXPECT_GT(widest, 0.05f);
    EXPECT_LT(widest, 0.2f + 1e-4f);
}

TEST_F(PlayerTest, ForcedCameraRotationRollsTheViewAndFadesOut) {
    MakePlayer();
    Steps(1);
    controller->CameraForceRotation({0, 0, 20});
    Steps(1);
    // One frame takes off 6 percent, leaving 18.8 of the 20 degrees.
    EXPECT_NEAR(controller->localCameraRotationOffset.z, 20 * (1 - 0.06f), 1e-3f);
    EXPECT_GT(view->transform()->localEulerAngles().z, 0.5f);
    Steps(300);
    EXPECT_NEAR(controller->localCameraRotationOffset.z, 0, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(view->transform()->localRotation(), Quaternion::identity()), 0,
                0.1f);
}

TEST_F(PlayerTest, RotationDifIsTheViewsTurnSinceTheLastFrame) {
    MakePlayer();
    // Gives the controller an earlier rotation to compare with, so the first difference measured
    // is the turn itself.
    Steps(2);
    controller->Aim({1, 0});
    Steps(1);
    controller->Aim({0, 0});
    EXPECT_NEAR(controller->rotationDif.y, 5, 1e-3f);
    EXPECT_NEAR(controller->lastRotation.y, 5, 1e-3f);
    Steps(1);
    // The turn of this frame alone, a third of the 10 degrees still to go, and not the total of
    // 8.33.
    EXPECT_NEAR(controller->rotationDif.y, 10.0f / 3, 1e-3f);
}

TEST_F(PlayerTest, HideGunSwitchesTheWeaponCameraOnlyWhenThereIsOne) {
    MakePlayer();
    Steps(1);
    controller->HideGun(false);  // no weapon camera: nothing happens
    EXPECT_TRUE(view->enabled());
    auto* weapon = Object("Weapon", {0, 1.62f, 0}, player->transform())->AddComponent<Camera>();
    controller->GunView = weapon;
    controller->HideGun(false);
    EXPECT_FALSE(weapon->enabled());
    // The argument is the state the camera is switched to: true shows the weapon and false hides
    // it, whatever the method's name suggests.
    controller->HideGun(true);
    EXPECT_TRUE(weapon->enabled());
}

TEST_F(PlayerTest, TheFirstCameraBelowIsTheViewWhenNoneIsSet) {
    MakePlayer();
    Steps(1);
    EXPECT_EQ(controller->FPSCamera.get(), view);
    // The rest position is taken over from the camera found, as the base from which bob and
    // offsets are measured.
    EXPECT_EQ(controller->localCameraPositionTemp, kViewRest);
}

TEST_F(PlayerTest, AMissingMotorOrViewLogsOnceAndPlayGoesOn) {
    GameObject* lone = Object("Lone", {0, 0, 0});
    auto* lonely = lone->AddComponent<FPSController>();
    Steps(5);
    // Without a motor there is nothing to walk with, but the input is still recorded.
    lonely->Move({0, 0, 1});
    EXPECT_TRUE(Log::Contains("Lone: FPSController needs a CharacterMotor on its object"));
    EXPECT_EQ(lonely->direction, Vector3(0, 0, 1));
    lone->AddComponent<platform::CharacterMotor>();
    // Supplying the motor by hand lets the controller get past its first complaint to the next
    // thing it lacks, the camera.
    lonely->motor = lone->GetComponent<platform::CharacterMotor>();
    Steps(2);
    EXPECT_TRUE(Log::Contains("Lone: FPSController needs a view camera (FPSCamera)"));
}

TEST(ClampAngle, WrapsOnceThenClamps) {
    struct Case {
        float angle, min, max, result;
    };
    // One full turn at most is added or taken off before the limits apply: 370 becomes 10, 420
    // becomes 60, and -720 becomes -360, which is the limit itself. -61 is within a turn, so it is
    // only clamped, to -60.
    const Case cases[] = {
        {-370, -360, 360, -10}, {370, -360, 360, 10}, {-720, -360, 360, -360}, {70, -60, 60, 60},
        {-61, -60, 60, -60},    {420, -60, 60, 60},   {30, -60, 60, 30},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(FPSController::ClampAngle(c.angle, c.min, c.max), c.result) << c.angle;
    }
}

}  // namespace
