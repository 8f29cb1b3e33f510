// The scenario steps: one handler per step kind, all in one table. Game folders and the
// windowed build add theirs (or replace the placeholders) through RegisterScenarioStep.

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/FieldJson.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/Log.h"
#include "engine/ScenarioAddress.h"
#include "engine/ScenarioRunner.h"

namespace engine {
namespace {

using nlohmann::json;

// Checks that a value is a non-empty text and hands back a reference into the step's own JSON, so
// the result is good only while the step object lives. Refuse does not return, which is why the
// last line can take the type for granted. `what` is used only as the start of the message.
const std::string& Text(const json& value, std::string_view what) {
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
        ScenarioContext::Refuse(std::string(what) + ": expected a text, found " +
                                DescribeJson(value));
    }
    return value.get_ref<const std::string&>();
}

// Gives back a reference into the step, like Text, so the handlers' loops walk the original object
// without a copy. An empty object is accepted, and a loop over it does nothing.
const json& Object(const json& value, std::string_view what) {
    if (!value.is_object()) {
        ScenarioContext::Refuse(std::string(what) + ": expected an object, found " +
                                DescribeJson(value));
    }
    return value;
}

// The step's "frames" (or the count it holds itself), at least `least`.
int FrameCount(const json& value, int least) {
    // An empty result from ScenarioInt and a count under `least` are refused alike. The "frames"
    // step passes 0 as `least`, held inputs pass 1, since a key pressed for no frames would never
    // be seen down.
    const std::optional<int> frames = ScenarioInt(value);
    if (!frames || *frames < least) {
        ScenarioContext::Refuse("frames: expected a whole number of frames, " +
                                std::to_string(least) + " or more, found " + DescribeJson(value));
    }
    return *frames;
}

// Infinity and NaN are refused along with non-numbers because callers compute with the result:
// FramesParameter casts a quotient of it to int, and the loop in Seconds would never reach an
// infinite end.
double Number(const json& value, std::string_view what) {
    if (!value.is_number() || !std::isfinite(value.get<double>())) {
        ScenarioContext::Refuse(std::string(what) + ": expected a number, found " +
                                DescribeJson(value));
    }
    return value.get<double>();
}

// How long an input step holds: "frames" frames, or the frames that make up "seconds" of the
// fixed frame time (so a scenario holds a key as long at any --dt); 1 frame when neither.
int FramesParameter(const ScenarioContext& context, const json& step) {
    // Checked before either is read, so neither key quietly wins over the other.
    if (step.contains("frames") && step.contains("seconds")) {
        ScenarioContext::Refuse("give frames or seconds, not both");
    }
    if (step.contains("seconds")) {
        const double seconds = Number(step["seconds"], "seconds");
        constexpr double kRounding = 1e-9;  // 0.5 s of 1/60 s frames is 30 frames, not 31
        // Part frames round up: 0.51 s at 1/60 s is 30.6 frames and gives 31. Subtracting
        // kRounding before the ceil keeps a quotient that lands a hair above 30 from becoming 31.
        // The max turns 0 s into 1 frame, so an input is held for at least one frame.
        return std::max(1,
                        static_cast<int>(std::ceil(seconds / context.frameSeconds() - kRounding)));
    }
    return step.contains("frames") ? FrameCount(step["frames"], 1) : 1;
}

// Scene and values ---------------------------------------------------------------------------

void Load(ScenarioContext& context, const json& step) {
    // The step is const, so operator[] needs the key to be there already. A handler may therefore
    // run only on a step that carries its own key; optional keys are tested with contains first.
    const json& wanted = step["load"];
    Engine& engine = context.engine();
    // A whole number selects the scene by index; anything else has to be a text and is taken as
    // the scene's name.
    const std::optional<int> index = ScenarioInt(wanted);
    const SceneSource* source =
        index ? engine.FindScene(*index) : engine.FindScene(Text(wanted, "load"));
    if (!source) {
        std::string known;
        for (const SceneSource& scene : engine.sceneList()) {
            known += (known.empty() ? "" : ", ") + QuotedName(scene.name) + " (" +
                     std::to_string(scene.buildIndex) + ")";
        }
        context.Refuse("unknown scene " + wanted.dump() + "; the scenes are " +
                       (known.empty() ? "none" : known));
    }
    // The log's length before loading tells whether the load itself logged something. Without it,
    // a failure that logs nothing would be reported with an unrelated older line as its cause.
    const size_t linesBefore = Log::Lines().size();
    if (!engine.LoadNow(source->name)) {
        const std::vector<std::string>& lines = Log::Lines();
        context.Refuse("scene " + QuotedName(source->name) + " did not load" +
                       (lines.size() > linesBefore ? ": " + lines.back() : std::string()));
    }
    // One frame runs before the step ends, so the next step meets a scene that has already been
    // through a frame.
    context.RunFrames(1);
}

// Each value is written as soon as its address resolves, and no frame runs. The JSON library keeps
// object keys sorted, so {"b": 1, "a": 2} writes a before b whatever the order in the file; use
// separate steps where order matters. A refusal partway leaves the earlier writes in place.
void Set(ScenarioContext& context, const json& step) {
    for (const auto& [address, value] : Object(step["set"], "set").items()) {
        std::string error;
        if (!context.Resolve(address).write(value, error)) {
            context.Refuse(QuotedName(address) + ": " + error);
        }
    }
}

// An expected {"min": a, "max": b}, either bound left out: a number, or for a vector one number
// for every component or an array of one per component.
class Range {
public:
    // A null pointer stands for a bound left out. The pointers lead into the expected JSON, which
    // has to outlive the Range. Bounds are checked here, so the later code knows each one is a
    // number or a non-empty array of numbers.
    Range(const json* min, const json* max) : min_(min), max_(max) {
        for (const json* bound : {min_, max_}) {
            if (bound && !bound->is_number() && !IsNumberArray(*bound)) {
                ScenarioContext::Refuse("a range bound is a number or an array of numbers, found " +
                                        DescribeJson(*bound));
            }
        }
    }

