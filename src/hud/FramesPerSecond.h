#pragma once

#include <string>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/gui/GUIStyle.h"

// A frame-rate label in the upper right corner: the real-time rate averaged over each
// interval of game time, with two decimals. Shows nothing until the first interval ends.
class FramesPerSecond : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;

    void Start() override;
    void Update() override;
    void OnGUI() override;

    // Designer fields
    engine::GUISkin guiStyle;     // skin of the label
    float updateInterval = 0.5f;  // s of game time between display updates, > 0

    // Runtime state
    float accum = 0;     // sum of the per-frame rates in this interval, frames per second
    int frames = 0;      // frames in this interval
    float timeleft = 0;  // s of game time left in this interval
    std::string fps;     // the text shown
};
