#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Engine.h"
#include "engine/Input.h"

// A game's engine run frame by frame at 60 Hz, with the back key a player presses.
class GameTest : public ::testing::Test {
protected:
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.RunFrame(1.0 / 60.0);
        }
    }
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds * 60))); }

    // Escape goes down in the next frame.
    void PressBack() {
        engine::Input::PressKey(27);
        Frames(1);
        engine::Input::ReleaseKey(27);
        Frames(1);
    }

    engine::Engine engine;  // made first and gone last: the fixtures' systems live inside it
};
