/*
 * Follows player input from keys, axes and gamepad into the frame's PlayerCommand, and from there
 * to the motor and the look components. Tests press or override an input, run frames, and read the
 * command or what the motor and the transforms made of it. Held inputs last as long as the key,
 * while pulses such as crouch and prone show in the command for a single frame, so the number of
 * frames between a press and a check matters. Options are shared by the whole program, so a test
 * that changes them has to put them back.
 */
#include <cmath>

#include "SoldierFixture.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "game/Options.h"
#include "game/PlayerCommand.h"
#include "game/WeaponStatus.h"
#include "infantry/player/FPSMouseLook.h"

using engine::Vector3;

namespace {

// A weapon holder whose one weapon is always in hand.
class HeldWeapon : public engine::Behaviour, public game::WeaponStatus::Source {
public:
    // Null means that nothing is in hand. Otherwise the pointer leads to the member itself, so a
    // change a test makes to status is seen at the next read.
    const game::WeaponStatus* CurrentWeaponStatus() const override {
        return selected ? &status : nullptr;
    }
    game::WeaponStatus status;
    bool selected = true;
};

}  // namespace

// The direction is kept and the length squared, after a cut to 1. Half a push gives 0.5 * 0.5 =
// 0.25, with its sign preserved, and the diagonal (1, 0, 1) of length 1.414 becomes 0.707 on both
// axes.
TEST(FPSinputShape, StickIsSquaredAndCutToLengthOne) {
    struct Case {
        Vector3 raw, shaped;
    };
    const float d = std::sqrt(0.5f);
    for (const Case c :
         {Case{{0, 0, 0}, {0, 0, 0}}, Case{{0, 0, 1}, {0, 0, 1}}, Case{{0.5f, 0, 0}, {0.25f, 0, 0}},
          Case{{0, 0, -0.5f}, {0, 0, -0.25f}}, Case{{1, 0, 1}, {d, 0, d}}}) {
        EXPECT_NEAR((FPSinput::ShapeMove(c.raw) - c.shaped).magnitude(), 0, 1e-6) << c.raw;
    }
}

class InputTest : public SoldierTest {};

TEST_F(InputTest, WalkingAxesBecomeAWorldDirectionAlongTheSoldiersYaw) {
    MakeSoldier();
    // A yaw of 90 degrees turns the soldier's forward from +z to +x, so W must ask for (1, 0, 0)
    // in the world while the command itself stays (0, 1).
    soldier->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    engine::Input::PressKey('w');
    Steps(1);
    EXPECT_EQ(game::PlayerCommand::Current().move, engine::Vector2(0, 1));
    EXPECT_NEAR((motor->inputMoveDirection - Vector3{1, 0, 0}).magnitude(), 0, 1e-5);
    engine::Input::ReleaseKey('w');
    engine::Input::SetAxisOverride("Vertical", 0.5f);
    Steps(2);
    // Half a push on the axis arrives as a quarter, because the stick is squared on its way to the
    // motor.
    EXPECT_NEAR(motor->inputMoveDirection.magnitude(), 0.25f, 1e-5);
    engine::Input::ClearAxisOverrides();
    Steps(1);
    EXPECT_EQ(motor->inputMoveDirection, Vector3::zero());
}

// The gamepad's left stick, past its dead zone, adds to the keys, each axis held within -1..1.
TEST_F(InputTest, GamepadStickJoinsTheKeys) {
    MakeSoldier();
    engine::Input::SetGamepadAxis(engine::GamepadAxis::LeftX, -0.6f);
    engine::Input::SetGamepadAxis(engine::GamepadAxis::LeftY, 0.1f);
    engine::Input::PressKey('w');
    Steps(1);
    const engine::Vector2 move = game::PlayerCommand::Current().move;
    // The dead zone works on the stick's length, sqrt(0.36 + 0.01) = 0.6083. Taking off 0.2 and
    // dividing by 0.8 leaves 0.510, of which x gets about -0.503. On y the stick adds about 0.084
    // to the key's 1, which is cut back to exactly 1.
    EXPECT_NEAR(move.x, -0.6f * (0.6083f - 0.2f) / 0.8f / 0.6083f, 1e-3);
    EXPECT_EQ(move.y, 1);
}

