#pragma once

#include <string>

#include "platform/OnScreenControls.h"

namespace platform {

// A button of the touch kit: while a finger holds it, its button name reads held (and went
// down in the frame the finger touched down); its key code went down once per press, or when
// the real key went down. The fire button maps "Fire1", the pause button key 27, the reload
// button key 114.
class OnScreenButton : public OnScreenControl {
public:
    void Fields(engine::FieldVisitor& visitor) override;

    // Designer fields
    std::string button;  // button name it maps, e.g. "Fire1"; empty maps none
    int key = 0;         // key code it maps, e.g. 27; 0 maps none

    std::optional<bool> KeyDown(int code) const override;
    std::optional<bool> ButtonDown(std::string_view name) const override;
    std::optional<bool> ButtonHeld(std::string_view name) const override;
};

}  // namespace platform
