#include <cmath>

#include "PlayerFixture.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "sniper/FPSInputController.h"
#include "sniper/FPSInputControllerMobile.h"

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

TEST_F(DesktopDriverTest, MouseAxesLookJumpIsHeldAndTheBreathTargetStaysAtZero) {
    EXPECT_EQ(driver->FPSmotor.get(), controller);
    EXPECT_EQ(driver->gunHanddle.get(), holder);
    Input::SetAxisOverride("Mouse X", 0.5f);
    Input::SetAxisOverride("Mouse Y", -0.25f);
    Input::SetButtonOverride("Jump", true);
    controller->Holdbreath(1);
    Steps(2);  // the controller runs before the driver, so it turns a frame later
    EXPECT_EQ(controller->mouseDirection, Vector2(0.5f, -0.25f));
    EXPECT_FLOAT_EQ(controller->rotationXtemp, 7.5f);
    EXPECT_TRUE(motor->inputJump);
    EXPECT_EQ(controller->breathHolderValtarget, 0);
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
        EXPECT_EQ(FPSInputController::AnyLookActive(), c.live) << c.what;
        EXPECT_EQ(controller->mouseDirection.x, c.live ? 1 : 0) << c.what;
    }
    Time::SetTimeScale(1);
    GameManager::isgamestart = false;
    Input::SetButtonOverride("Fire1", true);
    Steps(1);
    EXPECT_EQ(barret().AmmoIn, 1) << "a click on a panel button does not fire";
    player->SetActive(false);
    GameManager::isgamestart = true;
    EXPECT_FALSE(FPSInputController::AnyLookActive()) << "the player is hidden at the end";
}

TEST_F(DesktopDriverTest, TheScopeNeverSwaysWithThisDriver) {
    controller->Noise = true;  // rifle 1 without upgrade: amplitude 0.4
    Steps(60);
    const float aim = controller->rotationXtemp;
    for (int i = 0; i < 240; ++i) {
        controller->Noise = true;
        Steps(1);
    }
    EXPECT_LT(std::abs(controller->rotationXtemp - aim), 0.02f);
    EXPECT_LT(controller->breathHolderVal, 1e-3f);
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

TEST_F(MobileDriverTest, TheStickWalksTheBody) {
    Finger(1, {150, 570}, TouchPhase::Began);
    Steps(1);
    Finger(1, {150, 470}, TouchPhase::Moved);  // straight up the screen: forwards
    Steps(1);
    EXPECT_EQ(controller->direction, Vector3(0, 0, 1));
    EXPECT_NEAR(motor->inputMoveDirection.z, 1, 1e-5f);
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
