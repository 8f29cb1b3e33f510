#include "app/WindowedRun.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/Application.h"
#include "engine/FieldJson.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/GlRenderer.h"
#include "engine/backend/SdlBrowser.h"
#include "engine/backend/SdlEvents.h"
#include "engine/backend/SdlWindow.h"
#include "engine/render/RenderSystem.h"
#include "game/Options.h"
#include "hud/FramesPerSecond.h"
#include "platform/OnScreenControls.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Keeps every scene at the paced frame rate (engine::Application): after each frame it sleeps
// until the next one is due, which matters where the swap does not wait for the display (vsync
// off, or a driver that ignores it). Where the swap did wait, the frame is due already and
// nothing sleeps. A late frame starts the count afresh, so the loop never races to catch up.
class FramePacer {
public:
    void Wait() {
        const int framesPerSecond = engine::Application::PacedFrameRate();
        const Clock::time_point now = Clock::now();
        if (framesPerSecond <= 0) {
            due_ = now;
            return;
        }
        due_ += std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(1.0 / framesPerSecond));
        if (due_ <= now) {
            due_ = now;
            return;
        }
        std::this_thread::sleep_until(due_);
    }

private:
    Clock::time_point due_ = Clock::now();
};

// The player's vsync setting reaches the window when it changes.
void ApplyVsync(engine::SdlWindow& window, bool& applied) {
    const bool wanted = engine::Application::Vsync();
    if (wanted != applied) {
        window.SetVsync(wanted);
        applied = wanted;
    }
}

// Frame times and counts gathered over about a second, for --fps.
struct FpsMeter {
    int frames = 0;
    double frameSeconds = 0;
    double worstFrame = 0;
    double submitSeconds = 0;  // CPU time preparing and submitting the frame's drawing
    Clock::time_point since = Clock::now();

    void Add(double frame, double submit, const engine::RenderStats& stats) {
        ++frames;
        frameSeconds += frame;
        worstFrame = std::max(worstFrame, frame);
        submitSeconds += submit;
        if (SecondsSince(since) < 1.0) {
            return;
        }
        std::printf(
            "fps %.1f  frame %.2f ms (worst %.2f)  render submit %.3f ms  draw calls %d  "
            "triangles %lld\n",
            frames / frameSeconds, 1000 * frameSeconds / frames, 1000 * worstFrame,
            1000 * submitSeconds / frames, stats.drawCalls,
            static_cast<long long>(stats.triangles));
        std::fflush(stdout);
        *this = FpsMeter{};
    }
};

void FitScreen(const engine::SdlWindow& window) {
    const int width = window.drawableWidth();
    const int height = window.drawableHeight();
    if (width > 0 && height > 0 &&
        (width != engine::Screen::width() || height != engine::Screen::height())) {
        engine::Screen::SetSize(width, height);
    }
}

}  // namespace

struct WindowedRun::Devices {
    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::GlRenderer> device;  // after the window: its context goes last
    engine::RenderSystem renderer;
};

// Draws the finished frame into the window and shows it. The engine calls EndFrame after the
// GUI passes and the destroys, and before a requested scene load replaces what was drawn.
class WindowedRun::Presenter final : public engine::EngineSystem {
public:
    Presenter(Devices& devices, const engine::UiSystem& ui, const engine::GuiSystem& gui,
              bool keepLatest, bool drainEvents)
        : devices_(devices),
          ui_(ui),
          gui_(gui),
          keepLatest_(keepLatest),
          drainEvents_(drainEvents) {}

    void EndFrame(engine::Scene& /*scene*/) override {
        if (kept_) {
            devices_.window->Swap();  // the kept frame goes on screen before the next is drawn
            kept_ = false;
        }
        const Clock::time_point start = Clock::now();
        devices_.renderer.Present({&ui_.LastFrame(), &gui_.LastFrame(), &ui_.LastOverGui()});
        submitSeconds_ = SecondsSince(start) + devices_.renderer.prepareSeconds();
        drawnWidth_ = engine::Screen::width();
        drawnHeight_ = engine::Screen::height();
        if (keepLatest_) {
            kept_ = true;
        } else {
            devices_.window->Swap();
        }
        if (drainEvents_) {
            // A scenario drives the input itself: the real mouse and keys must not reach the
            // game, but the window still answers the system.
            SDL_PumpEvents();
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        }
    }

    // True while the latest frame drawn is still in the back buffer, where it can be read.
    bool holdsFrame() const { return kept_; }
    int drawnWidth() const { return drawnWidth_; }  // pixels of the latest frame drawn
    int drawnHeight() const { return drawnHeight_; }
    double submitSeconds() const { return submitSeconds_; }  // of the latest frame, seconds

private:
    Devices& devices_;
    const engine::UiSystem& ui_;
    const engine::GuiSystem& gui_;
    const bool keepLatest_;   // runs at the fixed frame time: show each frame one frame late
    const bool drainEvents_;  // a scenario: nobody else pumps the window's events
    bool kept_ = false;
    int drawnWidth_ = 0;
    int drawnHeight_ = 0;
    double submitSeconds_ = 0;
};

