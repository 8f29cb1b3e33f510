/*
 * Drains SDL's event queue and splits what it finds two ways: player input goes straight into
 * Input's static calls, while news of the window and the app's life gathers in the PlatformEvents
 * that the pump returns. Feed picks a handler by event type, and the handlers translate SDL's
 * codes through small lookups whose nullopt means the event is dropped. Pointer positions pass
 * through ScreenOf, which turns window points into pixels. Two function-local statics outlive a
 * pump, the table of touching fingers and the one open gamepad; nothing locks them, so pumping
 * belongs on a single thread.
 */
#include "engine/backend/SdlEvents.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "engine/Assets.h"
#include "engine/Input.h"
#include "engine/Log.h"

namespace engine {
namespace {

// SDL's codes for keys without a character have bit 30 set, so they cannot fall in the ASCII range
// tested first. A key that none of the three steps knows gives nullopt, and both key handlers then
// ignore it.
std::optional<int> KeyCodeFromSdl(SDL_Keycode sym) {
    // SDL names printable keys, backspace, tab, return, escape and delete by their ASCII code,
    // as the game does.
    if (sym >= 0 && sym < 128) {
        return static_cast<int>(sym);
    }
    switch (sym) {
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        // The keypad's Enter shares a code with the main Return key, so the game sees one key.
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_AC_BACK:
            return KeyCode::Escape;  // the phone's back key pauses and leaves menus
        default:
            break;
    }
    // The offset relies on both numberings being consecutive: SDLK_F5 is SDLK_F1 + 4 and becomes
    // KeyCode::F1 + 4.
    if (sym >= SDLK_F1 && sym <= SDLK_F12) {
        return KeyCode::F1 + static_cast<int>(sym - SDLK_F1);
    }
    return std::nullopt;
}

// SDL numbers the buttons left 1, middle 2, right 3, while Input is given left 0, right 1, middle
// 2. Subtracting one would therefore swap right and middle.
std::optional<int> MouseButtonFromSdl(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            return std::nullopt;
    }
}

// The window an event belongs to, in pixels. SDL reports pointer positions in window points,
// which differ from pixels on high-density screens. Without any window the size reads 0.
struct Screen {
    float width = 0;   // pixels
    float height = 0;  // pixels
    float pixelsPerPointX = 1;
    float pixelsPerPointY = 1;
};

// An id that names no window falls back to the window with keyboard focus, then to the one under
// the mouse. The sizes are read again on each call, so a resize or a move to a denser screen
// counts from the next event on.
Screen ScreenOf(Uint32 windowId) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (window == nullptr) {
        window = SDL_GetKeyboardFocus();
    }
    if (window == nullptr) {
        window = SDL_GetMouseFocus();
    }
    Screen screen;
    if (window == nullptr) {
        return screen;
    }
    int points[2] = {0, 0};
    int pixels[2] = {0, 0};
    SDL_GetWindowSize(window, &points[0], &points[1]);
    SDL_GetWindowSizeInPixels(window, &pixels[0], &pixels[1]);
    screen.width = static_cast<float>(pixels[0]);
    screen.height = static_cast<float>(pixels[1]);
    // A window 1280 points wide with 2560 pixels gives a scale of 2. A window without area keeps
    // the scale of 1 instead of dividing by zero.
    if (points[0] > 0 && points[1] > 0) {
        screen.pixelsPerPointX = screen.width / static_cast<float>(points[0]);
        screen.pixelsPerPointY = screen.height / static_cast<float>(points[1]);
    }
    return screen;
}

// SDL counts y from the top, so it is scaled first and then taken from the pixel height. In a
// window 720 points and 1440 pixels high, y = 100 becomes 1440 - 200 = 1240.
Vector2 PointerPixels(Uint32 windowId, float x, float y) {
    Screen screen = ScreenOf(windowId);
    return Vector2{x * screen.pixelsPerPointX, screen.height - y * screen.pixelsPerPointY};
}

// SDL's finger ids are large and device-bound; the game sees small ids, the lowest free one
// at touch-down, as phones number fingers.
struct FingerKey {
    // The device is part of the key because two touch devices may use the same finger id. The
    // defaulted comparison supplies the ordering std::map needs.
    SDL_TouchID device;
    SDL_FingerID finger;
    auto operator<=>(const FingerKey&) const = default;
};

