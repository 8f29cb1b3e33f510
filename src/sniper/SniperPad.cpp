/*
 * Merges this frame's gamepad input into a command that may already hold input from elsewhere.
 * Flags are or-ed and amounts are added, so an idle pad changes nothing and never cancels a key
 * that is held.
 */
#include "sniper/SniperPad.h"

#include "engine/Input.h"
#include "engine/Time.h"
#include "game/PadResponse.h"

using namespace engine;

void AddSniperPadCommand(game::PlayerCommand& command) {
    const Vector2 stick{Input::GetGamepadAxis(GamepadAxis::RightX),
                        Input::GetGamepadAxis(GamepadAxis::RightY)};
    // Real time: the stick turns the view as fast in slow motion as the mouse does.
    command.lookDegrees +=
        game::StickLookDegrees(stick, Time::unscaledDeltaTime(), game::ActivePadTuning());
    command.fireHeld = command.fireHeld || Input::GetGamepadAxisHeld(GamepadAxis::TriggerRight);
    command.fireDown = command.fireDown || Input::GetGamepadAxisDown(GamepadAxis::TriggerRight);
    // The right shoulder steps in and the left one back; both pressed in the same frame add up to
    // 0.
    command.zoomSteps += (Input::GetGamepadButtonDown(GamepadButton::RightShoulder) ? 1 : 0) -
                         (Input::GetGamepadButtonDown(GamepadButton::LeftShoulder) ? 1 : 0);
    command.scopeToggle =
        command.scopeToggle || Input::GetGamepadAxisDown(GamepadAxis::TriggerLeft);
    command.holdBreath = command.holdBreath || Input::GetGamepadButton(GamepadButton::A);
    command.reload = command.reload || Input::GetGamepadButtonDown(GamepadButton::X);
}
