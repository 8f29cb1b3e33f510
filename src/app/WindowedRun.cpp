#include "app/WindowedRun.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>

#include "engine/Screen.h"
#include "engine/backend/GlRenderer.h"
#include "engine/backend/SdlEvents.h"
#include "engine/backend/SdlWindow.h"
#include "engine/render/RenderSystem.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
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

int NoGraphics(const std::string& why) {
    std::cerr << "longshot: cannot draw the game: " << why
              << "\nlongshot: run with --headless to play without a window\n";
    return 2;
}

}  // namespace

int RunWindowed(engine::Engine& engine, const engine::GuiSystem& gui, const Options& options) {
    const bool screenshot = !options.screenshot.empty();
    std::string error;
    std::unique_ptr<engine::SdlWindow> window = engine::SdlWindow::Open({}, error);
    if (!window) {
        return NoGraphics(error);
    }
    std::unique_ptr<engine::GlRenderer> device = engine::GlRenderer::Create(error);
    if (!device) {
        return NoGraphics(error);
    }
    window->SetVsync(!screenshot);
    FitScreen(*window);
    engine::RenderSystem renderer;
    renderer.SetBackend(device.get());
    engine.AddSystem(renderer);

    FpsMeter meter;
    bool focused = true;
    int framesRun = 0;
    int exitCode = 0;
    Clock::time_point last = Clock::now();
    while (true) {
        const engine::PlatformEvents events = engine::PumpSdlEvents();
        if (events.quit) {
            break;
        }
        if (events.toggleFullscreen) {
            window->ToggleFullscreen();
        }
        // Both in one pump: the order is lost, and a game frozen while the player is looking
        // at it is worse than one running a moment in the background.
        focused = events.focusGained || (focused && !events.focusLost);
        if (!focused && !screenshot) {
            // No frames without focus: time stands still; the time away is not counted.
            SDL_WaitEventTimeout(nullptr, 100);
            last = Clock::now();
            continue;
        }
        FitScreen(*window);
        const Clock::time_point start = Clock::now();
        const double realSeconds =
            screenshot ? options.frameSeconds : std::chrono::duration<double>(start - last).count();
        last = start;
        engine.RunFrame(realSeconds);
        const Clock::time_point submitStart = Clock::now();
        renderer.Present(gui.LastFrame());
        const double submit = SecondsSince(submitStart) + renderer.prepareSeconds();
        ++framesRun;
        if (screenshot && framesRun >= std::max(options.frames, 1)) {
            if (!device->SavePng(options.screenshot, engine::Screen::width(),
                                 engine::Screen::height(), error)) {
                std::cerr << "longshot: " << error << "\n";
                exitCode = 2;
            } else {
                std::cout << "longshot: saved " << options.screenshot << " after " << framesRun
                          << " frames\n";
            }
            break;
        }
        window->Swap();
        if (options.fps) {
            meter.Add(SecondsSince(start), submit, renderer.stats());
        }
    }
    engine.RemoveSystem(renderer);
    return exitCode;
}

}  // namespace app
