#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/KeyCode.h"
#include "engine/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;       // small id, 0 for the first finger down
    Vector2 position;       // pixels, y from the bottom of the screen
    Vector2 deltaPosition;  // pixels moved since the previous frame
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;  // every touch counts as one tap; the game counts no multi-taps
};

// The first gamepad's buttons and axes, named as the scenario runner names them.
enum class GamepadButton {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    LeftStick,
    RightStick,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
};
// Sticks in -1..1, positive right and up; triggers in 0..1, 1 pulled all the way.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight };
inline constexpr int kGamepadAxisCount = 6;

// "A", "LeftShoulder", "DPadUp", ... / "LeftX", "TriggerRight", ... (exact case); none when
// unknown.
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);
std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name);
// The key code a gamepad button goes down and up as (KeyCode::GamepadButton0 onwards).
int GamepadButtonKey(GamepadButton button);
// The least value of the axis: -1 for a stick, 0 for a trigger; the most is 1 for all.
float GamepadAxisMinimum(GamepadAxis axis);

// Keyboard, mouse, touch and gamepad input as the game reads it: one consistent state per frame.
//
// Events from the SDL source, the scenario runner and tests arrive through the injection
// methods at any time and take effect at the next BeginFrame. A key, button or finger
// changes state at most once per frame, so a key pressed and released between two frames
// is down (and held) in one frame and up in the next; the same holds for a touch that began
// and ended between two frames. Later events wait for the following frame.
class Input {
public:
    // Frame: called by the main loop once, first thing in every frame.
    static void BeginFrame();

    // Keys by KeyCode: held, went down this frame, went up this frame.
    static bool GetKey(int code);
    static bool GetKeyDown(int code);
    static bool GetKeyUp(int code);

    // Buttons by name: "Fire1" (left mouse button, left control), "Fire2" (right mouse
    // button, left alt), "Jump" (space), "Submit" (return), "Cancel" (escape). Unknown
    // names are never held.
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    // Axes by name, for this frame; unknown names read 0. "Horizontal" (a/d, left/right
    // arrows) and "Vertical" (s/w, down/up arrows) in -1..1; "Mouse X" and "Mouse Y" are the
    // mouse motion since the previous frame in pixels * 0.1, positive right and up;
    // "Mouse ScrollWheel" is the wheel steps, positive away from the player. No smoothing is
    // applied, so GetAxis and GetAxisRaw agree.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);

    // Mouse buttons: 0 left, 1 right, 2 middle, 3 and 4 the side buttons.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();     // pixels, y from the bottom
    static Vector2 mouseScrollDelta();  // wheel steps this frame, y positive away

    // Touches of this frame in the order they began. Without a real touch the left mouse
    // button acts as touch 0 at the pointer position.
    static int touchCount();
    static Touch GetTouch(int index);  // out of range: logs and reads as a cancelled touch
    static const std::vector<Touch>& touches();

    // A layer over the whole game (a full-screen ad card) takes the pointer: from the next
    // frame on, while it is taken, the game sees no touches (nor the mouse as touch 0), and
    // the layer reads them as takenTouches(). A touch begun while taken stays the layer's:
    // what was under it only sees its later phases, which press nothing.
    static void SetPointerTaken(bool taken);
    static const std::vector<Touch>& takenTouches();

    // The first gamepad: held, went down this frame, went up this frame; axes as this frame
    // holds them (0 with no gamepad).
    static bool GetGamepadButton(GamepadButton button);
    static bool GetGamepadButtonDown(GamepadButton button);
    static bool GetGamepadButtonUp(GamepadButton button);
    static float GetGamepadAxis(GamepadAxis axis);
    // An axis read as a button (a trigger pulled, a stick pushed its positive way): held past
    // half its travel; went down in the frame it crossed that.
    static bool GetGamepadAxisHeld(GamepadAxis axis);
    static bool GetGamepadAxisDown(GamepadAxis axis);
    // Whether a gamepad is connected this frame, and whether the one that drove the player went
    // away in this frame (for one frame only: a game pauses on it).
    static bool gamepadConnected();
    static bool gamepadDisconnectedThisFrame();

    // Output: whether the game wants the pointer kept in the window and hidden for looking
    // around. The live input driver asks for it in every Update; each frame starts without
    // the wish, so a frame whose driver is off (a panel, another scene) lets the pointer go.
    // The app reads it after the frame.
    static void SetPointerCaptureWanted(bool wanted);
    static bool pointerCaptureWanted();

    // Injection: the SDL source, the scenario runner and tests feed events here.
    static void PressKey(int code);
    static void ReleaseKey(int code);
    static void PressMouseButton(int button);
    static void ReleaseMouseButton(int button);
    static void MoveMouse(Vector2 position);         // pointer position, pixels, y from bottom
    static void AddMouseMotion(float dx, float dy);  // pixels, positive right and up
    static void AddScroll(Vector2 steps);            // wheel steps, y positive away
    static void TouchEvent(int fingerId, Vector2 position, TouchPhase phase);
    static void PressGamepadButton(GamepadButton button);
    static void ReleaseGamepadButton(GamepadButton button);
    static void SetGamepadAxis(GamepadAxis axis, float value);  // clamped to the axis's range
    // The first gamepad arrived or went. A pad that goes lets go of every button and stick.
    static void GamepadConnected();
    static void GamepadDisconnected();

    // Overrides replace an axis value or a button's held state from the next frame on until
    // cleared; they also make up names the tables do not know.
    static void SetAxisOverride(std::string_view name, float value);
    static void ClearAxisOverrides();
    static void SetButtonOverride(std::string_view name, bool held);
    static void ClearButtonOverrides();

    // Forgets every event, held key, touch, gamepad value, override and the capture wish.
    // Scene loads do not call this.
    static void Reset();
};

}  // namespace engine
