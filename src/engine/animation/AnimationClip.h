#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Fields.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"

namespace engine {

// What a playing clip does past its end. Once stops it there (and rewinds it); Loop starts it
// over; ClampForever holds the last pose and keeps it playing; Default leaves the choice to
// the clip player (and to Once when the player has none either).
enum class WrapMode { Once, Loop, ClampForever, Default };

template <>
struct EnumNames<WrapMode> {
    static constexpr std::array names{"Once", "Loop", "ClampForever", "Default"};
};

template <class Value>
struct Keyframe {
    float time = 0;  // seconds from the clip's start
    Value value;
};

// The keyed local pose of one object below the clip player's, by its path of names from
// there ("Gun/Bolt"; empty for the player's own object). Either list may be empty.
struct ClipCurve {
    std::string path;
    std::vector<Keyframe<Vector3>> position;
    std::vector<Keyframe<Quaternion>> rotation;

    // Linear between keys (spherical for rotations), held before the first and after the last.
    Vector3 SamplePosition(float time) const;
    Quaternion SampleRotation(float time) const;
};

// A call the clip makes as playback passes `time`: the clip player calls the operation
// `function` on its object's behaviours, once per pass (every loop of a looping clip).
struct ClipEvent {
    float time = 0;  // seconds from the clip's start, 0..length
    std::string function;
};

// A named animation: keyframed local positions and rotations of objects below the one that
// plays it. Loaded from assets/animations/NAME.json or built in code and registered with
// AssetCache::Register. The file holds
//   {"name": "Shoot", "length": 0.5, "wrapMode": "Once",
//    "curves": [{"path": "Gun/Bolt",
//                "position": [{"time": 0, "value": [0, 0, 0]}, ...],
//                "rotation": [{"time": 0, "value": [0, 90, 0]}, ...]}],
//    "events": [{"time": 0.4, "function": "Enable"}]}
// where a rotation is Euler angles in degrees; "name" defaults to the file's name, "length"
// to the last key's time and "wrapMode" to "Default".
class AnimationClip {
public:
    AnimationClip(std::string name, float length, WrapMode wrapMode = WrapMode::Default);

    static std::shared_ptr<AnimationClip> LoadAsset(std::string_view path, std::string& error);
    // Reads the JSON text of a clip; `source` names it in messages and gives the default name.
    static std::shared_ptr<AnimationClip> Parse(std::string_view text, std::string_view source,
                                                std::string& error);

    // Keys may come in any order; each list is kept sorted by time.
    void AddPositionKey(std::string_view path, float time, Vector3 position);
    void AddRotationKey(std::string_view path, float time, Quaternion rotation);
    const std::vector<ClipCurve>& curves() const { return curves_; }
    void AddEvent(float time, std::string function);
    const std::vector<ClipEvent>& events() const { return events_; }

    std::string name;
    float length;  // seconds, >= 0
    WrapMode wrapMode;

private:
    ClipCurve& CurveOf(std::string_view path);

    std::vector<ClipCurve> curves_;
    std::vector<ClipEvent> events_;  // in time order
};

}  // namespace engine
