#include "engine/ScenarioRunner.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <limits>
#include <ostream>
#include <sstream>
#include <variant>

#include "engine/Application.h"
#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/FieldJson.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace engine {
namespace {

using nlohmann::json;

// Floats compare within this much: what a float field keeps of a decimal written in a file.
constexpr double kFloatTolerance = 1e-4;

[[noreturn]] void Refuse(const std::string& reason) {
    throw ScenarioError(reason);
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Objects and components ------------------------------------------------------------------

const std::string& TypeName(const Component& component) {
    static const std::string unregistered = "an unregistered component";
    const ComponentType* type = ComponentRegistry::Instance().TypeOf(component);
    return type ? type->name : unregistered;
}

std::string Paths(const std::vector<GameObject*>& objects) {
    std::string text;
    for (const GameObject* object : objects) {
        text += (text.empty() ? "" : ", ") + object->Path();
    }
    return text;
}

// Every object (switched off ones too) at a path of names from the scene root.
std::vector<GameObject*> FindObjects(const Scene& scene, std::string_view path) {
    std::vector<GameObject*> found;
    size_t start = 0;
    for (bool first = true;; first = false) {
        const size_t slash = path.find('/', start);
        const std::string_view name = path.substr(start, slash - start);
        std::vector<GameObject*> next;
        if (first) {
            for (GameObject* root : scene.roots()) {
                if (root->name == name) {
                    next.push_back(root);
                }
            }
        } else {
            for (GameObject* parent : found) {
                for (Transform* child : parent->transform()->children()) {
                    if (child->gameObject()->name == name) {
                        next.push_back(child->gameObject());
                    }
                }
            }
        }
        found = std::move(next);
        if (slash == std::string_view::npos || found.empty()) {
            return found;
        }
        start = slash + 1;
    }
}

GameObject& OneObject(const Scene& scene, std::string_view path) {
    const std::vector<GameObject*> found = FindObjects(scene, path);
    if (found.empty()) {
        Refuse("no object at path " + Quoted(path) + " in scene " + Quoted(scene.name()));
    }
    if (found.size() > 1) {
        Refuse(std::to_string(found.size()) + " objects at path " + Quoted(path) +
               "; the path must name one");
    }
    return *found.front();
}

const ComponentType& KnownType(std::string_view name) {
    const ComponentType* type = ComponentRegistry::Instance().Find(name);
    if (!type) {
        Refuse("no component type " + Quoted(name) + " is registered");
    }
    return *type;
}

std::vector<Component*> ComponentsOn(const GameObject& object, const ComponentType& type) {
    std::vector<Component*> found;
    for (const auto& component : object.components()) {
        if (ComponentRegistry::Instance().TypeOf(*component) == &type) {
            found.push_back(component.get());
        }
    }
    return found;
}

Component& OneComponentOn(const GameObject& object, const ComponentType& type) {
    const std::vector<Component*> found = ComponentsOn(object, type);
    if (found.size() != 1) {
        Refuse("object " + Quoted(object.Path()) + " has " + std::to_string(found.size()) + " " +
               type.name + " components, not one");
    }
    return *found.front();
}

// The one component of the type on an active object, else the one in the whole scene.
Component& OnlyComponent(const Scene& scene, const ComponentType& type) {
    std::vector<GameObject*> all;
    std::vector<GameObject*> active;
    std::vector<Component*> allComponents;
    std::vector<Component*> activeComponents;
    for (GameObject* object : scene.objects()) {
        for (Component* component : ComponentsOn(*object, type)) {
            all.push_back(object);
            allComponents.push_back(component);
            if (object->activeInHierarchy()) {
                active.push_back(object);
                activeComponents.push_back(component);
            }
        }
    }
    if (activeComponents.size() == 1) {
        return *activeComponents.front();
    }
    if (activeComponents.empty() && allComponents.size() == 1) {
        return *allComponents.front();
    }
    if (allComponents.empty()) {
        Refuse("no " + type.name + " in scene " + Quoted(scene.name()));
    }
    const bool onActive = !active.empty();
    Refuse(std::to_string(onActive ? active.size() : all.size()) + " " + type.name +
           " components " + (onActive ? "on active objects" : "in the scene, none active") + " (" +
           Paths(onActive ? active : all) + "); name one as Path/To/Object:" + type.name);
}

// Field paths ------------------------------------------------------------------------------

struct Segment {
    std::string name;
    std::vector<size_t> indices;
};

// "Menupanel[3].active" becomes {Menupanel [3]}, {active}.
std::vector<Segment> ParseFieldPath(std::string_view path) {
    std::vector<Segment> segments;
    size_t i = 0;
    while (true) {
        Segment segment;
        while (i < path.size() && path[i] != '.' && path[i] != '[') {
            segment.name += path[i++];
        }
        if (segment.name.empty()) {
            Refuse("an empty field name in " + Quoted(path));
        }
        while (i < path.size() && path[i] == '[') {
            const size_t close = path.find(']', i);
            if (close == std::string_view::npos) {
                Refuse("a \"[\" without \"]\" in " + Quoted(path));
            }
            const std::string_view digits = path.substr(i + 1, close - i - 1);
            size_t index = 0;
            const auto [end, failure] =
                std::from_chars(digits.data(), digits.data() + digits.size(), index);
            if (digits.empty() || failure != std::errc() || end != digits.data() + digits.size()) {
                Refuse("index " + Quoted(digits) + " in " + Quoted(path) +
                       " is not a whole number");
            }
            segment.indices.push_back(index);
            i = close + 1;
        }
        segments.push_back(std::move(segment));
        if (i == path.size()) {
            return segments;
        }
        if (path[i] != '.') {
            Refuse("expected \".\" or \"[\" after \"]\" in " + Quoted(path));
        }
        ++i;
    }
}

template <class Visit>
std::string FieldNames(Visit&& visit) {
    struct Lister : FieldVisitor {
        std::string names;
        void Visit(std::string_view name, FieldRole, const FieldRef&) override {
            names += (names.empty() ? "" : ", ") + std::string(name);
        }
    } lister;
    visit(lister);
    return lister.names.empty() ? "it has none" : "it has " + lister.names;
}

template <class Visit>
FieldRef NamedField(Visit&& visit, std::string_view owner, std::string_view name) {
    if (std::optional<FoundField> found = FindField(visit, name)) {
        return found->field;
    }
    Refuse(std::string(owner) + " has no field " + Quoted(name) + " (" + FieldNames(visit) + ")");
}

// A walk along a field path stands on a component, an object, or a field.
using Place = std::variant<Component*, GameObject*, FieldRef>;

bool ReadBool(const json& value, bool& out, std::string& error) {
    if (!value.is_boolean()) {
        error = "expected true or false, found " + DescribeJson(value);
        return false;
    }
    out = value.get<bool>();
    return true;
}

AddressTarget ActiveTarget(GameObject& object) {
    return {[&object] { return ScenarioReading{object.activeSelf()}; },
            [&object](const json& value, std::string& error) {
                bool active = false;
                if (!ReadBool(value, active, error)) {
                    return false;
                }
                object.SetActive(active);
                return true;
            }};
}

AddressTarget EnabledTarget(Behaviour& behaviour) {
    return {[&behaviour] { return ScenarioReading{behaviour.enabled()}; },
            [&behaviour](const json& value, std::string& error) {
                bool enabled = false;
                if (!ReadBool(value, enabled, error)) {
                    return false;
                }
                behaviour.SetEnabled(enabled);
                return true;
            }};
}

// References written by `set` name live objects by their path.
class LiveSceneResolver : public ReferenceResolver {
public:
    explicit LiveSceneResolver(const Scene& scene) : scene_(scene) {}
    GameObject* FindPath(std::string_view path) const override {
        const std::vector<GameObject*> found = FindObjects(scene_, path);
        return found.size() == 1 ? found.front() : nullptr;
    }
    GameObject* FindId(std::string_view) const override { return nullptr; }
    GameObject* FindTemplate(std::string_view, std::string& error) const override {
        error = "a scenario names objects by path, not templates";
        return nullptr;
    }

private:
    const Scene& scene_;
};

AddressTarget FieldTarget(const FieldRef& field, const Scene& scene) {
    return {[field] {
                ScenarioReading reading{WriteField(field)};
                if (const auto* enumeration = std::get_if<EnumField>(&field)) {
                    reading.enumValue = enumeration->get(enumeration->target);
                }
                return reading;
            },
            [field, &scene](const json& value, std::string& error) {
                return ReadField(field, value, LiveSceneResolver(scene), error);
            }};
}

class FieldWalk {
public:
    FieldWalk(const Scene& scene, std::string walked) : scene_(scene), walked_(std::move(walked)) {}

    AddressTarget Walk(Place place, std::span<const Segment> segments) {
        for (size_t i = 0; i < segments.size(); ++i) {
            const Segment& segment = segments[i];
            place = Follow(place);
            if (std::optional<AddressTarget> flag = Flag(place, segment.name)) {
                if (i + 1 < segments.size() || !segment.indices.empty()) {
                    Refuse(walked_ + "." + segment.name + " is true or false; nothing follows it");
                }
                return *flag;
            }
            place = Member(place, segment.name);
            walked_ += "." + segment.name;
            for (const size_t index : segment.indices) {
                place = Element(place, index);
                walked_ += "[" + std::to_string(index) + "]";
            }
        }
        if (!std::holds_alternative<FieldRef>(place)) {
            Refuse(walked_ + " names " +
                   (std::holds_alternative<GameObject*>(place) ? "an object" : "a component") +
                   ", not a value; add a field (or .active)");
        }
        return FieldTarget(std::get<FieldRef>(place), scene_);
    }

    // Starts on the first field of a class-wide field list.
    AddressTarget WalkClassFields(const ComponentType& type, std::span<const Segment> segments) {
        const Segment& first = segments.front();
        Place place = NamedField(type.classFields, type.name, first.name);
        walked_ += "." + first.name;
        for (const size_t index : first.indices) {
            place = Element(place, index);
            walked_ += "[" + std::to_string(index) + "]";
        }
        return Walk(place, segments.subspan(1));
    }

private:
    // A reference with more path after it stands for what it points at.
    Place Follow(const Place& place) {
        const auto* field = std::get_if<FieldRef>(&place);
        const auto* reference = field ? std::get_if<ReferenceField>(field) : nullptr;
        if (!reference) {
            return place;
        }
        Object* target = reference->get(reference->target);
        if (!target) {
            Refuse(walked_ + " is null: it points at nothing");
        }
        if (auto* object = dynamic_cast<GameObject*>(target)) {
            return object;
        }
        return dynamic_cast<Component*>(target);
    }

    // `.active` of an object or a component's object, `.enabled` of a behaviour.
    static std::optional<AddressTarget> Flag(const Place& place, std::string_view name) {
        GameObject* object = nullptr;
        if (auto* const* component = std::get_if<Component*>(&place)) {
            if (name == "enabled") {
                if (auto* behaviour = dynamic_cast<Behaviour*>(*component)) {
                    return EnabledTarget(*behaviour);
                }
            }
            object = (*component)->gameObject();
        } else if (auto* const* named = std::get_if<GameObject*>(&place)) {
            object = *named;
        }
        if (object && name == "active") {
            return ActiveTarget(*object);
        }
        return std::nullopt;
    }

    Place Member(const Place& place, std::string_view name) {
        if (auto* const* component = std::get_if<Component*>(&place)) {
            Component& owner = **component;
            return NamedField([&](FieldVisitor& v) { owner.Fields(v); }, TypeName(owner), name);
        }
        if (auto* const* object = std::get_if<GameObject*>(&place)) {
            if (!ComponentRegistry::Instance().Find(name)) {
                Refuse(walked_ + " is an object; after it come .active or a component type, not " +
                       Quoted(name));
            }
            return &OneComponentOn(**object, KnownType(name));
        }
        const FieldRef& field = std::get<FieldRef>(place);
        if (const auto* record = std::get_if<RecordField>(&field)) {
            return NamedField([&](FieldVisitor& v) { record->visit(record->target, v); }, walked_,
                              name);
        }
        Refuse(walked_ + " is " + FieldTypeName(field) + ", which has no field " + Quoted(name));
    }

    Place Element(const Place& place, size_t index) {
        const auto* field = std::get_if<FieldRef>(&place);
        const auto* list = field ? std::get_if<ListField>(field) : nullptr;
        if (!list) {
            Refuse(walked_ + " is not a list, so [" + std::to_string(index) + "] means nothing");
        }
        const size_t size = list->size(list->target);
        if (index >= size) {
            Refuse(walked_ + "[" + std::to_string(index) + "] is out of range: the list has " +
                   std::to_string(size));
        }
        return list->element(list->target, index);
    }

    const Scene& scene_;
    std::string walked_;  // the address up to where the walk stands, for messages
};

// Preferences and clocks ---------------------------------------------------------------------

AddressTarget PreferenceTarget(PreferenceStore& prefs, std::string key) {
    return {[&prefs, key] {
                if (!prefs.HasKey(key)) {
                    return ScenarioReading{0, std::nullopt, true};
                }
                // A key read as the other type gives the default, so two defaults tell them apart.
                const bool holdsInt = prefs.GetInt(key, 0) == prefs.GetInt(key, 1);
                return holdsInt ? ScenarioReading{prefs.GetInt(key)}
                                : ScenarioReading{prefs.GetFloat(key)};
            },
            [&prefs, key](const json& value, std::string& error) {
                if (value.is_number_integer()) {
                    const std::optional<int> whole = ScenarioInt(value);
                    if (!whole) {
                        error = "integer " + value.dump() + " does not fit a preference";
                        return false;
                    }
                    prefs.SetInt(key, *whole);
                    return true;
                }
                if (value.is_number_float()) {
                    prefs.SetFloat(key, value.get<float>());
                    return true;
                }
                error = "expected a number (3 for an integer, 3.0 for a float), found " +
                        DescribeJson(value);
                return false;
            }};
}

bool ReadNumber(const json& value, double& out, std::string& error) {
    if (!value.is_number()) {
        error = "expected a number, found " + DescribeJson(value);
        return false;
    }
    out = value.get<double>();
    return true;
}

// The clock fields a scenario may read and set; each setter refuses what the clock cannot take.
struct ClockField {
    std::string_view name;
    float (*get)();
    bool (*set)(float);
    const char* rule;
};
constexpr ClockField kClockFields[] = {
    {"timeScale", Time::timeScale, Time::SetTimeScale, "the time scale must be 0 or more"},
    {"fixedDeltaTime", Time::fixedDeltaTime, Time::SetFixedDeltaTime,
     "the fixed step must be above 0 seconds"},
    {"time", Time::time, Time::SetTime, "the time must be 0 or more"},
};

AddressTarget ClockTarget(std::string_view name) {
    for (const ClockField& field : kClockFields) {
        if (field.name != name) {
            continue;
        }
        return {[&field] { return ScenarioReading{field.get()}; },
                [&field](const json& value, std::string& error) {
                    double number = 0;
                    if (!ReadNumber(value, number, error)) {
                        return false;
                    }
                    if (!field.set(static_cast<float>(number))) {
                        error = field.rule;
                        return false;
                    }
                    return true;
                }};
    }
    Refuse("Time has no field " + Quoted(name) + " (it has timeScale, fixedDeltaTime, time)");
}

// The whole address --------------------------------------------------------------------------

constexpr std::string_view kPrefsPrefix = "prefs.";
constexpr std::string_view kActiveSuffix = ".active";

AddressTarget Resolve(Scene& scene, PreferenceStore& prefs, std::string_view address) {
    if (address.starts_with(kPrefsPrefix)) {
        if (address.size() == kPrefsPrefix.size()) {
            Refuse("prefs. needs a key after it");
        }
        return PreferenceTarget(prefs, std::string(address.substr(kPrefsPrefix.size())));
    }
    if (const size_t colon = address.find(':'); colon != std::string_view::npos) {
        GameObject& object = OneObject(scene, address.substr(0, colon));
        const std::vector<Segment> segments = ParseFieldPath(address.substr(colon + 1));
        if (!segments.front().indices.empty()) {
            Refuse("a component type comes after \":\", not a list");
        }
        Component& component = OneComponentOn(object, KnownType(segments.front().name));
        FieldWalk walk(scene, std::string(address.substr(0, colon + 1)) + segments.front().name);
        return walk.Walk(&component, std::span(segments).subspan(1));
    }
    const std::string_view head = address.substr(0, address.find_first_of(".["));
    if (head == "Time" && address.size() > head.size() && address[head.size()] == '.') {
        return ClockTarget(address.substr(head.size() + 1));
    }
    if (const ComponentType* type = ComponentRegistry::Instance().Find(head)) {
        const std::vector<Segment> segments = ParseFieldPath(address);
        if (!segments.front().indices.empty() || segments.size() < 2) {
            Refuse(type->name + " needs a field after it: " + type->name + ".field");
        }
        const std::span<const Segment> fields = std::span(segments).subspan(1);
        FieldWalk walk(scene, type->name);
        if (type->classFields && FindField(type->classFields, fields.front().name)) {
            return walk.WalkClassFields(*type, fields);
        }
        return walk.Walk(&OnlyComponent(scene, *type), fields);
    }
    if (address.ends_with(kActiveSuffix) && address.size() > kActiveSuffix.size()) {
        return ActiveTarget(
            OneObject(scene, address.substr(0, address.size() - kActiveSuffix.size())));
    }
    Refuse(Quoted(head) +
           " is no registered component type; an address is Type.field, "
           "Path/To/Object:Type.field, Path/To/Object.active, prefs.KEY or Time.field");
}

// Comparing and printing ---------------------------------------------------------------------

bool JsonMatches(const json& expected, const json& found) {
    if (expected.is_number()) {
        if (!found.is_number()) {
            return false;
        }
        if (expected.is_number_integer() && found.is_number_integer()) {
            return expected.get<int64_t>() == found.get<int64_t>();
        }
        return std::fabs(expected.get<double>() - found.get<double>()) <= kFloatTolerance;
    }
    if (expected.is_array()) {
        if (!found.is_array() || found.size() != expected.size()) {
            return false;
        }
        for (size_t i = 0; i < expected.size(); ++i) {
            if (!JsonMatches(expected[i], found[i])) {
                return false;
            }
        }
        return true;
    }
    if (expected.is_object()) {
        if (!found.is_object() || found.size() != expected.size()) {
            return false;
        }
        for (const auto& [key, value] : expected.items()) {
            if (!found.contains(key) || !JsonMatches(value, found[key])) {
                return false;
            }
        }
        return true;
    }
    return expected == found;
}

std::string Describe(const json& value) {
    if (value.is_number_float()) {
        std::ostringstream text;
        text << std::setprecision(6) << value.get<double>();
        return text.str();
    }
    if (value.is_array()) {
        std::string text = "[";
        for (size_t i = 0; i < value.size(); ++i) {
            text += (i ? ", " : "") + Describe(value[i]);
        }
        return text + "]";
    }
    return value.dump();
}

}  // namespace

std::optional<AddressTarget> ResolveAddress(Scene& scene, PreferenceStore& prefs,
                                            std::string_view address, std::string& error) {
    try {
        return Resolve(scene, prefs, address);
    } catch (const ScenarioError& refused) {
        error = Quoted(address) + ": " + refused.what();
        return std::nullopt;
    }
}

Component* ResolveComponent(Scene& scene, std::string_view address, std::string& error) {
    try {
        const size_t colon = address.find(':');
        if (colon == std::string_view::npos) {
            return &OnlyComponent(scene, KnownType(address));
        }
        return &OneComponentOn(OneObject(scene, address.substr(0, colon)),
                               KnownType(address.substr(colon + 1)));
    } catch (const ScenarioError& refused) {
        error = Quoted(address) + ": " + refused.what();
        return nullptr;
    }
}

std::optional<int> ScenarioInt(const json& value) {
    if (value.is_number_unsigned()) {
        const auto whole = value.get<uint64_t>();
        return whole <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                   ? std::optional<int>(static_cast<int>(whole))
                   : std::nullopt;
    }
    if (value.is_number_integer()) {
        const auto whole = value.get<int64_t>();
        return whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max()
                   ? std::optional<int>(static_cast<int>(whole))
                   : std::nullopt;
    }
    return std::nullopt;
}

bool ScenarioValueMatches(const json& expected, const ScenarioReading& found) {
    if (found.enumValue && expected.is_number_integer()) {
        return expected.get<int64_t>() == *found.enumValue;
    }
    return JsonMatches(expected, found.value);
}

std::string DescribeReading(const ScenarioReading& reading) {
    std::string text = Describe(reading.value);
    if (reading.enumValue && reading.value.is_string()) {
        text += " (" + std::to_string(*reading.enumValue) + ")";
    }
    return reading.absent ? text + " (absent)" : text;
}

// Context ------------------------------------------------------------------------------------

ScenarioContext::ScenarioContext(Engine& engine, PreferenceStore& prefs, double frameSeconds,
                                 std::filesystem::path directory)
    : engine_(engine),
      prefs_(prefs),
      frameSeconds_(frameSeconds),
      directory_(std::move(directory)) {}

void ScenarioContext::RunFrames(int count) {
    for (int i = 0; i < count && !Application::QuitRequested(); ++i) {
        engine_.RunFrame(frameSeconds_);
    }
}

AddressTarget ScenarioContext::Resolve(std::string_view address) {
    std::string error;
    std::optional<AddressTarget> target =
        ResolveAddress(engine_.activeScene(), prefs_, address, error);
    if (!target) {
        Refuse(error);
    }
    return std::move(*target);
}

void ScenarioContext::ExpectationFailed(const std::string& line) {
    failures_.push_back(line);
}

void ScenarioContext::Refuse(const std::string& reason) {
    throw ScenarioError(reason);
}

// Runner -------------------------------------------------------------------------------------

namespace {

constexpr std::string_view kScenarioKeys[] = {"prefs", "seed", "steps"};

// Which registered step a step object is: the one step key that is not a parameter of another
// present step ({"hold": "w", "frames": 3} is a hold), with only that step's parameters beside.
const ScenarioStepKind& IdentifyStep(const json& step) {
    if (!step.is_object()) {
        Refuse("expected a step object such as {\"frames\": 1}, found " + DescribeJson(step));
    }
    std::vector<const ScenarioStepKind*> present;
    for (const auto& [key, value] : step.items()) {
        if (const ScenarioStepKind* kind = FindScenarioStep(key)) {
            present.push_back(kind);
        }
    }
    std::erase_if(present, [&](const ScenarioStepKind* candidate) {
        return std::ranges::any_of(present, [&](const ScenarioStepKind* other) {
            return other != candidate && std::ranges::count(other->parameters, candidate->name);
        });
    });
    if (present.empty()) {
        const std::string keys = step.empty() ? "nothing" : Quoted(step.begin().key());
        Refuse("unknown step " + keys);
    }
    if (present.size() > 1) {
        Refuse("one step per object, found " + Quoted(present[0]->name) + " and " +
               Quoted(present[1]->name));
    }
    const ScenarioStepKind& kind = *present.front();
    for (const auto& [key, value] : step.items()) {
        if (key != kind.name && !std::ranges::count(kind.parameters, key)) {
            std::string allowed;
            for (const std::string& parameter : kind.parameters) {
                allowed += (allowed.empty() ? "" : ", ") + Quoted(parameter);
            }
            Refuse(kind.name + " takes " + (allowed.empty() ? "no other key" : allowed) + ", not " +
                   Quoted(key));
        }
    }
    return kind;
}

std::string StepLabel(size_t index, const json& step) {
    std::string label = "step " + std::to_string(index + 1);
    try {
        label += " (" + IdentifyStep(step).name + ")";
    } catch (const ScenarioError&) {
    }
    return label;
}

}  // namespace

ScenarioRunner::ScenarioRunner(Engine& engine, PreferenceStore& prefs, ScenarioSettings settings,
                               std::ostream& out, std::ostream& err)
    : engine_(engine), prefs_(prefs), settings_(settings), out_(out), err_(err) {}

ScenarioOutcome ScenarioRunner::RunFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return Broken(file, "", std::string("cannot be read: ") + std::strerror(errno));
    }
    std::ostringstream text;
    text << in.rdbuf();
    json scenario;
    try {
        scenario = json::parse(text.str());
    } catch (const json::parse_error& bad) {
        // The library's message carries its own "[json.exception...] " tag, which says nothing.
        std::string message = bad.what();
        if (const size_t tagEnd = message.find("] "); tagEnd != std::string::npos) {
            message.erase(0, tagEnd + 2);
        }
        return Broken(file, "", "not valid JSON: " + message);
    }
    return Run(scenario, file);
}

