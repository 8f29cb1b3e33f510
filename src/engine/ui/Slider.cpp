/*
 * Keeps a number between two ends, shows it through anchors and sets it from pointer positions. A
 * press or drag runs through MoveTo() and SetNormalizedValue() to SetValue(), which clamps,
 * updates the visuals and then makes the calls. Because `value` can also be written directly,
 * SyncVisuals() clamps it again.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Math.h"
#include "engine/Transform.h"

namespace engine {

void Slider::Fields(FieldVisitor& visitor) {
    Selectable::Fields(visitor);
    FIELD(fillRect);
    FIELD(handleRect);
    FIELD(minValue);
    FIELD(maxValue);
    FIELD(wholeNumbers);
    FIELD(value);
    FIELD(onValueChanged);
}

void Slider::Operations(OperationList<Slider>& operations) {
    operations.Add("SetValue", &Slider::SetValue);
}

float Slider::Clamped(float raw) const {
    // The ends may stand in reverse order; NaN and infinities fall to the lower one.
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    float kept = std::isfinite(raw) ? Math::Clamp(raw, low, high) : low;
    if (wholeNumbers) {
        kept = Math::Round(kept);
    }
    return kept;
}

void Slider::SetValue(float newValue) {
    const float kept = Clamped(newValue);
    // Compared after clamping, so pushing on past an end makes no further calls.
    if (kept == value) {
        return;
    }
    value = kept;
    // The value and visuals are up to date before any listener runs.
    SyncVisuals();
    InvokeUiCalls(onValueChanged, Value{value}, *this, "onValueChanged");
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) {
        return 0;
    }
    // Reversed ends work too: from 10 to 0, a value of 8 gives -2 / -10 = 0.2.
    return Math::Clamp01((Clamped(value) - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(minValue + (maxValue - minValue) * Math::Clamp01(normalized));
}

void Slider::SyncVisuals() {
    value = Clamped(value);
    const float at = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        fill->anchorMin.x = 0;
        fill->anchorMax.x = at;
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin.x = at;
        handle->anchorMax.x = at;
    }
}

void Slider::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    MoveTo(event);
}

void Slider::OnDrag(const PointerEvent& event) {
    MoveTo(event);
}

void Slider::MoveTo(const PointerEvent& event) {
    if (!AcceptsPress()) {
        return;
    }
    // The handle travels along its parent; without one, along the fill's parent or the slider.
    const RectTransform* track = GetComponent<RectTransform>();
    // Order matters: the handle comes last, so its parent replaces the fill's.
    for (const Ref<RectTransform>* part : {&fillRect, &handleRect}) {
        if (RectTransform* placed = part->get(); placed && placed->parentRect()) {
            track = placed->parentRect();
        }
    }
    if (!track) {
        return;
    }
    const Rect area = track->screenRect();
    if (area.width <= 0) {
        return;
    }
    SetNormalizedValue((event.position.x - area.x) / area.width);
}

}  // namespace engine
