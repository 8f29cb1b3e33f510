/*
 * Drives a small menu with a gamepad and checks which widget holds the focus, what a press does to
 * it and when the focus disappears. Pad() presses and releases a button over two frames, Focused()
 * names the widget in focus, and the receiver collects the calls made by the buttons. The first
 * pad press after a load only makes the focus appear on the first widget, so each test spends one
 * press before the moves it is about.
 */
#include <gtest/gtest.h>

#include "engine/gui/GuiDrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFocus.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

// A menu of two buttons side by side, a toggle under the first and a slider under them:
//   [Play] [Shop]
//   [Sound]
//   [Volume.......]
class UiFocusTest : public UiTest {
protected:
    void LoadMenu() {
        Load([&](Scene& scene) {
            // The receiver and the canvas come first because MakeButton() reads both.
            receiver = scene.CreateObject("Menu")->AddComponent<UiTestReceiver>();
            canvas = MakeCanvas(scene);
            play = MakeButton(scene, "Play", {100, 100, 200, 80});
            shop = MakeButton(scene, "Shop", {400, 100, 200, 80});
            sound = MakeImage(scene, "Sound", canvas, {100, 250, 80, 80})->AddComponent<Toggle>();
            volume =
                MakeImage(scene, "Volume", canvas, {100, 400, 500, 40})->AddComponent<Slider>();
            volume->maxValue = 1;
        });
    }

    Button* MakeButton(Scene& scene, const std::string& name, Rect place) {
        auto* button = MakeImage(scene, name, canvas, place)->AddComponent<Button>();
        UiCall named = Call(receiver->gameObject(), "Named");
        named.argument = UiCallArgument::String;
        named.stringArgument = name;
        button->onClick = {named};
        return button;
    }

    // Press and release get a frame each, so the UI sees the button go up and a following Pad() of
    // the same button counts as a new press.
    void Pad(GamepadButton button) {
        Input::PressGamepadButton(button);
        Frames(1);
        Input::ReleaseGamepadButton(button);
        Frames(1);
    }

    static std::string Focused() {
        GameObject* object = UiFocus::FocusedObject();
        return object ? object->name : "";
    }

    UiTestReceiver* receiver = nullptr;
    GameObject* canvas = nullptr;
    Button* play = nullptr;
    Button* shop = nullptr;
    Toggle* sound = nullptr;
    Slider* volume = nullptr;
};

TEST_F(UiFocusTest, PadMovesTheFocusToTheNearestWidgetAheadAndStopsAtTheEdge) {
    LoadMenu();
    EXPECT_EQ(Focused(), "") << "no focus before the pad is used";
    Pad(GamepadButton::DPadDown);
    EXPECT_EQ(Focused(), "Play") << "the first use shows the focus on the first widget";
    struct Step {
        GamepadButton button;
        const char* lands;
    };
    // Shop covers x 400 to 600 and Sound 100 to 180, so straight down from Shop lies only the
    // slider, which runs from 100 to 600. Going up from the slider, Sound is the nearer row.
    for (const Step step :
         {Step{GamepadButton::DPadRight, "Shop"},
          Step{GamepadButton::DPadRight, "Shop"},   // nothing further right
          Step{GamepadButton::DPadDown, "Volume"},  // the slider spans under it
          Step{GamepadButton::DPadUp, "Sound"}, Step{GamepadButton::DPadUp, "Play"},
          Step{GamepadButton::DPadDown, "Sound"}, Step{GamepadButton::DPadDown, "Volume"}}) {
        Pad(step.button);
        EXPECT_EQ(Focused(), step.lands);
    }
    EXPECT_TRUE(receiver->calls.empty()) << "moving presses nothing";
}

TEST_F(UiFocusTest, APressesButtonsAndTogglesWhileLeftAndRightStepASlider) {
    LoadMenu();
    Pad(GamepadButton::A);  // shows the focus only
    EXPECT_TRUE(receiver->calls.empty());
    Pad(GamepadButton::A);
    EXPECT_EQ(receiver->calls, std::vector<std::string>{"Named Play"});
    Pad(GamepadButton::DPadDown);
    Pad(GamepadButton::A);
    // The toggle started switched on, so one press turns it off.
    EXPECT_FALSE(sound->isOn);
    Pad(GamepadButton::DPadDown);
    Pad(GamepadButton::DPadRight);
    Pad(GamepadButton::DPadRight);
    // Two steps of 0.1 each on a range of 0 to 1.
    EXPECT_NEAR(volume->value, 0.2f, 1e-5);
    EXPECT_EQ(Focused(), "Volume") << "left and right move the value, not the focus";
    Pad(GamepadButton::A);
    EXPECT_NEAR(volume->value, 0.2f, 1e-5) << "A does not jump a slider to its middle";
}

// A held stick moves once, again after the delay, then at the repeat pace (in real seconds).
TEST_F(UiFocusTest, HeldStickRepeatsAtItsPaceAndThePointerHidesTheFocus) {
    LoadMenu();
    Pad(GamepadButton::DPadDown);                   // Play
    Input::SetGamepadAxis(GamepadAxis::LeftY, -1);  // down
    Frames(1);
    EXPECT_EQ(Focused(), "Sound");
    // One frame has already passed since the stick moved, so this stops about one frame short of
    // the delay, and the three frames after it go past it.
    Frames(static_cast<int>(UiFocus::kRepeatDelay * 60) - 2);
    EXPECT_EQ(Focused(), "Sound") << "not before the delay";
    Frames(3);
    EXPECT_EQ(Focused(), "Volume");
    Input::SetGamepadAxis(GamepadAxis::LeftY, 0);
    Frames(1);
    Input::AddMouseMotion(5, 0);
    Frames(1);
    EXPECT_EQ(Focused(), "") << "the mouse takes over";
}

TEST_F(UiFocusTest, FocusLeavesAClosedPanelAndSkipsCoveredWidgetsAndShowsAnOutline) {
    LoadMenu();
    Pad(GamepadButton::DPadRight);
    Pad(GamepadButton::DPadRight);
    ASSERT_EQ(Focused(), "Shop");
    shop->gameObject()->SetActive(false);
    Frames(1);
    EXPECT_EQ(Focused(), "Play") << "the focus passes to the first widget shown";
    // A panel over the slider: it is no longer reachable.
    MakeImage(engine.activeScene(), "Cover", canvas, {0, 350, 1280, 200});
    // The cover spans y 350 to 550 and the slider 400 to 440. The first press goes from Play to
    // Sound, the second finds nothing it may reach and stays.
    Pad(GamepadButton::DPadDown);
    Pad(GamepadButton::DPadDown);
    EXPECT_EQ(Focused(), "Sound");
    const size_t quads = ui.LastFrame().vertices().size();
    Input::AddMouseMotion(5, 0);
    Frames(1);
    EXPECT_LT(ui.LastFrame().vertices().size(), quads) << "the outline goes with the focus";
}

}  // namespace
