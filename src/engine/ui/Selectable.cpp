/*
 * Counts the pointers holding a widget down and chooses its tint from that. Pointer events change
 * only the count, so a new state shows after the next ApplyTint().
 */
#include "engine/ui/Selectable.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"

namespace engine {

void Selectable::Fields(FieldVisitor& visitor) {
    FIELD(interactable);
    FIELD(targetGraphic);
    FIELD(normalColor);
    FIELD(pressedColor);
    FIELD(disabledColor);
}

bool Selectable::AcceptsPress() const {
    return interactable && isActiveAndEnabled();
}

void Selectable::OnPointerDown(const PointerEvent& /*event*/) {
    ++pressCount_;
}

void Selectable::OnPointerUp(const PointerEvent& /*event*/) {
    // A release can follow OnDisable(), which has already cleared the count.
    if (pressCount_ > 0) {
        --pressCount_;
    }
}

void Selectable::OnDisable() {
    pressCount_ = 0;
}

void Selectable::ApplyTint() {
    Graphic* graphic = targetGraphic ? targetGraphic.get() : GetComponent<Graphic>();
    if (!graphic) {
        return;
    }
    // Disabled wins over pressed.
    if (!interactable) {
        graphic->SetStateTint(disabledColor);
    } else {
        graphic->SetStateTint(isPressed() ? pressedColor : normalColor);
    }
}

}  // namespace engine