std::unique_ptr<WindowedRun> WindowedRun::Open(engine::Engine& engine, const engine::UiSystem& ui,
                                               const engine::GuiSystem& gui, const Options& options,
                                               std::string& error) {
    auto devices = std::make_unique<Devices>();
    engine::SdlWindow::Settings window;
    window.width = options.windowWidth;
    window.height = options.windowHeight;
    devices->window = engine::SdlWindow::Open(window, error);
    if (!devices->window) {
        return nullptr;
    }
    // Touch devices are known once the video system runs, that is once the window is open.
    if (SDL_GetNumTouchDevices() > 0) {
        platform::OnScreenControl::SetShown(true);
    }
    devices->device = engine::GlRenderer::Create(error);
    if (!devices->device) {
        return nullptr;
    }
    const bool screenshot = !options.screenshot.empty();
    const bool scenario = !options.scenario.empty();
    // A scenario in a window goes at the display's pace; a screenshot run as fast as it can.
    devices->window->SetVsync(!screenshot && engine::Application::Vsync());
    FitScreen(*devices->window);
    devices->renderer.SetBackend(devices->device.get());
    auto presenter =
        std::make_unique<Presenter>(*devices, ui, gui, screenshot || scenario, scenario);
    return std::unique_ptr<WindowedRun>(
        new WindowedRun(engine, options, std::move(devices), std::move(presenter)));
}

WindowedRun::WindowedRun(engine::Engine& engine, Options options, std::unique_ptr<Devices> devices,
                         std::unique_ptr<Presenter> presenter)
    : engine_(engine),
      options_(std::move(options)),
      devices_(std::move(devices)),
      presenter_(std::move(presenter)) {
    engine_.AddSystem(devices_->renderer);
    engine_.AddSystem(*presenter_);
    FramesPerSecond::shown = options_.fps;  // the frame counter shows beside the printed figures
}

WindowedRun::~WindowedRun() {
    if (replacedStep_) {
        RegisterScenarioStep(replacedStep_->name, replacedStep_->handler,
                             replacedStep_->parameters);
    }
    engine_.RemoveSystem(*presenter_);
    engine_.RemoveSystem(devices_->renderer);
}

// Mouse look keeps the pointer in the window while the live input driver asks for it (a
// mission runs); a panel (pause, win, fail), another scene or a lost focus gives it back.
void WindowedRun::CapturePointerWhileLooking(bool focused) {
    const bool capture = focused && engine::Input::pointerCaptureWanted();
    if (capture != pointerCaptured_) {
        pointerCaptured_ = capture;
        SDL_SetRelativeMouseMode(capture ? SDL_TRUE : SDL_FALSE);
    }
}

// Fullscreen and vsync as the player set them, whenever they change (also from the OPTIONS
// screen in play).
void WindowedRun::ApplyDisplayOptions() {
    const game::Options& options = game::CurrentOptions();
    engine::SdlWindow& window = *devices_->window;
    window.SetFullscreen(options.fullscreen);
    engine::Application::SetVsync(options.vsync);  // the window follows at the frame's end
    engine::Application::SetFrameRateCap(options.frameRateCap);
}

