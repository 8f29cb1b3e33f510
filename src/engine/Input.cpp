/*
 * Gathers input events as they arrive and turns them into a snapshot that stays steady for a whole
 * frame. Injection calls such as PressKey, MoveMouse and TouchEvent write to the pending part of
 * one shared InputState; BeginFrame moves that into the frame part, which the queries read.
 * Injected input therefore shows only after the next BeginFrame. Keyboard keys, mouse buttons and
 * gamepad buttons share one range of integer codes and one event queue, so the same down and up
 * logic serves them all. Named buttons, axes and touches are derived from those keys and the
 * pointer, with overrides applied last.
 */
#include "engine/Input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "engine/Log.h"

namespace engine {
namespace {

// ---- Key names

struct NamedKey {
    int code;
    std::string_view name;
};

// Searched from the top in both directions, by name and by code. Keys named by their own character
// are left out, as IsCharacterKey covers them.
constexpr NamedKey kNamedKeys[] = {
    {KeyCode::Backspace, "Backspace"},
    {KeyCode::Tab, "Tab"},
    {KeyCode::Return, "Return"},
    {KeyCode::Escape, "Escape"},
    {KeyCode::Space, "Space"},
    {KeyCode::Delete, "Delete"},
    {KeyCode::UpArrow, "UpArrow"},
    {KeyCode::DownArrow, "DownArrow"},
    {KeyCode::LeftArrow, "LeftArrow"},
    {KeyCode::RightArrow, "RightArrow"},
    {KeyCode::Insert, "Insert"},
    {KeyCode::Home, "Home"},
    {KeyCode::End, "End"},
    {KeyCode::PageUp, "PageUp"},
    {KeyCode::PageDown, "PageDown"},
    {KeyCode::F1, "F1"},
    {KeyCode::F2, "F2"},
    {KeyCode::F3, "F3"},
    {KeyCode::F4, "F4"},
    {KeyCode::F5, "F5"},
    {KeyCode::F6, "F6"},
    {KeyCode::F7, "F7"},
    {KeyCode::F8, "F8"},
    {KeyCode::F9, "F9"},
    {KeyCode::F10, "F10"},
    {KeyCode::F11, "F11"},
    {KeyCode::F12, "F12"},
    {KeyCode::LeftShift, "LeftShift"},
    {KeyCode::RightShift, "RightShift"},
    {KeyCode::LeftControl, "LeftControl"},
    {KeyCode::RightControl, "RightControl"},
    {KeyCode::LeftAlt, "LeftAlt"},
    {KeyCode::RightAlt, "RightAlt"},
    {KeyCode::Mouse0, "Mouse0"},
    {KeyCode::Mouse1, "Mouse1"},
    {KeyCode::Mouse2, "Mouse2"},
    {KeyCode::Mouse3, "Mouse3"},
    {KeyCode::Mouse4, "Mouse4"},
};

// Texts of different length are unequal, so a prefix does not match. The unsigned char parameters
// keep negative char values away from std::tolower, where they would be undefined.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// Printable keys are named by their own character; letters only in lower case.
bool IsCharacterKey(int code) {
    // The lower bound is tested first, so std::isupper is not called with a negative code. 'a'
    // passes; 'A' and the space do not.
    return code > ' ' && code < KeyCode::Delete && !std::isupper(code);
}

// ---- Bindings of buttons and key axes

struct ButtonBinding {
    std::string_view name;
    int keys[2];
};

// Either key of a pair holds the button; KeyCode::None fills an unused second slot.
constexpr ButtonBinding kButtons[] = {
    {"Fire1", {KeyCode::Mouse0, KeyCode::LeftControl}},
    {"Fire2", {KeyCode::Mouse1, KeyCode::LeftAlt}},
    {"Jump", {KeyCode::Space, KeyCode::None}},
    {"Submit", {KeyCode::Return, KeyCode::None}},
    {"Cancel", {KeyCode::Escape, KeyCode::None}},
};

struct KeyAxis {
    std::string_view name;
    int negative[2];
    int positive[2];
};

constexpr KeyAxis kKeyAxes[] = {
    {"Horizontal", {KeyCode::A, KeyCode::LeftArrow}, {KeyCode::D, KeyCode::RightArrow}},
    {"Vertical", {KeyCode::S, KeyCode::DownArrow}, {KeyCode::W, KeyCode::UpArrow}},
};

// "Mouse X" / "Mouse Y" per pixel of mouse motion: a brisk flick of ~100 px reads as 10.
constexpr float kMouseAxisPerPixel = 0.1f;

// ---- Gamepad names, in the enums' order

constexpr std::string_view kGamepadButtonNames[] = {
    "A",
    "B",
    "X",
    "Y",
    "Back",
    "Start",
    "LeftShoulder",
    "RightShoulder",
    "LeftStick",
    "RightStick",
    "DPadUp",
    "DPadDown",
    "DPadLeft",
    "DPadRight",
};
// FromName turns a table index into an enum value, so a name must exist for each button. The
// assertion checks the number of names, not their order.
static_assert(std::size(kGamepadButtonNames) == KeyCode::GamepadButtonCount);

constexpr std::string_view kGamepadAxisNames[] = {"LeftX",  "LeftY",       "RightX",
                                                  "RightY", "TriggerLeft", "TriggerRight"};
static_assert(std::size(kGamepadAxisNames) == kGamepadAxisCount);

// Past half its travel an axis counts as pressed, as a button.
constexpr float kAxisPressed = 0.5f;

template <class Enum, size_t Count>
std::optional<Enum> FromName(const std::string_view (&names)[Count], std::string_view name) {
    // Gamepad names must match exactly, case included, unlike key names.
    const auto found = std::ranges::find(names, name);
    if (found == std::end(names)) {
        return std::nullopt;
    }
    // The position in the table is the enum value: "Start" is at index 5 and becomes the button
    // with value 5.
    return static_cast<Enum>(found - std::begin(names));
}

// ---- State

struct KeyEvent {
    int code;
    bool down;
};

struct FingerEvent {
    int fingerId;
    Vector2 position;
    TouchPhase phase;
};

using NameSet = std::set<std::string, std::less<>>;
// The transparent std::less<> lets NameSet and NameMap be searched with a string_view without
// building a std::string.
template <class Value>
using NameMap = std::map<std::string, Value, std::less<>>;

struct InputState {
    // Waiting for the next frame
    std::vector<KeyEvent> pendingKeys;
    // Kept in order of arrival; events that must wait stay here for a later frame.
    std::vector<FingerEvent> pendingFingers;
    // A position, not a sum: the last one wins and it stays until the mouse moves again.
    Vector2 pendingMousePosition;
    Vector2 pendingMotion;  // pixels, summed
    Vector2 pendingScroll;  // wheel steps, summed
    // Both override maps outlive the frame and apply again in each BeginFrame until they are
    // cleared.
    NameMap<float> axisOverrides;
    NameMap<bool> buttonOverrides;
    // Current levels rather than events, so BeginFrame copies them without resetting them.
    std::array<float, kGamepadAxisCount> pendingGamepadAxes{};
    bool pendingGamepadConnected = false;
    bool pendingGamepadLost = false;  // the pad went since the last frame, even if another came

