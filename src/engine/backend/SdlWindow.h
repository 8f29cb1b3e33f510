#pragma once

#include <memory>
#include <string>

namespace engine {

// The game's window with its OpenGL 3.3 core context, current on the thread that opened it.
// Sizes are in drawable pixels, which differ from window units on high-DPI screens.
class SdlWindow {
public:
    struct Settings {
        std::string title = "Longshot";
        int width = 1280;  // window units, >= 1
        int height = 720;
        bool hidden = false;  // tests and benchmarks: draw without showing anything
    };

    // Starts SDL's video when needed (and leaves it running). Null with `error` saying why when no
    // window or GL 3.3 context can be had (no display, no driver).
    static std::unique_ptr<SdlWindow> Open(const Settings& settings, std::string& error);
    // Starts the video system, once per process (Open does it too). Its set-up may start a
    // helper process (the desktop's message bus).
    static bool StartVideo(std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    int drawableWidth() const;
    int drawableHeight() const;
    // Shows the drawn frame; waits for the display's refresh when vsync is on.
    void Swap();
    // Between the window and the whole screen at the desktop's resolution.
    void SetFullscreen(bool on);
    bool fullscreen() const;
    void SetVsync(bool on);

private:
    SdlWindow() = default;
    struct Handles;
    std::unique_ptr<Handles> handles_;
};

}  // namespace engine