ScenarioOutcome ScenarioRunner::Broken(const std::filesystem::path& file, const std::string& where,
                                       const std::string& reason) {
    err_ << "scenario error: " << file.string() << ": " << (where.empty() ? "" : where + ": ")
         << reason << "\n";
    return ScenarioOutcome::Broken;
}

bool ScenarioRunner::Prepare(const json& scenario, std::string& reason) {
    if (scenario.contains("prefs")) {
        const json& prefs = scenario["prefs"];
        if (!prefs.is_object()) {
            reason = "prefs: expected an object of keys and numbers, found " + DescribeJson(prefs);
            return false;
        }
        for (const auto& [key, value] : prefs.items()) {
            std::string error;
            if (!PreferenceTarget(prefs_, key).write(value, error)) {
                reason = "prefs." + key + ": " + error;
                return false;
            }
        }
    }
    std::optional<uint32_t> seed = settings_.seed;
    if (scenario.contains("seed")) {
        const json& fileSeed = scenario["seed"];
        if (!fileSeed.is_number_integer() || fileSeed.get<int64_t>() < 0 ||
            fileSeed.get<int64_t>() > std::numeric_limits<uint32_t>::max()) {
            reason = "seed: expected a whole number 0..4294967295, found " + DescribeJson(fileSeed);
            return false;
        }
        if (!seed) {
            seed = fileSeed.get<uint32_t>();
        }
    }
    if (seed) {
        Random::InitState(*seed);
    }
    return true;
}