    // This frame
    std::set<int> held;
    // A code is in at most one of wentDown and wentUp, since a key changes at most once per frame.
    std::set<int> wentDown;
    std::set<int> wentUp;
    NameSet buttonsHeld;
    // Compared with buttonsHeld to find the frame in which a button went down or up.
    NameSet previousButtonsHeld;
    NameMap<float> axes;
    Vector2 mousePosition;
    Vector2 previousMousePosition;
    Vector2 scroll;
    std::vector<Touch> fingers;  // real touches, kept across frames
    std::vector<Touch> touches;  // what the game sees: the fingers, or the mouse as touch 0
    std::array<float, kGamepadAxisCount> gamepadAxes{};
    std::array<float, kGamepadAxisCount> previousGamepadAxes{};
    bool gamepadConnected = false;
    bool gamepadDisconnected = false;   // it went in this frame
    bool pointerCaptureWanted = false;  // set by the live input driver during the frame
    bool pointerTaken = false;          // an overlay holds the pointer
    std::vector<Touch> takenTouches;    // this frame's touches while it does
};

// The single state behind all the Input functions, built on first use.
InputState& State() {
    static InputState state;
    return state;
}

Vector2 Offset(Vector2 from, Vector2 to) {
    return Vector2{to.x - from.x, to.y - from.y};
}

bool IsZero(Vector2 v) {
    return v.x == 0 && v.y == 0;
}

bool Contains(const std::set<int>& codes, int code) {
    return codes.find(code) != codes.end();
}

bool AnyHeld(const InputState& state, const int (&codes)[2]) {
    return Contains(state.held, codes[0]) || Contains(state.held, codes[1]);
}

bool IsMouseButton(int button) {
    return button >= 0 && button < KeyCode::MouseButtonCount;
}

// ---- Frame steps, in the order BeginFrame runs them

// Each key changes at most once per frame; its later events wait, so no press is lost.
void ApplyKeyEvents(InputState& state) {
    // Down and up marks last one frame, so they are cleared even when no event is waiting.
    state.wentDown.clear();
    state.wentUp.clear();
    if (state.pendingKeys.empty()) {
        return;  // most frames: nothing to copy or sort
    }
    std::set<int> before = state.held;
    std::set<int> changed;
    std::vector<KeyEvent> later;
    for (const KeyEvent& event : state.pendingKeys) {
        // Once a key has changed, all its later events wait in their order. A press, release and
        // press between two frames shows as down in the first frame, up in the second and down in
        // the third.
        if (Contains(changed, event.code)) {
            later.push_back(event);
            continue;
        }
        // A dropped repeat does not mark the key as changed, so a real release right after it
        // still applies in this frame.
        if (Contains(state.held, event.code) == event.down) {
            continue;  // a repeat of the state the key is in
        }
        if (event.down) {
            state.held.insert(event.code);
        } else {
            state.held.erase(event.code);
        }
        changed.insert(event.code);
    }
    state.pendingKeys = std::move(later);
    // Each of these codes flipped exactly once, so one that was held before went up and any other
    // went down.
    for (int code : changed) {
        (Contains(before, code) ? state.wentUp : state.wentDown).insert(code);
    }
}

void ApplyButtons(InputState& state) {
    state.previousButtonsHeld = std::move(state.buttonsHeld);
    // A moved-from set has unspecified contents, so it is emptied explicitly before refilling.
    state.buttonsHeld.clear();
    for (const ButtonBinding& button : kButtons) {
        if (AnyHeld(state, button.keys)) {
            state.buttonsHeld.emplace(button.name);
        }
    }
    // Overrides come after the bindings and win: true holds a button with no key down, false
    // releases it even while its key is held. A name outside kButtons works too.
    for (const auto& [name, held] : state.buttonOverrides) {
        if (held) {
            state.buttonsHeld.insert(name);
        } else {
            state.buttonsHeld.erase(name);
        }
    }
}

void ApplyPointerAndAxes(InputState& state) {
    // Saved before the new position is taken; MouseTouch needs both to work out the step.
    state.previousMousePosition = state.mousePosition;
    state.mousePosition = state.pendingMousePosition;
    state.scroll = state.pendingScroll;
    // The entries stay from frame to frame and only their values change, so a steady frame
    // allocates nothing; an axis no longer overridden reads 0, as an absent one does.
    for (auto& [name, value] : state.axes) {
        value = 0;
    }
    // A std::string is built only the first time an axis name appears.
    const auto setAxis = [&state](std::string_view name, float value) {
        const auto found = state.axes.find(name);
        if (found == state.axes.end()) {
            state.axes.emplace(std::string(name), value);
        } else {
            found->second = value;
        }
    };
    for (const KeyAxis& axis : kKeyAxes) {
        float positive = AnyHeld(state, axis.positive) ? 1.0f : 0.0f;
        float negative = AnyHeld(state, axis.negative) ? 1.0f : 0.0f;
        // Opposite keys cancel out: A and D held together give 1 - 1 = 0.
        setAxis(axis.name, positive - negative);
    }
    // Motion of 30 pixels between two frames reads as 30 * 0.1 = 3.
    setAxis("Mouse X", state.pendingMotion.x * kMouseAxisPerPixel);
    setAxis("Mouse Y", state.pendingMotion.y * kMouseAxisPerPixel);
    // Only vertical scrolling feeds this axis; the horizontal part is available from
    // mouseScrollDelta.
    setAxis("Mouse ScrollWheel", state.scroll.y);
    // Last, so an override replaces key and mouse values alike and can also add an axis of its
    // own.
    for (const auto& [name, value] : state.axisOverrides) {
        setAxis(name, value);
    }
    // These sums have been used up; left in place they would count again next frame. The pending
    // position is not a sum and stays.
    state.pendingMotion = Vector2{};
    state.pendingScroll = Vector2{};
}

// The pointer is valid only until state.fingers gains or loses an entry.
Touch* FindFinger(InputState& state, int fingerId) {
    auto found = std::ranges::find(state.fingers, fingerId, &Touch::fingerId);
    return found == state.fingers.end() ? nullptr : &*found;
}

// Adds to the delta instead of replacing it: moves from x 10 to 14 and on to 20 give 4 + 6 = 10.
void MoveFinger(Touch& touch, Vector2 position) {
    Vector2 step = Offset(touch.position, position);
    touch.deltaPosition = Vector2{touch.deltaPosition.x + step.x, touch.deltaPosition.y + step.y};
    touch.position = position;
}

bool IsOver(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

// A finger begins or ends at most once per frame, so a tap between two frames shows as Began
// in one and Ended in the next. Moves are summed into the frame's delta.
void ApplyFingerEvents(InputState& state) {
    // Fingers that ended were visible for one full frame and leave now, which also frees their id
    // for a new touch.
    std::erase_if(state.fingers, [](const Touch& touch) { return IsOver(touch.phase); });
    for (Touch& touch : state.fingers) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = Vector2{};
    }
    std::set<int> changed;
    std::vector<FingerEvent> later;
    for (const FingerEvent& event : state.pendingFingers) {
        // After a finger begins or ends, its later events wait, moves included, so a Began touch
        // keeps a zero delta.
        if (Contains(changed, event.fingerId)) {
            later.push_back(event);
            continue;
        }
        Touch* touch = FindFinger(state, event.fingerId);
        if (touch == nullptr) {
            // A move of a finger whose touch-down was missed begins it; an end of an unknown
            // finger has nothing to end.
            if (!IsOver(event.phase)) {
                state.fingers.push_back(
                    Touch{event.fingerId, event.position, Vector2{}, TouchPhase::Began, 1});
                changed.insert(event.fingerId);
            }
            continue;
        }
        // The position of an ending event counts too, so the last step is part of the delta. Moves
        // do not mark the finger as changed, so several moves and an end can share one frame. A
        // Began for a finger already down acts as a move.
        MoveFinger(*touch, event.position);
        if (IsOver(event.phase)) {
            touch->phase = event.phase;
            changed.insert(event.fingerId);
        }
    }
    state.pendingFingers = std::move(later);
    // Judged by the summed movement: a finger that goes 5 pixels right and 5 back stays
    // Stationary. Began, Ended and Canceled are left as they are.
    for (Touch& touch : state.fingers) {
        if (touch.phase == TouchPhase::Stationary && !IsZero(touch.deltaPosition)) {
            touch.phase = TouchPhase::Moved;
        }
    }
}

// The left mouse button as touch 0, for desktops and for windows without touch events.
std::optional<Touch> MouseTouch(const InputState& state) {
    Touch touch{0, state.mousePosition, Offset(state.previousMousePosition, state.mousePosition),
                TouchPhase::Stationary, 1};
    // Tested before held, because a button pressed in this frame is in both sets.
    if (Contains(state.wentDown, KeyCode::Mouse0)) {
        touch.phase = TouchPhase::Began;
        // Movement made before the press is not part of a drag, so the touch begins with a zero
        // delta.
        touch.deltaPosition = Vector2{};
    } else if (Contains(state.held, KeyCode::Mouse0)) {
        touch.phase = IsZero(touch.deltaPosition) ? TouchPhase::Stationary : TouchPhase::Moved;
    } else if (Contains(state.wentUp, KeyCode::Mouse0)) {
        touch.phase = TouchPhase::Ended;
    } else {
        return std::nullopt;
    }
    return touch;
}

// Filled in place, so the list keeps its storage from frame to frame.
void ApplyTouches(InputState& state) {
    // While any finger is listed, even one that ended in this frame, the mouse gives no touch.
    if (!state.fingers.empty()) {
        state.touches.assign(state.fingers.begin(), state.fingers.end());
        return;
    }
    state.touches.clear();
    if (const std::optional<Touch> mouse = MouseTouch(state)) {
        state.touches.push_back(*mouse);
    }
}

}  // namespace

// ---- Names

std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
    return FromName<GamepadButton>(kGamepadButtonNames, name);
}

