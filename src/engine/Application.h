#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// What the game asks of the running application beyond its scenes: opening a web link in the
// system's browser, quitting and the frame rate to run at.
class Application {
public:
    // Hands the link to the opener when it is a web link (it starts with "http://" or
    // "https://", the scheme in any case); anything else, an empty link included, opens
    // nothing and logs one line. Returns whether the link was handed on.
    static bool OpenURL(std::string_view url);

    // Who opens the links: the windowed build sets the system browser, tests a recorder.
    // Without one (headless) a web link is only logged. The opener returns whether it worked.
    using UrlOpener = std::function<bool(const std::string& url)>;
    static void SetUrlOpener(UrlOpener opener);

    // Asks the application to end after this frame; the windowed loop and the scenario runner
    // stop there.
    static void Quit();
    static bool QuitRequested();
    // Called when a run begins (and by tests), so an earlier request does not end it.
    static void ClearQuitRequest();

    // The frame rate the game asks for: the windowed loop waits out what is left of a frame
    // that ends sooner. 0 (at launch) or less: as fast as the display takes frames.
    static void SetTargetFrameRate(int framesPerSecond);
    static int TargetFrameRate();

    // The player's settings (the options screen calls these): the most frames a second in
    // every scene, kDefaultFrameRateCap at launch, 0 or less for no cap; and whether the swap
    // waits for the display (on at launch). The windowed loop applies both from its next frame.
    static constexpr int kDefaultFrameRateCap = 60;
    static void SetFrameRateCap(int framesPerSecond);
    static int FrameRateCap();
    static void SetVsync(bool on);
    static bool Vsync();
    // What the windowed loop keeps to: the game's target frame rate, held under the cap; the
    // cap alone when the game asks for none; 0 when neither limits it.
    static int PacedFrameRate();
};

}  // namespace engine