// B tapped crouches as it lifts, held goes prone once (not crouching too); the left-stick press
// runs until the stick is let go. Timed in seconds.
TEST_F(InputTest, PadCrouchesOnATapGoesProneOnAHoldAndLatchesTheRun) {
    using engine::GamepadButton;
    MakeSoldier();
    // Steps are counted from the physics step's length, so the durations hold if that length
    // changes.
    const auto frames = [](float seconds) {
        return static_cast<int>(seconds / engine::Time::fixedDeltaTime());
    };
    engine::Input::PressGamepadButton(GamepadButton::B);
    Steps(frames(0.1f));
    engine::Input::ReleaseGamepadButton(GamepadButton::B);
    // The crouch belongs to the frame that sees the button lifted; until then a tap cannot be told
    // from a hold.
    Steps(1);
    EXPECT_TRUE(game::PlayerCommand::Current().crouch);
    EXPECT_FALSE(game::PlayerCommand::Current().prone);
    Steps(1);
    EXPECT_FALSE(game::PlayerCommand::Current().crouch) << "a pulse";

    engine::Input::PressGamepadButton(GamepadButton::B);
    int prones = 0;
    // Holding 0.3 s past the threshold and counting the frames shows that prone comes once and is
    // not repeated while the button stays down.
    for (int i = 0; i < frames(SoldierPad::kProneHoldSeconds + 0.3f); ++i) {
        Steps(1);
        prones += game::PlayerCommand::Current().prone ? 1 : 0;
    }
    engine::Input::ReleaseGamepadButton(GamepadButton::B);
    Steps(1);
    EXPECT_EQ(prones, 1);
    EXPECT_FALSE(game::PlayerCommand::Current().crouch) << "the lift of a hold does nothing";

    // The stick has to be pushed while the button is pressed, since a stick at rest ends the run.
    engine::Input::SetGamepadAxis(engine::GamepadAxis::LeftY, 1);
    engine::Input::PressGamepadButton(GamepadButton::LeftStick);
    Steps(1);
    engine::Input::ReleaseGamepadButton(GamepadButton::LeftStick);
    Steps(10);
    EXPECT_TRUE(game::PlayerCommand::Current().run) << "latched";
    engine::Input::SetGamepadAxis(engine::GamepadAxis::LeftY, 0);
    Steps(1);
    // Pushing the stick again without the button must not bring the run back, so a single frame at
    // rest is enough to drop the latch.
    engine::Input::SetGamepadAxis(engine::GamepadAxis::LeftY, 1);
    Steps(1);
    EXPECT_FALSE(game::PlayerCommand::Current().run) << "the stick at rest ends it";
}

TEST_F(InputTest, PointerIsCapturedOnlyWhileTheSoldierIsControllable) {
    MakeSoldier();
    Steps(1);
    EXPECT_TRUE(engine::Input::pointerCaptureWanted());
    motor->SetControllable(false);
    Steps(1);
    EXPECT_FALSE(engine::Input::pointerCaptureWanted());
    // Control is given back before the input component is switched off, so that the second refusal
    // has the disabled component as its one cause.
    motor->SetControllable(true);
    input->SetEnabled(false);
    Steps(1);
    EXPECT_FALSE(engine::Input::pointerCaptureWanted());
}

TEST_F(InputTest, HeldKeysAndPulsesReachTheMotor) {
    MakeSoldier();
    engine::Input::PressKey(engine::KeyCode::Space);
    engine::Input::PressKey(engine::KeyCode::LeftShift);
    engine::Input::PressKey('z');
    Steps(1);
    // This is a reference to the current command, so the checks after the next step read the new
    // frame's values.
    const game::PlayerCommand& command = game::PlayerCommand::Current();
    EXPECT_TRUE(command.jump);
    EXPECT_TRUE(command.run);
    EXPECT_TRUE(command.prone);
    EXPECT_FALSE(command.crouch);
    EXPECT_TRUE(motor->inputJump);
    EXPECT_TRUE(motor->inputRun);
    EXPECT_TRUE(motor->inputProne);
    // All three keys are still down. Jump follows the held key, while prone answered the press and
    // is gone.
    Steps(1);
    EXPECT_FALSE(command.prone);      // a pulse lasts one frame
    EXPECT_FALSE(motor->inputProne);  // used up by the step that acted on it
    EXPECT_TRUE(motor->inputJump);
}

