/*
 * Turns the JSON text of a clip into keyframe curves and events, and samples those curves at a
 * given time. Parse works in two stages: the JSON library builds a tree, then the Read helpers
 * check its parts and throw a ClipError naming the place, which Parse turns into a message and a
 * null result. Keys and events go in through the same Add methods that clips built in code use, so
 * the lists are in time order whatever order the file has. Sampling depends on that order for its
 * binary search.
 */
#include "engine/animation/AnimationClip.h"
#include "engine/Assets.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/AssetRef.h"
#include "engine/JsonDocument.h"

namespace engine {
namespace {

using nlohmann::json;

// Thrown inside Parse only, caught there: where in the file and what was wrong.
struct ClipError {
    std::string where;
    std::string what;
};

// Larger clip files are refused: the game's own are a few kilobytes.
constexpr size_t kMaxClipBytes = 16 << 20;
// Longer values are cut in messages.
constexpr size_t kMaxShownValue = 60;

// "a string \"Loop\"", "an array [1,2]": the kind of value and the value itself.
std::string Found(const json& value) {
    std::string shown = value.dump();
    if (shown.size() > kMaxShownValue) {
        shown = shown.substr(0, kMaxShownValue) + "...";
    }
    const std::string kind = value.type_name();
    // The position is 0 only when the first letter is a vowel: "array" and "object" take "an",
    // "string" and "number" take "a".
    const bool vowel = kind.find_first_of("aeiou") == 0;
    return (vowel ? "an " : "a ") + kind + " " + shown;
}

// Always throws, so code after a failed check can rely on the check, and ReadWrapMode can end with
// this call instead of a return.
[[noreturn]] void Fail(const std::string& where, const std::string& expected, const json& value) {
    throw ClipError{where, "expected " + expected + ", found " + Found(value)};
}

float ReadNumber(const json& value, const std::string& where, bool mustBeNonNegative) {
    if (!value.is_number()) {
        Fail(where, "a number", value);
    }
    // The checks run on the narrowed float, so 1e39, which is finite as a double, is refused once
    // it has become infinite.
    const float number = value.get<float>();
    if (!std::isfinite(number) || (mustBeNonNegative && number < 0)) {
        throw ClipError{where, "expected a finite number" +
                                   std::string(mustBeNonNegative ? " >= 0" : "") + ", found " +
                                   Found(value)};
    }
    return number;
}

Vector3 ReadVector(const json& value, const std::string& where) {
    if (!value.is_array() || value.size() != 3) {
        Fail(where, "[x, y, z]", value);
    }
    // Braces evaluate from left to right, so with several bad components the message names the
    // first one, such as ".../value/0".
    return {ReadNumber(value[0], where + "/0", false), ReadNumber(value[1], where + "/1", false),
            ReadNumber(value[2], where + "/2", false)};
}

// The reference points into `object`, so it is valid only while the parsed tree lives. Testing for
// the key first gives an error with its place, which the exception from at() would not carry in
// this form.
const json& Member(const json& object, const char* key, const std::string& where) {
    if (!object.contains(key)) {
        throw ClipError{where, std::string("expected a member \"") + key + "\""};
    }
    return object.at(key);
}

WrapMode ReadWrapMode(const json& value, const std::string& where) {
    const auto& names = EnumNames<WrapMode>::names;
    if (value.is_string()) {
        const auto found = std::find(names.begin(), names.end(), value.get<std::string>());
        if (found != names.end()) {
            // The index in the name list is used as the enum's value, so both must keep the same
            // order: "Loop" is at index 1 and WrapMode::Loop is 1.
            return static_cast<WrapMode>(found - names.begin());
        }
    }
    // Reached both by a value that is not a string and by a string that is not in the list.
    Fail(where, "\"Once\", \"Loop\", \"ClampForever\" or \"Default\"", value);
}

// Calls `add(time, valueJson, where)` for each key of a "position" or "rotation" list.
template <class Add>
float ReadKeys(const json& curve, const char* key, const std::string& where, Add&& add) {
    // Stays 0 for a missing or empty list, so such a list does not raise the clip's default
    // length.
    float lastTime = 0;
    if (!curve.contains(key)) {
        return lastTime;
    }
    const json& keys = curve.at(key);
    const std::string keysWhere = where + "/" + key;
    if (!keys.is_array()) {
        Fail(keysWhere, "an array of keys", keys);
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string keyWhere = keysWhere + "/" + std::to_string(i);
        if (!keys[i].is_object()) {
            Fail(keyWhere, "a key {\"time\": seconds, \"value\": [x, y, z]}", keys[i]);
        }
        const float time = ReadNumber(Member(keys[i], "time", keyWhere), keyWhere + "/time", true);
        add(time, ReadVector(Member(keys[i], "value", keyWhere), keyWhere + "/value"));
        // The last key read need not be the latest, since the file may list keys in any order:
        // times 0.5 and then 0.2 give 0.5.
        lastTime = std::max(lastTime, time);
    }
    return lastTime;
}

void ReadEvents(const json& events, AnimationClip& clip) {
    if (!events.is_array()) {
        Fail("/events", "an array of events", events);
    }
    for (size_t i = 0; i < events.size(); ++i) {
        const std::string where = "/events/" + std::to_string(i);
        if (!events[i].is_object()) {
            Fail(where, "an event {\"time\": seconds, \"function\": name}", events[i]);
        }
        const float time = ReadNumber(Member(events[i], "time", where), where + "/time", true);
        const json& function = Member(events[i], "function", where);
        // The type is tested first because get<std::string> throws the library's own exception on
        // other types, and the message would then lack this place.
        if (!function.is_string() || function.get<std::string>().empty()) {
            Fail(where + "/function", "an operation name", function);
        }
        clip.AddEvent(time, function.get<std::string>());
    }
}

// Puts the key before the first later one, so it follows those with an equal time: 0.5 added to
// keys at 0, 0.5 and 1 lands at index 2. Two keys at one time therefore make a jump, with the one
// added last holding from that time on.
template <class Value>
void InsertSorted(std::vector<Keyframe<Value>>& keys, float time, Value value) {
    const auto at =
        std::upper_bound(keys.begin(), keys.end(), time,
                         [](float t, const Keyframe<Value>& key) { return t < key.time; });
    keys.insert(at, Keyframe<Value>{time, value});
}

// The value at `time`: blended between the two keys around it, held outside them, `none`
// without keys.
template <class Value, class Blend>
Value Sample(const std::vector<Keyframe<Value>>& keys, float time, Value none, Blend&& blend) {
    if (keys.empty()) {
        return none;
    }
    // This is the first key strictly later than `time`. At a key's exact time that key is thus the
    // previous one, and its value comes back unblended or at blend 0.
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), time,
                         [](float t, const Keyframe<Value>& key) { return t < key.time; });
    if (next == keys.begin()) {
        return keys.front().value;
    }
    if (next == keys.end()) {
        return keys.back().value;
    }
    const auto previous = next - 1;
    // Above 0 while the keys are sorted, because the next key is later than `time` and the
    // previous one is not; keys sharing a time never cause a division by zero. Keys at 1 and 3
    // sampled at 1.5 give 0.5 / 2 = 0.25.
    const float span = next->time - previous->time;
    return blend(previous->value, next->value, (time - previous->time) / span);
}

}  // namespace