std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name) {
    return FromName<GamepadAxis>(kGamepadAxisNames, name);
}

// Maps the button into the shared key codes, so its events use the same queue as the keyboard and
// GetKey can read it.
int GamepadButtonKey(GamepadButton button) {
    return KeyCode::GamepadButton0 + static_cast<int>(button);
}

// Triggers run from 0 to 1, the other axes from -1 to 1.
float GamepadAxisMinimum(GamepadAxis axis) {
    return axis == GamepadAxis::TriggerLeft || axis == GamepadAxis::TriggerRight ? 0.0f : -1.0f;
}

// Tries the named keys first, then a single character, both ignoring case: "d" and "D" give the
// same code. Other text, including an empty name, gives nullopt.
std::optional<int> KeyCodeFromName(std::string_view name) {
    for (const NamedKey& key : kNamedKeys) {
        if (EqualsIgnoringCase(key.name, name)) {
            return key.code;
        }
    }
    if (name.size() == 1) {
        int code = std::tolower(static_cast<unsigned char>(name[0]));
        // A single space fails here; that key is found only by the name "Space".
        if (IsCharacterKey(code)) {
            return code;
        }
    }
    return std::nullopt;
}

// The reverse of KeyCodeFromName; a code that is neither in the table nor a character key gives an
// empty string.
std::string KeyName(int code) {
    auto found = std::ranges::find(kNamedKeys, code, &NamedKey::code);
    if (found != std::end(kNamedKeys)) {
        return std::string(found->name);
    }
    return IsCharacterKey(code) ? std::string(1, static_cast<char>(code)) : std::string();
}

