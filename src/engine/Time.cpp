#include "engine/Time.h"

#include <cmath>

#include "engine/Log.h"

namespace engine {

float Time::time() {
    return static_cast<float>(state_.inFixedStep ? state_.fixedTime : state_.time);
}

float Time::deltaTime() {
    return static_cast<float>(state_.inFixedStep ? state_.fixedDeltaTime : state_.deltaTime);
}

float Time::unscaledDeltaTime() {
    return static_cast<float>(state_.unscaledDeltaTime);
}

float Time::unscaledTime() {
    return static_cast<float>(state_.unscaledTime);
}

float Time::realtimeSinceStartup() {
    return static_cast<float>(state_.realtime);
}

float Time::fixedTime() {
    return static_cast<float>(state_.fixedTime);
}

void Time::SetFixedDeltaTime(float seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        Log::Warning("Time: fixed step ", seconds, " ignored (it must be above 0)");
        return;
    }
    state_.fixedDeltaTime = seconds;
}

void Time::SetTimeScale(float scale) {
    if (!(scale >= 0) || !std::isfinite(scale)) {
        Log::Warning("Time: time scale ", scale, " ignored (it must be 0 or more)");
        return;
    }
    state_.timeScale = scale;
}

}  // namespace engine
