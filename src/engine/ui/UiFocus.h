#pragma once

#include <functional>
#include <vector>

#include "engine/Object.h"
#include "engine/Vector2.h"
#include "engine/gui/Rect.h"

namespace engine {

class Canvas;
class GameObject;
class GuiDrawList;
class Selectable;

// The gamepad's way through the menu widgets: the d-pad or the left stick moves a focus from
// one button, toggle or slider to the nearest one in that direction, A presses the focused one
// as a click does, left and right step a focused slider. The focus shows as an outline from
// the first pad move until the mouse or a finger is used again, and stays away while play runs
// (the live input driver wants the pointer captured). A focus whose widget went away
// (its panel closed) passes to the first widget of what is shown now. Owned by UiSystem.
class UiFocus {
public:
    // The object whose topmost graphic takes pointers at a screen point (pixels, y down).
    using HitTest = std::function<GameObject*(Vector2)>;

    // Every frame after the pointers; `realDeltaTime` in seconds paces a held stick's repeat.
    void Step(const std::vector<Canvas*>& canvases, const HitTest& hitTest, float realDeltaTime);
    // The outline around the focused widget, over the canvases.
    void Draw(GuiDrawList& list) const;
    void Clear();

    // The focused widget's object while the focus shows, else null: menus that move their
    // content (a snapping row) follow it.
    static GameObject* FocusedObject();

    // A held direction moves once, again after this long, then at the repeat pace, seconds.
    static constexpr float kRepeatDelay = 0.4f;
    static constexpr float kRepeatInterval = 0.15f;

private:
    struct Candidate {
        Selectable* widget = nullptr;
        Rect rect;  // screen pixels, y down
    };

    std::vector<Candidate> Candidates(const std::vector<Canvas*>& canvases,
                                      const HitTest& hitTest) const;
    Vector2 HeldDirection() const;
    bool DirectionRepeats(Vector2 direction, float realDeltaTime);
    void Move(Vector2 direction, const std::vector<Candidate>& candidates);
    bool StepSlider(Vector2 direction);
    void Press();

    Vector2 heldDirection_;  // the direction held in the last frame, screen axes
    float repeatIn_ = 0;     // seconds until a held direction moves again
    bool shown_ = false;     // the pad moved the focus since the pointer was last used
    Rect focusedRect_;       // screen pixels of the focused widget this frame
};

}  // namespace engine