// One C press toggles crouch once, whether its frame holds no physics step or five.
TEST_F(InputTest, ACrouchPressTogglesOnceAtAnyFrameTime) {
    int index = 0;
    // With a physics step of 0.02 s these frames hold no step or one, two steps, and five. In the
    // first case the press has to wait until a step takes it, and in the last the five steps must
    // not toggle crouch five times.
    for (double frame : {1.0 / 120, 1.0 / 25, 1.0 / 10}) {
        SCOPED_TRACE(frame);
        MakeSoldier({5.0f * index++, 0, 0});
        engine::Input::PressKey('c');
        engine.RunFrame(frame);
        engine::Input::ReleaseKey('c');
        // Twelve of the shortest frames still make 0.1 s, enough for several physics steps to act
        // on the press.
        for (int i = 0; i < 12; ++i) {
            engine.RunFrame(frame);
        }
        EXPECT_TRUE(motor->crouch);
        // The old soldier is switched off so that it does not answer the next round's key; new
        // ones also stand 5 apart.
        soldier->SetActive(false);
    }
}

TEST_F(InputTest, OnALadderTheMotorIsAskedForNoWalk) {
    MakeSoldier();
    // The motor is told directly, so no ladder object is needed to show that W asks for no walk.
    motor->OnLadder();
    engine::Input::PressKey('w');
    Steps(2);
    EXPECT_EQ(motor->inputMoveDirection, Vector3::zero());
}

// The two look components of the rig: MouseX on the root, MouseY on the camera holder.
class MouseLookTest : public SoldierTest {
protected:
    void SetUp() override {
        SoldierTest::SetUp();
        MakeSoldier();
        yaw = soldier->AddComponent<FPSMouseLook>();
        yaw->axes = RotationAxes::MouseX;
        pitch = look->AddComponent<FPSMouseLook>();
        pitch->axes = RotationAxes::MouseY;
    }

    // Look input for `frames` frames, then none.
    void Look(float x, float y, int frames) {
        engine::Input::SetAxisOverride("Mouse X", x);
        engine::Input::SetAxisOverride("Mouse Y", y);
        Frames(frames);
        // The overrides are dropped before one more frame, so the look ends after exactly the
        // frames asked for and the angles hold still for the checks.
        engine::Input::ClearAxisOverrides();
        Frames(1);
    }

    float Pitch() const {
        // Euler angles are read from 0 to 360 with a positive x tilting down. Looking up by 3.75
        // reads as 356.25 and comes back as 3.75; looking down by 10 reads as 10 and comes back as
        // -10.
        const float x = look->transform()->localEulerAngles().x;
        return x > 180 ? 360 - x : -x;  // positive up
    }

    FPSMouseLook* yaw = nullptr;
    FPSMouseLook* pitch = nullptr;
};

TEST_F(MouseLookTest, TurnsYawOnTheRootAndPitchOnTheHolder) {
    look->transform()->SetLocalEulerAngles({0, 30, 0});
    // The turn is made before the sensitivity changes, so 0.5 * 15 gives 7.5 and 0.25 * 15 gives
    // 3.75. Two more frames at 4 add 8 to the yaw, which makes 15.5.
    Look(0.5f, 0.25f, 1);  // first frame at the designer sensitivity 15
    EXPECT_NEAR(soldier->transform()->eulerAngles().y, 7.5f, 1e-3);
    EXPECT_NEAR(soldier->transform()->eulerAngles().x, 0, 1e-3);
    EXPECT_NEAR(Pitch(), 3.75f, 1e-3);
    EXPECT_NEAR(look->transform()->localEulerAngles().y, 30, 1e-3);  // MouseY keeps the yaw
    EXPECT_FLOAT_EQ(pitch->sensitivityY, 4);
    EXPECT_FLOAT_EQ(yaw->currentSensitivity, 4);
    Look(1, 0, 2);  // then at 4 per unit
    EXPECT_NEAR(soldier->transform()->eulerAngles().y, 15.5f, 1e-3);
}

TEST_F(MouseLookTest, BothAxesOnOneObject) {
    // The holder's component is switched off so that the root's alone accounts for the pitch; 15
    // up reads as 345.
    pitch->SetEnabled(false);
    yaw->axes = RotationAxes::MouseXAndY;
    Look(1, 1, 1);
    EXPECT_NEAR(soldier->transform()->eulerAngles().y, 15, 1e-3);
    EXPECT_NEAR(yaw->rotationY, 15, 1e-4);
    EXPECT_NEAR(soldier->transform()->localEulerAngles().x, 345, 1e-3);
}

