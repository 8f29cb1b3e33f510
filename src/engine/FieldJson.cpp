/*
 * Converts between declared fields and JSON, in both directions. A FieldRef is a variant of typed
 * pointers and field descriptions, and std::visit picks the ReadKind or WriteKind overload for it;
 * lists and records recurse through the same entry points. Reader carries the state of one read:
 * the path to the current spot, the limits in force and the first failure, which the public
 * functions turn into one line of text. Reading writes straight into the fields as it goes, so a
 * failed read of a list, a record or a component can leave earlier parts changed.
 */
#include "engine/FieldJson.h"

#include <cxxabi.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"

namespace engine {

using nlohmann::json;

namespace {

// Long strings are cut in messages so one bad value cannot flood the log.
constexpr size_t kMaxQuotedLength = 60;

// Dumping through JSON adds the quotation marks and escapes control characters, so the text stays
// on one line.
std::string Quote(std::string_view text) {
    // The cut may split a UTF-8 sequence; the broken tail prints as a replacement character.
    std::string quoted = json(std::string(text.substr(0, kMaxQuotedLength)))
                             .dump(-1, ' ', false, json::error_handler_t::replace);
    if (text.size() > kMaxQuotedLength) {
        // Goes in before the closing quotation mark, so a cut text ends in ...".
        quoted.insert(quoted.size() - 1, "...");
    }
    return quoted;
}

// The registered name of a reference field's target type ("Gun"), else the C++ name.
std::string TargetTypeName(const char* mangled) {
    for (const ComponentType* type : ComponentRegistry::Instance().All()) {
        if (std::strcmp(type->type.name(), mangled) == 0) {
            return type->name;
        }
    }
    // __cxa_demangle returns memory from malloc, hence the std::free deleter. Without a registered
    // name, engine::Gun comes out as Gun; a name that cannot be demangled is used as it is.
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 ? readable.get() : mangled;
    const size_t scope = name.rfind("::");
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

// Where a failed read went wrong inside the value, and why.
struct Failure {
    std::string path;
    std::string message;

    // Gives, for example, "presets[2].speed: expected number, found true", or the bare message
    // when the value itself is at fault.
    std::string Text() const { return path.empty() ? message : path + ": " + message; }
};

// The path inside the value to where the reader stands ("presets[2].speed"); a step is taken
// back when the scope ends.
class PathStep {
public:
    // Remembers the old length, so the destructor can cut the path back whatever was added. The
    // dot is left out at the start: "presets", then "presets[2]", then "presets[2].speed".
    PathStep(std::string& path, std::string_view name) : path_(path), size_(path.size()) {
        path_.append(path_.empty() ? "" : ".").append(name);
    }
    PathStep(std::string& path, size_t index) : path_(path), size_(path.size()) {
        path_.append("[").append(std::to_string(index)).append("]");
    }
    ~PathStep() { path_.resize(size_); }
    PathStep(const PathStep&) = delete;
    PathStep& operator=(const PathStep&) = delete;

private:
    std::string& path_;
    size_t size_;
};

// Reads one value into one field or set of fields. Each ReadKind returns true on success, or false
// with `failure` filled in, and callers stop at the first false. The resolver and the warnings
// list are borrowed and must outlive the reader.
class Reader {
public:
    Reader(const ReferenceResolver& resolver, bool designerOnly,
           std::vector<FieldWarning>* warnings = nullptr)
        : resolver_(resolver), designerOnly_(designerOnly), warnings_(warnings) {}

    bool Read(const FieldRef& field, const json& value) {
        return std::visit([&](const auto& kind) { return ReadKind(kind, value); }, field);
    }

    // Reads a JSON object into the fields that `visit` declares.
    template <class VisitFields>
    bool ReadFields(VisitFields&& visit, const json& values,
                    std::span<const std::string_view> ignored);

    // Meaningful only after a read returned false.
    Failure failure;

private:
    // Copies the path at once, because the PathStep objects cut at_ back while the calls return.
    // The result is false in every case, so callers can return it directly.
    bool Fail(std::string message) {
        failure.path = at_;
        failure.message = std::move(message);
        return false;
    }
    // A number outside its declared range loads as it is, with a warning naming it.
    void CheckLimits(double number, const json& value) {
        // An out-of-range number is no failure: the caller has already stored it, and without a
        // warnings list nothing is checked.
        if (limits_ && warnings_ && !limits_->Holds(number)) {
            warnings_->push_back(
                FieldWarning{at_, "expected " + limits_->Describe() + ", found " + value.dump()});
        }
    }
    bool Expected(std::string_view what, const json& found) {
        return Fail("expected " + std::string(what) + ", found " + DescribeJson(found));
    }

    bool ReadKind(int* target, const json& value) {
        // Goes by the JSON type, not the value: 3.0 is a floating-point number and is refused.
        if (!value.is_number_integer()) {
            return Expected("integer", value);
        }
        // The JSON library keeps unsigned and signed integers apart. Each is compared in its own
        // type, since a huge unsigned value read as signed could wrap: 18446744073709551615 would
        // turn into -1 and pass.
        const bool fits = value.is_number_unsigned()
                              ? value.get<uint64_t>() <= std::numeric_limits<int>::max()
                              : value.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                    value.get<int64_t>() <= std::numeric_limits<int>::max();
        if (!fits) {
            return Expected("integer within 32 bits", value);
        }
        *target = value.get<int>();
        CheckLimits(*target, value);
        return true;
    }

    bool ReadKind(float* target, const json& value) {
        if (!value.is_number()) {
            return Expected("number", value);
        }
        const double number = value.get<double>();
        // Checked as a double before narrowing, because converting a double beyond the float range
        // is undefined behaviour.
        if (std::abs(number) > std::numeric_limits<float>::max()) {
            return Expected("number within the float range", value);
        }
        *target = static_cast<float>(number);
        // Compares the number as written, not the rounded float, so a value exactly on a limit is
        // not reported because of rounding.
        CheckLimits(number, value);
        return true;
    }

    bool ReadKind(bool* target, const json& value) {
        if (!value.is_boolean()) {
            return Expected("boolean", value);
        }
        *target = value.get<bool>();
        return true;
    }

    bool ReadKind(std::string* target, const json& value) {
        if (!value.is_string()) {
            return Expected("string", value);
        }
        *target = value.get_ref<const std::string&>();
        return true;
    }

    // Reads `count` numbers (or `minCount` to `count`) into `out`; false names the element.
    bool ReadNumbers(const json& value, size_t minCount, size_t count, std::string_view what,
                     float* out) {
        // Also guards `out`, which must have room for `count` floats.
        if (!value.is_array() || value.size() < minCount || value.size() > count) {
            return Expected(what, value);
        }
        // A shorter array leaves the rest of `out` as the caller set it; that is how a colour
        // without alpha keeps its 1.
        for (size_t i = 0; i < value.size(); ++i) {
            const PathStep step(at_, i);
            // Each element goes through the float reader, so the field's limits apply to it alone:
            // with a maximum of 1, [0, 5, 0] warns at [1].
            if (!ReadKind(&out[i], value[i])) {
                return false;
            }
        }
        return true;
    }

    bool ReadKind(Vector2* target, const json& value) {
        // Elements are gathered here first, so a bad second number leaves the target untouched.
        // The other fixed-size kinds do the same.
        float v[2];
        if (!ReadNumbers(value, 2, 2, "vector2 [x, y]", v)) {
            return false;
        }
        *target = Vector2{v[0], v[1]};
        return true;
    }

    bool ReadKind(Vector3* target, const json& value) {
        float v[3];
        if (!ReadNumbers(value, 3, 3, "vector3 [x, y, z]", v)) {
            return false;
        }
        *target = Vector3{v[0], v[1], v[2]};
        return true;
    }

    bool ReadKind(Quaternion* target, const json& value) {
        float v[3];
        if (!ReadNumbers(value, 3, 3, "rotation [x, y, z] in degrees", v)) {
            return false;
        }
        *target = Quaternion::Euler(v[0], v[1], v[2]);
        return true;
    }

    bool ReadKind(Color* target, const json& value) {
        float v[4] = {0, 0, 0, 1};  // alpha is optional and opaque by default
        if (!ReadNumbers(value, 3, 4, "colour [r, g, b] or [r, g, b, a]", v)) {
            return false;
        }
        *target = Color{v[0], v[1], v[2], v[3]};
        return true;
    }

    // Accepts a name or a number when the enum has names, otherwise only a number. The field is
    // set after all checks, so a refused value leaves it alone.
    bool ReadKind(const EnumField& field, const json& value) {
        if (value.is_string() && field.names) {
            const std::string& name = value.get_ref<const std::string&>();
            for (int i = 0; i < field.nameCount; ++i) {
                // A name's position is its value: with the names Low and High, "High" sets 1. Case
                // matters.
                if (name == field.names[i]) {
                    field.set(field.target, i);
                    return true;
                }
            }
            std::string known;
            for (int i = 0; i < field.nameCount; ++i) {
                known += (i ? ", " : "") + std::string(field.names[i]);
            }
            return Expected("one of " + known, value);
        }
        int number = 0;
        // A number that does not fit 32 bits fails inside ReadKind, and the message from there is
        // replaced by this one, which also mentions names where they are allowed.
        if (!value.is_number_integer() || !ReadKind(&number, value)) {
            return Expected(field.names ? "enum name or integer" : "integer", value);
        }
        // With three names, 0 to 2 pass and 3 is refused.
        if (field.names && (number < 0 || number >= field.nameCount)) {
            return Expected("enum value 0 to " + std::to_string(field.nameCount - 1), value);
        }
        field.set(field.target, number);
        return true;
    }

    // Looks up the object a reference names. A null result means `failure` is already set, so the
    // caller only has to return false.
    GameObject* FindTarget(const json& value) {
        if (value.is_string()) {
            const std::string& path = value.get_ref<const std::string&>();
            GameObject* object = resolver_.FindPath(path);
            if (!object) {
                Fail("no object at path " + Quote(path));
            }
            return object;
        }
        // The end iterator stands for "not an object with exactly one member". Such values, and
        // members that are not strings, fall through to the general message below.
        const auto only = value.is_object() && value.size() == 1 ? value.begin() : value.end();
        if (only != value.end() && only->is_string()) {
            const std::string& name = only->get_ref<const std::string&>();
            if (only.key() == "id") {
                GameObject* object = resolver_.FindId(name);
                if (!object) {
                    Fail("unknown id " + Quote(name));
                }
                return object;
            }
            if (only.key() == "template") {
                std::string why;
                GameObject* object = resolver_.FindTemplate(name, why);
                if (!object) {
                    // The resolver's own reason, when it gives one, takes precedence over the
                    // general text.
                    Fail(why.empty() ? "unknown template " + Quote(name) : why);
                }
                return object;
            }
        }
        Expected(
            "reference (null, \"Path/To/Object\", {\"id\": \"...\"} or {\"template\": \"...\"})",
            value);
        return nullptr;
    }

    bool ReadKind(const ReferenceField& field, const json& value) {
        if (value.is_null()) {
            field.clear(field.target);
            return true;
        }
        GameObject* object = FindTarget(value);
        if (!object) {
            return false;
        }
        // Fetched before the attempt, because setFromObject may already have changed the field by
        // the time it reports that the object lacks the wanted type.
        Object* previous = field.get(field.target);
        if (!field.setFromObject(field.target, object)) {
            field.setDirect(field.target, previous);  // a refused value changes nothing
            return Fail("expected an object with a " + TargetTypeName(field.typeName) + ", found " +
                        object->Path());
        }
        return true;
    }

    bool ReadKind(const AssetField& field, const json& value) {
        if (!value.is_string() && !value.is_null()) {
            return Expected("asset path or null", value);
        }
        // Null reaches setPath as an empty path. A string is viewed inside `value`, not copied, so
        // the view lasts only as long as the JSON.
        const std::string_view path =
            value.is_null() ? std::string_view() : value.get_ref<const std::string&>();
        std::string why;
        if (!field.setPath(field.target, path, why)) {
            return Fail("cannot use asset " + Quote(path) + (why.empty() ? "" : ": " + why));
        }
        return true;
    }

    bool ReadKind(const ListField& field, const json& value) {
        if (!value.is_array()) {
            return Expected("array", value);
        }
        // The list takes the length of the array before any element is read, so surplus old
        // elements go. If an element fails, the new length and the elements read before it stay.
        field.resize(field.target, value.size());
        for (size_t i = 0; i < value.size(); ++i) {
            const PathStep step(at_, i);
            // The element is fetched by index on each round, after the resize. limits_ is still
            // that of the list, so limits declared on a list of numbers hold for each number in
            // it.
            if (!Read(field.element(field.target, i), value[i])) {
                return false;
            }
        }
        return true;
    }

    bool ReadKind(const RecordField& field, const json& value) {
        if (!value.is_object()) {
            return Expected("object", value);
        }
        // The record's own fields carry their own limits, not those of the record.
        const FieldLimits* outer = std::exchange(limits_, nullptr);
        // No keys are ignored inside a record, so an undeclared one is refused there. The rule on
        // runtime state applies at this depth too.
        const bool read =
            ReadFields([&](FieldVisitor& v) { field.visit(field.target, v); }, value, {});
        // Reading the inner fields leaves limits_ null, so the outer limits are put back for the
        // caller.
        limits_ = outer;
        return read;
    }

    const ReferenceResolver& resolver_;
    bool designerOnly_;
    std::vector<FieldWarning>* warnings_;  // null: limits are not checked
    std::string at_;                       // where in the value the reader stands
    // Points at a parameter of Matcher::VisitLimited, so it is valid only while that call runs and
    // is reset before it returns.
    const FieldLimits* limits_ = nullptr;  // of the field being read
};

// Goes through the fields in declaration order, not in the order of the JSON. A declared field
// without a key keeps its value; a key without a field is an error unless it is in `ignored`.
// `visit` may run twice, the second time only to collect names, so it must declare the same fields
// each time and change nothing itself.
template <class VisitFields>
bool Reader::ReadFields(VisitFields&& visit, const json& values,
                        std::span<const std::string_view> ignored) {
    // One walk over the declared fields, one keyed look-up each; the keys are checked
    // against the fields only when some key went unused.
    struct Matcher : FieldVisitor {
        Reader* reader;
        const json* values;
        size_t matched = 0;
        bool failed = false;
        void Visit(std::string_view name, FieldRole role, const FieldRef& field) override {
            VisitLimited(name, role, field, FieldLimits{});
        }
        void VisitLimited(std::string_view name, FieldRole role, const FieldRef& field,
                          const FieldLimits& limits) override {
            // A visitor cannot stop the walk, so after a failure the remaining fields are passed
            // over, and the first failure is the one reported.
            if (failed) {
                return;
            }
            const auto found = values->find(name);
            if (found == values->end()) {
                return;
            }
            ++matched;
            const PathStep step(reader->at_, name);
            if (reader->designerOnly_ && role == FieldRole::State) {
                // Fail returns false, so the negation marks the walk as failed.
                failed = !reader->Fail("runtime state, not set from data");
                return;
            }
            reader->limits_ = &limits;
            failed = !reader->Read(field, *found);
            reader->limits_ = nullptr;
        }
    } matcher;
    matcher.reader = this;
    matcher.values = &values;
    visit(matcher);
    if (matcher.failed) {
        return false;
    }
    const size_t skipped = static_cast<size_t>(
        std::count_if(ignored.begin(), ignored.end(),
                      [&](std::string_view key) { return values.contains(key); }));
    // Compares counts to spare the second walk. With `speed` declared and `name` ignored, an
    // object holding both gives 1 + 1 = 2 and is done; an extra `sped` makes the size 3, and the
    // search below finds it. The count relies on no name being both declared and ignored.
    if (matcher.matched + skipped == values.size()) {
        return true;
    }
    struct Names : FieldVisitor {
        // Views of the names the fields declare; these must stay valid until the comparison below
        // is over.
        std::vector<std::string_view> names;
        void Visit(std::string_view name, FieldRole, const FieldRef&) override {
            names.push_back(name);
        }
    } declared;
    visit(declared);
    for (const auto& item : values.items()) {
        const std::string& key = item.key();
        const auto named = [&](std::string_view name) { return name == key; };
        if (std::none_of(declared.names.begin(), declared.names.end(), named) &&
            std::none_of(ignored.begin(), ignored.end(), named)) {
            // The unused key becomes the last part of the path, giving for example
            // "presets[2].sped: unknown field".
            const PathStep step(at_, key);
            return Fail("unknown field");
        }
    }
    return true;
}

// The shortest decimal that reads back as the same float, so 0.1f prints as 0.1.
json FloatJson(float value) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    // to_chars writes no terminating zero, so the text is copied into a string before strtod.
    // Widening the float directly would keep its rounding error and print 0.1f as
    // 0.10000000149011612.
    return std::strtod(std::string(text, written.ptr).c_str(), nullptr);
}

json NumbersJson(std::initializer_list<float> values) {
    json array = json::array();
    for (float value : values) {
        array.push_back(FloatJson(value));
    }
    return array;
}

json WriteKind(const int* value) {
    return *value;
}
json WriteKind(const float* value) {
    return FloatJson(*value);
}
json WriteKind(const bool* value) {
    return *value;
}
json WriteKind(const std::string* value) {
    return *value;
}
json WriteKind(const Vector2* value) {
    return NumbersJson({value->x, value->y});
}
json WriteKind(const Vector3* value) {
    return NumbersJson({value->x, value->y, value->z});
}
json WriteKind(const Quaternion* value) {
    // Written as Euler angles in degrees, the form the reader takes, rather than as the four
    // components.
    const Vector3 angles = value->eulerAngles();
    return NumbersJson({angles.x, angles.y, angles.z});
}
json WriteKind(const Color* value) {
    return NumbersJson({value->r, value->g, value->b, value->a});
}

json WriteKind(const EnumField& field) {
    const int value = field.get(field.target);
    // The range check keeps a value without a name from indexing past the table; such a value is
    // written as its number.
    if (field.names && value >= 0 && value < field.nameCount) {
        return field.names[value];
    }
    return value;
}

json WriteKind(const ReferenceField& field) {
    // A cast of a null pointer gives null, so an unset reference passes both casts and ends up as
    // JSON null.
    Object* target = field.get(field.target);
    if (auto* object = dynamic_cast<GameObject*>(target)) {
        return object->Path();
    }
    if (auto* component = dynamic_cast<Component*>(target)) {
        // A component is written as the path of its object; on reading, setFromObject picks the
        // component of the wanted type from it. A target once given by id or template also comes
        // out as a path.
        return component->gameObject()->Path();
    }
    return nullptr;
}

json WriteKind(const AssetField& field) {
    std::string path = field.getPath(field.target);
    // Mirrors the reader, which takes null for an empty path.
    return path.empty() ? json(nullptr) : json(std::move(path));
}

json WriteKind(const ListField& field) {
    json array = json::array();
    const size_t size = field.size(field.target);
    for (size_t i = 0; i < size; ++i) {
        array.push_back(WriteField(field.element(field.target, i)));
    }
    return array;
}

// Writes each field the record declares whatever its role, so runtime state is included.
json WriteKind(const RecordField& field) {
    struct Writer : FieldVisitor {
        json object = json::object();
        void Visit(std::string_view name, FieldRole, const FieldRef& inner) override {
            object[std::string(name)] = WriteField(inner);
        }
    } writer;
    field.visit(field.target, writer);
    // The move is spelled out because a member of a local variable is not moved on return by
    // itself.
    return std::move(writer.object);
}

}  // namespace

// Accepts runtime state as well as designer fields and checks no limits. `error` is written only
// on failure.
bool ReadField(const FieldRef& field, const json& value, const ReferenceResolver& resolver,
               std::string& error) {
    Reader reader(resolver, false);
    if (reader.Read(field, value)) {
        return true;
    }
    error = reader.failure.Text();
    return false;
}

// Reads a component's fields from data, refusing runtime state. Numbers outside their limits load
// and are added to `warnings` when that is given. Fields read before a failure keep their new
// values, so a false result does not mean an unchanged component.
bool ReadDesignerFields(Component& component, const json& values,
                        std::span<const std::string_view> ignored,
                        const ReferenceResolver& resolver, std::string& error,
                        std::vector<FieldWarning>* warnings) {
    // ReadFields looks values up by key, so anything but an object is turned away first.
    if (!values.is_object()) {
        error = "expected object, found " + DescribeJson(values);
        return false;
    }
    Reader reader(resolver, true, warnings);
    if (reader.ReadFields([&](FieldVisitor& v) { component.Fields(v); }, values, ignored)) {
        return true;
    }
    error = reader.failure.Text();
    return false;
}

json WriteField(const FieldRef& field) {
    return std::visit([](const auto& kind) { return WriteKind(kind); }, field);
}

// Supplies the "found" part of messages and keeps it short: a string is cut by Quote, an array
// shows only its length, so [1, 2, 3] reads "array of 3", and an object shows neither keys nor
// size.
std::string DescribeJson(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return "integer " + value.dump();
        case json::value_t::number_float:
            // Worded differently from whole numbers, so that "expected integer, found number 2.5"
            // explains itself.
            return "number " + value.dump();
        case json::value_t::string:
            return "string " + Quote(value.get_ref<const std::string&>());
        case json::value_t::array:
            return "array of " + std::to_string(value.size());
        case json::value_t::object:
            return "object";
        default:
            return "binary data";
    }
}

}  // namespace engine