// Holds the fingers now down: SmallFingerId adds an entry and FeedFinger erases it when the finger
// lifts. An entry left behind would keep its small id taken.
std::map<FingerKey, int>& Fingers() {
    static std::map<FingerKey, int> fingers;
    return fingers;
}

// A known finger keeps its id for the whole touch. With fingers 0 and 1 down, lifting 0 frees that
// id; the next finger gets 0 while the other stays 1.
int SmallFingerId(FingerKey key) {
    std::map<FingerKey, int>& fingers = Fingers();
    auto found = fingers.find(key);
    if (found != fingers.end()) {
        return found->second;
    }
    int id = 0;
    // With n fingers in the map some id from 0 to n is free, so the search ends.
    while (std::ranges::any_of(fingers, [id](const auto& entry) { return entry.second == id; })) {
        ++id;
    }
    fingers.emplace(key, id);
    return id;
}

void FeedKeyDown(const SDL_KeyboardEvent& key, PlatformEvents& out) {
    // Auto-repeat is dropped before the shortcut test too, so holding F11 toggles fullscreen once
    // and not over and over.
    if (key.repeat != 0) {
        return;
    }
    SDL_Keycode sym = key.keysym.sym;
    // KMOD_ALT matches either Alt key. Alt's own press has its own event and still reaches Input;
    // only the Return is held back.
    bool altEnter = (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT);
    if (sym == SDLK_F11 || altEnter) {
        out.toggleFullscreen = true;  // the window's own key, not the game's
        return;
    }
    if (std::optional<int> code = KeyCodeFromSdl(sym)) {
        Input::PressKey(*code);
    }
}

// The shortcuts are not filtered here, so Input can receive a release of F11 or Return whose press
// it never got. This also lets go of a Return that was pressed before Alt went down.
void FeedKeyUp(const SDL_KeyboardEvent& key) {
    if (std::optional<int> code = KeyCodeFromSdl(key.keysym.sym)) {
        Input::ReleaseKey(*code);
    }
}

// SDL also reports touches as mouse events; the touch events already carry them.
void FeedMouseButton(const SDL_MouseButtonEvent& button) {
    std::optional<int> index = MouseButtonFromSdl(button.button);
    if (button.which == SDL_TOUCH_MOUSEID || !index) {
        return;
    }
    // The pointer moves first, so the press or release counts at the place of the click even when
    // no motion event came before it.
    Input::MoveMouse(
        PointerPixels(button.windowID, static_cast<float>(button.x), static_cast<float>(button.y)));
    if (button.state == SDL_PRESSED) {
        Input::PressMouseButton(*index);
    } else {
        Input::ReleaseMouseButton(*index);
    }
}

// The relative motion keeps coming while the pointer is captured for looking around.
void FeedMouseMotion(const SDL_MouseMotionEvent& motion) {
    if (motion.which == SDL_TOUCH_MOUSEID) {
        return;
    }
    Screen screen = ScreenOf(motion.windowID);
    Input::MoveMouse(
        PointerPixels(motion.windowID, static_cast<float>(motion.x), static_cast<float>(motion.y)));
    // SDL's yrel grows downwards, so it is negated to match y from the bottom. Moving up 3 points
    // at 2 pixels per point arrives as -3 and is fed as +6.
    Input::AddMouseMotion(static_cast<float>(motion.xrel) * screen.pixelsPerPointX,
                          -static_cast<float>(motion.yrel) * screen.pixelsPerPointY);
}

void FeedMouseWheel(const SDL_MouseWheelEvent& wheel) {
    if (wheel.which == SDL_TOUCH_MOUSEID) {
        return;
    }
    // With natural scrolling SDL marks the values as flipped; the factor -1 turns them back, so
    // both settings feed the same sign. The precise values keep the fractions that touchpads send.
    float sign = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
    Input::AddScroll(Vector2{wheel.preciseX * sign, wheel.preciseY * sign});
}

