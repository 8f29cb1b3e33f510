#pragma once

#include <vector>

#include "engine/Object.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiCall.h"

namespace engine {

template <class T>
class OperationList;

// A value between two ends, dragged left to right along the slider's rectangle, shown by a
// fill growing from the left and a handle.
class Slider : public Selectable, public DragHandler {
public:
    // Designer fields
    Ref<RectTransform> fillRect;    // stretched from the left to the value; may be empty
    Ref<RectTransform> handleRect;  // placed at the value; its parent is the drag track
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;           // values round to integers
    float value = 0;                     // minValue..maxValue; the UI keeps it within every frame
    std::vector<UiCall> onValueChanged;  // EventValue calls receive the new value (float)

    void Fields(FieldVisitor& visitor) override;

    // Sets the value, kept within the ends (and whole when asked); a change makes the
    // onValueChanged calls. Writing value directly changes it silently.
    void SetValue(float newValue);
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void SetNormalizedValue(float normalized);
    // Keeps value within the ends and places the fill and the handle; the UI calls it before
    // drawing and before taking input.
    void SyncVisuals();

    // "SetValue" for the scenario runner.
    static void Operations(OperationList<Slider>& operations);

    // Pointer input: a press moves the value under the finger, and it follows from then on.
    void OnPointerDown(const PointerEvent& event) override;
    bool AcceptsDrag() const override { return AcceptsPress(); }
    float DragThreshold() const override { return 0; }
    void OnDrag(const PointerEvent& event) override;

private:
    float Clamped(float raw) const;
    void MoveTo(const PointerEvent& event);
};

}  // namespace engine
