/*
 * Sends a pointer click and the named Press operation through one method, so both meet the same
 * AcceptsPress check before the onClick calls are made with a default value.
 */
#include "engine/ui/Button.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"

namespace engine {

void Button::Fields(FieldVisitor& visitor) {
    Selectable::Fields(visitor);
    FIELD(onClick);
}

void Button::Operations(OperationList<Button>& operations) {
    operations.Add("Press", &Button::Press);
}

void Button::OnPointerClick(const PointerEvent& /*event*/) {
    Press();
}

void Button::Press() {
    if (!AcceptsPress()) {
        return;
    }
    InvokeUiCalls(onClick, Value{}, *this, "onClick");
}

}  // namespace engine
