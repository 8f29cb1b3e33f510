#pragma once

#include "platform/OnScreenControls.h"

namespace platform {

// The walking stick of the soldier's touch controls, at the bottom left: a finger that touches
// down on it and slides from the stick's middle walks the soldier. "Horizontal" and "Vertical"
// read the finger's offset from the middle, -1..1 each (right and up positive), full at
// `reach` reference pixels and no more beyond it, 0 at rest. The keyboard's own axes still add
// in, so W/A/S/D walk also while the touch controls show (--touch on desktop).
class OnScreenMoveStick : public OnScreenControl {
public:
    void Fields(engine::FieldVisitor& visitor) override;

    // Designer fields
    float reach = 80;                          // reference pixels from the middle to full stick
    engine::AssetRef<engine::Texture2D> knob;  // drawn under the finger; none draws none

    std::optional<float> Axis(std::string_view name) const override;
    void OnGUI() override;

    // The stick's offset this frame, each axis -1..1, y up; zero while no finger holds it.
    engine::Vector2 Deflection() const;

private:
    engine::Rect KnobRect() const;
};

}  // namespace platform
