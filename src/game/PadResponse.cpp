/*
 * Turns raw pad sticks into look and walk. ShapeStick does the shaping for both: StickLookDegrees
 * scales its result by look speed and frame time, while PadWalk first sets the curve to linear.
 */
#include "game/PadResponse.h"

#include "game/Options.h"

#include <algorithm>
#include <cmath>

#include "engine/Input.h"

namespace game {

PadTuning ActivePadTuning() {
    const Options& options = CurrentOptions();
    return {options.padDeadZone, options.padResponseCurve, options.padLookSpeed};
}

engine::Vector2 ShapeStick(engine::Vector2 stick, const PadTuning& tuning) {
    const float reach = std::hypot(stick.x, stick.y);
    // The cap at 0.99 keeps the divisor 1 - deadZone above zero.
    const float deadZone = std::clamp(tuning.deadZone, 0.0f, 0.99f);
    // Negated so that a NaN reach also rests; past here reach is above zero and can divide.
    if (!(reach > deadZone)) {
        return {};
    }
    const float past = std::min(1.0f, (reach - deadZone) / (1 - deadZone));
    const float shaped = std::pow(past, std::max(tuning.responseCurve, 0.01f));
    // With dead zone 0.2 and curve 2, a reach of 0.6 gives past 0.5 and shaped 0.25.
    return stick * (shaped / reach);
}

engine::Vector2 StickLookDegrees(engine::Vector2 stick, float deltaTime, const PadTuning& tuning) {
    return ShapeStick(stick, tuning) * (tuning.lookSpeed * deltaTime);
}

engine::Vector2 PadWalk(const PadTuning& tuning) {
    PadTuning deadZoneOnly = tuning;
    deadZoneOnly.responseCurve = 1;
    const engine::Vector2 stick{engine::Input::GetGamepadAxis(engine::GamepadAxis::LeftX),
                                engine::Input::GetGamepadAxis(engine::GamepadAxis::LeftY)};
    return ShapeStick(stick, deadZoneOnly);
}

engine::Vector2 PadLookUnits(engine::Vector2 degrees, engine::Vector2 degreesPerUnit) {
    const auto units = [](float turn, float perUnit) { return perUnit > 0 ? turn / perUnit : 0; };
    return {units(degrees.x, degreesPerUnit.x), units(degrees.y, degreesPerUnit.y)};
}

}  // namespace game