    // A vector holds only if each component does. With min 0 and max [1, 2, 3], the value [0.5,
    // 2.5, 1] passes component 0 (0 to 1), then fails component 1, as 2.5 is over 2, and the rest
    // is not looked at.
    bool Holds(const ScenarioReading& found, std::string_view address) const {
        const json& value = found.value;
        if (value.is_number()) {
            return Within(value.get<double>(), 0, address);
        }
        // A text, a bool or an empty array cannot be compared with bounds at all, so this is a
        // wrong step and is refused, not recorded as a failed expectation.
        if (!IsNumberArray(value)) {
            ScenarioContext::Refuse(QuotedName(address) + " holds " + DescribeReading(found) +
                                    ", which a range of numbers cannot hold");
        }
        for (size_t i = 0; i < value.size(); ++i) {
            if (!Within(value[i].get<double>(), i, address, value.size())) {
                return false;
            }
        }
        return true;
    }

    // Needs at least one bound, since the last line reads max_ whenever min_ is null; RangeOf
    // makes sure of that. Bounds are wrapped as readings so that they are printed in the same form
    // as the value found.
    std::string Describe() const {
        const auto text = [](const json* bound) {
            return DescribeReading(ScenarioReading{*bound});
        };
        if (min_ && max_) {
            return text(min_) + " to " + text(max_);
        }
        return min_ ? "at least " + text(min_) : "at most " + text(max_);
    }

private:
    static bool IsNumberArray(const json& value) {
        return value.is_array() && !value.empty() &&
               std::ranges::all_of(value, [](const json& n) { return n.is_number(); });
    }

    // The bound for component `index` of a value of `size` components (1 for a number).
    static double Bound(const json& bound, size_t index, std::string_view address, size_t size) {
        if (bound.is_number()) {
            return bound.get<double>();
        }
        // A plain number counts as size 1, so the bound [5] fits it while [1, 2] is refused. For a
        // vector, the array must have exactly as many entries as the value, which also keeps the
        // index below in range.
        if (bound.size() != size) {
            ScenarioContext::Refuse(QuotedName(address) + " holds " + std::to_string(size) +
                                    " numbers; the range bound " + bound.dump() + " has " +
                                    std::to_string(bound.size()));
        }
        return bound[index].get<double>();
    }

    // Both ends are inclusive, and a bound left out always holds.
    bool Within(double value, size_t index, std::string_view address, size_t size = 1) const {
        return (!min_ || value >= Bound(*min_, index, address, size)) &&
               (!max_ || value <= Bound(*max_, index, address, size));
    }