// Touches synthesised from the mouse are skipped: the mouse already acts as touch 0.
void FeedFinger(const SDL_TouchFingerEvent& finger) {
    if (finger.touchId == SDL_MOUSE_TOUCHID) {
        return;
    }
    FingerKey key{finger.touchId, finger.fingerId};
    // The id is looked up before the event's kind is known, so a motion from a finger not yet in
    // the table also claims one.
    int id = SmallFingerId(key);
    Screen screen = ScreenOf(finger.windowID);
    // Finger positions are fractions of the window counted from the top, so they scale by the
    // pixel size directly and need no points. In a window 1000 pixels high, y = 0.25 becomes 750.
    Vector2 position{finger.x * screen.width, (1.0f - finger.y) * screen.height};
    switch (finger.type) {
        case SDL_FINGERDOWN:
            Input::TouchEvent(id, position, TouchPhase::Began);
            break;
        case SDL_FINGERMOTION:
            Input::TouchEvent(id, position, TouchPhase::Moved);
            break;
        // Feed passes on three finger events, so what is left here is the lift. The id is freed
        // after Ended is sent and may go to the next finger that lands.
        default:
            Input::TouchEvent(id, position, TouchPhase::Ended);
            Fingers().erase(key);
            break;
    }
}

// Pad mappings in SDL's text format, beside the game's other assets.
constexpr std::string_view kGamepadMappingsFile = "gamecontrollerdb.txt";

// The first gamepad connected feeds Input; others wait until it goes.
struct Gamepad {
    // Open from OpenController until GamepadRemoved closes it; null means the place is free. The
    // id of -1 matches no connected pad, so button and axis events are ignored while none is open.
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
};

Gamepad& OpenGamepad() {
    static Gamepad gamepad;
    return gamepad;
}

std::optional<GamepadButton> GamepadButtonFromSdl(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return GamepadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return GamepadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return GamepadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return GamepadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return GamepadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return GamepadButton::DPadRight;
        default:
            return std::nullopt;
    }
}

struct AxisMapping {
    GamepadAxis axis;
    float sign;  // SDL's sticks read positive downwards; the game's read positive up
};

// The triggers rest at 0 and grow as they are pulled, so, like the sticks' x axes, they keep their
// sign.
std::optional<AxisMapping> GamepadAxisFromSdl(Uint8 axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return AxisMapping{GamepadAxis::LeftX, 1};
        case SDL_CONTROLLER_AXIS_LEFTY:
            return AxisMapping{GamepadAxis::LeftY, -1};
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return AxisMapping{GamepadAxis::RightX, 1};
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return AxisMapping{GamepadAxis::RightY, -1};
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return AxisMapping{GamepadAxis::TriggerLeft, 1};
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return AxisMapping{GamepadAxis::TriggerRight, 1};
        default:
            return std::nullopt;
    }
}

// The device index is a place in SDL's current list and shifts as pads come and go. The instance
// id stays with the pad while it is connected and is what its later events carry, so that is what
// is stored. On failure the controller stays null and another pad can still be tried.
bool OpenController(int deviceIndex) {
    Gamepad& gamepad = OpenGamepad();
    gamepad.controller = SDL_GameControllerOpen(deviceIndex);
    if (!gamepad.controller) {
        return false;
    }
    gamepad.id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gamepad.controller));
    Input::GamepadConnected();
    return true;
}

// The added event carries a device index, while the removed event carries an instance id. A pad
// passed over here is not remembered; OpenNextGamepad finds it by scanning the list again.
void GamepadAdded(int deviceIndex) {
    if (!OpenGamepad().controller) {
        OpenController(deviceIndex);
    }
}

// A pad that waited while the first one drove takes over when it goes.
void OpenNextGamepad() {
    // Joysticks without a gamepad mapping are skipped, and a pad that fails to open gives way to
    // the next in the list.
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_IsGameController(index) && OpenController(index)) {
            return;
        }
    }
}

// The pad that drove lets go of everything it held; the game sees it go even when another
// pad takes over, so play pauses for the player to pick it up.
void GamepadRemoved(SDL_JoystickID id) {
    Gamepad& gamepad = OpenGamepad();
    // When a waiting pad is unplugged its id differs, and the pad in use is left alone.
    if (!gamepad.controller || gamepad.id != id) {
        return;
    }
    SDL_GameControllerClose(gamepad.controller);
    // The place is emptied and the loss reported before the next pad is opened. In the other order
    // Input would hear of the new pad first and then be told that the gamepad had gone.
    gamepad = Gamepad{};
    Input::GamepadDisconnected();
    OpenNextGamepad();
}

void FeedGamepadButton(const SDL_ControllerButtonEvent& event) {
    const std::optional<GamepadButton> button = GamepadButtonFromSdl(event.button);
    if (event.which != OpenGamepad().id || !button) {
        return;
    }
    if (event.state == SDL_PRESSED) {
        Input::PressGamepadButton(*button);
    } else {
        Input::ReleaseGamepadButton(*button);
    }
}

