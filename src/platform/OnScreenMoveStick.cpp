/*
 * Turns the finger that holds the stick into two axis values and draws a knob to match. Axis and
 * KnobRect both start from Deflection, which stores nothing: it looks the held finger up in the
 * current touches on each call.
 */
#include "platform/OnScreenMoveStick.h"

#include <algorithm>

#include "engine/Screen.h"
#include "engine/gui/GUI.h"

namespace platform {
namespace {

constexpr std::string_view kHorizontal = "Horizontal";
constexpr std::string_view kVertical = "Vertical";
constexpr float kKnobShare = 0.45f;  // of the stick's width

}  // namespace

void OnScreenMoveStick::Fields(engine::FieldVisitor& visitor) {
    OnScreenControl::Fields(visitor);
    FIELD(reach);
    FIELD(knob);
}

std::optional<float> OnScreenMoveStick::Axis(std::string_view name) const {
    if (name != kHorizontal && name != kVertical) {
        return std::nullopt;
    }
    const engine::Vector2 stick = Deflection();
    const float value = name == kHorizontal ? stick.x : stick.y;
    // TouchInput asks the engine only when no control maps the axis, so the keyboard has to be
    // added here. The clamp holds the sum in range: stick 0.6 plus key 1 gives 1.
    return std::clamp(value + engine::Input::GetAxis(name), -1.0f, 1.0f);
}

void OnScreenMoveStick::OnGUI() {
    OnScreenControl::OnGUI();
    if (!switchedOn() || !knob) {
        return;
    }
    engine::GUI::DrawTexture(KnobRect(), knob.get());
}

engine::Vector2 OnScreenMoveStick::Deflection() const {
    const std::optional<int> held = finger();
    if (!held || reach <= 0) {
        return {};
    }
    const std::vector<engine::Touch>& touches = engine::Input::touches();
    const auto touch = std::ranges::find(touches, *held, &engine::Touch::fingerId);
    if (touch == touches.end()) {
        return {};
    }
    const engine::Vector2 middle = ScreenRect().center();  // GUI pixels, y down
    // Touch positions count y up from the bottom, GUI pixels down from the top.
    const float screenY = engine::Screen::height() - touch->position.y;
    engine::Vector2 offset{(touch->position.x - middle.x), (middle.y - screenY)};
    // On a screen 1440 high the scale is 2, so with reach 80 a finger 80 pixels right of the
    // middle gives x 0.5.
    offset = offset / (reach * ScreenScale());
    const float length = offset.magnitude();
    // Scales both axes together to keep the direction: (1, 1) becomes about (0.71, 0.71).
    return length > 1 ? offset / length : offset;
}

// The knob sits where the stick points, at most `reach` from the middle.
engine::Rect OnScreenMoveStick::KnobRect() const {
    const engine::Rect base = ScreenRect();
    const float side = base.width * kKnobShare;
    const engine::Vector2 stick = Deflection();
    const float scale = reach * ScreenScale();
    const engine::Vector2 centre{base.center().x + stick.x * scale,
                                 base.center().y - stick.y * scale};
    return {centre.x - side * 0.5f, centre.y - side * 0.5f, side, side};
}

}  // namespace platform
