#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/gui/GuiSystem.h"
#include "platform/OnScreenButton.h"
#include "platform/OnScreenLookPad.h"
#include "platform/TouchInput.h"

using engine::Input;
using engine::TouchPhase;
using engine::Vector2;
using platform::OnScreenControl;
using platform::TouchInput;

namespace {

// The usual layout on a 1280 x 720 screen, shown, with touches given in GUI pixels (y down)
// and turned into the touch convention (y up) here.
class OnScreenControlsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Input::Reset();
        engine::Screen::SetSize(1280, 720);
        OnScreenControl::SetShown(true);
        engine.AddSystem(gui);
        Load([this](engine::Scene& scene) { root = platform::MakeOnScreenControls(scene); });
        Frames(1);
    }
    void TearDown() override {
        OnScreenControl::SetShown(false);
        Input::Reset();
    }

    Vector2 CentreOf(const char* name) {
        engine::GameObject* object =
            engine.activeScene().FindPath(std::string("TouchControls/") + name);
        return object->GetComponent<OnScreenControl>()->ScreenRect().center();
    }
    void Touch(int finger, Vector2 gui, TouchPhase phase) {
        Input::TouchEvent(finger, {gui.x, 720 - gui.y}, phase);
    }
    // Runs one frame and notes what the kit answered in it.
    struct Answers {
        bool fireDown, fireHeld, pauseDown, reloadDown;
        float lookX, lookY;
    };
    Answers Frame() {
        Frames(1);
        return {TouchInput::GetButtonDown("Fire1"), TouchInput::GetButton("Fire1"),
                TouchInput::GetKeyDown(27),         TouchInput::GetKeyDown(114),
                TouchInput::GetAxis("Mouse X"),     TouchInput::GetAxis("Mouse Y")};
    }

    engine::GuiSystem gui;
    engine::GameObject* root = nullptr;
};

TEST_F(OnScreenControlsTest, FireIsHeldWhileTheFingerStaysAndWentDownOnce) {
    const Vector2 fire = CentreOf("Fire");
    Touch(0, fire, TouchPhase::Began);
    Answers first = Frame();
    EXPECT_TRUE(first.fireDown);
    EXPECT_TRUE(first.fireHeld);

    Touch(0, {fire.x + 200, fire.y - 300}, TouchPhase::Moved);  // off the button: still its finger
    Answers moved = Frame();
    EXPECT_FALSE(moved.fireDown);
    EXPECT_TRUE(moved.fireHeld);
    EXPECT_EQ(moved.lookX, 0.0f);  // the fire finger does not turn the view

    Touch(0, fire, TouchPhase::Ended);
    Answers lifted = Frame();
    EXPECT_FALSE(lifted.fireHeld);
    EXPECT_FALSE(Frame().fireHeld);
}

// Pause and reload go down in the frame the finger lands, once per press, however long held.
TEST_F(OnScreenControlsTest, PauseAndReloadGoDownOncePerPress) {
    for (const auto& [name, isPause] : {std::pair{"Pause", true}, std::pair{"Reload", false}}) {
        SCOPED_TRACE(name);
        for (int press = 0; press < 2; ++press) {
            Touch(1, CentreOf(name), TouchPhase::Began);
            Answers down = Frame();
            EXPECT_EQ(down.pauseDown, isPause);
            EXPECT_EQ(down.reloadDown, !isPause);
            EXPECT_FALSE(down.fireHeld);
            Touch(1, CentreOf(name), TouchPhase::Stationary);
            Answers held = Frame();
            EXPECT_FALSE(held.pauseDown || held.reloadDown);
            Touch(1, CentreOf(name), TouchPhase::Ended);
            Frame();
        }
    }
}

TEST_F(OnScreenControlsTest, DragOnThePadGivesLookDeltas) {
    const Vector2 pad = CentreOf("LookPad");
    Touch(2, pad, TouchPhase::Began);
    Answers began = Frame();
    EXPECT_EQ(began.lookX, 0.0f);
    EXPECT_FALSE(began.fireHeld);  // a finger on the pad does not fire, though it is touch 0's kin

    Touch(2, {pad.x + 30, pad.y - 20}, TouchPhase::Moved);  // right and up on the screen
    Answers moved = Frame();
    EXPECT_NEAR(moved.lookX, 3.0f, 1e-4f);
    EXPECT_NEAR(moved.lookY, 2.0f, 1e-4f);

    Touch(2, {pad.x + 30, pad.y - 20}, TouchPhase::Stationary);
    EXPECT_EQ(Frame().lookX, 0.0f);  // at rest
}

