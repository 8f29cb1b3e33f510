#pragma once

namespace engine {

// What one pump of the window's event queue means for the app, beside the input it fed.
struct PlatformEvents {
    bool quit = false;               // window closed or the system ends the app
    bool enteredBackground = false;  // phone app left the screen: commit what must survive
    bool enteredForeground = false;
    bool focusLost = false;
    bool focusGained = false;
    bool toggleFullscreen = false;  // F11 or Alt+Enter
    int resizedWidth = 0;           // pixels of the new window size; 0 when not resized
    int resizedHeight = 0;
};

// Drains SDL's event queue and feeds keys, mouse, touches and the first gamepad to Input (positions in pixels,
// y from the bottom). SDL must be initialised by the caller. Called once per frame, before
// Input::BeginFrame.
PlatformEvents PumpSdlEvents();

}  // namespace engine
