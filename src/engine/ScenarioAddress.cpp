// Scenario addresses: parsing "Type.field[2].inner", "Path/To/Object:Type.field", "prefs.KEY",
// "Time.timeScale" and object poses, finding what they name in the live scene, and reading,
// writing and comparing the values there.

#include "engine/ScenarioAddress.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iomanip>
#include <limits>
#include <span>
#include <sstream>
#include <variant>

#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"
#include "engine/FieldJson.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {
namespace {

using nlohmann::json;

// Floats compare within this much: what a float field keeps of a decimal written in a file.
constexpr double kFloatTolerance = 1e-4;

// Resolving code deep in a walk gives up by throwing here, and ResolveAddress and ResolveComponent
// turn the exception into their `error` text. The read and write lambdas of a finished target run
// after that catch has been left, so they report failure through their own `error` and a false
// return instead. [[noreturn]] lets functions that return a value end on a call to this.
[[noreturn]] void Refuse(const std::string& reason) {
    throw ScenarioError(reason);
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Objects and components ------------------------------------------------------------------

const std::string& TypeName(const Component& component) {
    // Static because the function returns a reference: the text must outlive the call, as the
    // registered type's own name does.
    static const std::string unregistered = "an unregistered component";
    const ComponentType* type = ComponentRegistry::Instance().TypeOf(component);
    return type ? type->name : unregistered;
}

// Joins the full paths with ", " for an error message. An object that appears twice in the list is
// printed twice, which happens when it carries two components of the type asked for.
std::string Paths(const std::vector<GameObject*>& objects) {
    std::string text;
    for (const GameObject* object : objects) {
        text += (text.empty() ? "" : ", ") + object->Path();
    }
    return text;
}

// Every object (switched off ones too) at a path of names from the scene root.
std::vector<GameObject*> FindObjects(const Scene& scene, std::string_view path) {
    // `found` holds the objects matched so far and each pass replaces it with their matching
    // children. For "A/B" with two roots named A, the first pass finds both and the second
    // collects the B children of both. Siblings may share a name, so the result can hold several
    // objects, and the callers decide whether that is acceptable.
    std::vector<GameObject*> found;
    size_t start = 0;
    for (bool first = true;; first = false) {
        const size_t slash = path.find('/', start);
        // For the last name `slash` is npos, so the length is a huge number that substr cuts down
        // to the rest of the path.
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
        // Stops at the first name that matches nothing as well as after the last one, so an empty
        // result means some step of the path failed.
        if (slash == std::string_view::npos || found.empty()) {
            return found;
        }
        start = slash + 1;
    }
}

// Insists on exactly one match. None and several get different messages, because the first is a
// wrong path and the second an ambiguous one.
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

// Returns the registry's own entry by reference. ComponentsOn compares types by address, so this
// reference has to be passed on as it is; a copy of the entry would match no component.
const ComponentType& KnownType(std::string_view name) {
    const ComponentType* type = ComponentRegistry::Instance().Find(name);
    if (!type) {
        Refuse("no component type " + Quoted(name) + " is registered");
    }
    return *type;
}

// Gathers all components of the type rather than stopping at the first, so that callers can tell
// one from several and put the count in their message.
std::vector<Component*> ComponentsOn(const GameObject& object, const ComponentType& type) {
    std::vector<Component*> found;
    for (const auto& component : object.components()) {
        if (ComponentRegistry::Instance().TypeOf(*component) == &type) {
            found.push_back(component.get());
        }
    }
    return found;
}

// A count of 0 and a count of 2 or more are refused with the same message, for instance "has 0
// Type components, not one".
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
    // The object lists run parallel to the component lists, one entry per component, and exist
    // only to print paths when the choice fails. Active ones are kept apart so that a switched off
    // duplicate does not make an address ambiguous: one active and three inactive components
    // resolve to the active one.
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
    // An inactive component is taken only when it is the sole one in the scene. With none active
    // and two inactive there is no reason to prefer either, so the call is refused below.
    if (activeComponents.empty() && allComponents.size() == 1) {
        return *allComponents.front();
    }
    if (allComponents.empty()) {
        Refuse("no " + type.name + " in scene " + Quoted(scene.name()));
    }
    // Two cases are left here: several on active objects, or several with none active. The message
    // counts and lists the group that caused the ambiguity and shows the Path:Type form that
    // settles it.
    const bool onActive = !active.empty();
    Refuse(std::to_string(onActive ? active.size() : all.size()) + " " + type.name +
           " components " + (onActive ? "on active objects" : "in the scene, none active") + " (" +
           Paths(onActive ? active : all) + "); name one as Path/To/Object:" + type.name);
}

// Field paths ------------------------------------------------------------------------------

struct Segment {
    std::string name;
    // Indices follow the name in the order written, so "grid[1][2]" gives {grid, [1, 2]}. Empty
    // when the name has no brackets.
    std::vector<size_t> indices;
};

// "Menupanel[3].active" becomes {Menupanel [3]}, {active}.
std::vector<Segment> ParseFieldPath(std::string_view path) {
    // Each pass of the outer loop reads one name and its brackets, then either ends the path or
    // steps over one dot. The result has at least one segment and no segment has an empty name, so
    // callers may use front() without a check.
    std::vector<Segment> segments;
    size_t i = 0;
    while (true) {
        Segment segment;
        while (i < path.size() && path[i] != '.' && path[i] != '[') {
            segment.name += path[i++];
        }
        // Catches an empty path, a leading dot, two dots in a row and a trailing dot: after "a."
        // the loop starts again at the end of the text and reads no name.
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
            // The number must fill the brackets completely. "[]" has no digits, "[2x]" stops
            // before the x, "[-1]" fails because the index is unsigned, and a number too large for
            // size_t comes back as a failure; all four are refused.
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
        // The name loop stops only at ".", "[" or the end, so another character can turn up here
        // only after a closing bracket, as in "a[1]b".
        if (path[i] != '.') {
            Refuse("expected \".\" or \"[\" after \"]\" in " + Quoted(path));
        }
        ++i;
    }
}

// Runs the visitor over the fields and collects their names for a "no such field" message. `visit`
// is a callable that hands its fields to a FieldVisitor, which lets one function serve components,
// records and class-wide lists.
template <class VisitFields>
std::string FieldNames(VisitFields&& visit) {
    struct Lister : FieldVisitor {
        std::string names;
        void Visit(std::string_view name, FieldRole, const FieldRef&) override {
            names += (names.empty() ? "" : ", ") + std::string(name);
        }
    } lister;
    visit(lister);
    return lister.names.empty() ? "it has none" : "it has " + lister.names;
}

// `visit` is run once to look the name up and, on failure, once more to list what could have been
// written, so it must be callable repeatedly.
template <class VisitFields>
FieldRef NamedField(VisitFields&& visit, std::string_view owner, std::string_view name) {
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

// The lambdas hold a reference to the live object, so the target may be used only while that
// object exists. The value is checked before SetActive is called, and a rejected one leaves the
// object as it was. Reading gives the object's own switch, not whether its parents are active too.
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

// Works like ActiveTarget, but on the behaviour's own switch; the object it sits on is left alone.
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

// An object's pose as a scenario names it after the object: world position, local position,
// world rotation as Euler degrees, each [x, y, z].
struct PoseField {
    // `name` is the last part of an address. The getter and setter are plain function pointers, so
    // the lambdas in the table below must capture nothing.
    std::string_view name;
    Vector3 (*get)(const Transform& transform);
    void (*set)(Transform& transform, Vector3 value);
};
constexpr PoseField kPoseFields[] = {
    {"position", [](const Transform& t) { return t.position(); },
     [](Transform& t, Vector3 v) { t.SetPosition(v); }},
    {"localPosition", [](const Transform& t) { return t.localPosition(); },
     [](Transform& t, Vector3 v) { t.SetLocalPosition(v); }},
    {"eulerAngles", [](const Transform& t) { return t.eulerAngles(); },
     [](Transform& t, Vector3 v) { t.SetEulerAngles(v); }},
};

// Null means the name is no pose field, and callers also use it as a plain test. The pointer
// refers to the constant table, so targets can keep it for as long as they like.
const PoseField* FindPoseField(std::string_view name) {
    const auto found = std::ranges::find(kPoseFields, name, &PoseField::name);
    return found == std::end(kPoseFields) ? nullptr : &*found;
}

// A pose value holds numbers only, so nothing in it is looked up.
class NoReferences : public ReferenceResolver {
public:
    GameObject* FindPath(std::string_view) const override { return nullptr; }
    GameObject* FindId(std::string_view) const override { return nullptr; }
    GameObject* FindTemplate(std::string_view, std::string&) const override { return nullptr; }
};

// The pose is reached through a getter and setter rather than a field in memory, so both
// directions go through a local Vector3 that the field JSON functions can point at. Writing fills
// the local first and calls the setter only when the whole value was read, so a bad third number
// does not move the object on two axes.
AddressTarget PoseTarget(GameObject& object, const PoseField& pose) {
    Transform& transform = *object.transform();
    return {[&transform, &pose] {
                Vector3 value = pose.get(transform);
                return ScenarioReading{WriteField(&value)};
            },
            [&transform, &pose](const json& value, std::string& error) {
                Vector3 written;
                if (!ReadField(&written, value, NoReferences(), error)) {
                    return false;
                }
                pose.set(transform, written);
                return true;
            }};
}

// References written by `set` name live objects by their path.
class LiveSceneResolver : public ReferenceResolver {
public:
    explicit LiveSceneResolver(const Scene& scene) : scene_(scene) {}
    GameObject* FindPath(std::string_view path) const override {
        // Uses FindObjects rather than OneObject, because this runs while a value is being
        // written, when a thrown refusal would not be caught by ResolveAddress. A missing path and
        // an ambiguous one both give null.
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

// The field reference is copied into both lambdas, but what it points at stays in the live
// component, so the target must not outlive that. The scene is needed only for writing, to look up
// references given as paths.
AddressTarget FieldTarget(const FieldRef& field, const Scene& scene) {
    return {[field] {
                ScenarioReading reading{WriteField(field)};
                // An enum is also reported as its number, so that an expected value may be written
                // either as the field's JSON form or as an integer.
                if (const auto* enumeration = std::get_if<EnumField>(&field)) {
                    reading.enumValue = enumeration->get(enumeration->target);
                }
                return reading;
            },
            [field, &scene](const json& value, std::string& error) {
                return ReadField(field, value, LiveSceneResolver(scene), error);
            }};
}

// What an object itself holds: its on/off state and its pose.
std::optional<AddressTarget> ObjectTarget(GameObject& object, std::string_view name) {
    // "active" and the pose names are the complete set here; any other name gives nullopt, and
    // FieldWalk then goes on to look for a member.
    if (name == "active") {
        return ActiveTarget(object);
    }
    if (const PoseField* pose = FindPoseField(name)) {
        return PoseTarget(object, *pose);
    }
    return std::nullopt;
}

// Steps from place to place along the parsed segments and ends in a target for the last one. For
// "Type.list[1].active" it finds the field `list`, takes element 1, follows that reference to its
// object and returns the object's on/off target. `walked_` grows only after a step succeeded, so a
// message names the part that did resolve.
class FieldWalk {
public:
    FieldWalk(const Scene& scene, std::string walked) : scene_(scene), walked_(std::move(walked)) {}

    AddressTarget Walk(Place place, std::span<const Segment> segments) {
        for (size_t i = 0; i < segments.size(); ++i) {
            const Segment& segment = segments[i];
            // References are followed at the start of a step, not at the end of the last one. A
            // path that ends on a reference therefore yields the reference field itself, which can
            // be read or set, and a null one is refused only when more path comes after it.
            place = Follow(place);
            // Tried before the ordinary members, so on an object or component "active" means the
            // object's switch. A record field is neither, so a record's own field named "active"
            // is still reached through Member.
            if (std::optional<AddressTarget> own = ObjectValue(place, segment.name)) {
                if (i + 1 < segments.size() || !segment.indices.empty()) {
                    Refuse(walked_ + "." + segment.name + " is a plain value; nothing follows it");
                }
                return *own;
            }
            place = Member(place, segment.name);
            walked_ += "." + segment.name;
            for (const size_t index : segment.indices) {
                place = Element(place, index);
                walked_ += "[" + std::to_string(index) + "]";
            }
        }
        // Reached with an object or component when the address stops too early, as "Path:Type"
        // does with no field after it.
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
        // Takes the first step itself because a class-wide field belongs to no component that Walk
        // could start from. Once the walk stands on a field, Walk handles the rest; with no
        // segments left it turns that field straight into a target.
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
        // Places that are not references come back unchanged, so Walk can call this before each
        // segment without checking first.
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

    // `.active` and the pose of an object or a component's object, `.enabled` of a
    // behaviour. A component's own field of a pose's name wins over its object's pose.
    static std::optional<AddressTarget> ObjectValue(const Place& place, std::string_view name) {
        GameObject* object = nullptr;
        if (auto* const* component = std::get_if<Component*>(&place)) {
            if (name == "enabled") {
                if (auto* behaviour = dynamic_cast<Behaviour*>(*component)) {
                    return EnabledTarget(*behaviour);
                }
            }
            // A component with its own `position` field, say, gives nullopt here, and Walk then
            // reads that field through Member. Without this test the object's pose would hide it.
            if (FindPoseField(name) &&
                FindField([&](FieldVisitor& v) { (*component)->Fields(v); }, name)) {
                return std::nullopt;
            }
            object = (*component)->gameObject();
        } else if (auto* const* named = std::get_if<GameObject*>(&place)) {
            object = *named;
        }
        return object ? ObjectTarget(*object, name) : std::nullopt;
    }

    // What a name means depends on where the walk stands: a field on a component, a component type
    // on an object, a nested field in a record. Plain fields and lists have no named members and
    // are refused. On an object the type must also be present exactly once.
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

    // Checks the index against the list's size at this moment, before asking for the element. Size
    // 3 accepts 0 to 2. For "grid[1][2]" this runs twice, the second time on the element the first
    // call returned, which must itself be a list.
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
    // The key is copied into each lambda and the store is held by reference, so the target reads
    // the current value each time it is used. Resolving a key that does not exist succeeds, which
    // lets a scenario check for absence or create the key.
    return {[&prefs, key] {
                if (!prefs.HasKey(key)) {
                    // An absent key reads as integer 0 with the `absent` flag set, so it compares
                    // like the game's usual default while the printed form still shows that
                    // nothing is stored.
                    return ScenarioReading{0, std::nullopt, true};
                }
                // A key read as the other type gives the default, so two defaults tell them apart.
                const bool holdsInt = prefs.GetInt(key, 0) == prefs.GetInt(key, 1);
                // A stored integer 7 gives 7 for both defaults, so they agree; a stored float
                // gives 0 and 1, so they differ.
                return holdsInt ? ScenarioReading{prefs.GetInt(key)}
                                : ScenarioReading{prefs.GetFloat(key)};
            },
            [&prefs, key](const json& value, std::string& error) {
                // The way the number is written picks the stored type: 3 stores an integer and 3.0
                // a float. This matters because the store answers a read of the other type with
                // the default, so a float under a key the game reads with GetInt would look
                // absent.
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
    // `set` returns false when the clock rejects the value, and `rule` is then the error text
    // shown.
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

// The whole rest of the address is compared with the names, so "timeScale.x" or "timeScale[0]" is
// refused as an unknown field. Lambdas may keep a reference to `field` because the table is
// static.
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

// The forms are tried from the most specific to the least, and the order decides what an ambiguous
// address means. Preferences come first because a key may hold dots and colons: "prefs.a:b.c" is
// the key "a:b.c", not an object path.
AddressTarget Resolve(Scene& scene, PreferenceStore& prefs, std::string_view address) {
    if (address.starts_with(kPrefsPrefix)) {
        if (address.size() == kPrefsPrefix.size()) {
            Refuse("prefs. needs a key after it");
        }
        return PreferenceTarget(prefs, std::string(address.substr(kPrefsPrefix.size())));
    }
    // The first colon ends the object path, so object names may contain dots in this form:
    // everything before the colon is matched as names between slashes.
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
    // The text up to the first "." or "[", or the whole address when it has neither.
    const std::string_view head = address.substr(0, address.find_first_of(".["));
    // Tested before the registry, so "Time." means the clock even if a component type has that
    // name.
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
        // Class-wide fields are looked up before a component is searched for, so they can be
        // reached when the scene holds none or several of the type. A class-wide field also wins
        // over an instance field of the same name.
        if (type->classFields && FindField(type->classFields, fields.front().name)) {
            return walk.WalkClassFields(*type, fields);
        }
        return walk.Walk(&OnlyComponent(scene, *type), fields);
    }
    // Splits at the last dot, so an object name may contain dots: "Box.2.position" is the pose of
    // "Box.2", as long as "Box" is not a registered type, which would have been taken above.
    if (const size_t dot = address.rfind('.'); dot != std::string_view::npos && dot > 0) {
        const std::string_view name = address.substr(dot + 1);
        if (name == "active" || FindPoseField(name)) {
            // The dereference relies on the test just above: ObjectTarget has a target for
            // "active" and for each pose name.
            return *ObjectTarget(OneObject(scene, address.substr(0, dot)), name);
        }
    }
    Refuse(Quoted(head) +
           " is no registered component type; an address is Type.field, "
           "Path/To/Object:Type.field, Path/To/Object.active, Path/To/Object.position "
           "(.localPosition, .eulerAngles), prefs.KEY or Time.field");
}

// Comparing and printing ---------------------------------------------------------------------

bool JsonMatches(const json& expected, const json& found) {
    if (expected.is_number()) {
        if (!found.is_number()) {
            return false;
        }
        // Two integers must be equal exactly. As soon as one side is a float the tolerance
        // applies, so an expected 3 matches a found 3.00005 but not 3.001, and 0.1 matches a float
        // field that reads back as 0.10000000149.
        if (expected.is_number_integer() && found.is_number_integer()) {
            return expected.get<int64_t>() == found.get<int64_t>();
        }
        return std::fabs(expected.get<double>() - found.get<double>()) <= kFloatTolerance;
    }
    if (expected.is_array()) {
        // Lengths must agree, so an expected [1, 2] does not match [1, 2, 3]. Elements are
        // compared through this same function, which gives nested floats the tolerance too.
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
        // With equal sizes, finding each expected key is enough to prove that the found object has
        // no extra ones.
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

// Finds the place once and returns functions that read and write it later. Only ScenarioError is
// caught, so other exceptions pass through. `error` is written only on refusal and starts with the
// quoted address.
std::optional<AddressTarget> ResolveAddress(Scene& scene, PreferenceStore& prefs,
                                            std::string_view address, std::string& error) {
    try {
        return Resolve(scene, prefs, address);
    } catch (const ScenarioError& refused) {
        error = Quoted(address) + ": " + refused.what();
        return std::nullopt;
    }
}

// Takes "Type" or "Path/To/Object:Type" and no field path: all the text after the colon, or the
// whole address without one, is looked up as a type name. A bare type goes through OnlyComponent
// and so prefers the one on an active object.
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
    // Must come before the signed test, because is_number_integer is also true for unsigned values
    // and reading a very large one as int64_t could turn it negative. 4294967295 is above the int
    // limit and gives nullopt, as does a float such as 3.0 at the end.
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
    // An integer is compared with the enum's number, since the reading's JSON value may be a name.
    // An expected value of another kind is compared with that JSON value instead.
    if (found.enumValue && expected.is_number_integer()) {
        return expected.get<int64_t>() == *found.enumValue;
    }
    return JsonMatches(expected, found.value);
}

std::string DescribeReading(const ScenarioReading& reading) {
    std::string text = Describe(reading.value);
    // The number is added only when the value printed as text, giving something like "Name" (2);
    // after a value that is already a number it would just repeat it.
    if (reading.enumValue && reading.value.is_string()) {
        text += " (" + std::to_string(*reading.enumValue) + ")";
    }
    return reading.absent ? text + " (absent)" : text;
}


}  // namespace engine
