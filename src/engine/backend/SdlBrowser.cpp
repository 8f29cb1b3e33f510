#include "engine/backend/SdlBrowser.h"

#include <SDL.h>

#include "engine/Application.h"
#include "engine/Log.h"

namespace engine {

void UseSystemBrowser() {
    // SDL hands the link to the system's opener directly, with no shell in between.
    Application::SetUrlOpener([](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) != 0) {
            Log::Warning("Application: SDL_OpenURL: ", SDL_GetError());
            return false;
        }
        return true;
    });
}

}  // namespace engine