    const json* min_;
    const json* max_;
};

// The range an expected value asks for: an object of "min", "max" or both, nothing else.
std::optional<Range> RangeOf(const json& expected) {
    // The empty check is needed because all_of is true for an empty object, which would make a
    // Range without bounds. One foreign key is enough to say no: {"min": 1, "x": 2} is not a
    // range, and Expect then compares it as an ordinary value.
    if (!expected.is_object() || expected.empty() ||
        !std::ranges::all_of(expected.items(), [](const auto& item) {
            return item.key() == "min" || item.key() == "max";
        })) {
        return std::nullopt;
    }
    const auto bound = [&](const char* key) {
        const auto found = expected.find(key);
        return found == expected.end() ? nullptr : &*found;
    };
    return Range(bound("min"), bound("max"));
}

// Tries three forms for each address, in this order: same_as, a range, then a plain value. A
// mismatch is only recorded and the loop goes on, so one step can report several; a malformed
// expectation or a bad address ends the scenario instead.
void Expect(ScenarioContext& context, const json& step) {
    for (const auto& [address, expected] : Object(step["expect"], "expect").items()) {
        const ScenarioReading found = context.Resolve(address).read();
        if (expected.is_object() && expected.contains("same_as")) {
            if (expected.size() != 1) {
                context.Refuse(QuotedName(address) + ": same_as stands alone in its object");
            }
            const std::string& other = Text(expected["same_as"], "same_as");
            // Read straight after `found` with no frame in between, so both readings belong to the
            // same moment.
            const ScenarioReading wanted = context.Resolve(other).read();
            // When both sides carry an enum value, those are compared directly. If either lacks
            // one, the other side's JSON value is matched as if it had been written in the
            // scenario.
            const bool same = wanted.enumValue && found.enumValue
                                  ? *wanted.enumValue == *found.enumValue
                                  : ScenarioValueMatches(wanted.value, found);
            if (!same) {
                context.ExpectationFailed(address + ": expected the same as " + other + " (" +
                                          DescribeReading(wanted) + "), found " +
                                          DescribeReading(found));
            }
            continue;
        }
        if (const std::optional<Range> range = RangeOf(expected)) {
            if (!range->Holds(found, address)) {
                context.ExpectationFailed(address + ": expected " + range->Describe() + ", found " +
                                          DescribeReading(found));
            }
            continue;
        }
        if (!ScenarioValueMatches(expected, found)) {
            context.ExpectationFailed(address + ": expected " +
                                      DescribeReading(ScenarioReading{expected}) + ", found " +
                                      DescribeReading(found));
        }
    }
}

void ExpectLog(ScenarioContext& context, const json& step) {
    const std::string& text = Text(step["expect_log"], "expect_log");
    // Looks at the log as it stands and runs no frames. A line that appears only after some time
    // needs a "frames" or "seconds" step before this one.
    if (!Log::Contains(text)) {
        context.ExpectationFailed("no log line so far contains " + QuotedName(text));
    }
}

// "Type.Operation" or "Path/To/Object:Type.Operation", with int, float, bool, string and
// [x, y, z] arguments.
Value CallArgument(const json& value, size_t index) {
    // Whole numbers are tried first, so 3 arrives as an int and 0.5 falls through to float. The
    // JSON library does not count an integer as a float, so one that ScenarioInt turns down ends
    // at the refusal below.
    if (const std::optional<int> whole = ScenarioInt(value)) {
        return *whole;
    }
    if (value.is_number_float()) {
        return value.get<float>();
    }
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_array() && value.size() == 3 &&
        std::ranges::all_of(value, [](const json& n) { return n.is_number(); })) {
        return Vector3{value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
    }
    ScenarioContext::Refuse("args[" + std::to_string(index) +
                            "]: expected an int, float, bool, text or [x, y, z], found " +
                            DescribeJson(value));
}

void Call(ScenarioContext& context, const json& step) {
    const std::string& target = Text(step["call"], "call");
    // The last dot separates the operation, so earlier dots may belong to the path:
    // "Guns/M.24:Rifle.Fire" splits into "Guns/M.24:Rifle" and "Fire". A dot at the very start or
    // end would leave one half empty and is refused.
    const size_t dot = target.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == target.size()) {
        context.Refuse("call: expected \"Type.Operation\", found " + QuotedName(target));
    }
    std::vector<Value> args;
    if (step.contains("args")) {
        const json& given = step["args"];
        if (!given.is_array()) {
            context.Refuse("args: expected an array, found " + DescribeJson(given));
        }
        for (size_t i = 0; i < given.size(); ++i) {
            // Arguments are all converted before the component is looked up, so a bad argument is
            // refused without the operation having run.
            args.push_back(CallArgument(given[i], i));
        }
    }
    std::string error;
    Component* component =
        ResolveComponent(context.engine().activeScene(), target.substr(0, dot), error);
    if (!component) {
        context.Refuse(error);
    }
    // Operations are called through Behaviour, so a component of another kind resolves correctly
    // but is still refused here.
    auto* behaviour = dynamic_cast<Behaviour*>(component);
    const std::string operation = target.substr(dot + 1);
    if (!behaviour) {
        context.Refuse(QuotedName(target) + ": " + target.substr(0, dot) + " has no operations");
    }
    if (!behaviour->CallOperation(operation, args, &error)) {
        context.Refuse(QuotedName(target) + ": " + error);
    }
}

