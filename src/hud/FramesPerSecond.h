#pragma once

#include <string>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/gui/GUIStyle.h"

// A frame-rate label in the upper right corner: the real-time rate averaged over each
// interval of game time, with two decimals. Shows nothing until the first interval ends, and
// nothing at all unless the player asked for it (`shown`): it is a tool, not part of the HUD.
class FramesPerSecond : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;
    static void ClassFields(engine::FieldVisitor& visitor);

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

    // Class-wide: the label is drawn only while this is on; set by --fps and by the player's
    // show-frame-rate option. The rate is measured either way.
    static inline bool shown = false;
};