// ---- Frame

void Input::BeginFrame() {
    // The order matters: buttons, key axes and the mouse touch read the key sets, and the touches
    // also need the new mouse position and the updated fingers.
    InputState& state = State();
    ApplyKeyEvents(state);
    ApplyButtons(state);
    ApplyPointerAndAxes(state);
    ApplyFingerEvents(state);
    ApplyTouches(state);
    // Emptied before the swap, or the game would be handed the touches taken in an earlier frame.
    state.takenTouches.clear();
    // While an overlay holds the pointer, touches() is empty and the same touches are found in
    // takenTouches(). Swapping keeps the storage of both lists.
    if (state.pointerTaken) {
        std::swap(state.touches, state.takenTouches);
    }
    // The old values must be saved first; GetGamepadAxisDown compares the two.
    state.previousGamepadAxes = state.gamepadAxes;
    state.gamepadAxes = state.pendingGamepadAxes;
    // Moving the flag on and clearing it makes a disconnection visible for exactly one frame.
    state.gamepadDisconnected = state.pendingGamepadLost;
    state.pendingGamepadLost = false;
    state.gamepadConnected = state.pendingGamepadConnected;
    // The wish lasts one frame, so whoever wants the pointer captured must ask again after each
    // BeginFrame.
    state.pointerCaptureWanted = false;
}