// Time ---------------------------------------------------------------------------------------

void Frames(ScenarioContext& context, const json& step) {
    // Zero is allowed here, unlike for held inputs, and runs no frames.
    context.RunFrames(FrameCount(step["frames"], 0));
}

// Frames of the fixed frame time until that much real time has passed.
void Seconds(ScenarioContext& context, const json& step) {
    const double seconds = Number(step["seconds"], "seconds");
    if (seconds < 0) {
        context.Refuse("seconds: expected 0 or more, found " + step["seconds"].dump());
    }
    constexpr double kRounding = 1e-9;  // 0.5 s of 1/60 s frames is 30 frames, not 31
    // `passed` adds up the fixed frame time; no clock is read, so the number of frames does not
    // depend on how fast the machine is. At 1/60 s, 0.51 s takes 31 frames, because 30 frames make
    // only 0.5 s. Zero seconds runs none.
    for (double passed = 0; passed + kRounding < seconds; passed += context.frameSeconds()) {
        context.RunFrames(1);
    }
}

// Input --------------------------------------------------------------------------------------

int KeyCodeOf(const json& value, std::string_view what = "key") {
    const std::string& name = Text(value, what);
    const std::optional<int> code = KeyCodeFromName(name);
    if (!code) {
        ScenarioContext::Refuse("unknown key name " + QuotedName(name));
    }
    return *code;
}

// "w" or ["LeftShift", "w"]: the keys a hold presses together.
std::vector<int> KeyCodesOf(const json& value) {
    if (!value.is_array()) {
        return {KeyCodeOf(value, "hold")};
    }
    // An empty list would otherwise run the frames with nothing held, and the step would seem to
    // work.
    if (value.empty()) {
        ScenarioContext::Refuse("hold: expected a key name or a list of them, found an empty list");
    }
    std::vector<int> codes;
    for (size_t i = 0; i < value.size(); ++i) {
        codes.push_back(KeyCodeOf(value[i], "hold[" + std::to_string(i) + "]"));
    }
    return codes;
}

// Keys (gamepad buttons among them) are held for `frames` frames from this frame on, then go
// up in the next. A key changes state at most once per frame, so when one is still down from
// the step before, one frame runs first for it to come up.
void PressFor(ScenarioContext& context, const std::vector<int>& codes, int frames) {
    // ReleaseKey below is followed by no frame within the step, so the key can still read as down
    // when the next step starts. Two "key" steps for "w" in a row therefore take three frames: one
    // pressed, one for it to come up, one pressed again.
    if (std::ranges::any_of(codes, Input::GetKey)) {
        context.RunFrames(1);
    }
    // All keys go down before any frame runs, so a combination such as LeftShift and w starts in
    // the same frame.
    for (int code : codes) {
        Input::PressKey(code);
    }
    context.RunFrames(frames);
    for (int code : codes) {
        Input::ReleaseKey(code);
    }
}

void Key(ScenarioContext& context, const json& step) {
    PressFor(context, {KeyCodeOf(step["key"])}, 1);
}

void Hold(ScenarioContext& context, const json& step) {
    // Both arguments are worked out before PressFor begins, so an unknown key or a bad duration is
    // refused with nothing pressed.
    PressFor(context, KeyCodesOf(step["hold"]), FramesParameter(context, step));
}

void Button(ScenarioContext& context, const json& step) {
    const std::string& name = Text(step["button"], "button");
    if (Input::GetButton(name)) {
        context.RunFrames(1);  // as for keys: up first, so this press counts as going down
    }
    Input::SetButtonOverride(name, true);
    context.RunFrames(1);
    // Takes no name: it drops the overrides of all buttons. It must come after the frame, or the
    // game would never see the press.
    Input::ClearButtonOverrides();
}

