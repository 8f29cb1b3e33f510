#pragma once

#include "game/PlayerCommand.h"

// The first gamepad's part of the soldier's command, added to what the keys, the mouse and the
// on-screen controls asked: the left stick walks, the right stick looks, the right trigger
// fires, the left trigger aims, A jumps, B tapped crouches and held goes prone, X reloads, Y
// and the d-pad's right switch to the next weapon and its left to the previous one, the
// left-stick press runs until the stick, once pushed, comes back to rest, the right-stick press
// takes the knife, the right shoulder uses or picks up what is in reach. Start pauses through the
// training ground's menu.
class SoldierPad {
public:
    // B held this long goes prone instead of crouching, seconds.
    static constexpr float kProneHoldSeconds = 0.4f;

    // Called once a frame by the soldier's input driver, after the other sources.
    void AddTo(game::PlayerCommand& command);

private:
    void ReadCrouchAndProne(game::PlayerCommand& command);

    bool running_ = false;       // the left-stick press latched the run
    bool walkedBefore_ = false;  // the stick was out of its dead zone in the last frame
    float crouchHeld_ = 0;    // seconds B has been held, real time
    bool proneSent_ = false;  // this hold of B already went prone
};