// Without position keys the result is zero, the same as from a key at the origin, and
// SampleRotation likewise gives identity. A caller that must leave an unkeyed object where it is
// has to check whether the list is empty.
Vector3 ClipCurve::SamplePosition(float time) const {
    return Sample(position, time, Vector3::zero(),
                  [](Vector3 a, Vector3 b, float t) { return Vector3::LerpUnclamped(a, b, t); });
}

Quaternion ClipCurve::SampleRotation(float time) const {
    return Sample(rotation, time, Quaternion::identity(),
                  [](Quaternion a, Quaternion b, float t) { return Quaternion::Slerp(a, b, t); });
}

AnimationClip::AnimationClip(std::string name, float length, WrapMode wrapMode)
    : name(std::move(name)), length(length), wrapMode(wrapMode) {}

// Searches the curves one by one and adds an empty one when none matches, so a path listed twice
// in a file still gets a single curve. The reference holds only until the next new path, since
// push_back may move the curves.
ClipCurve& AnimationClip::CurveOf(std::string_view path) {
    const auto found = std::find_if(curves_.begin(), curves_.end(),
                                    [&](const ClipCurve& curve) { return curve.path == path; });
    if (found != curves_.end()) {
        return *found;
    }
    curves_.push_back(ClipCurve{std::string(path), {}, {}});
    return curves_.back();
}

void AnimationClip::AddPositionKey(std::string_view path, float time, Vector3 position) {
    InsertSorted(CurveOf(path).position, time, position);
}

void AnimationClip::AddRotationKey(std::string_view path, float time, Quaternion rotation) {
    InsertSorted(CurveOf(path).rotation, time, rotation);
}