void Axis(ScenarioContext& context, const json& step) {
    // Read before any override is set, so a bad duration leaves the axes alone.
    const int frames = FramesParameter(context, step);
    for (const auto& [name, value] : Object(step["axis"], "axis").items()) {
        // All axes named in the step are set before the frames run and so act together. Values
        // need only be finite; no range is checked here, unlike for the pad's axes.
        Input::SetAxisOverride(name, static_cast<float>(Number(value, name)));
    }
    context.RunFrames(frames);
    Input::ClearAxisOverrides();
}

// {"connected": false} unplugs the first gamepad, true plugs it in; the next frame runs.
void PlugPad(ScenarioContext& context, const json& connected) {
    if (!connected.is_boolean()) {
        context.Refuse("pad.connected: expected true or false, found " + DescribeJson(connected));
    }
    if (connected.get<bool>()) {
        Input::GamepadConnected();
    } else {
        Input::GamepadDisconnected();
    }
    context.RunFrames(1);
}

// {"button": "A"} presses the first gamepad's button for "frames" frames (1 by default);
// {"axis": {"LeftX": 0.5}} holds stick or trigger values for that long, then lets go.
void Pad(ScenarioContext& context, const json& step) {
    const json& pad = Object(step["pad"], "pad");
    // With exactly one key present, the second test only has to see that it is a known one.
    // {"button": "A", "axis": {}} has two keys and is refused.
    if (pad.size() != 1 ||
        (!pad.contains("button") && !pad.contains("axis") && !pad.contains("connected"))) {
        context.Refuse(
            "pad takes one of {\"button\": NAME}, {\"axis\": {NAME: value}} and "
            "{\"connected\": true or false}, found " +
            pad.dump());
    }
    // Handled before the duration is read, because plugging in or out runs exactly one frame.
    if (pad.contains("connected")) {
        PlugPad(context, pad["connected"]);
        return;
    }
    const int frames = FramesParameter(context, step);
    if (pad.contains("button")) {
        const std::string& name = Text(pad["button"], "pad.button");
        const std::optional<GamepadButton> button = GamepadButtonFromName(name);
        if (!button) {
            context.Refuse("pad.button: unknown gamepad button " + QuotedName(name) +
                           "; the buttons are A, B, X, Y, Back, Start, LeftShoulder, "
                           "RightShoulder, LeftStick, RightStick, DPadUp, DPadDown, DPadLeft, "
                           "DPadRight");
        }
        // Pad buttons have key codes of their own, so they go through PressFor and follow the same
        // rule of coming up before a second press.
        PressFor(context, {GamepadButtonKey(*button)}, frames);
        return;
    }
    std::vector<GamepadAxis> moved;
    for (const auto& [name, value] : Object(pad["axis"], "pad.axis").items()) {
        const std::optional<GamepadAxis> axis = GamepadAxisFromName(name);
        if (!axis) {
            context.Refuse("pad.axis: unknown gamepad axis " + QuotedName(name) +
                           "; the axes are LeftX, LeftY, RightX, RightY (-1 to 1), TriggerLeft "
                           "and TriggerRight (0 to 1)");
        }
        const double number = Number(value, "pad.axis." + name);
        // The minimum depends on the axis and also picks the wording of the message: -0.5 is fine
        // for a stick, but for a trigger, whose minimum is 0, it is refused as outside "0 to 1".
        const float least = GamepadAxisMinimum(*axis);
        if (number < least || number > 1) {
            context.Refuse("pad.axis." + name + ": " + value.dump() + " is outside " +
                           (least < 0 ? "-1 to 1" : "0 to 1"));
        }
        // Remembers the axes this step moved, so that only those return to 0 after the frames.
        moved.push_back(*axis);
        Input::SetGamepadAxis(*axis, static_cast<float>(number));
    }
    context.RunFrames(frames);
    for (GamepadAxis axis : moved) {
        Input::SetGamepadAxis(axis, 0);
    }
}

// Names match exactly, in lower case. Both spellings of cancelled lead to the same phase.
const std::map<std::string, TouchPhase, std::less<>> kTouchPhases = {
    {"began", TouchPhase::Began},           {"moved", TouchPhase::Moved},
    {"stationary", TouchPhase::Stationary}, {"ended", TouchPhase::Ended},
    {"cancelled", TouchPhase::Canceled},    {"canceled", TouchPhase::Canceled},
};

