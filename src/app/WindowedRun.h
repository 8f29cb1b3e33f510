#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "engine/Engine.h"
#include "engine/ScenarioRunner.h"
#include "engine/gui/GuiSystem.h"
#include "engine/ui/UiSystem.h"

namespace app {

// The game in a window. While it exists, every engine frame ends by drawing the 3D view with
// the menu widgets and the GUI over it into the window and showing it (an engine system hooked
// at the end of the frame), so play, --screenshot and scenarios draw their frames alike.
//
// Play shows each frame at once. Runs at the fixed frame time (--screenshot, scenarios) keep
// the latest frame in the back buffer until the next one is drawn, so it can be saved as it
// was shown; the window then shows each frame one frame late, which nobody watching can tell.
class WindowedRun {
public:
    // Opens the window and the GL device at the window's size and hooks them into the engine.
    // Null with `error` saying why when no window or GL 3.3 context can be made.
    static std::unique_ptr<WindowedRun> Open(engine::Engine& engine, const engine::UiSystem& ui,
                                             const engine::GuiSystem& gui, const Options& options,
                                             std::string& error);
    ~WindowedRun();
    WindowedRun(const WindowedRun&) = delete;
    WindowedRun& operator=(const WindowedRun&) = delete;

    // Plays until the window closes. With a screenshot path it runs `frames` frames at the
    // fixed frame time, saves the last one and stops; with --fps it prints frame times, draw
    // calls and triangles once a second. While the window has no focus no frames run, so game
    // time and the sound's progress stand still (the game's own pause is untouched) until
    // focus returns. Returns the exit code: 0 done, 2 the screenshot could not be written.
    // In the browser, play hands the frames to the page's animation timer and never returns.
    int Play();

    // For a scenario in the window: makes the runner's `screenshot` step save the latest frame
    // here, until this run ends and the step is refused again as in a headless run.
    void AddScreenshotStep();

    // Writes the latest frame drawn as a PNG at the size it was drawn; a relative path is taken
    // from the working directory. False with `error` naming the file when nothing has been
    // drawn yet or the file cannot be written.
    bool SaveLatestFrame(const std::string& path, std::string& error) const;

private:
    class Presenter;
    struct Devices;

    WindowedRun(engine::Engine& engine, Options options, std::unique_ptr<Devices> devices,
                std::unique_ptr<Presenter> presenter);
    void CapturePointerWhileLooking(bool focused);
    void ApplyDisplayOptions();
#ifdef __EMSCRIPTEN__
    void PlayInBrowser();  // never returns
    void PlayBrowserFrame();
    std::chrono::steady_clock::time_point lastFrame_;
#endif

    engine::Engine& engine_;
    Options options_;
    std::unique_ptr<Devices> devices_;
    std::unique_ptr<Presenter> presenter_;
    std::optional<engine::ScenarioStepKind> replacedStep_;  // put back when this run ends
    bool pointerCaptured_ = false;
};

// The message for a run that cannot draw: the reason, and the hint to run headless. Returns
// the exit code 2.
int CannotDraw(const std::string& why);

}  // namespace app
