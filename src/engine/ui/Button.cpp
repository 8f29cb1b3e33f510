#include "engine/ui/Button.h"

#include "engine/Fields.h"

namespace engine {

void Button::Fields(FieldVisitor& visitor) {
    Selectable::Fields(visitor);
    FIELD(onClick);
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
