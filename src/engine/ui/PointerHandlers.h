#pragma once

#include "engine/Vector2.h"

namespace engine {

// One pointer (a finger, or the mouse as finger 0) as the widgets see it. Positions are
// screen pixels from the top left.
struct PointerEvent {
    int fingerId = 0;
    Vector2 position;
    Vector2 pressPosition;  // where it went down
    Vector2 delta;          // moved since the previous frame
};

// A widget that takes presses (Button, Toggle, Slider). The press goes to the nearest one
// from the topmost widget under the pointer up to its canvas.
class PressHandler {
public:
    virtual ~PressHandler() = default;
    virtual bool AcceptsPress() const = 0;  // interactable, switched on
    virtual void OnPointerDown(const PointerEvent& /*event*/) {}
    virtual void OnPointerUp(const PointerEvent& /*event*/) {}
    // The finger lifted over the widget it pressed and no drag of another widget took it.
    virtual void OnPointerClick(const PointerEvent& /*event*/) {}
};

// A widget that follows a moving finger (ScrollRect, Slider). The drag goes to the nearest
// one from the pressed widget upwards, once the finger moved past the threshold.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual bool AcceptsDrag() const = 0;
    // Screen pixels a finger moves before the drag begins.
    virtual float DragThreshold() const { return 10; }
    virtual void OnBeginDrag(const PointerEvent& /*event*/) {}
    virtual void OnDrag(const PointerEvent& /*event*/) {}
    virtual void OnEndDrag(const PointerEvent& /*event*/) {}
};

}  // namespace engine
