#pragma once

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiPart.h"

namespace engine {

// The part that Button, Toggle and Slider share: whether it takes presses, and the tint its
// target graphic shows while pressed or disabled.
class Selectable : public Behaviour, public PressHandler, private UiPart {
public:
    // Designer fields
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // tinted by the state; empty: the graphic on this object
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    void Fields(FieldVisitor& visitor) override;

    bool AcceptsPress() const override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

    bool isPressed() const { return pressCount_ > 0; }
    // Puts the state's tint on the target graphic; the UI calls it before drawing.
    void ApplyTint();

protected:
    void OnDisable() override;

private:
    int pressCount_ = 0;  // fingers holding it down
};

}  // namespace engine
