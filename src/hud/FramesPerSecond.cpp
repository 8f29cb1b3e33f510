#include "hud/FramesPerSecond.h"

#include <cstdio>

#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/gui/GUI.h"
#include "game/Options.h"

using namespace engine;

namespace {
constexpr float kLabelRight = 70;   // px from the right edge to the label's left
constexpr float kLabelTop = 35;     // px
constexpr float kLabelWidth = 60;   // px
constexpr float kLabelHeight = 30;  // px
}  // namespace

void FramesPerSecond::Fields(FieldVisitor& visitor) {
    FIELD(guiStyle);
    FIELD(updateInterval);
    STATE(accum);
    STATE(frames);
    STATE(timeleft);
    STATE(fps);
}

void FramesPerSecond::ClassFields(FieldVisitor& visitor) {
    STATE(shown);
}

void FramesPerSecond::Start() {
    timeleft = updateInterval;
}

// Scale over scaled frame time is the real-time rate, also in slow motion; a frozen frame
// (no game time) adds nothing.
void FramesPerSecond::Update() {
    const float frameTime = Time::deltaTime();
    if (frameTime <= 0) {
        return;
    }
    timeleft -= frameTime;
    accum += Time::timeScale() / frameTime;
    ++frames;
    if (timeleft <= 0) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", accum / static_cast<float>(frames));
        fps = text;
        timeleft = updateInterval;
        accum = 0;
        frames = 0;
    }
}

void FramesPerSecond::OnGUI() {
    if (!shown && !game::CurrentOptions().showFrameRate) {
        return;  // neither --fps nor the OPTIONS switch asks for the counter
    }
    GUI::SetSkin(&guiStyle);
    const float left = static_cast<float>(Screen::width()) - kLabelRight;
    GUI::Label(Rect(left, kLabelTop, kLabelWidth, kLabelHeight), fps);
}
