#include <cmath>

#include "PlayerFixture.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/Log.h"
#include "platform/OnScreenControls.h"
#include "sniper/FPSInputController.h"
#include "sniper/FPSInputControllerMobile.h"
#include "sniper/InputDriverChooser.h"

using namespace engine;

namespace {

// A post with both rifles, rifle 1 in hand, and the input driver under test.
class InputDriverTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        Input::Reset();
        MakePlayer();
        MakeHolder({"Barret", "Blast"});
    }
    void TearDown() override {
        Input::Reset();
        PlayerTest::TearDown();
    }
    Gun& barret() { return *guns[0]; }
};

class DesktopDriverTest : public InputDriverTest {
protected:
    void SetUp() override {
        InputDriverTest::SetUp();
        driver = player->AddComponent<FPSInputController>();
        Steps(20);  // past the rifle's first fire-rate wait
    }
    // One wheel step (away from the player is positive) and a frame for it.
    void Wheel(float steps) {
        Input::AddScroll({0, steps});
        Steps(1);
    }
    FPSInputController* driver = nullptr;
};

TEST_F(DesktopDriverTest, MouseAxesLookInTheSameFrameAndJumpIsHeld) {
    EXPECT_EQ(driver->FPSmotor.get(), controller);
    EXPECT_EQ(driver->gunHanddle.get(), holder);
    Input::SetAxisOverride("Mouse X", 0.5f);
    Input::SetAxisOverride("Mouse Y", -0.25f);
    Input::SetButtonOverride("Jump", true);
    Steps(1);
    EXPECT_EQ(controller->mouseDirection, Vector2(0.5f, -0.25f));
    EXPECT_FLOAT_EQ(controller->rotationXtemp, 7.5f);
    EXPECT_TRUE(motor->inputJump);
    EXPECT_EQ(controller->breathHolderValtarget, 1) << "breathing until Left Shift holds it";
    Input::ClearAxisOverrides();
    Input::ClearButtonOverrides();
    Steps(1);
    EXPECT_EQ(controller->mouseDirection, Vector2::zero());
    EXPECT_FALSE(motor->inputJump);
}

TEST_F(DesktopDriverTest, HoldingFireShootsTheRifleInHand) {
    Input::SetButtonOverride("Fire1", true);
    Steps(1);
    EXPECT_EQ(barret().gunState, Gun::kCooldown);
    EXPECT_EQ(barret().AmmoIn, 0);
}

TEST_F(DesktopDriverTest, LookAndFireRestWhilePlayIsNotRunning) {
    struct Case {
        const char* what;
        bool gameStarted;
        float timeScale;
        bool live;
    };
    const Case cases[] = {
        {"playing", true, 1, true},
        {"slow motion", true, 0.2f, true},
        {"a panel before LetGo or at a pause", false, 1, false},
        {"time frozen by an ad break", true, 0, false},
    };
    for (const Case& c : cases) {
        GameManager::isgamestart = c.gameStarted;
        Time::SetTimeScale(c.timeScale);
        Input::SetAxisOverride("Mouse X", 1);
        Steps(1);
        EXPECT_EQ(driver->LookActive(), c.live) << c.what;
        EXPECT_EQ(Input::pointerCaptureWanted(), c.live) << "the pointer is held: " << c.what;
        EXPECT_EQ(controller->mouseDirection.x, c.live ? 1 : 0) << c.what;
    }
    Time::SetTimeScale(1);
    GameManager::isgamestart = false;
    Input::SetButtonOverride("Fire1", true);
    Steps(1);
    EXPECT_EQ(barret().AmmoIn, 1) << "a click on a panel button does not fire";
    player->SetActive(false);
    GameManager::isgamestart = true;
    Steps(1);
    EXPECT_FALSE(Input::pointerCaptureWanted()) << "the player is hidden at the end";
}

