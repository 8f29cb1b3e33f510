/*
 * Checks how input events become per-frame state. The tests queue events on Input (keys, mouse,
 * touches, pad values), call Input::BeginFrame to take them in, and then read the frame through
 * the getters. The later tests start one step earlier: they push events into SDL's queue and call
 * engine::PumpSdlEvents, which feeds Input, before BeginFrame. That order of push, pump, begin
 * frame and read matters, because a getter called too early still sees the previous frame. Input
 * and Log are reached through static calls and keep their state between tests, so the fixtures
 * reset them.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/backend/SdlEvents.h"

using engine::Input;
using engine::Log;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;
namespace KeyCode = engine::KeyCode;

namespace {

// Gives a test an empty Input and an empty Log. The log must be cleared because some tests assert
// that a message is present or absent, and a message left by an earlier test would decide the
// result.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        Input::Reset();
    }
    // Resets again afterwards, so that held keys or overrides do not leak into code that runs
    // later without this fixture.
    void TearDown() override { Input::Reset(); }
};

// One letter per frame for a key: D went down (and held), H held, U went up, - idle.
std::string KeyFrame(int code) {
    // The edges are checked before the held state, since a key that has just gone down also reads
    // as held. "D!" and "U!" mark states that contradict themselves, down but not held or up but
    // still held, so a string comparison fails and shows which one occurred.
    if (Input::GetKeyDown(code)) {
        return Input::GetKey(code) ? "D" : "D!";
    }
    if (Input::GetKeyUp(code)) {
        return Input::GetKey(code) ? "U!" : "U";
    }
    return Input::GetKey(code) ? "H" : "-";
}

// Polls before each reading, so the first letter describes the first frame after the queued
// events. The frames really advance Input, so a second call carries on where the first one
// stopped.
std::string RunFrames(int code, int frames) {
    std::string seen;
    for (int i = 0; i < frames; ++i) {
        Input::BeginFrame();
        seen += KeyFrame(code);
    }
    return seen;
}

TEST_F(InputTest, KeyGoesDownIsHeldAndGoesUpInSeparateFrames) {
    Input::PressKey(KeyCode::W);
    EXPECT_EQ(RunFrames(KeyCode::W, 3), "DHH");
    Input::ReleaseKey(KeyCode::W);
    EXPECT_EQ(RunFrames(KeyCode::W, 2), "U-");
    EXPECT_FALSE(Input::GetKey(KeyCode::S));
}

// Events that arrive between two polls: each key changes once per frame, none is lost.
TEST_F(InputTest, EventsBetweenPollsAreSpreadOverFramesSoNoPressIsLost) {
    // One script for a single key. The two event lists differ in when they are polled: what
    // happens in "before" is already settled when "between" arrives.
    struct Case {
        const char* name;
        std::vector<bool> before;   // events applied and polled first (true = press)
        std::vector<bool> between;  // then these all arrive before one poll
        const char* frames;         // what the following frames report
    };
    // Take the third case: the press in "before" is polled and its down edge passes unseen.
    // Release and press then arrive together and are spread out: U in the first frame, D in the
    // second, H in the third. In the fourth case the key is already held, so further presses give
    // no new D.
    const Case cases[] = {
        {"press and release", {}, {true, false}, "DU-"},
        {"two taps", {}, {true, false, true, false}, "DUDU-"},
        {"release and press of a held key", {true}, {false, true}, "UDH"},
        {"repeated press of a held key", {true}, {true, true}, "HHH"},
        {"release of an idle key", {}, {false}, "---"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the key R, and some of them end with it held, so each needs a fresh
        // start.
        Input::Reset();
        for (bool press : c.before) {
            press ? Input::PressKey(KeyCode::R) : Input::ReleaseKey(KeyCode::R);
        }
        // Uses up the "before" events, so their edge is not part of the expected string. With an
        // empty list this is just an idle frame.
        Input::BeginFrame();
        for (bool press : c.between) {
            press ? Input::PressKey(KeyCode::R) : Input::ReleaseKey(KeyCode::R);
        }
        // The expected string also sets how many frames run: "DUDU-" polls five times.
        EXPECT_EQ(RunFrames(KeyCode::R, static_cast<int>(std::string(c.frames).size())), c.frames);
    }
}

TEST_F(InputTest, KeyNamesMapToTheGameCodesAndBack) {
    // The canonical name is what the code maps back to. It can differ from the name looked up, as
    // "escape" gives 27 and 27 gives "Escape".
    struct Case {
        const char* name;
        int code;
        const char* canonical;
    };
    const Case cases[] = {
        {"Escape", 27, "Escape"},
        {"escape", 27, "Escape"},
        {"Space", 32, "Space"},
        {"Return", 13, "Return"},
        {"Backspace", 8, "Backspace"},
        {"Tab", 9, "Tab"},
        {"Delete", 127, "Delete"},
        {"w", 'w', "w"},
        {"W", 'w', "w"},
        {"r", 114, "r"},
        {"1", 49, "1"},
        {"UpArrow", KeyCode::UpArrow, "UpArrow"},
        {"LeftShift", KeyCode::LeftShift, "LeftShift"},
        {"F1", KeyCode::F1, "F1"},
        {"F12", KeyCode::F12, "F12"},
        {"Mouse0", KeyCode::Mouse0, "Mouse0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty optional never equals an int, so an unknown name fails here. ASSERT leaves the
        // whole test, and the remaining cases are then not run.
        ASSERT_EQ(engine::KeyCodeFromName(c.name), c.code);
        EXPECT_EQ(engine::KeyName(c.code), c.canonical);
    }
    // Unknown names must give an empty optional and not some default code. "ww" shows that a name
    // is matched as a whole and not by its first letter.
    for (const char* unknown : {"", "Nope", "ww", "F13", " "}) {
        EXPECT_FALSE(engine::KeyCodeFromName(unknown).has_value()) << '"' << unknown << '"';
    }
    EXPECT_EQ(engine::KeyName(9999), "");
    EXPECT_EQ(engine::KeyName('W'), "");  // letters are lower case in the game's numbering
}

TEST_F(InputTest, ButtonsFollowTheirKeysAndMouseButtons) {
    Input::PressMouseButton(0);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    EXPECT_TRUE(Input::GetButton("Fire1"));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetButton("Fire2"));

    // The second key of the same button keeps it held: no new press.
    Input::PressKey(KeyCode::LeftControl);
    // The mouse button goes up and LeftControl goes down in the same frame. Fire1 is judged as a
    // whole: held in the previous frame and held in this one, so it has no down edge although one
    // of its keys does.
    Input::ReleaseMouseButton(0);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetButton("Fire1"));
    EXPECT_FALSE(Input::GetButtonDown("Fire1"));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    Input::ReleaseKey(KeyCode::LeftControl);
    Input::PressKey(KeyCode::Space);
    Input::PressMouseButton(1);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButtonDown("Fire2"));
    EXPECT_TRUE(Input::GetMouseButton(1));

    // Unknown buttons and mouse indices on either side of the range read as not held. Asking for
    // an unknown button must not log its name either.
    EXPECT_FALSE(Input::GetButton("NoSuchButton"));
    EXPECT_FALSE(Input::GetButtonDown("NoSuchButton"));
    EXPECT_FALSE(Input::GetMouseButton(-1));
    EXPECT_FALSE(Input::GetMouseButton(99));
    EXPECT_FALSE(Log::Contains("NoSuchButton"));
}

TEST_F(InputTest, MouseButtonOutOfRangeIsIgnoredWithAWarning) {
    Input::PressMouseButton(7);
    Input::BeginFrame();
    EXPECT_TRUE(Log::Contains("Input.PressMouseButton: button 7 is not 0..4"));
    // Also checks the code that lies seven past Mouse0, so a rejected press cannot turn up as some
    // other key.
    EXPECT_FALSE(Input::GetKey(KeyCode::Mouse0 + 7));
}

// Opposite keys cancel, so A with D gives 0, and two keys for the same direction do not add up, so
// W with UpArrow gives 1 and not 2. The full value is there in the first frame, without a ramp.
TEST_F(InputTest, KeyAxesReadMinusOneToOne) {
    struct Case {
        std::vector<int> keys;
        float horizontal;
        float vertical;
    };
    const Case cases[] = {
        {{}, 0, 0},
        {{KeyCode::D}, 1, 0},
        {{KeyCode::LeftArrow}, -1, 0},
        {{KeyCode::A, KeyCode::D}, 0, 0},
        {{KeyCode::W, KeyCode::UpArrow}, 0, 1},
        {{KeyCode::S, KeyCode::RightArrow}, 1, -1},
    };
    for (const Case& c : cases) {
        Input::Reset();
        for (int key : c.keys) {
            Input::PressKey(key);
        }
        Input::BeginFrame();
        EXPECT_EQ(Input::GetAxis("Horizontal"), c.horizontal) << c.keys.size() << " keys";
        EXPECT_EQ(Input::GetAxisRaw("Vertical"), c.vertical) << c.keys.size() << " keys";
    }
}

// Motion events within a frame are summed and then scaled by a tenth: 30 + 20 = 50 reads as 5.0,
// and -10 + 0 reads as -1.0. Scroll is passed on unscaled.
TEST_F(InputTest, MouseAxesAreThisFramesMotionAndScroll) {
    Input::AddMouseMotion(30, -10);
    Input::AddMouseMotion(20, 0);
    Input::AddScroll(Vector2{0, 2});
    Input::BeginFrame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 5.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 2.0f);
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, 2.0f);

    // Motion belongs to one frame only. Without new events the axes fall back to zero instead of
    // keeping the last value.
    Input::BeginFrame();  // at rest
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Mouse Y"), 0.0f);
    EXPECT_EQ(Input::mouseScrollDelta().y, 0.0f);
    EXPECT_EQ(Input::GetAxis("NoSuchAxis"), 0.0f);
}

// The real inputs are set up to disagree with the overrides: mouse motion against a fixed 0.5, and
// a held Space against a Jump forced off. "Lean" shows that an override can also supply an axis
// that otherwise reads 0.
TEST_F(InputTest, OverridesReplaceAxesAndButtonsUntilCleared) {
    Input::AddMouseMotion(100, 0);
    Input::PressKey(KeyCode::Space);
    Input::SetAxisOverride("Mouse X", 0.5f);
    Input::SetAxisOverride("Lean", -0.25f);
    Input::SetButtonOverride("Fire1", true);
    Input::SetButtonOverride("Jump", false);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.5f);
    EXPECT_EQ(Input::GetAxisRaw("Lean"), -0.25f);
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    EXPECT_FALSE(Input::GetButton("Jump"));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));  // the key itself still reads held

    // Overrides last beyond one frame, and an overridden button has normal edges: down in the
    // first frame, only held in the second.
    Input::BeginFrame();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.5f);
    EXPECT_TRUE(Input::GetButton("Fire1"));
    EXPECT_FALSE(Input::GetButtonDown("Fire1"));

    // Clearing hands the buttons back to their keys, and the next frame shows the change as edges:
    // Fire1 has no key held and goes up. Mouse X reads 0 because its motion of 100 belonged to an
    // earlier frame.
    Input::ClearAxisOverrides();
    Input::ClearButtonOverrides();
    Input::BeginFrame();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Lean"), 0.0f);
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
    EXPECT_TRUE(Input::GetButtonDown("Jump"));  // the held space shows again
}

// Collects the phases in the order Input lists the touches, so one comparison checks both their
// number and their state.
std::vector<TouchPhase> Phases() {
    std::vector<TouchPhase> phases;
    for (const Touch& touch : Input::touches()) {
        phases.push_back(touch.phase);
    }
    return phases;
}

TEST_F(InputTest, TouchGoesThroughItsPhasesAndIsRemovedAfterEnding) {
    Input::TouchEvent(0, Vector2{100, 200}, TouchPhase::Began);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position.y, 200);

    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    // Two moves in one frame are merged. The delta runs from the last frame's position to the
    // newest one: 115 - 100 = 15 and 190 - 200 = -10, not just the final step of 5 across.
    Input::TouchEvent(0, Vector2{110, 200}, TouchPhase::Moved);
    Input::TouchEvent(0, Vector2{115, 190}, TouchPhase::Moved);
    Input::BeginFrame();
    Touch moved = Input::GetTouch(0);
    EXPECT_EQ(moved.phase, TouchPhase::Moved);
    EXPECT_EQ(moved.deltaPosition.x, 15);
    EXPECT_EQ(moved.deltaPosition.y, -10);
    EXPECT_EQ(moved.position.x, 115);

    // An ended touch stays listed for one frame so the game can see it end. The following
    // BeginFrame removes it.
    Input::TouchEvent(0, Vector2{115, 190}, TouchPhase::Ended);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

// A finger takes one phase change per frame, so these five events need three frames: both fingers
// begin, both finish, then finger 0 begins its second tap. The events of one finger keep their
// order, while different fingers advance side by side.
TEST_F(InputTest, TapBetweenPollsIsReportedAsBeganThenEnded) {
    Input::TouchEvent(0, Vector2{10, 10}, TouchPhase::Began);
    Input::TouchEvent(1, Vector2{50, 50}, TouchPhase::Began);
    Input::TouchEvent(0, Vector2{12, 10}, TouchPhase::Ended);
    Input::TouchEvent(1, Vector2{50, 50}, TouchPhase::Canceled);
    Input::TouchEvent(0, Vector2{30, 30}, TouchPhase::Began);  // a second tap of finger 0

    Input::BeginFrame();
    // The parentheses around the vector are needed: braces do not protect a comma from the
    // preprocessor, which would split the macro argument there.
    EXPECT_EQ(Phases(), (std::vector{TouchPhase::Began, TouchPhase::Began}));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    Input::BeginFrame();
    EXPECT_EQ(Phases(), (std::vector{TouchPhase::Ended, TouchPhase::Canceled}));
    EXPECT_EQ(Input::GetTouch(0).position.x, 12);
    Input::BeginFrame();
    ASSERT_EQ(Phases(), (std::vector{TouchPhase::Began}));
    EXPECT_EQ(Input::GetTouch(0).position.x, 30);
}

TEST_F(InputTest, StrayFingerEventsAreTolerated) {
    Input::TouchEvent(4, Vector2{1, 1}, TouchPhase::Ended);  // never began: nothing to end
    Input::TouchEvent(5, Vector2{2, 2}, TouchPhase::Moved);  // touch-down missed: begins
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    // GetTouch takes a place in this frame's list, not a finger id, so finger 5 is found at index
    // 0.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 5);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
}

TEST_F(InputTest, MouseActsAsTouchZeroWithoutRealTouches) {
    Input::MoveMouse(Vector2{40, 60});
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);  // the pointer alone is no touch
    EXPECT_EQ(Input::mousePosition().y, 60);

    Input::PressMouseButton(0);
    Input::BeginFrame();
    // Pressing the button starts the touch at the pointer's last position, although the pointer
    // did not move in this frame.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position.x, 40);

    Input::MoveMouse(Vector2{45, 50});
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition.x, 5);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition.y, -10);

    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    // A real finger takes over while present.
    Input::TouchEvent(3, Vector2{1, 1}, TouchPhase::Began);
    // The mouse button is still held here, yet the count stays 1: the finger replaces the mouse
    // touch and is not added to it.
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    Input::TouchEvent(3, Vector2{1, 1}, TouchPhase::Ended);
    Input::BeginFrame();

    // The finger's last frame has been polled above, so the mouse is the only source again. Its
    // release still ends touch zero after the interruption.
    Input::ReleaseMouseButton(0);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TouchIndexOutOfRangeLogsAndReadsAsCancelled) {
    // No touch exists, so even index 0 is out of range. The message carries both the index and the
    // current count.
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(Log::Contains("Input.GetTouch: index 0 out of range, 0 touches this frame"));
}

// Covers input at both stages: W is already held, while Escape and the touch are still waiting for
// a frame. Reset must drop the waiting events too, or the BeginFrame after it would deliver them.
TEST_F(InputTest, ResetForgetsPendingAndHeldInput) {
    Input::PressKey(KeyCode::W);
    Input::BeginFrame();
    Input::PressKey(KeyCode::Escape);
    Input::TouchEvent(0, Vector2{1, 1}, TouchPhase::Began);
    Input::SetAxisOverride("Mouse X", 1);
    Input::Reset();
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
}

TEST_F(InputTest, GamepadButtonsChangeOncePerFrameAndAxesKeepTheirRange) {
    using engine::GamepadAxis;
    using engine::GamepadButton;
    Input::PressGamepadButton(GamepadButton::Start);
    Input::ReleaseGamepadButton(GamepadButton::Start);
    // Values outside the range are clamped when they reach the frame: a stick runs from -1 to 1,
    // so -3 becomes -1, and a trigger runs from 0 to 1, so -0.5 becomes 0.
    Input::SetGamepadAxis(GamepadAxis::LeftY, -3);
    Input::SetGamepadAxis(GamepadAxis::TriggerLeft, -0.5f);
    Input::SetGamepadAxis(GamepadAxis::RightX, 0.25f);
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::RightX), 0) << "values wait for the frame";
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::Start));
    EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::Start));
    EXPECT_FALSE(Input::GetKey(KeyCode::A)) << "the pad's A is not the letter";
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftY), -1);
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::TriggerLeft), 0);
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::RightX), 0.25f);
    // Nothing new is sent before this frame. The release queued together with the press shows up
    // now, and the stick keeps its value, unlike mouse motion.
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::Start));
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::RightX), 0.25f)
        << "an axis stays where it was put";

    EXPECT_EQ(engine::GamepadButtonFromName("DPadLeft"), GamepadButton::DPadLeft);
    EXPECT_EQ(engine::GamepadAxisFromName("TriggerRight"), GamepadAxis::TriggerRight);
    // Pad names are stricter than key names: the lower-case "a" is not accepted for A.
    EXPECT_FALSE(engine::GamepadButtonFromName("a"));
}

TEST_F(InputTest, TriggersReadAsButtonsPastHalfTheirTravel) {
    using engine::GamepadAxis;
    // The pulls follow each other without a reset: 0.4 is not held, 0.8 is held and just went
    // down, 1.0 is held without a new edge, and 0.3 lets go.
    for (const float pull : {0.4f, 0.8f, 1.0f, 0.3f}) {
        Input::SetGamepadAxis(GamepadAxis::TriggerRight, pull);
        // Must be read before BeginFrame. The new pull is still waiting then, so this returns the
        // previous frame's state, which decides whether a down edge is due.
        const bool wasHeld = Input::GetGamepadAxisHeld(GamepadAxis::TriggerRight);
        Input::BeginFrame();
        EXPECT_EQ(Input::GetGamepadAxisHeld(GamepadAxis::TriggerRight), pull > 0.5f) << pull;
        EXPECT_EQ(Input::GetGamepadAxisDown(GamepadAxis::TriggerRight), pull > 0.5f && !wasHeld)
            << pull;
    }
}

// The pad that goes lets go of what it held and is seen going in one frame only.
TEST_F(InputTest, UnpluggedPadReleasesEverythingAndSignalsForOneFrame) {
    using engine::GamepadAxis;
    using engine::GamepadButton;
    Input::GamepadConnected();
    Input::PressGamepadButton(GamepadButton::A);
    Input::SetGamepadAxis(GamepadAxis::LeftX, 1);
    Input::BeginFrame();
    EXPECT_TRUE(Input::gamepadConnected());
    EXPECT_FALSE(Input::gamepadDisconnectedThisFrame());
    // A and the stick are never released by the test. The disconnect alone must give the up edge
    // and bring the axis back to 0.
    Input::GamepadDisconnected();
    Input::BeginFrame();
    EXPECT_FALSE(Input::gamepadConnected());
    EXPECT_TRUE(Input::gamepadDisconnectedThisFrame());
    EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::A));
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftX), 0);
    Input::BeginFrame();
    EXPECT_FALSE(Input::gamepadDisconnectedThisFrame());
    Input::GamepadDisconnected();  // no pad: nothing goes
    Input::BeginFrame();
    EXPECT_FALSE(Input::gamepadDisconnectedThisFrame());
}

TEST_F(InputTest, PointerCaptureIsWantedOnlyInTheFramesThatAskForIt) {
    Input::BeginFrame();
    EXPECT_FALSE(Input::pointerCaptureWanted());
    // Unlike queued input, this request takes effect at once, without waiting for a frame.
    // BeginFrame withdraws it, so whoever wants the capture must ask again after each one.
    Input::SetPointerCaptureWanted(true);  // the live driver's Update
    EXPECT_TRUE(Input::pointerCaptureWanted()) << "the app reads it after the frame";
    Input::BeginFrame();
    EXPECT_FALSE(Input::pointerCaptureWanted()) << "a frame without a live driver lets go";
}

// ---- The SDL event source, fed through SDL's own queue with a windowless video driver.

class SdlEventsTest : public InputTest {
protected:
    // Runs once for the suite. The driver hint has to come before SDL_Init, which picks the video
    // driver. If SDL or the window fails, window stays null and SetUp skips the tests.
    static void SetUpTestSuite() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            return;
        }
        // The tests' expected pixel positions are worked out from this size of 200 by 100.
        window = SDL_CreateWindow("input test", 0, 0, 200, 100, SDL_WINDOW_HIDDEN);
    }
    static void TearDownTestSuite() {
        if (window != nullptr) {
            SDL_DestroyWindow(window);
            window = nullptr;
        }
        SDL_Quit();
    }
    // The skip returns from SetUp and keeps the test body from running. Pumping comes before the
    // base SetUp on purpose, so that whatever the start-up events put into Input is wiped by its
    // Reset.
    void SetUp() override {
        if (window == nullptr) {
            GTEST_SKIP() << "no SDL video: " << SDL_GetError();
        }
        engine::PumpSdlEvents();  // the window's own start-up events
        InputTest::SetUp();
    }

    // Fills in the key symbol and modifiers but leaves the scancode at zero, so the mapping under
    // test has to work from the symbol. SDL_PushEvent copies the event, so a local variable is
    // enough.
    static void PushKey(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = SDL_GetWindowID(window);
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = sym;
        event.key.keysym.mod = mod;
        SDL_PushEvent(&event);
    }

    // One finger of one touch device, with SDL's large id, at normalised coordinates.
    static void PushFinger(Uint32 type, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = 1;
        event.tfinger.fingerId = 123456789;
        event.tfinger.windowID = SDL_GetWindowID(window);
        event.tfinger.x = x;
        event.tfinger.y = y;
        SDL_PushEvent(&event);
    }

    // Shared by the whole suite. Null means that SDL video could not be started.
    static SDL_Window* window;
};

SDL_Window* SdlEventsTest::window = nullptr;

TEST_F(SdlEventsTest, KeysMapToTheGameCodes) {
    PushKey(SDL_KEYDOWN, SDLK_w);
    PushKey(SDL_KEYDOWN, SDLK_LSHIFT);
    // SDL reports the Android back button as this key, and the game sees it as Escape.
    PushKey(SDL_KEYDOWN, SDLK_AC_BACK);
    PushKey(SDL_KEYDOWN, SDLK_F5);
    engine::PlatformEvents events = engine::PumpSdlEvents();
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftShift));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F5));
    EXPECT_FALSE(events.toggleFullscreen);

    PushKey(SDL_KEYUP, SDLK_w);
    engine::PumpSdlEvents();
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
}

TEST_F(SdlEventsTest, F11AndAltEnterToggleFullscreenWithoutReachingTheGame) {
    PushKey(SDL_KEYDOWN, SDLK_F11);
    // Each pump returns its own PlatformEvents, so the second check cannot pass on the flag set by
    // F11.
    EXPECT_TRUE(engine::PumpSdlEvents().toggleFullscreen);
    PushKey(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);
    EXPECT_TRUE(engine::PumpSdlEvents().toggleFullscreen);
    // Only one frame is begun, after both pumps, so a key that had slipped through from either of
    // them would show here.
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKey(KeyCode::F11));
    EXPECT_FALSE(Input::GetKey(KeyCode::Return));
}

TEST_F(SdlEventsTest, MouseAndFingersArriveInPixelsFromTheBottom) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SDL_GetWindowID(window);
    event.motion.x = 20;
    event.motion.y = 30;
    event.motion.xrel = 10;
    event.motion.yrel = 5;  // SDL counts downwards
    SDL_PushEvent(&event);

    PushFinger(SDL_FINGERDOWN, 0.25f, 0.25f);

    // The event is a union in which the wheel data overlaps the motion data, so it is cleared
    // before reuse. Only preciseY is set and the whole-number y stays 0, so the scroll of 1 must
    // come from the precise field.
    event = SDL_Event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.preciseY = 1;
    SDL_PushEvent(&event);

    EXPECT_TRUE(engine::PumpSdlEvents().fingerDown)
        << "a real finger tells the app of a touch screen";
    Input::BeginFrame();
    // SDL measures y from the top and the game from the bottom: 100 - 30 = 70. The relative motion
    // of 10 and 5 is scaled by a tenth, and the downward 5 becomes -0.5.
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 20);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 70);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -0.5f);
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, 1.0f);
    ASSERT_EQ(Input::touchCount(), 1);
    Touch touch = Input::GetTouch(0);
    // SDL's id 123456789 is replaced by a small finger number. The position is a fraction of the
    // window: 0.25 * 200 = 50 across, and 0.25 * 100 = 25 from the top, which is 75 from the
    // bottom.
    EXPECT_EQ(touch.fingerId, 0);
    EXPECT_FLOAT_EQ(touch.position.x, 50);
    EXPECT_FLOAT_EQ(touch.position.y, 75);

    PushFinger(SDL_FINGERUP, 0.5f, 0.5f);
    // The flag reports a finger touching down, so lifting one leaves it false.
    EXPECT_FALSE(engine::PumpSdlEvents().fingerDown);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 50);
}

// A virtual gamepad stands in for a real one: SDL announces it, the source opens it and feeds
// its buttons and sticks (SDL's downward y made upward), and lets go of all when it goes.
TEST_F(SdlEventsTest, TheFirstGamepadFeedsInputUntilItGoesAndTheNextTakesOver) {
    using engine::GamepadAxis;
    using engine::GamepadButton;
    // The test's hidden window never has the focus, without which SDL holds gamepad events back.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    engine::PumpSdlEvents();  // starts the controller part of SDL
    const int device = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    if (device < 0) {
        GTEST_SKIP() << "no virtual gamepad: " << SDL_GetError();
    }
    engine::PumpSdlEvents();  // the added event opens it
    // SDL finds a joystick by instance id only while it is open, so a non-null result proves that
    // the pump opened the pad. The handle belongs to that opening, and the test does not close it.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(joystick, nullptr) << "the gamepad was opened";
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32767);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    // The virtual setters only store values. SDL_JoystickUpdate applies them and queues the events
    // that the pump then reads.
    SDL_JoystickUpdate();
    engine::PumpSdlEvents();
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::A));
    EXPECT_NEAR(Input::GetGamepadAxis(GamepadAxis::LeftY), 1, 1e-4) << "pushed up reads up";
    EXPECT_NEAR(Input::GetGamepadAxis(GamepadAxis::TriggerRight), 1, 1e-4);

    EXPECT_TRUE(Input::gamepadConnected());

    // A second pad waits while the first drives, and takes over when it goes.
    const int second = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(second, 0) << SDL_GetError();
    engine::PumpSdlEvents();
    // The test opens the second pad itself to get a handle for setting its buttons. This opening
    // is balanced by SDL_JoystickClose at the end.
    SDL_Joystick* waiting = SDL_JoystickOpen(second);
    ASSERT_NE(waiting, nullptr);
    SDL_JoystickSetVirtualButton(waiting, SDL_CONTROLLER_BUTTON_B, SDL_PRESSED);
    SDL_JoystickUpdate();
    engine::PumpSdlEvents();
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::B)) << "only the first pad drives";

    // Removing a device shifts SDL's device indices, so from here on the second pad is reached
    // through its handle and not through its old index.
    SDL_JoystickDetachVirtual(device);
    engine::PumpSdlEvents();
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::A));
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftY), 0);
    // Both hold in the same frame: the loss is signalled, and the waiting pad is already
    // connected.
    EXPECT_TRUE(Input::gamepadDisconnectedThisFrame()) << "seen going though another took over";
    EXPECT_TRUE(Input::gamepadConnected());
    // B was pressed while this pad was being ignored, so it is let go first. X is pressed only
    // after the takeover, and its down edge can therefore come only from the second pad now
    // driving.
    SDL_JoystickSetVirtualButton(waiting, SDL_CONTROLLER_BUTTON_B, SDL_RELEASED);
    SDL_JoystickUpdate();
    SDL_JoystickSetVirtualButton(waiting, SDL_CONTROLLER_BUTTON_X, SDL_PRESSED);
    SDL_JoystickUpdate();
    engine::PumpSdlEvents();
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::X)) << "the second pad drives now";
    SDL_JoystickClose(waiting);
    SDL_JoystickDetachVirtual(0);  // the one left
    // Lets the pump handle the removal before the test ends, so it is not left in the queue.
    engine::PumpSdlEvents();
}

TEST_F(SdlEventsTest, QuitAndBackgroundReachTheApp) {
    SDL_Event event{};
    event.type = SDL_APP_DIDENTERBACKGROUND;
    SDL_PushEvent(&event);
    // The same variable can be reused because the queue holds a copy of the first event. Both
    // flags must come from a single pump, so the first event may not hide the second.
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
    engine::PlatformEvents events = engine::PumpSdlEvents();
    EXPECT_TRUE(events.enteredBackground);
    EXPECT_TRUE(events.quit);
}

}  // namespace
