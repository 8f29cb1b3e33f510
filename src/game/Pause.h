#pragma once

#include "engine/Time.h"

namespace game {

// The game counts as paused below this time scale: the pause panels and the ad break set it to
// 0, and look, fire, keys and HUD easing wait while it holds. Slow motion stays above it.
inline constexpr float kPausedTimeScale = 0.01f;

inline bool GamePaused() {
    return engine::Time::timeScale() < kPausedTimeScale;
}

}  // namespace game
