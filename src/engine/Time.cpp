/*
 * Reads the shared clock state out in single precision and checks changes made to it. time() and
 * deltaTime() switch to the fixed clock while inFixedStep is set; the other readers do not. A
 * refused setter leaves the state as it was.
 */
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

bool Time::SetFixedDeltaTime(float seconds) {
    // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        Log::Warning("Time: fixed step ", seconds, " ignored (it must be above 0)");
        return false;
    }
    state_.fixedDeltaTime = seconds;
    return true;
}

bool Time::SetTimeScale(float scale) {
    if (!(scale >= 0) || !std::isfinite(scale)) {
        Log::Warning("Time: time scale ", scale, " ignored (it must be 0 or more)");
        return false;
    }
    state_.timeScale = scale;
    return true;
}

bool Time::SetTime(float seconds) {
    if (!(seconds >= 0) || !std::isfinite(seconds)) {
        Log::Warning("Time: time ", seconds, " ignored (it must be 0 or more)");
        return false;
    }
    state_.time = seconds;
    state_.fixedTime = seconds;
    // Drops the fixed time still owed, so none from before the jump carries over.
    state_.accumulator = 0;
    return true;
}

}  // namespace engine