// Fire sits inside the pad's area: a finger landing there fires and does not look; a second
// finger on the pad looks at the same time.
TEST_F(OnScreenControlsTest, ButtonsTakeFingersBeforeThePadAndFingersStayApart) {
    const Vector2 fire = CentreOf("Fire");
    const Vector2 pad = CentreOf("LookPad");
    Touch(0, fire, TouchPhase::Began);
    Touch(1, pad, TouchPhase::Began);
    Frame();
    EXPECT_TRUE(OnScreenControl::OwnsFinger(0));
    EXPECT_TRUE(OnScreenControl::OwnsFinger(1));
    Touch(0, {fire.x - 50, fire.y}, TouchPhase::Moved);
    Touch(1, {pad.x + 10, pad.y}, TouchPhase::Moved);
    Answers both = Frame();
    EXPECT_TRUE(both.fireHeld);
    EXPECT_NEAR(both.lookX, 1.0f, 1e-4f);

    Touch(3, {20, 400}, TouchPhase::Began);  // the left of the screen holds no control
    Frame();
    EXPECT_FALSE(OnScreenControl::OwnsFinger(3));
}

// The level run switches the root off: nothing answers, the mouse and keyboard do again.
TEST_F(OnScreenControlsTest, SwitchedOffRootAnswersNothing) {
    Touch(0, CentreOf("Fire"), TouchPhase::Began);
    EXPECT_TRUE(Frame().fireHeld);
    root->SetActive(false);
    EXPECT_TRUE(TouchInput::Controls().empty());
    EXPECT_FALSE(OnScreenControl::OwnsFinger(0));

    Input::PressKey(27);
    Input::AddMouseMotion(40, 0);
    Answers keyboard = Frame();
    EXPECT_TRUE(keyboard.pauseDown);
    EXPECT_FLOAT_EQ(keyboard.lookX, 4.0f);
    EXPECT_TRUE(engine.activeScene().FindPath("TouchControls", true) != nullptr);
}

// While shown, looking and firing come from fingers alone; a real Escape or R still counts.
TEST_F(OnScreenControlsTest, RealKeysStillCountButMouseMotionDoesNotLook) {
    Input::AddMouseMotion(40, 10);
    Input::PressKey(27);
    Answers first = Frame();
    EXPECT_EQ(first.lookX, 0.0f);
    EXPECT_EQ(first.lookY, 0.0f);
    EXPECT_TRUE(first.pauseDown);
    Input::ReleaseKey(27);
    Input::PressKey(114);
    Answers second = Frame();
    EXPECT_FALSE(second.pauseDown);
    EXPECT_TRUE(second.reloadDown);
}

TEST_F(OnScreenControlsTest, HiddenOnDesktopByDefault) {
    OnScreenControl::SetShown(false);
    Frames(1);
    EXPECT_TRUE(TouchInput::Controls().empty());
    Touch(0, CentreOf("Pause"), TouchPhase::Began);
    EXPECT_FALSE(Frame().pauseDown);
    EXPECT_TRUE(gui.LastFrame().items().empty());

    OnScreenControl::SetShown(true);
    Frames(1);
    EXPECT_EQ(TouchInput::Controls().size(), 4u);
}

// Drawn through the GUI with the icons; the held one opaque, the pad's ring under the finger.
TEST_F(OnScreenControlsTest, DrawnWithTheirIcons) {
    Frames(1);
    const auto& items = gui.LastFrame().items();
    ASSERT_EQ(items.size(), 4u);
    for (const engine::GuiItem& item : items) {
        EXPECT_EQ(item.kind, engine::GuiItemKind::Texture);
        ASSERT_NE(item.texture, nullptr);
        EXPECT_LT(item.color.a, 1.0f);
    }
    const Vector2 pad = CentreOf("LookPad");
    Touch(0, {pad.x - 100, pad.y + 50}, TouchPhase::Began);
    Frames(1);
    bool ringUnderFinger = false;
    for (const engine::GuiItem& item : gui.LastFrame().items()) {
        if (item.rect.Contains({pad.x - 100, pad.y + 50}) && item.color.a == 1.0f) {
            ringUnderFinger = std::abs(item.rect.center().x - (pad.x - 100)) < 1;
        }
    }
    EXPECT_TRUE(ringUnderFinger);
}

}  // namespace
