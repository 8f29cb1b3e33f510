#pragma once

#include "engine/Input.h"
#include "engine/Time.h"

namespace game {

// The game counts as paused below this time scale: the pause panels and the ad break set it to
// 0, and look, fire, keys and HUD easing wait while it holds. Slow motion stays above it.
inline constexpr float kPausedTimeScale = 0.01f;

inline bool GamePaused() {
    return engine::Time::timeScale() < kPausedTimeScale;
}

// Start pauses and resumes as Escape does.
inline bool PadPauseDown() {
    return engine::Input::GetGamepadButtonDown(engine::GamepadButton::Start);
}

// B goes back a panel in the menus and on the pause panels, as Escape does.
inline bool PadBackDown() {
    return engine::Input::GetGamepadButtonDown(engine::GamepadButton::B);
}

// The pad that drove went away: play pauses (and only pauses) for the player to pick it up.
inline bool PadLost() {
    return engine::Input::gamepadDisconnectedThisFrame();
}

}  // namespace game