int WindowedRun::Play() {
#ifdef __EMSCRIPTEN__
    if (options_.screenshot.empty()) {
        PlayInBrowser();
    }
#endif
    const bool screenshot = !options_.screenshot.empty();
    engine::SdlWindow& window = *devices_->window;
    FpsMeter meter;
    FramePacer pacer;
    bool vsync = engine::Application::Vsync();
    bool focused = true;
    int framesRun = 0;
    Clock::time_point last = Clock::now();
    if (!screenshot) {
        engine::UseSystemBrowser();  // the player's own links; screenshot runs open none
    }
    while (true) {
        const engine::PlatformEvents events = engine::PumpSdlEvents();
        if (events.quit || engine::Application::QuitRequested()) {
            return 0;
        }
        if (events.toggleFullscreen) {
            game::Options options = game::CurrentOptions();
            options.fullscreen = !options.fullscreen;  // F11 changes the setting, which stays
            game::SetOptions(options);
        }
        if (!screenshot) {
            ApplyDisplayOptions();
        }
        if (events.fingerDown) {
            platform::OnScreenControl::SetShown(true);  // a touch screen no device list told of
        }
        // Both in one pump: the order is lost, and a game frozen while the player is looking
        // at it is worse than one running a moment in the background.
        const bool wasFocused = focused;
        focused = events.focusGained || (focused && !events.focusLost);
        engine::AudioSystem* audio = engine::AudioSystem::Current();
        if (audio && focused != wasFocused && !screenshot) {
            audio->backend().SetPaused(!focused);  // sound stands still with game time
        }
        if (!focused && !screenshot) {
            // No frames without focus: time stands still; the time away is not counted.
            SDL_WaitEventTimeout(nullptr, 100);
            last = Clock::now();
            continue;
        }
        FitScreen(window);
        const Clock::time_point start = Clock::now();
        const double realSeconds = screenshot ? options_.frameSeconds
                                              : std::chrono::duration<double>(start - last).count();
        last = start;
        engine_.RunFrame(realSeconds);  // drawn and shown at its end
        ++framesRun;
        CapturePointerWhileLooking(focused);
        if (screenshot && framesRun >= std::max(options_.frames, 1)) {
            std::string error;
            if (!SaveLatestFrame(options_.screenshot, error)) {
                std::cerr << "longshot: " << error << "\n";
                return 2;
            }
            std::cout << "longshot: saved " << options_.screenshot << " after " << framesRun
                      << " frames\n";
            return 0;
        }
        if (!screenshot && framesRun == options_.frames) {
            return 0;  // a timed launch: the frames asked for are shown
        }
        if (options_.fps) {
            meter.Add(SecondsSince(start), presenter_->submitSeconds(), devices_->renderer.stats());
        }
        if (!screenshot) {
            ApplyVsync(window, vsync);
            pacer.Wait();
        }
    }
}

#ifdef __EMSCRIPTEN__
// A page must not block: the browser calls each frame from its animation timer
// (requestAnimationFrame), which also paces the frames and stops them in a hidden tab. The
// call leaves main's stack behind for good, so the game lives on the heap (main.cpp).
void WindowedRun::PlayInBrowser() {
    engine::UseSystemBrowser();
    lastFrame_ = Clock::now();
    const auto frame = [](void* run) { static_cast<WindowedRun*>(run)->PlayBrowserFrame(); };
    emscripten_set_main_loop_arg(frame, this, 0, true);
}

void WindowedRun::PlayBrowserFrame() {
    const engine::PlatformEvents events = engine::PumpSdlEvents();
    if (events.quit || engine::Application::QuitRequested()) {
        // A page cannot close itself: the frames stop and the page says the game has ended.
        emscripten_cancel_main_loop();
        EM_ASM(if (Module.onQuit) Module.onQuit(););
        return;
    }
    if (events.toggleFullscreen) {
        devices_->window->SetFullscreen(
            !devices_->window->fullscreen());  // granted at a key or click
    }
    if (events.fingerDown) {
        platform::OnScreenControl::SetShown(true);  // browsers tell of touch at the first finger
    }
    FitScreen(*devices_->window);
    const Clock::time_point start = Clock::now();
    const double frameSeconds = std::chrono::duration<double>(start - lastFrame_).count();
    engine_.RunFrame(frameSeconds);
    lastFrame_ = start;
    CapturePointerWhileLooking(true);
    if (options_.fps) {
        // The browser draws in a process of its own after the frame returns, so the time from
        // one frame to the next is what the frame cost.
        static FpsMeter meter;
        meter.Add(frameSeconds, presenter_->submitSeconds(), devices_->renderer.stats());
    }
}
#endif

void WindowedRun::AddScreenshotStep() {
    const engine::ScenarioStepKind* current = engine::FindScenarioStep("screenshot");
    if (current && !replacedStep_) {
        replacedStep_ = *current;
    }
    engine::RegisterScenarioStep(
        "screenshot", [this](engine::ScenarioContext& context, const nlohmann::json& step) {
            const nlohmann::json& file = step["screenshot"];
            if (!file.is_string() || file.get_ref<const std::string&>().empty()) {
                engine::ScenarioContext::Refuse("screenshot: expected a file name, found " +
                                                engine::DescribeJson(file));
            }
            const std::string path = context.ClaimOutputFile(file.get_ref<const std::string&>());
            std::string error;
            if (!SaveLatestFrame(path, error)) {
                engine::ScenarioContext::Refuse("screenshot: " + error);
            }
            engine::Log::Info("Screenshot: saved ", path);
        });
}

bool WindowedRun::SaveLatestFrame(const std::string& path, std::string& error) const {
    if (!presenter_->holdsFrame()) {
        error = "no frame has been drawn yet to save as " + path + "; run a frame first";
        return false;
    }
    return devices_->device->SavePng(path, presenter_->drawnWidth(), presenter_->drawnHeight(),
                                     error);
}

int CannotDraw(const std::string& why) {
    std::cerr << "longshot: cannot draw the game: " << why
              << "\nlongshot: run with --headless to play without a window\n";
    return 2;
}

}  // namespace app