// ---- Queries

bool Input::GetKey(int code) {
    return Contains(State().held, code);
}

bool Input::GetKeyDown(int code) {
    return Contains(State().wentDown, code);
}

bool Input::GetKeyUp(int code) {
    return Contains(State().wentUp, code);
}

bool Input::GetButton(std::string_view name) {
    return State().buttonsHeld.contains(name);
}

bool Input::GetButtonDown(std::string_view name) {
    // Edges are found by button, not by key: moving from one bound key to the other within a frame
    // keeps the button held and gives neither down nor up.
    return GetButton(name) && !State().previousButtonsHeld.contains(name);
}

bool Input::GetButtonUp(std::string_view name) {
    return !GetButton(name) && State().previousButtonsHeld.contains(name);
}

float Input::GetAxis(std::string_view name) {
    // No smoothing is applied; both calls give the same value.
    return GetAxisRaw(name);
}

float Input::GetAxisRaw(std::string_view name) {
    const NameMap<float>& axes = State().axes;
    auto found = axes.find(name);
    // An unknown axis name reads 0 and is not reported.
    return found == axes.end() ? 0.0f : found->second;
}

bool Input::GetMouseButton(int button) {
    // The range check comes first, so a wrong number cannot reach the code of some unrelated key.
    return IsMouseButton(button) && GetKey(KeyCode::Mouse0 + button);
}

