#pragma once

#include "engine/Time.h"

namespace infantry {

// The game counts as paused below this time scale: the in-game menu's panels stop time, and
// what the player does or sees of the world (view switch, world labels) waits for them.
inline constexpr float kPausedTimeScale = 0.01f;

inline bool GamePaused() {
    return engine::Time::timeScale() < kPausedTimeScale;
}

}  // namespace infantry