// The scope sways by the rifle's stability; Left Shift holds the breath for 4 s, after which it
// must recover fully (4 s) before it holds again.
TEST_F(DesktopDriverTest, TheScopeSwaysAndLeftShiftHoldsTheBreathForALimitedTime) {
    const auto run = [this](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / Time::fixedDeltaTime()); ++i) {
            controller->Noise = true;
            Steps(1);
        }
    };
    run(1);
    const float aim = controller->rotationXtemp;
    run(4);
    EXPECT_GT(std::abs(controller->rotationXtemp - aim), 0.02f) << "rifle 1 sways at 0.4";

    Input::PressKey(KeyCode::LeftShift);
    run(3.9f);
    EXPECT_EQ(controller->breathHolderValtarget, 0);
    EXPECT_LT(controller->breathHolderVal, 1e-3f);
    EXPECT_NEAR(controller->BreathShare(), 0.1f / 4, 0.01f);
    run(0.2f);
    EXPECT_EQ(controller->breathHolderValtarget, 1) << "held out";
    EXPECT_TRUE(controller->breathRecovering);
    run(2);
    EXPECT_EQ(controller->breathHolderValtarget, 1) << "still held down, still recovering";
    Input::ReleaseKey(KeyCode::LeftShift);
    run(2.1f);
    EXPECT_FALSE(controller->breathRecovering);
    Input::PressKey(KeyCode::LeftShift);
    run(0.1f);
    EXPECT_EQ(controller->breathHolderValtarget, 0);
    Input::ReleaseKey(KeyCode::LeftShift);
}

// A left press that begins on the zoom slider drags it and never fires; one beside it fires.
TEST_F(DesktopDriverTest, DraggingTheSliderNeverFires) {
    struct Case {
        Vector2 pointer;  // pixels, y from the bottom, on a 1280 x 720 screen
        bool fires;
    };
    for (const Case c : {Case{{128, 200}, false}, Case{{640, 360}, true}}) {
        SCOPED_TRACE(testing::Message() << "pointer at " << c.pointer);
        Steps(60);  // the bolt cycles after a shot
        const int before = barret().AmmoIn;
        Input::MoveMouse(c.pointer);
        Input::PressMouseButton(0);
        Steps(1);
        Input::MoveMouse(c.pointer + Vector2(0, 60));  // dragged up the slider
        Steps(2);
        Input::ReleaseMouseButton(0);
        Steps(1);
        EXPECT_EQ(barret().AmmoIn < before, c.fires);
    }
}

TEST_F(DesktopDriverTest, RReloadsAndTheRightButtonTogglesTheScope) {
    barret().Clip = 2;
    Input::PressKey(KeyCode::R);
    Steps(1);
    Input::ReleaseKey(KeyCode::R);
    EXPECT_NE(barret().gunState, Gun::kReady) << "reloading";

    barret().StepZoom(4);
    Input::PressMouseButton(1);
    Steps(1);
    Input::ReleaseMouseButton(1);
    Steps(1);
    EXPECT_FALSE(barret().Zooming);
    Input::PressMouseButton(1);
    Steps(1);
    Input::ReleaseMouseButton(1);
    EXPECT_EQ(Gun::ZoomStepOf(barret().vSliderValue), 4) << "back at the last step used";
}

TEST_F(DesktopDriverTest, TheWheelMovesTheZoomSliderOneStepAtATime) {
    struct Case {
        float before;
        float wheel;
        float after;
    };
    const Case cases[] = {
        {0, 1, 1.5f},     // off to step 1, the middle of (1, 2)
        {1, 1, 1.5f},     // exactly 1 is off
        {1.5f, 1, 2.5f},  // step 1 to 2
        {4.9f, 1, 5.5f},  // a dragged value steps from its own step
        {9.5f, 1, 10},    // step 9 to the top
        {10, 1, 10},      // the top stays
        {10, -1, 9.5f},   // down from the top
        {1.5f, -1, 0},    // step 1 to off
        {0, -1, 0},       // off stays
        {0, 3, 1.5f},     // a fast flick is still one step a frame
        {3.2f, 0, 3.2f},  // no wheel leaves the slider alone
    };
    for (const Case& c : cases) {
        barret().vSliderValue = c.before;
        Wheel(c.wheel);
        EXPECT_FLOAT_EQ(barret().vSliderValue, c.after) << c.before << " wheel " << c.wheel;
    }
    GameManager::isgamestart = false;
    barret().vSliderValue = 0;
    Wheel(1);
    EXPECT_EQ(barret().vSliderValue, 0) << "the slider is not shown while play stops";
}

TEST_F(DesktopDriverTest, AMissingControllerIsLoggedOnce) {
    GameObject* lone = Object("Lone", {0, 0, 0});
    lone->AddComponent<FPSInputController>();
    Steps(3);
    EXPECT_TRUE(Log::Contains("Lone: FPSInputController needs FPSmotor"));
}