// Events with equal times keep the order in which they were added, because the search passes over
// those already there.
void AnimationClip::AddEvent(float time, std::string function) {
    const auto at =
        std::upper_bound(events_.begin(), events_.end(), time,
                         [](float t, const ClipEvent& event) { return t < event.time; });
    events_.insert(at, ClipEvent{time, std::move(function)});
}

// A read failure gets its prefix with the clip's path here. A parse failure gets the same prefix
// inside Parse, which receives that path as its source.
std::shared_ptr<AnimationClip> AnimationClip::LoadAsset(std::string_view path, std::string& error) {
    const std::string shown = AssetDisplayPath(AssetPath(path));
    std::string text;
    if (!ReadAssetFile(path, kMaxClipBytes, text, error)) {
        error = "animation clip " + shown + ": " + error;
        return nullptr;
    }
    return Parse(text, shown, error);
}

// Returns null with `error` set when the text is refused; on success `error` is left as it was.
std::shared_ptr<AnimationClip> AnimationClip::Parse(std::string_view text, std::string_view source,
                                                    std::string& error) {
    json root;
    // Syntax errors have a try block of their own, so that the message can say the text is not
    // JSON. Failures in the second block concern valid JSON with the wrong content.
    try {
        root = json::parse(text);
    } catch (const json::exception& failure) {
        error =
            "animation clip " + std::string(source) + ": not JSON: " + DescribeJsonError(failure);
        return nullptr;
    }
    try {
        if (!root.is_object()) {
            Fail("/", "an object", root);
        }
        // The stem drops the folders and the last extension: "animations/Shoot.json" gives
        // "Shoot".
        std::string name = std::filesystem::path(source).stem().string();
        // The test must come before root["name"], since operator[] on a non-const object would add
        // a null member for a missing key. The other optional members follow the same pattern.
        if (root.contains("name")) {
            if (!root["name"].is_string()) {
                Fail("/name", "a string", root["name"]);
            }
            name = root["name"].get<std::string>();
        }
        // The length is a placeholder until the keys have been read, because it may depend on the
        // latest of them.
        auto clip = std::make_shared<AnimationClip>(std::move(name), 0.0f);
        if (root.contains("wrapMode")) {
            clip->wrapMode = ReadWrapMode(root["wrapMode"], "/wrapMode");
        }
        float lastKey = 0;
        if (root.contains("curves")) {
            const json& curves = root["curves"];
            if (!curves.is_array()) {
                Fail("/curves", "an array", curves);
            }
            for (size_t i = 0; i < curves.size(); ++i) {
                const std::string where = "/curves/" + std::to_string(i);
                const json& curve = curves[i];
                if (!curve.is_object()) {
                    Fail(where, "an object", curve);
                }
                const json& path = Member(curve, "path", where);
                if (!path.is_string()) {
                    Fail(where + "/path", "a string", path);
                }
                const std::string target = path.get<std::string>();
                clip->CurveOf(target);  // a curve with no keys still names its object
                // Gathers the latest key time over both lists of all curves: position keys up to
                // 0.4 and rotation keys up to 0.6 give 0.6.
                lastKey = std::max(
                    lastKey, ReadKeys(curve, "position", where, [&](float time, Vector3 value) {
                        clip->AddPositionKey(target, time, value);
                    }));
                lastKey = std::max(
                    lastKey, ReadKeys(curve, "rotation", where, [&](float time, Vector3 angles) {
                        // Angles become a quaternion on loading, so whole turns are lost: 360
                        // degrees is stored as the same orientation as 0.
                        clip->AddRotationKey(target, time, Quaternion::Euler(angles));
                    }));
            }
        }
        if (root.contains("events")) {
            ReadEvents(root["events"], *clip);
        }
        // A length in the file wins even if it is shorter than the last key, and keys beyond it
        // are kept. With neither a length nor keys the clip is 0 seconds long.
        clip->length =
            root.contains("length") ? ReadNumber(root["length"], "/length", true) : lastKey;
        return clip;
    } catch (const ClipError& failure) {
        error =
            "animation clip " + std::string(source) + ": at " + failure.where + ": " + failure.what;
        // Library exceptions that the checks above did not forestall also end as an error text and
        // null instead of leaving Parse.
        return nullptr;
    } catch (const json::exception& failure) {
        error = "animation clip " + std::string(source) + ": " + DescribeJsonError(failure);
        return nullptr;
    }
}

}  // namespace engine
