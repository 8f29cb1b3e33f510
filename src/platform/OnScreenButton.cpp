#include "platform/OnScreenButton.h"

namespace platform {

void OnScreenButton::Fields(engine::FieldVisitor& visitor) {
    OnScreenControl::Fields(visitor);
    FIELD(button);
    FIELD(key);
}

// The real key still counts: a keyboard's Escape or a phone's back key is no finger on the
// screen, and taking it away would leave no way to pause but the on-screen button.
std::optional<bool> OnScreenButton::KeyDown(int code) const {
    if (key == 0 || code != key) {
        return std::nullopt;
    }
    return ThisFrame().pressed || engine::Input::GetKeyDown(code);
}

std::optional<bool> OnScreenButton::ButtonDown(std::string_view name) const {
    if (button.empty() || name != button) {
        return std::nullopt;
    }
    return ThisFrame().pressed;
}

std::optional<bool> OnScreenButton::ButtonHeld(std::string_view name) const {
    if (button.empty() || name != button) {
        return std::nullopt;
    }
    return ThisFrame().held;
}

}  // namespace platform