// Touch areas laid out as on a phone screen of 1280 x 720, y from the top.
class MobileDriverTest : public InputDriverTest {
protected:
    void SetUp() override {
        InputDriverTest::SetUp();
        driver = player->AddComponent<FPSInputControllerMobile>();
        driver->touchMove.Position = TouchPosition::BottomLeft;
        driver->touchMove.ButtonArea = Rect(0, 0, 300, 300);
        driver->touchAim.Position = TouchPosition::TopRight;
        driver->touchAim.ButtonArea = Rect(0, 0, 600, 400);
        driver->touchShoot.Position = TouchPosition::BottomRight;
        driver->touchShoot.ButtonArea = Rect(-50, -50, 150, 150);
        driver->touchZoom.Position = TouchPosition::BottomRight;
        driver->touchZoom.ButtonArea = Rect(-250, -50, 150, 150);
        Steps(20);
    }
    void Finger(int id, Vector2 fromTop, TouchPhase phase) {
        Input::TouchEvent(id, {fromTop.x, 720 - fromTop.y}, phase);
    }
    FPSInputControllerMobile* driver = nullptr;
};

TEST_F(MobileDriverTest, TheAreasArePlacedFromTheirDesignedRectangles) {
    EXPECT_EQ(driver->touchMove.AreaTouch, Rect(0, 420, 300, 300));
    EXPECT_EQ(driver->touchAim.AreaTouch, Rect(680, 0, 600, 400));
    EXPECT_EQ(driver->touchShoot.AreaTouch, Rect(1080, 520, 150, 150));
}

TEST_F(MobileDriverTest, DraggingTheAimPadLooksAndAnUpwardDragLooksUp) {
    Finger(0, {900, 200}, TouchPhase::Began);
    Steps(1);
    Finger(0, {940, 160}, TouchPhase::Moved);  // right and up
    Steps(1);
    // The pad's reference chases the finger: half of (40, -40) pixels, then the look scale.
    EXPECT_NEAR(controller->mouseDirection.x, 20 * 0.05f, 1e-5f);
    EXPECT_NEAR(controller->mouseDirection.y, 20 * 0.05f, 1e-5f);
}

TEST_F(MobileDriverTest, TheStickNeverWalksTheSniperOffHisPost) {
    Finger(1, {150, 570}, TouchPhase::Began);
    Steps(1);
    Finger(1, {150, 470}, TouchPhase::Moved);  // straight up the screen: forwards
    Steps(1);
    EXPECT_EQ(controller->direction, Vector3::zero());
    EXPECT_EQ(motor->inputMoveDirection, Vector3::zero());
}

TEST_F(MobileDriverTest, NothingFiresLooksOrZoomsWhilePlayIsNotRunning) {
    GameManager::isgamestart = false;
    Finger(2, {1150, 600}, TouchPhase::Began);
    Finger(0, {900, 200}, TouchPhase::Began);
    Steps(1);
    Finger(0, {940, 160}, TouchPhase::Moved);
    Steps(1);
    EXPECT_EQ(barret().AmmoIn, 1);
    EXPECT_EQ(controller->mouseDirection, Vector2::zero());
    GameManager::isgamestart = true;
}

TEST_F(MobileDriverTest, ARestingFingerOnShootFiresAndALiftOffZoomStepsTheZoom) {
    barret().ZoomFOVLists = {10, 20, 30};
    Finger(2, {1150, 600}, TouchPhase::Began);
    Steps(1);
    EXPECT_EQ(barret().gunState, Gun::kCooldown);
    Finger(3, {950, 600}, TouchPhase::Began);
    Steps(1);
    EXPECT_EQ(barret().IndexZoom, 0);
    Finger(3, {950, 600}, TouchPhase::Ended);
    Steps(1);
    EXPECT_EQ(barret().IndexZoom, 1);
}

}  // namespace

namespace {

// A touch screen found after the post woke (once the window is open, or at the first finger)
// hands the post to the touch driver, and back when the on-screen controls go.
TEST_F(InputDriverTest, TheChooserFollowsTheOnScreenControls) {
    auto* desktop = player->AddComponent<FPSInputController>();
    auto* touch = player->AddComponent<FPSInputControllerMobile>();
    platform::OnScreenControl::SetShown(false);
    auto* chooser = player->AddComponent<InputDriverChooser>();
    EXPECT_FALSE(chooser->touchChosen());
    EXPECT_TRUE(desktop->enabled());
    platform::OnScreenControl::SetShown(true);
    Steps(1);
    EXPECT_TRUE(chooser->touchChosen());
    EXPECT_TRUE(touch->enabled());
    EXPECT_FALSE(desktop->enabled());
    platform::OnScreenControl::SetShown(false);
    Steps(1);
    EXPECT_TRUE(desktop->enabled());
    EXPECT_FALSE(touch->enabled());
}

}  // namespace