TEST_F(MouseLookTest, PitchStopsAtTheLimitsAndRecoilIsClampedNextFrame) {
    // One frame at 15 and 39 at 4 would add up to 171, far past the limit. The 60 frames down
    // cover 240, more than the 160 between the limits.
    Look(0, 1, 40);
    EXPECT_FLOAT_EQ(pitch->rotationY, 80);
    EXPECT_NEAR(Pitch(), 80, 1e-3);
    Look(0, -1, 60);
    EXPECT_FLOAT_EQ(pitch->rotationY, -80);
    pitch->rotationY = 79;
    // Recoil adds to the angle without a limit, so 82 stands until the next frame's look cuts it
    // to 80.
    pitch->Recoil(3);
    EXPECT_FLOAT_EQ(pitch->rotationY, 82);
    Frames(1);
    EXPECT_FLOAT_EQ(pitch->rotationY, 80);
    EXPECT_NEAR(Pitch(), 80, 1e-3);
}

TEST_F(MouseLookTest, PausedGameNeitherLooksNorChangesSensitivity) {
    engine::Time::SetTimeScale(0);
    Look(1, 1, 3);
    EXPECT_NEAR(soldier->transform()->eulerAngles().y, 0, 1e-4);
    EXPECT_FLOAT_EQ(pitch->rotationY, 0);
    // The starting values 15 and 0 are still there, so a paused frame skips the sensitivity update
    // along with the look.
    EXPECT_FLOAT_EQ(pitch->sensitivityY, 15);
    EXPECT_FLOAT_EQ(pitch->currentSensitivity, 0);
}

// Aiming lowers the sensitivity from the next frame; the weapon in hand is read each frame.
TEST_F(MouseLookTest, AimedWeaponLowersTheSensitivity) {
    auto* holder = soldier->AddComponent<HeldWeapon>();
    // The holder has to be on the soldier before this component starts, or it would not be found.
    yaw = soldier->AddComponent<FPSMouseLook>();  // finds the holder at its start
    Frames(1);
    EXPECT_FLOAT_EQ(yaw->sensitivityX, 4);
    holder->status.aimed = true;
    Frames(1);
    EXPECT_FLOAT_EQ(yaw->sensitivityX, 2);
    EXPECT_FLOAT_EQ(yaw->sensitivityY, 2);
    holder->selected = false;  // nothing in hand reads as not aimed
    Frames(1);
    EXPECT_FLOAT_EQ(yaw->sensitivityX, 4);
    holder->selected = true;
    holder->status.aimed = false;
    Frames(1);
    EXPECT_FLOAT_EQ(yaw->currentSensitivity, 4);
}

// The player's options as the driver reads them: aim toggled by each press, the look scaled and
// turned over, a rebound key walking in place of W.
TEST_F(MouseLookTest, PlayerOptionsShapeAimLookAndKeys) {
    game::Options options;
    options.toggleAim = true;
    options.lookSensitivity = 2;
    options.invertY = true;
    std::string refusal;
    // A refused binding ends the test here, before the shared options are touched.
    ASSERT_TRUE(game::Bind(options, game::Action::Forward, 'i', refusal));
    game::SetOptions(options);
    const game::PlayerCommand& command = game::PlayerCommand::Current();

    engine::Input::PressKey(engine::KeyCode::Mouse1);
    Frames(1);
    engine::Input::ReleaseKey(engine::KeyCode::Mouse1);
    Frames(2);
    EXPECT_TRUE(command.aim) << "toggled on, and on after the button is let go";
    engine::Input::PressKey(engine::KeyCode::Mouse1);
    Frames(1);
    engine::Input::ReleaseKey(engine::KeyCode::Mouse1);
    Frames(1);
    EXPECT_FALSE(command.aim);

    // The aiming frames above have already brought the sensitivity from 15 down to 4, so the sum
    // is 0.25 * 4 * 2 = 2, downwards.
    Look(0, 0.25f, 1);  // 4 per unit unaimed, twice, turned over
    EXPECT_NEAR(Pitch(), -2, 1e-3);

    engine::Input::PressKey('w');
    Frames(1);
    EXPECT_EQ(command.move, engine::Vector2(0, 0));
    // W is let go first, so the forward move below can come only from the new key.
    engine::Input::ReleaseKey('w');
    engine::Input::PressKey('i');
    Frames(1);
    EXPECT_EQ(command.move, engine::Vector2(0, 1));
    // Restores the defaults, as later tests read the same options.
    game::SetOptions({});
}
