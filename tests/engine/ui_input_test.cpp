/*
 * Checks how finger and mouse presses reach buttons, toggles, sliders and scroll areas, and which
 * designer calls come out. The tests set up a small scene with a UiTestReceiver, wire widget
 * events to it through UiCall, send presses in screen pixels, then compare the receiver's list of
 * calls or the widget's own state. Finger() runs one frame after its event, so a result can be
 * read right after it. LoadButton() and LoadList() fill the fixture's pointers, so they come
 * before any use of these.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GuiOverlay.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

using Calls = std::vector<std::string>;

}  // namespace

class UiInputTest : public UiTest {
protected:
    // A receiver, and a 200 x 80 button at (100, 100) whose click calls Named("Play") and
    // Numbered(7).
    void LoadButton() {
        Load([&](Scene& scene) {
            receiver = scene.CreateObject("Menu")->AddComponent<UiTestReceiver>();
            canvas = MakeCanvas(scene);
            button = MakeImage(scene, "Play", canvas, {100, 100, 200, 80})->AddComponent<Button>();
            UiCall named = Call(receiver->gameObject(), "Named");
            named.argument = UiCallArgument::String;
            named.stringArgument = "Play";
            UiCall numbered = Call(receiver->gameObject(), "Numbered");
            numbered.argument = UiCallArgument::Int;
            numbered.intArgument = 7;
            button->onClick = {named, numbered};
        });
    }

    UiTestReceiver* receiver = nullptr;
    GameObject* canvas = nullptr;
    Button* button = nullptr;
};

TEST_F(UiInputTest, AButtonCallsItsOperationsWhenReleasedOverIt) {
    LoadButton();
    Finger(150, 120, TouchPhase::Began);
    EXPECT_TRUE(receiver->calls.empty());  // nothing on the way down
    EXPECT_TRUE(button->isPressed());
    // The tint lies on the Image of the same object and follows the press state: pressedColor
    // while held, normalColor after the lift.
    EXPECT_EQ(button->GetComponent<Image>()->stateTint(), button->pressedColor);
    Finger(160, 130, TouchPhase::Moved);
    Finger(160, 130, TouchPhase::Ended);
    EXPECT_EQ(receiver->calls, (Calls{"Named Play", "Numbered 7"}));
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(button->GetComponent<Image>()->stateTint(), button->normalColor);

    receiver->calls.clear();
    // The press begins on the button, yet no call follows because the finger is lifted at (500,
    // 400), outside its 100 to 300 by 100 to 180.
    Swipe({150, 120}, {500, 400}, 3);  // lifted outside
    Tap(50, 50);                       // pressed outside, nothing there
    EXPECT_TRUE(receiver->calls.empty());

    std::string error;  // the runner's call presses it without a finger
    EXPECT_TRUE(button->CallOperation("Press", {}, &error)) << error;
    EXPECT_EQ(receiver->calls, (Calls{"Named Play", "Numbered 7"}));

    receiver->calls.clear();
    // Switched off this way, the button ignores a tap and a direct Press() alike.
    button->interactable = false;
    Tap(150, 120);
    button->Press();
    EXPECT_TRUE(receiver->calls.empty());
}

TEST_F(UiInputTest, TheMouseActsAsFingerZero) {
    LoadButton();
    // The mouse position counts y from the bottom, so 120 from the top is given as 720 - 120 =
    // 600. Finger() makes the same turn for touches.
    Input::MoveMouse({150, 720 - 120});
    Input::PressMouseButton(0);
    Frames(1);
    Input::ReleaseMouseButton(0);
    Frames(1);
    EXPECT_EQ(receiver->calls, (Calls{"Named Play", "Numbered 7"}));
}

TEST_F(UiInputTest, BrokenCallsLogOneLineEachAndTheRestStillRun) {
    LoadButton();
    UiCall noTarget = Call(nullptr, "Named");
    UiCall noOperation = Call(receiver->gameObject(), "Missing");
    UiCall wrongArgument = Call(receiver->gameObject(), "Numbered");  // takes an int
    UiCall anyComponent = Call(receiver->gameObject(), "Plain");
    anyComponent.component.clear();  // the first behaviour that has the operation
    // Three broken calls stand before a good one, so "Plain" in the list shows that a failed call
    // does not stop those after it. wrongArgument names a real operation but sets no argument,
    // hence "given 0".
    button->onClick = {noTarget, noOperation, wrongArgument, anyComponent};
    Tap(150, 120);
    EXPECT_EQ(receiver->calls, (Calls{"Plain"}));
    EXPECT_EQ(Log::CountContaining("Canvas/Play: onClick call"), 3u);
    EXPECT_TRUE(Log::Contains("no target object"));
    EXPECT_TRUE(Log::Contains("has no operation Missing"));
    EXPECT_TRUE(Log::Contains("takes 1 argument(s), given 0"));
}

TEST_F(UiInputTest, TheTopmostWidgetTakesThePressAndSwitchedOffOnesNone) {
    LoadButton();
    GameObject* cover = nullptr;
    Button* upper = nullptr;
    // Loads a second scene after LoadButton()'s and points receiver and canvas at its objects.
    // Siblings made later lie in front, and as the loop runs on, upper ends as the button made
    // last, "Upper".
    Load([&](Scene& scene) {
        receiver = scene.CreateObject("Menu")->AddComponent<UiTestReceiver>();
        canvas = MakeCanvas(scene);
        for (const char* name : {"Lower", "Upper"}) {
            Button* made =
                MakeImage(scene, name, canvas, {100, 100, 200, 80})->AddComponent<Button>();
            UiCall call = Call(receiver->gameObject(), "Named");
            call.argument = UiCallArgument::String;
            call.stringArgument = name;
            made->onClick = {call};
            upper = made;
        }
        // A picture over both that lets presses through, and a switched-off panel over all.
        MakeImage(scene, "Glass", canvas, {0, 0, 400, 400})->GetComponent<Image>()->raycastTarget =
            false;
        cover = MakeImage(scene, "Panel", canvas, {0, 0, 400, 400});
        cover->SetActive(false);
    });
    Tap(150, 120);
    EXPECT_EQ(receiver->calls, (Calls{"Named Upper"}));

    upper->gameObject()->SetActive(false);
    Tap(150, 120);
    EXPECT_EQ(receiver->calls, (Calls{"Named Upper", "Named Lower"}));

    // The panel has no calls of its own but its picture takes presses, so neither button hears
    // this tap and the count stays at 2.
    cover->SetActive(true);  // now it swallows the press
    Tap(150, 120);
    EXPECT_EQ(receiver->calls.size(), 2u);
}

TEST_F(UiInputTest, AToggleFlipsOnClickAndShowsItsMarkOnlyWhileOn) {
    Toggle* toggle = nullptr;
    Image* mark = nullptr;
    Load([&](Scene& scene) {
        receiver = scene.CreateObject("Menu")->AddComponent<UiTestReceiver>();
        GameObject* box = MakeImage(scene, "Sound", MakeCanvas(scene), {0, 0, 50, 50});
        mark = MakeImage(scene, "Check", box, {5, 5, 40, 40})->GetComponent<Image>();
        // The mark is a child of the box, lies over it and carries just a picture, so a press on
        // it has to go up to the Toggle on its parent.
        toggle = box->AddComponent<Toggle>();
        toggle->graphic = mark;
        UiCall call = Call(receiver->gameObject(), "Flag");
        // Passes the new value on, which makes the calls read "Flag off" first: the toggle starts
        // on.
        call.argument = UiCallArgument::EventValue;
        toggle->onValueChanged = {call};
    });
    Tap(25, 25);  // on the check mark: the press reaches the toggle
    EXPECT_FALSE(toggle->isOn);
    EXPECT_FALSE(mark->enabled());
    Tap(25, 25);
    EXPECT_TRUE(toggle->isOn);
    EXPECT_TRUE(mark->enabled());
    EXPECT_EQ(receiver->calls, (Calls{"Flag off", "Flag on"}));

    toggle->isOn = false;  // written by game code: no call, the mark follows
    Frames(1);
    EXPECT_FALSE(mark->enabled());
    EXPECT_EQ(receiver->calls.size(), 2u);
}

TEST_F(UiInputTest, ASliderFollowsTheFingerWithinItsRange) {
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    Load([&](Scene& scene) {
        receiver = scene.CreateObject("Menu")->AddComponent<UiTestReceiver>();
        GameObject* track = MakeImage(scene, "Zoom", MakeCanvas(scene), {100, 100, 400, 20});
        GameObject* area = MakeWidget(scene, "Fill Area", track, {0, 0, 400, 20});
        fill = MakeImage(scene, "Fill", area, {})->GetComponent<RectTransform>();
        // With no size of its own, the fill is as wide as the slider makes it: the whole 400 at
        // the maximum and 0 at the minimum.
        fill->sizeDelta = {0, 0};
        slider = track->AddComponent<Slider>();
        slider->fillRect = fill;
        slider->minValue = 10;
        slider->maxValue = 20;
        slider->value = 10;
        UiCall call = Call(receiver->gameObject(), "Amount");
        call.argument = UiCallArgument::EventValue;
        slider->onValueChanged = {call};
    });
    Finger(200, 110, TouchPhase::Began);  // a quarter along
    // The track runs from x 100 to 500: (200 - 100) / 400 = 0.25, and 10 + 0.25 * 10 = 12.5. At
    // 205 the share is 0.2625, giving 12.625.
    EXPECT_NEAR(slider->value, 12.5f, 1e-4);
    Finger(205, 110, TouchPhase::Moved);  // small moves count at once
    EXPECT_NEAR(slider->value, 12.625f, 1e-4);
    Finger(900, 300, TouchPhase::Moved);  // past the end, off the slider
    EXPECT_FLOAT_EQ(slider->value, 20);
    Finger(900, 300, TouchPhase::Ended);
    EXPECT_NEAR(fill->screenRect().width, 400, 1e-3);
    // One call for the press and one for each of the two moves; the lift changes no value and adds
    // none.
    EXPECT_EQ(receiver->calls.size(), 3u);
    EXPECT_EQ(receiver->calls.back(), "Amount 20.000000");

    slider->wholeNumbers = true;
    // A share of 0.37 gives 10 + 3.7 = 13.7, rounded to 14 now that whole numbers are asked for.
    Tap(100 + 400 * 0.37f, 110);
    EXPECT_FLOAT_EQ(slider->value, 14);

    slider->value = -5;  // written by game code: kept within the range by the next frame
    Frames(1);
    EXPECT_FLOAT_EQ(slider->value, 10);
    EXPECT_NEAR(fill->screenRect().width, 0, 1e-3);
    // Not a number cannot be brought into the range, so the old value stays.
    slider->SetValue(std::nanf(""));
    EXPECT_FLOAT_EQ(slider->value, 10);
}

// The row is 2000 wide behind a view of 400, so the content's x rests between 0 at the start and
// -(2000 - 400) = -1600 at the end.
class UiScrollTest : public UiTest {
protected:
    // A 400 x 200 view at (100, 100) over a 2000 x 200 row with a button at its start.
    void LoadList(MovementType movement) {
        Load([&](Scene& scene) {
            receiver = scene.CreateObject("Menu")->AddComponent<UiTestReceiver>();
            GameObject* view = MakeImage(scene, "Levels", MakeCanvas(scene), {100, 100, 400, 200});
            GameObject* row = MakeWidget(scene, "Row", view, {0, 0, 2000, 200});
            content = row->GetComponent<RectTransform>();
            level = MakeImage(scene, "Level1", row, {0, 0, 100, 100})->AddComponent<Button>();
            UiCall call = Call(receiver->gameObject(), "Numbered");
            call.argument = UiCallArgument::Int;
            call.intArgument = 1;
            level->onClick = {call};
            scroll = view->AddComponent<ScrollRect>();
            scroll->content = content;
            // Sideways only: the vertical speed and the y position checked later stay 0.
            scroll->vertical = false;
            scroll->movementType = movement;
            trigger = view->AddComponent<EventTrigger>();
            UiCall down = Call(receiver->gameObject(), "Named");
            down.argument = UiCallArgument::String;
            down.stringArgument = "down";
            UiCall up = down;
            up.stringArgument = "up";
            trigger->pointerDown = {down};
            trigger->pointerUp = {up};
        });
    }

    float ContentX() const { return content->transform()->localPosition().x; }

    UiTestReceiver* receiver = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    Button* level = nullptr;
    EventTrigger* trigger = nullptr;
};

TEST_F(UiScrollTest, AFastFlingReportsItsSpeedAndGlidesToAStop) {
    LoadList(MovementType::Elastic);
    // 300 pixels in 5 steps. At 60 frames a second that is 3600 pixels a second, so the check for
    // 800 leaves a wide margin.
    Swipe({450, 200}, {150, 200}, 5);  // 60 pixels a frame to the left
    EXPECT_LT(scroll->velocity.x, -800);
    EXPECT_EQ(scroll->velocity.y, 0);
    // The drag starts after the first step, where the finger then is (240 pixels before the
    // lift), and the glide has begun in the frame of the lift.
    EXPECT_LT(ContentX(), -240);

    float previousSpeed = std::fabs(scroll->velocity.x);
    float previousX = ContentX();
    // The glide has to slow down in each frame while still moving left, so speed and position are
    // compared with the frame before.
    for (int frame = 0; frame < 30; ++frame) {
        Frames(1);
        EXPECT_LT(std::fabs(scroll->velocity.x), previousSpeed);
        EXPECT_LT(ContentX(), previousX);  // still gliding left
        previousSpeed = std::fabs(scroll->velocity.x);
        previousX = ContentX();
    }
    Frames(600);
    EXPECT_EQ(scroll->velocity.x, 0);
    EXPECT_GE(ContentX(), -1600 - 1e-3);  // never past the row's end once settled
    EXPECT_EQ(content->transform()->localPosition().y, 0);
}

TEST_F(UiScrollTest, DraggingPastTheEndStopsThereWhenClampedAndSpringsBackWhenElastic) {
    LoadList(MovementType::Clamped);
    Swipe({150, 200}, {450, 200}, 3);  // pulls the row's start to the right
    EXPECT_NEAR(ContentX(), 0, 1e-3);
    EXPECT_NEAR(scroll->normalizedPosition().x, 0, 1e-4);
    scroll->SetNormalizedPosition({1, 0});
    EXPECT_NEAR(ContentX(), -1600, 1e-3);

    LoadList(MovementType::Elastic);
    Finger(150, 200, TouchPhase::Began);
    Finger(160, 200, TouchPhase::Moved);  // the drag begins here
    // The drag counts from x 160, so the finger has moved 300; an elastic row gives way by less
    // than that.
    Finger(460, 200, TouchPhase::Moved);
    EXPECT_GT(ContentX(), 0);    // stretched past the start
    EXPECT_LT(ContentX(), 300);  // but by less than the finger moved
    Finger(460, 200, TouchPhase::Ended);
    Frames(120);
    EXPECT_NEAR(ContentX(), 0, 1);
}

TEST_F(UiScrollTest, PointerEventsOfTheAreaAndAButtonInsideIt) {
    LoadList(MovementType::Elastic);
    Tap(150, 150);  // on the level button: it clicks, the area hears down and up
    // The click comes between the area's down and up, so onClick runs before pointerUp of the area
    // around it.
    EXPECT_EQ(receiver->calls, (Calls{"Named down", "Numbered 1", "Named up"}));

    receiver->calls.clear();
    Swipe({150, 150}, {350, 150}, 4);  // a drag that starts on the button scrolls, no click
    EXPECT_EQ(receiver->calls, (Calls{"Named down", "Named up"}));
    EXPECT_FALSE(level->isPressed());

    receiver->calls.clear();
    // Switching off the view takes the button inside it along, so neither reacts.
    trigger->gameObject()->SetActive(false);
    Tap(150, 150);
    EXPECT_TRUE(receiver->calls.empty());
}

TEST_F(UiInputTest, DesignerCallsLoadFromASceneFile) {
    const auto file = std::filesystem::temp_directory_path() / "ui_menu_scene.json";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before LoadNow() is called. The call's target gives the id "menu", which loading has to turn
    // into the object with that id.
    std::ofstream(file) << R"({"objects": [
        {"name": "Menu", "id": "menu", "components": [{"type": "UiTestReceiver"}]},
        {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
         "children": [
           {"name": "Level3", "components": [
             {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
              "pivot": [0, 1], "anchoredPosition": [10, -10], "sizeDelta": [100, 50]},
             {"type": "Image", "color": [1, 0.5, 0, 1], "imageType": "Filled"},
             {"type": "Button", "onClick": [
               {"target": {"id": "menu"}, "component": "UiTestReceiver",
                "operation": "Numbered", "argument": "Int", "intArgument": 3}]}]}]}]})";
    engine.AddScene(JsonScene("Menu", 5, file));
    ASSERT_TRUE(engine.LoadNow("Menu")) << Log::Lines().back();
    // The button covers x 10 to 110 and y 10 to 60 from the top: its anchor and pivot are the top
    // left corner, and the anchored y of -10 goes down.
    Tap(50, 30);
    auto* menu = engine.activeScene().FindPath("Menu")->GetComponent<UiTestReceiver>();
    EXPECT_EQ(menu->calls, (Calls{"Numbered 3"}));
    std::filesystem::remove(file);
}

// A widget under a GuiOverlay draws in the list shown over the immediate-mode GUI and wins a
// press over the widgets drawn beneath; hidden, it is neither drawn nor pressed, and its object
// stays switched on.
TEST_F(UiInputTest, AWidgetOverTheGuiDrawsLastAndHidesWithoutSwitchingOff) {
    GuiOverlay* overlay = nullptr;
    Load([&](Scene& scene) {
        receiver = scene.CreateObject("Menu")->AddComponent<UiTestReceiver>();
        canvas = MakeCanvas(scene);
        GameObject* lifted = MakeWidget(scene, "Hud", canvas, {0, 0, 400, 400});
        overlay = lifted->AddComponent<GuiOverlay>();
        // In the walk order the second button would lie in front, so a press that lands on "Pause"
        // shows that the overlay decides and not the order.
        for (GameObject* parent : {lifted, canvas}) {  // the lifted one first in the walk
            Button* made =
                MakeImage(scene, parent == lifted ? "Pause" : "Below", parent, {100, 100, 200, 80})
                    ->AddComponent<Button>();
            UiCall call = Call(receiver->gameObject(), "Named");
            call.argument = UiCallArgument::String;
            call.stringArgument = made->gameObject()->name;
            made->onClick = {call};
        }
    });
    Frames(1);
    // One item in each list: Hud and the canvas have no picture and draw nothing themselves.
    EXPECT_EQ(ui.LastFrame().items().size(), 1u);
    EXPECT_EQ(ui.LastOverGui().items().size(), 1u);
    Tap(150, 120);
    EXPECT_EQ(receiver->calls, (Calls{"Named Pause"}));

    overlay->hidden = true;
    // A frame has to pass so that the lists are built again without the hidden widget.
    Frames(1);
    EXPECT_TRUE(ui.LastOverGui().items().empty());
    EXPECT_TRUE(overlay->gameObject()->activeSelf());
    Tap(150, 120);
    EXPECT_EQ(receiver->calls, (Calls{"Named Pause", "Named Below"}));
}
