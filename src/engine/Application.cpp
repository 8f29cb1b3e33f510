/*
 * Keeps the application's requests and settings in function-local statics, each built on first use
 * and reached through a small accessor. Setters store a value for the frame loop to read later, so
 * quitting or changing the rate takes effect only when a loop looks. OpenURL is the exception: it
 * checks the link and calls the installed opener at once. Nothing here locks.
 */
#include "engine/Application.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/Log.h"

namespace engine {

namespace {

Application::UrlOpener& Opener() {
    static Application::UrlOpener opener;
    return opener;
}

bool& QuitFlag() {
    static bool requested = false;
    return requested;
}

int& TargetRate() {
    static int framesPerSecond = 0;
    return framesPerSecond;
}

int& RateCap() {
    static int framesPerSecond = Application::kDefaultFrameRateCap;
    return framesPerSecond;
}

bool& VsyncOn() {
    static bool on = true;
    return on;
}

bool StartsWithScheme(std::string_view url, std::string_view scheme) {
    return url.size() >= scheme.size() &&
           std::equal(scheme.begin(), scheme.end(), url.begin(), [](char wanted, char found) {
               // The cast keeps bytes above 127 from reaching std::tolower as negative values,
               // which is undefined.
               return wanted == std::tolower(static_cast<unsigned char>(found));
           });
}

bool IsWebLink(std::string_view url) {
    constexpr std::array<std::string_view, 2> schemes{"http://", "https://"};
    return std::ranges::any_of(
        schemes, [url](std::string_view scheme) { return StartsWithScheme(url, scheme); });
}

}  // namespace

bool Application::OpenURL(std::string_view url) {
    if (!IsWebLink(url)) {
        Log::Warning("Application: not opening '", url,
                     "': only links starting with http:// or https:// open");
        return false;
    }
    const std::string link(url);
    if (!Opener()) {
        Log::Info("Application: no browser here; link '", link, "' not opened");
        return false;
    }
    if (!Opener()(link)) {
        Log::Warning("Application: the link '", link, "' could not be opened");
        return false;
    }
    Log::Info("Application: opened '", link, "'");
    return true;
}

void Application::SetUrlOpener(UrlOpener opener) {
    Opener() = std::move(opener);
}

void Application::Quit() {
    if (!QuitFlag()) {
        Log::Info("Application: quit requested");
    }
    QuitFlag() = true;
}

bool Application::QuitRequested() {
    return QuitFlag();
}

void Application::ClearQuitRequest() {
    QuitFlag() = false;
}

void Application::SetTargetFrameRate(int framesPerSecond) {
    // Negative rates become 0, so PacedFrameRate has only zero and positive values to tell apart.
    TargetRate() = std::max(framesPerSecond, 0);
}

int Application::TargetFrameRate() {
    return TargetRate();
}

void Application::SetFrameRateCap(int framesPerSecond) {
    RateCap() = std::max(framesPerSecond, 0);
}

int Application::FrameRateCap() {
    return RateCap();
}

void Application::SetVsync(bool on) {
    VsyncOn() = on;
}

bool Application::Vsync() {
    return VsyncOn();
}

int Application::PacedFrameRate() {
    const int target = TargetRate();
    const int cap = RateCap();
    // With both set the lower wins: 30 under a cap of 60 gives 30, 120 gives 60. Otherwise at
    // least one is 0, so the larger is the one that limits: 0 and 60 give 60, 0 and 0 give 0.
    if (target > 0 && cap > 0) {
        return std::min(target, cap);
    }
    return std::max(target, cap);
}

}  // namespace engine