// {"x": 100, "y": 200, "phase": "began", "finger": 0}: pixels, y from the bottom.
void Touch(ScenarioContext& context, const json& step) {
    const json& touch = Object(step["touch"], "touch");
    for (const auto& [key, value] : touch.items()) {
        // An unknown key is refused because the optional ones have defaults: a misspelt "finger"
        // would otherwise silently act as finger 0.
        if (key != "x" && key != "y" && key != "phase" && key != "finger") {
            context.Refuse("touch takes \"x\", \"y\", \"phase\" and \"finger\", not " +
                           QuotedName(key));
        }
    }
    if (!touch.contains("x") || !touch.contains("y")) {
        context.Refuse("touch needs \"x\" and \"y\" in pixels");
    }
    const Vector2 position{static_cast<float>(Number(touch["x"], "touch.x")),
                           static_cast<float>(Number(touch["y"], "touch.y"))};
    // With no phase given, the touch begins. Each step sends one event and runs one frame, so a
    // tap takes two steps: one with x and y alone, then one with the same finger and "phase":
    // "ended".
    TouchPhase phase = TouchPhase::Began;
    if (touch.contains("phase")) {
        const std::string& name = Text(touch["phase"], "touch.phase");
        const auto found = kTouchPhases.find(name);
        if (found == kTouchPhases.end()) {
            context.Refuse("touch.phase: " + QuotedName(name) +
                           " is none of began, moved, stationary, ended, cancelled");
        }
        phase = found->second;
    }
    int finger = 0;
    if (touch.contains("finger")) {
        const std::optional<int> id = ScenarioInt(touch["finger"]);
        if (!id || *id < 0) {
            context.Refuse("touch.finger: expected a finger id, 0 or more, found " +
                           DescribeJson(touch["finger"]));
        }
        finger = *id;
    }
    Input::TouchEvent(finger, position, phase);
    context.RunFrames(1);
}

// Steps that need a part of the game this build may lack; their owners replace them.
ScenarioStepHandler Unavailable(std::string reason) {
    // The reason is copied into the handler, which outlives this call. It refuses only when such a
    // step actually runs, so scenarios without one are unaffected.
    return [reason](ScenarioContext& context, const json&) { context.Refuse(reason); };
}

std::vector<ScenarioStepKind>& StepTable() {
    // Built on first use, so a step can be registered even while other files' globals are still
    // being set up. The third column must list each further key a handler reads: those that call
    // FramesParameter need both "frames" and "seconds".
    static std::vector<ScenarioStepKind> table = {
        {"load", Load, {}},
        {"set", Set, {}},
        {"frames", Frames, {}},
        {"seconds", Seconds, {}},
        {"call", Call, {"args"}},
        {"key", Key, {}},
        {"hold", Hold, {"frames", "seconds"}},
        {"button", Button, {}},
        {"axis", Axis, {"frames", "seconds"}},
        {"touch", Touch, {}},
        {"pad", Pad, {"frames", "seconds"}},
        {"expect", Expect, {}},
        {"expect_log", ExpectLog, {}},
        {"gui", Unavailable("gui needs the GUI, which this build does not have yet"), {"value"}},
        {"aim_at",
         Unavailable("aim_at needs the sniper view, which this build does not have yet"),
         {}},
        {"screenshot", Unavailable("screenshot needs a windowed run"), {}},
    };
    return table;
}

}  // namespace

void RegisterScenarioStep(std::string name, ScenarioStepHandler handler,
                          std::vector<std::string> parameters) {
    std::vector<ScenarioStepKind>& table = StepTable();
    // The name is moved into the new entry first, so the search below has to use kind.name; `name`
    // no longer holds it.
    ScenarioStepKind kind{std::move(name), std::move(handler), std::move(parameters)};
    const auto existing = std::ranges::find(table, kind.name, &ScenarioStepKind::name);
    // The whole entry is replaced, parameters included, and keeps its place. Registering "hold"
    // again without parameters would drop "frames" and "seconds" from it.
    if (existing != table.end()) {
        *existing = std::move(kind);
    } else {
        // Growing the table can move its entries, so pointers obtained earlier from
        // FindScenarioStep must not be used after a registration.
        table.push_back(std::move(kind));
    }
}

// The result points into the table itself, not to a copy, so a later replacement of that step
// shows through it. Names are compared exactly, including case.
const ScenarioStepKind* FindScenarioStep(std::string_view name) {
    const std::vector<ScenarioStepKind>& table = StepTable();
    const auto found = std::ranges::find(table, name, &ScenarioStepKind::name);
    return found == table.end() ? nullptr : &*found;
}

}  // namespace engine
