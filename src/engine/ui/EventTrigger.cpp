/*
 * Turns each of the two pointer callbacks into its list of designer-set calls, passing a default
 * value and the field's name.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/Fields.h"

namespace engine {

void EventTrigger::Fields(FieldVisitor& visitor) {
    FIELD(pointerDown);
    FIELD(pointerUp);
}

void EventTrigger::OnPointerDown(const PointerEvent& /*event*/) {
    InvokeUiCalls(pointerDown, Value{}, *this, "pointerDown");
}

void EventTrigger::OnPointerUp(const PointerEvent& /*event*/) {
    InvokeUiCalls(pointerUp, Value{}, *this, "pointerUp");
}

}  // namespace engine