void FeedGamepadAxis(const SDL_ControllerAxisEvent& event) {
    const std::optional<AxisMapping> mapping = GamepadAxisFromSdl(event.axis);
    if (event.which != OpenGamepad().id || !mapping) {
        return;
    }
    constexpr float kFullScale = 32767.0f;  // SDL's axis values run -32768..32767
    // A stick pushed fully right reads 32767 and gives 1. The negative end reaches one step
    // further, so -32768 gives about -1.00003, or +1.00003 on a y axis once the sign is turned.
    Input::SetGamepadAxis(mapping->axis,
                          mapping->sign * static_cast<float>(event.value) / kFullScale);
}

void FeedWindowEvent(const SDL_WindowEvent& window, PlatformEvents& out) {
    switch (window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            out.focusLost = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.focusGained = true;
            break;
        // SDL sends this for each change of size, whether made by the user or by the program. The
        // size is read from the window because the event's own numbers are in points; with several
        // in one pump the last one stands.
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            Screen screen = ScreenOf(window.windowID);
            out.resizedWidth = static_cast<int>(screen.width);
            out.resizedHeight = static_cast<int>(screen.height);
            break;
        }
        default:
            break;
    }
}

// The flags in `out` are only ever set, never cleared, so one pump can report both focusLost and
// focusGained, without telling which came first.
void Feed(const SDL_Event& event, PlatformEvents& out) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            out.quit = true;
            break;
        // Both stages of leaving the screen set the same flag, so a pump that sees the two reports
        // it once.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            out.enteredBackground = true;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            out.enteredForeground = true;
            break;
        case SDL_WINDOWEVENT:
            FeedWindowEvent(event.window, out);
            break;
        case SDL_KEYDOWN:
            FeedKeyDown(event.key, out);
            break;
        case SDL_KEYUP:
            FeedKeyUp(event.key);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            FeedMouseButton(event.button);
            break;
        case SDL_MOUSEMOTION:
            FeedMouseMotion(event.motion);
            break;
        case SDL_MOUSEWHEEL:
            FeedMouseWheel(event.wheel);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            FeedFinger(event.tfinger);
            // Stays true once a real finger has landed in this pump; touches made from the mouse
            // are left out, as in FeedFinger.
            out.fingerDown = out.fingerDown || (event.type == SDL_FINGERDOWN &&
                                                event.tfinger.touchId != SDL_MOUSE_TOUCHID);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            GamepadAdded(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            GamepadRemoved(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            FeedGamepadButton(event.cbutton);
            break;
        case SDL_CONTROLLERAXISMOTION:
            FeedGamepadAxis(event.caxis);
            break;
        default:
            break;
    }
}

// SDL knows the common pads; a mapping file shipped in the assets adds or corrects others.
bool WatchGamepads() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        return false;
    }
    constexpr size_t kMostMappingBytes = 4 << 20;  // the community database is about 0.5 MB
    std::string mappings;
    std::string error;
    if (!ReadAssetFile(kGamepadMappingsFile, kMostMappingBytes, mappings, error)) {
        return true;  // none shipped: SDL's own list serves
    }
    // The stream reads straight from `mappings` without copying it, so the string has to outlive
    // the call below, which also closes the stream.
    SDL_RWops* stream = SDL_RWFromConstMem(mappings.data(), static_cast<int>(mappings.size()));
    // The call returns how many mappings were added, or -1 on failure. A bad file is only logged,
    // and gamepads keep working with SDL's own list.
    if (SDL_GameControllerAddMappingsFromRW(stream, /*freerw=*/1) < 0) {
        Log::Warning("Gamepad: ", AssetDisplayPath(AssetPath(kGamepadMappingsFile)), ": ",
                     SDL_GetError());
    }
    return true;
}

}  // namespace

PlatformEvents PumpSdlEvents() {
    // Once the controller part of SDL runs, every gamepad plugged in arrives as an added event,
    // those already there too. Without it (no driver) the game plays on keys and mouse.
    static const bool gamepadsWatched = WatchGamepads();
    (void)gamepadsWatched;
    PlatformEvents out;
    SDL_Event event;
    // The queue is emptied completely, so the result covers everything since the last pump.
    while (SDL_PollEvent(&event) != 0) {
        Feed(event, out);
    }
    return out;
}

}  // namespace engine
