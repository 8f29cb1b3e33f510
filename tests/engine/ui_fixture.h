#pragma once

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCall.h"
#include "engine/ui/UiSystem.h"

// Records the designer calls that widgets make.
class UiTestReceiver : public engine::Behaviour {
public:
    std::vector<std::string> calls;

    void Named(std::string name) { calls.push_back("Named " + name); }
    void Numbered(int number) { calls.push_back("Numbered " + std::to_string(number)); }
    void Plain() { calls.push_back("Plain"); }
    void Flag(bool on) { calls.push_back(on ? "Flag on" : "Flag off"); }
    void Amount(float value) { calls.push_back("Amount " + std::to_string(value)); }

    static void Operations(engine::OperationList<UiTestReceiver>& operations) {
        operations.Add("Named", &UiTestReceiver::Named);
        operations.Add("Numbered", &UiTestReceiver::Numbered);
        operations.Add("Plain", &UiTestReceiver::Plain);
        operations.Add("Flag", &UiTestReceiver::Flag);
        operations.Add("Amount", &UiTestReceiver::Amount);
    }
};

// An engine with the UI system, a 1280 x 720 screen and fingers driven in screen pixels from
// the top left (the way the rectangles count).
class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::ComponentRegistry::Instance().Register<UiTestReceiver>("UiTestReceiver");
        engine::Input::Reset();
        engine::Screen::SetSize(1280, 720);
        engine.AddSystem(ui);
    }
    void TearDown() override {
        engine.RemoveSystem(ui);
        engine::Input::Reset();
        engine::Screen::SetSize(1280, 720);
    }

    // A canvas root at the reference resolution 1280 x 720.
    static engine::GameObject* MakeCanvas(engine::Scene& scene, int sortingOrder = 0) {
        engine::GameObject* root = scene.CreateObject("Canvas");
        root->AddComponent<engine::RectTransform>();
        root->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
        return root;
    }

    // A fixed-size widget at (x, y) from its parent's top left, in canvas units.
    static engine::GameObject* MakeWidget(engine::Scene& scene, const std::string& name,
                                          engine::GameObject* parent, engine::Rect place) {
        engine::GameObject* object = scene.CreateObject(name, parent->transform());
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->anchorMin = rect->anchorMax = {0, 1};
        rect->pivot = {0, 1};
        rect->anchoredPosition = {place.x, -place.y};
        rect->sizeDelta = {place.width, place.height};
        return object;
    }

    // A widget with a picture, so presses land on it.
    static engine::GameObject* MakeImage(engine::Scene& scene, const std::string& name,
                                         engine::GameObject* parent, engine::Rect place) {
        engine::GameObject* object = MakeWidget(scene, name, parent, place);
        object->AddComponent<engine::Image>();
        return object;
    }

    // One finger event, then one frame. y counts from the top of the screen.
    void Finger(float x, float y, engine::TouchPhase phase, int finger = 0) {
        engine::Input::TouchEvent(finger, {x, static_cast<float>(engine::Screen::height()) - y},
                                  phase);
        Frames(1);
    }
    void Tap(float x, float y) {
        Finger(x, y, engine::TouchPhase::Began);
        Finger(x, y, engine::TouchPhase::Ended);
    }
    // Down at `from`, moved in `steps` frames to `to`, lifted there.
    void Swipe(engine::Vector2 from, engine::Vector2 to, int steps) {
        Finger(from.x, from.y, engine::TouchPhase::Began);
        for (int i = 1; i <= steps; ++i) {
            const engine::Vector2 at = engine::Vector2::Lerp(from, to, float(i) / float(steps));
            Finger(at.x, at.y, engine::TouchPhase::Moved);
        }
        Finger(to.x, to.y, engine::TouchPhase::Ended);
    }

    static engine::UiCall Call(engine::GameObject* target, std::string operation) {
        engine::UiCall call;
        call.target = target;
        call.component = "UiTestReceiver";
        call.operation = std::move(operation);
        return call;
    }

    engine::UiSystem ui;
};
