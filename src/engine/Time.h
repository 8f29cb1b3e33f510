#pragma once

#include <cstdint>

namespace engine {

// The game's clocks. Scaled time counts from the scene load and stands still at time scale
// 0; inside FixedUpdate, time and deltaTime read the fixed clock and the fixed step.
class Time {
public:
    static float time();
    static float deltaTime();
    static float unscaledDeltaTime();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float fixedTime();
    static float fixedDeltaTime() { return static_cast<float>(state_.fixedDeltaTime); }
    // The setters refuse (false, one log line) what the clock cannot take.
    static bool SetFixedDeltaTime(float seconds);  // > 0; 0.02 by default
    static float timeScale() { return static_cast<float>(state_.timeScale); }
    static bool SetTimeScale(float scale);  // >= 0
    // Moves the scene clock (and the fixed clock with it) to `seconds` since the load; timed
    // calls and waits then fall due by the new time. For tools and scenarios.
    static bool SetTime(float seconds);  // >= 0
    static int frameCount() { return static_cast<int>(state_.frameCount); }
    static bool inFixedStep() { return state_.inFixedStep; }

    // One frame runs at most this much game time worth of fixed steps, so a stall does not
    // snowball into ever more physics work.
    static constexpr double kMaxFixedTimePerFrame = 0.333;
    // Held at single precision, as the setter takes it, so a frame of exactly fixedDeltaTime()
    // owes exactly one step.
    static constexpr double kDefaultFixedDeltaTime = 0.02f;

private:
    friend class Engine;
    struct State {
        double time = 0;
        double deltaTime = 0;
        double unscaledDeltaTime = 0;
        double unscaledTime = 0;
        double realtime = 0;
        double fixedTime = 0;
        double fixedDeltaTime = kDefaultFixedDeltaTime;
        double timeScale = 1;
        double accumulator = 0;
        uint64_t frameCount = 0;
        bool inFixedStep = false;
    };
    static State state_;
};

inline Time::State Time::state_{};

}  // namespace engine