bool Input::GetMouseButtonDown(int button) {
    return IsMouseButton(button) && GetKeyDown(KeyCode::Mouse0 + button);
}

bool Input::GetMouseButtonUp(int button) {
    return IsMouseButton(button) && GetKeyUp(KeyCode::Mouse0 + button);
}

Vector2 Input::mousePosition() {
    return State().mousePosition;
}

Vector2 Input::mouseScrollDelta() {
    return State().scroll;
}

int Input::touchCount() {
    return static_cast<int>(State().touches.size());
}

Touch Input::GetTouch(int index) {
    // A bad index is logged and answered with a Canceled touch at the origin, so callers still get
    // a value they can read.
    if (index < 0 || index >= touchCount()) {
        Log::Error("Input.GetTouch: index ", index, " out of range, ", touchCount(),
                   " touches this frame");
        return Touch{0, Vector2{}, Vector2{}, TouchPhase::Canceled, 0};
    }
    return State().touches[static_cast<size_t>(index)];
}

// Refers to the live list, whose contents change at the next BeginFrame; copy it to keep touches
// longer.
const std::vector<Touch>& Input::touches() {
    return State().touches;
}

bool Input::GetGamepadButton(GamepadButton button) {
    return GetKey(GamepadButtonKey(button));
}

bool Input::GetGamepadButtonDown(GamepadButton button) {
    return GetKeyDown(GamepadButtonKey(button));
}

bool Input::GetGamepadButtonUp(GamepadButton button) {
    return GetKeyUp(GamepadButtonKey(button));
}

float Input::GetGamepadAxis(GamepadAxis axis) {
    return State().gamepadAxes[static_cast<size_t>(axis)];
}

// Takes effect at the next BeginFrame; the touches already sorted for this frame stay where they
// are.
void Input::SetPointerTaken(bool taken) {
    State().pointerTaken = taken;
}

const std::vector<Touch>& Input::takenTouches() {
    return State().takenTouches;
}

bool Input::GetGamepadAxisHeld(GamepadAxis axis) {
    // Strictly greater, so exactly 0.5 is not pressed, and pushing an axis in the negative
    // direction does not count.
    return GetGamepadAxis(axis) > kAxisPressed;
}

bool Input::GetGamepadAxisDown(GamepadAxis axis) {
    // True only in the frame that crosses the threshold: 0.4 then 0.6 is a press, 0.6 then 0.7 is
    // not.
    return GetGamepadAxisHeld(axis) &&
           !(State().previousGamepadAxes[static_cast<size_t>(axis)] > kAxisPressed);
}

bool Input::gamepadConnected() {
    return State().gamepadConnected;
}

bool Input::gamepadDisconnectedThisFrame() {
    return State().gamepadDisconnected;
}

// ---- Output

void Input::SetPointerCaptureWanted(bool wanted) {
    State().pointerCaptureWanted = wanted;
}

