/*
 * Opens a window with its OpenGL context and passes later calls on to SDL. Open works in a fixed
 * order: video, GL library, context attributes, window, context. When a step fails it returns
 * null, and the half-built object's destructor releases what was already made.
 */
#include "engine/backend/SdlWindow.h"

#include <SDL.h>

namespace engine {

// Defined here so that the header needs no SDL types. The context goes before the window it was
// made for, and either may be null when Open stopped early.
struct SdlWindow::Handles {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    ~Handles() {
        if (context) {
            SDL_GL_DeleteContext(context);
        }
        if (window) {
            SDL_DestroyWindow(window);
        }
    }
};

// Video stays up for the life of the process once started.
bool SdlWindow::StartVideo(std::string& error) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video: ") + SDL_GetError();
        return false;
    }
    return true;
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const Settings& settings, std::string& error) {
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    window->handles_ = std::make_unique<Handles>();
    Handles& handles = *window->handles_;
    if (!StartVideo(error)) {
        return nullptr;
    }
    // Holding one load of the GL library of our own keeps the driver loaded when a window
    // closes, so the next window (a test, a benchmark) finds it in place.
    static const bool glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
    // The load is tried once per process, so its outcome, failure included, holds for every later
    // Open.
    if (!glLoaded) {
        error = std::string("no OpenGL library: ") + SDL_GetError();
        return nullptr;
    }
#ifdef __EMSCRIPTEN__
    // WebGL 2, that is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.hidden) {
        flags |= SDL_WINDOW_HIDDEN;
    }
    handles.window =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         settings.width, settings.height, flags);
    if (!handles.window) {
        error = std::string("no window: ") + SDL_GetError();
        return nullptr;
    }
    handles.context = SDL_GL_CreateContext(handles.window);
    if (!handles.context) {
        error = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
        return nullptr;
    }
    return window;
}

// Defaulted here and not in the header, because unique_ptr needs the complete Handles to delete
// it.
SdlWindow::~SdlWindow() = default;

int SdlWindow::drawableWidth() const {
    int width = 0;
    SDL_GL_GetDrawableSize(handles_->window, &width, nullptr);
    return width;
}

int SdlWindow::drawableHeight() const {
    int height = 0;
    SDL_GL_GetDrawableSize(handles_->window, nullptr, &height);
    return height;
}

void SdlWindow::Swap() {
    SDL_GL_SwapWindow(handles_->window);
}

void SdlWindow::SetFullscreen(bool on) {
    if (on != fullscreen()) {
        SDL_SetWindowFullscreen(handles_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
}

bool SdlWindow::fullscreen() const {
    // The desktop flag contains the plain fullscreen bit, so the test is true for either kind of
    // fullscreen.
    return SDL_GetWindowFlags(handles_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void SdlWindow::SetVsync(bool on) {
    // The interval applies to the context current on the calling thread, not to a given window. A
    // driver may refuse it, and that result is not reported.
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

}  // namespace engine
