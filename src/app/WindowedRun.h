#pragma once

#include "app/CommandLine.h"
#include "engine/Engine.h"
#include "engine/gui/GuiSystem.h"

namespace app {

// The game in a window: events in, one engine frame, the 3D view and the GUI out, until the
// window closes. With a screenshot path it runs `frames` frames at the fixed frame time, saves
// the last one and stops; with --fps it prints frame times, draw calls and triangles once a
// second. While the window has no focus no frames run, so game time and the sound's
// progress stand still (the game's own pause is untouched) until focus returns.
// Returns the exit code: 0 done, 2 no window or GL context could be made (the message
// suggests --headless) or the screenshot could not be written.
int RunWindowed(engine::Engine& engine, const engine::GuiSystem& gui, const Options& options);

}  // namespace app