bool Input::pointerCaptureWanted() {
    return State().pointerCaptureWanted;
}

// ---- Injection

void Input::PressKey(int code) {
    State().pendingKeys.push_back(KeyEvent{code, true});
}

void Input::ReleaseKey(int code) {
    State().pendingKeys.push_back(KeyEvent{code, false});
}

void Input::PressMouseButton(int button) {
    if (!IsMouseButton(button)) {
        Log::Warning("Input.PressMouseButton: button ", button, " is not 0..",
                     KeyCode::MouseButtonCount - 1, ", ignored");
        return;
    }
    PressKey(KeyCode::Mouse0 + button);
}

void Input::ReleaseMouseButton(int button) {
    if (!IsMouseButton(button)) {
        Log::Warning("Input.ReleaseMouseButton: button ", button, " is not 0..",
                     KeyCode::MouseButtonCount - 1, ", ignored");
        return;
    }
    ReleaseKey(KeyCode::Mouse0 + button);
}

void Input::MoveMouse(Vector2 position) {
    State().pendingMousePosition = position;
}

void Input::AddMouseMotion(float dx, float dy) {
    // Motion between frames is summed, so steps of 3 and 4 pixels arrive as 7. It is independent
    // of MoveMouse and changes only the mouse axes.
    Vector2& motion = State().pendingMotion;
    motion = Vector2{motion.x + dx, motion.y + dy};
}

void Input::AddScroll(Vector2 steps) {
    Vector2& scroll = State().pendingScroll;
    scroll = Vector2{scroll.x + steps.x, scroll.y + steps.y};
}

void Input::TouchEvent(int fingerId, Vector2 position, TouchPhase phase) {
    // Accepted as it comes; ApplyFingerEvents sorts out unknown fingers and repeated beginnings.
    State().pendingFingers.push_back(FingerEvent{fingerId, position, phase});
}

void Input::PressGamepadButton(GamepadButton button) {
    PressKey(GamepadButtonKey(button));
}

void Input::ReleaseGamepadButton(GamepadButton button) {
    ReleaseKey(GamepadButtonKey(button));
}

void Input::SetGamepadAxis(GamepadAxis axis, float value) {
    // std::clamp would let NaN through, so it becomes 0 first. A trigger value of -0.2 becomes 0,
    // a stick value of -1.5 becomes -1.
    State().pendingGamepadAxes[static_cast<size_t>(axis)] =
        std::isnan(value) ? 0.0f : std::clamp(value, GamepadAxisMinimum(axis), 1.0f);
}

void Input::GamepadConnected() {
    // Leaves pendingGamepadLost alone, so a pad that goes and returns between two frames reads as
    // both disconnected in this frame and connected.
    State().pendingGamepadConnected = true;
}

void Input::GamepadDisconnected() {
    InputState& state = State();
    // Set only if a pad was connected, and a second call before the next frame does not lose it.
    state.pendingGamepadLost = state.pendingGamepadLost || state.pendingGamepadConnected;
    state.pendingGamepadConnected = false;
    // Releases every button so that none stays held without a pad; releases of buttons that are
    // not down are dropped as repeats.
    for (int button = 0; button < KeyCode::GamepadButtonCount; ++button) {
        ReleaseGamepadButton(static_cast<GamepadButton>(button));
    }
    State().pendingGamepadAxes.fill(0);
}

void Input::SetAxisOverride(std::string_view name, float value) {
    State().axisOverrides.insert_or_assign(std::string(name), value);
}

void Input::ClearAxisOverrides() {
    State().axisOverrides.clear();
}

void Input::SetButtonOverride(std::string_view name, bool held) {
    // False is an override as well: it forces the button up. Only ClearButtonOverrides gives
    // control back to the keys.
    State().buttonOverrides.insert_or_assign(std::string(name), held);
}

void Input::ClearButtonOverrides() {
    State().buttonOverrides.clear();
}

void Input::Reset() {
    // Drops everything at once, including waiting events, held keys and overrides. Keys that were
    // held vanish without an up mark.
    State() = InputState{};
}

}  // namespace engine
