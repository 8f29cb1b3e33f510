#include "platform/OnScreenLookPad.h"

namespace platform {
namespace {

constexpr std::string_view kLookX = "Mouse X";
constexpr std::string_view kLookY = "Mouse Y";

}  // namespace

void OnScreenLookPad::Fields(engine::FieldVisitor& visitor) {
    OnScreenControl::Fields(visitor);
    FIELD(sensitivity);
    FIELD(iconSize);
}

std::optional<float> OnScreenLookPad::Axis(std::string_view name) const {
    if (name == kLookX) {
        return ThisFrame().moved.x * sensitivity;
    }
    if (name == kLookY) {
        return ThisFrame().moved.y * sensitivity;
    }
    return std::nullopt;
}

// A thumb ring where the finger came down, or in the middle of the pad at rest.
engine::Rect OnScreenLookPad::IconRect() const {
    const float side = iconSize * ScreenScale();
    const engine::Vector2 centre = finger() ? pressPoint() : ScreenRect().center();
    return {centre.x - side * 0.5f, centre.y - side * 0.5f, side, side};
}

}  // namespace platform