ScenarioOutcome ScenarioRunner::Run(const json& scenario, const std::filesystem::path& file) {
    if (!scenario.is_object()) {
        return Broken(file, "",
                      "expected an object {\"steps\": [...]}, found " + DescribeJson(scenario));
    }
    for (const auto& [key, value] : scenario.items()) {
        if (!std::ranges::count(kScenarioKeys, key)) {
            return Broken(file, Quoted(key),
                          "unknown key; a scenario holds \"prefs\", \"seed\" and \"steps\"");
        }
    }
    if (!scenario.contains("steps") || !scenario["steps"].is_array()) {
        return Broken(file, "steps", "expected an array of steps");
    }
    const json& steps = scenario["steps"];
    // Every step must be one the runner knows before anything runs.
    for (size_t i = 0; i < steps.size(); ++i) {
        try {
            IdentifyStep(steps[i]);
        } catch (const ScenarioError& refused) {
            return Broken(file, "step " + std::to_string(i + 1), refused.what());
        }
    }
    std::string reason;
    if (!Prepare(scenario, reason)) {
        return Broken(file, "", reason);
    }

    ScenarioContext context(engine_, prefs_, settings_.frameSeconds, file.parent_path());
    std::vector<std::string> failures;  // with their step labels
    Application::ClearQuitRequest();
    size_t stepsRun = 0;
    for (size_t i = 0; i < steps.size() && !Application::QuitRequested(); ++i, ++stepsRun) {
        const std::string label = StepLabel(i, steps[i]);
        const size_t failuresBefore = context.failures().size();
        try {
            // A copy: a handler may register steps, which moves the table.
            const ScenarioStepHandler handler = IdentifyStep(steps[i]).handler;
            handler(context, steps[i]);
        } catch (const ScenarioError& refused) {
            return Broken(file, label, refused.what());
        }
        for (size_t f = failuresBefore; f < context.failures().size(); ++f) {
            failures.push_back(label + ": " + context.failures()[f]);
            out_ << failures.back() << "\n";
        }
    }
    if (stepsRun < steps.size()) {
        // The game quit, as it would end the process: what was expected so far decides.
        out_ << "scenario ended: the game quit during step " << stepsRun << "; "
             << steps.size() - stepsRun << " later step(s) not run\n";
    }
    if (failures.empty()) {
        out_ << "scenario passed: " << stepsRun << " steps\n";
        return ScenarioOutcome::Passed;
    }
    out_ << "scenario failed: " << failures.size() << " of its expectations did not hold; first "
         << failures.front() << "\n";
    return ScenarioOutcome::Failed;
}

}  // namespace engine
