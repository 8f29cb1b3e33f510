#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/Screen.h"
#include "platform/OnScreenMoveStick.h"
#include "platform/TouchInput.h"

using engine::Input;
using engine::TouchPhase;
using engine::Vector2;
using platform::OnScreenControl;
using platform::TouchInput;

namespace {

// The soldier's walking stick at the bottom left of a shown 1280 x 720 screen, its full reach
// 80 pixels; touches are given in GUI pixels (y down).
class OnScreenMoveStickTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Input::Reset();
        engine::Screen::SetSize(1280, 720);
        OnScreenControl::SetShown(true);
        Load([this](engine::Scene& scene) {
            stick = scene.CreateObject("MoveStick")->AddComponent<platform::OnScreenMoveStick>();
            stick->anchor = {0, 1};
            stick->offset = {190, -190};
            stick->size = {240, 240};
        });
        Frames(1);
        middle = stick->ScreenRect().center();
    }
    void TearDown() override {
        OnScreenControl::SetShown(false);
        Input::Reset();
    }

    void Touch(Vector2 gui, TouchPhase phase) { Input::TouchEvent(0, {gui.x, 720 - gui.y}, phase); }
    Vector2 Walk() {
        Frames(1);
        return {TouchInput::GetAxis("Horizontal"), TouchInput::GetAxis("Vertical")};
    }

    platform::OnScreenMoveStick* stick = nullptr;
    Vector2 middle;
};

// The finger's offset from the middle walks: half the reach half way, right and up positive,
// never more than full however far the finger slides; lifted, the stick rests.
TEST_F(OnScreenMoveStickTest, TheFingersOffsetFromTheMiddleWalksUpToFullAtTheReach) {
    Touch(middle, TouchPhase::Began);
    EXPECT_EQ(Walk().magnitude(), 0);

    struct Case {
        Vector2 offset;  // GUI pixels from the middle, y down
        Vector2 walk;
    };
    for (const Case& c : {Case{{40, 0}, {0.5f, 0}}, Case{{0, -80}, {0, 1}},
                          Case{{-300, 0}, {-1, 0}}, Case{{160, 160}, {0.7071f, -0.7071f}}}) {
        Touch({middle.x + c.offset.x, middle.y + c.offset.y}, TouchPhase::Moved);
        const Vector2 walk = Walk();
        EXPECT_NEAR(walk.x, c.walk.x, 1e-3f) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(walk.y, c.walk.y, 1e-3f) << c.offset.x << "," << c.offset.y;
    }
    Touch(middle, TouchPhase::Ended);
    EXPECT_EQ(Walk().magnitude(), 0);
}

// With the touch controls on a desktop the keys still walk, and stick and keys together stay
// within full stick.
TEST_F(OnScreenMoveStickTest, TheKeyboardStillWalksAndTheSumStaysWithinFull) {
    Input::PressKey('w');
    EXPECT_NEAR(Walk().y, 1, 1e-4f);
    Touch(middle, TouchPhase::Began);
    Frames(1);
    Touch({middle.x, middle.y - 80}, TouchPhase::Moved);
    EXPECT_NEAR(Walk().y, 1, 1e-4f);
    Input::ReleaseKey('w');
}

// Hidden controls leave the walking axes to the keyboard alone.
TEST_F(OnScreenMoveStickTest, HiddenItAnswersNothing) {
    OnScreenControl::SetShown(false);
    Touch({middle.x + 80, middle.y}, TouchPhase::Began);
    Frames(1);
    Touch({middle.x + 80, middle.y}, TouchPhase::Stationary);
    EXPECT_EQ(Walk().x, 0);
}

}  // namespace
