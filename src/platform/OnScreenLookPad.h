#pragma once

#include "platform/OnScreenControls.h"

namespace platform {

// The look pad: a finger dragged on it turns the view. "Mouse X" and "Mouse Y" read its drag
// of this frame, positive right and up, 0 at rest, in the same units as the mouse. Where it
// overlaps a button the button gets the finger, so the pad may cover a large part of the
// screen.
class OnScreenLookPad : public OnScreenControl {
public:
    void Fields(engine::FieldVisitor& visitor) override;

    // Designer fields
    float sensitivity = 0.1f;  // axis units per screen pixel dragged; 0.1 matches the mouse
    float iconSize = 170;      // reference pixels of the thumb ring drawn on the pad

    std::optional<float> Axis(std::string_view name) const override;

protected:
    int claimOrder() const override { return 1; }
    engine::Rect IconRect() const override;
};

}  // namespace platform
