#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class Component;
class PreferenceStore;
class Scene;

// Thrown by a step handler when the scenario itself is wrong; the run ends with exit 2.
class ScenarioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Addresses ------------------------------------------------------------------------------------

// What an address reads: the value as a scene file would hold it (numbers, booleans, strings,
// arrays for vectors, enum names, references as the target's path or null).
struct ScenarioReading {
    ScenarioReading(nlohmann::json value, std::optional<int> enumValue = std::nullopt,
                    bool absent = false)
        : value(std::move(value)), enumValue(enumValue), absent(absent) {}

    nlohmann::json value;
    std::optional<int> enumValue;  // an enum's number, so an expectation may name or number it
    bool absent = false;           // a preference key that holds nothing; it reads as 0
};

// One place a scenario names: a field, an object's on/off state, a behaviour's enabled flag,
// a preference or a clock. Valid until the next frame runs.
struct AddressTarget {
    std::function<ScenarioReading()> read;
    // Writes a JSON value there; false with `error` saying why it does not fit.
    std::function<bool(const nlohmann::json& value, std::string& error)> write;
};

// Resolves an address (the forms set, expect and same_as share):
//   Type.field[2].inner     class-wide field of Type, else the field of the one component of
//                           Type on an active object (or, when none is active, in the scene)
//   Path/To/Object:Type.field   a component of that type on the object at that path
//   Path/To/Object.active   the object's own on/off state
//   prefs.KEY               the preference store
//   Time.timeScale, Time.fixedDeltaTime, Time.time
// A field path goes on through lists ([index]), records and references; `.active` on a
// component means its object's on/off state, `.enabled` a behaviour's flag. An address that
// matches nothing or several things gives nothing, with `error` saying which and why.
std::optional<AddressTarget> ResolveAddress(Scene& scene, PreferenceStore& prefs,
                                            std::string_view address, std::string& error);

// The component a `call` names ("Type" or "Path/To/Object:Type"), found as for addresses.
Component* ResolveComponent(Scene& scene, std::string_view address, std::string& error);

// Whether a reading holds the expected value: numbers within 1e-4 unless both are integers,
// vectors and lists element by element, enums by name or number, the rest exactly.
bool ScenarioValueMatches(const nlohmann::json& expected, const ScenarioReading& found);

// The value as an int when it is a JSON integer that fits one.
std::optional<int> ScenarioInt(const nlohmann::json& value);

// A value as failure lines print it: numbers to 6 significant digits, the rest as JSON.
std::string DescribeReading(const ScenarioReading& reading);

}  // namespace engine
