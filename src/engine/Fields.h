#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include "engine/AssetRef.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Quaternion.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {

// Designer fields are set in scene files and copied by Instantiate. State is runtime state
// that only the scenario runner (and an inspector) reads and writes.
enum class FieldRole { Designer, State };

class FieldVisitor;
struct EnumField;
struct ReferenceField;
struct ListField;
struct RecordField;
struct AssetField;

// A typed, non-owning view of one field of a component or record.
using FieldRef =
    std::variant<int*, float*, bool*, std::string*, Vector2*, Vector3*, Quaternion*, Color*,
                 EnumField, ReferenceField, ListField, RecordField, AssetField>;

// Optional names for an enum's values in scene files: specialise with
// `static constexpr std::array names{"MACHINE_GUN", ...}` indexed by value.
template <class E>
struct EnumNames;

struct EnumField {
    void* target;
    int (*get)(const void* target);
    void (*set)(void* target, int value);
    const char* const* names;  // null when the enum has no names
    int nameCount;
};

// A Ref<T> field. A scene file names the target object; for a component type the field takes
// that object's component of its type.
struct ReferenceField {
    void* target;
    Object* (*get)(const void* target);
    // Points the reference at the object (or at its component of the field's type); false
    // when the object carries no such component.
    bool (*setFromObject)(void* target, GameObject* object);
    void (*clear)(void* target);
    // Points the reference at an object or component of a matching type; false otherwise.
    bool (*setDirect)(void* target, Object* value);
    const char* typeName;
};

struct ListField {
    void* target;
    size_t (*size)(const void* target);
    void (*resize)(void* target, size_t size);
    FieldRef (*element)(void* target, size_t index);
};

struct RecordField {
    void* target;
    void (*visit)(void* target, FieldVisitor& visitor);
};

// An AssetRef<T> field: a scene file names the asset by its path.
struct AssetField {
    void* target;
    std::string (*getPath)(const void* target);
    bool (*setPath)(void* target, std::string_view path, std::string& error);
    const char* kind;  // "asset"; the asset type's name for messages
};

// What a number field's declaration says of its values: a range (either end may be open) and
// a unit. The loader warns on a value outside the range and still loads it.
struct FieldLimits {
    std::optional<double> min;
    std::optional<double> max;
    std::string_view unit;  // "degrees", "m", ...; empty when none was given

    bool Holds(double value) const;
    // "1 to 179 degrees", "at least 0 m", "at most 2", "m"; empty for no limits.
    std::string Describe() const;
};

// The limits FIELD's optional arguments give: FIELD(x), FIELD(x, 1, 179), FIELD(x, 1, 179,
// "degrees"), FIELD(x, "m"), FIELD(x, AtLeast(0)), FIELD(x, AtLeast(0), "m").
inline FieldLimits MakeFieldLimits() {
    return {};
}
inline FieldLimits MakeFieldLimits(double min, double max, std::string_view unit = {}) {
    return {min, max, unit};
}
inline FieldLimits MakeFieldLimits(std::string_view unit) {
    return {std::nullopt, std::nullopt, unit};
}
inline FieldLimits MakeFieldLimits(FieldLimits limits, std::string_view unit = {}) {
    limits.unit = unit;
    return limits;
}
inline FieldLimits AtLeast(double min) {
    return {min, std::nullopt, {}};
}
inline FieldLimits AtMost(double max) {
    return {std::nullopt, max, {}};
}

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Visit(std::string_view name, FieldRole role, const FieldRef& field) = 0;
    // What FIELD calls: the field with the limits of its declaration. Visitors that check
    // values (the loader) override it; the others see the plain Visit.
    virtual void VisitLimited(std::string_view name, FieldRole role, const FieldRef& field,
                              const FieldLimits& /*limits*/) {
        Visit(name, role, field);
    }
};

// Declares one field inside `void Fields(FieldVisitor& visitor)`: the identifier is the key;
// a range and a unit may follow (see MakeFieldLimits).
#define FIELD(member, ...)                                                                       \
    visitor.VisitLimited(#member, ::engine::FieldRole::Designer, ::engine::MakeFieldRef(member), \
                         ::engine::MakeFieldLimits(__VA_ARGS__))
#define STATE(member) \
    visitor.Visit(#member, ::engine::FieldRole::State, ::engine::MakeFieldRef(member))

template <class T>
concept FieldRecord = requires(T& record, FieldVisitor& visitor) {
    record.Fields(visitor);
};

template <class T>
FieldRef MakeFieldRef(T& member);

namespace fields_detail {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

template <class T>
struct IsAsset : std::false_type {};
template <class T>
struct IsAsset<AssetRef<T>> : std::true_type {};

template <class T>
struct IsList : std::false_type {};
template <class T, class A>
struct IsList<std::vector<T, A>> : std::true_type {
    using Element = T;
};
// A deque keeps its flags addressable where a vector of bool packs them into bits.
template <class T, class A>
struct IsList<std::deque<T, A>> : std::true_type {
    using Element = T;
};

template <class E>
concept NamedEnum = requires {
    EnumNames<E>::names;
};

template <class E>
EnumField MakeEnum(E& member) {
    EnumField field{&member,
                    [](const void* t) { return static_cast<int>(*static_cast<const E*>(t)); },
                    [](void* t, int v) { *static_cast<E*>(t) = static_cast<E>(v); }, nullptr, 0};
    if constexpr (NamedEnum<E>) {
        field.names = EnumNames<E>::names.data();
        field.nameCount = static_cast<int>(EnumNames<E>::names.size());
    }
    return field;
}

template <class T>
ReferenceField MakeReference(Ref<T>& member) {
    ReferenceField field;
    field.target = &member;
    field.get = [](const void* t) -> Object* { return static_cast<const Ref<T>*>(t)->get(); };
    field.setFromObject = [](void* t, GameObject* object) {
        auto& ref = *static_cast<Ref<T>*>(t);
        if constexpr (std::is_same_v<T, GameObject>) {
            ref.Reset(object);
        } else {
            T* component = object ? object->GetComponent<T>() : nullptr;
            ref.Reset(component);
            if (object && !component) {
                return false;
            }
        }
        return true;
    };
    field.clear = [](void* t) { static_cast<Ref<T>*>(t)->Reset(nullptr); };
    field.setDirect = [](void* t, Object* value) {
        T* typed = dynamic_cast<T*>(value);
        if (value && !typed) {
            return false;
        }
        static_cast<Ref<T>*>(t)->Reset(typed);
        return true;
    };
    field.typeName = typeid(T).name();
    return field;
}

template <class A>
AssetField MakeAsset(A& member) {
    return AssetField{&member, [](const void* t) { return static_cast<const A*>(t)->path(); },
                      [](void* t, std::string_view path, std::string& error) {
                          return static_cast<A*>(t)->SetPath(path, error);
                      },
                      typeid(A).name()};
}

template <class V>
ListField MakeList(V& member) {
    return ListField{&member, [](const void* t) { return static_cast<const V*>(t)->size(); },
                     [](void* t, size_t n) { static_cast<V*>(t)->resize(n); },
                     [](void* t, size_t i) { return MakeFieldRef((*static_cast<V*>(t))[i]); }};
}

}  // namespace fields_detail

template <class T>
FieldRef MakeFieldRef(T& member) {
    using namespace fields_detail;
    if constexpr (std::is_enum_v<T>) {
        return MakeEnum(member);
    } else if constexpr (IsRef<T>::value) {
        return MakeReference(member);
    } else if constexpr (IsAsset<T>::value) {
        return MakeAsset(member);
    } else if constexpr (IsList<T>::value) {
        static_assert(!std::is_same_v<T, std::vector<bool>>,
                      "use std::deque<bool> for a list of flags");
        return MakeList(member);
    } else if constexpr (FieldRecord<T>) {
        return RecordField{&member,
                           [](void* t, FieldVisitor& v) { static_cast<T*>(t)->Fields(v); }};
    } else {
        return FieldRef{&member};
    }
}

struct FoundField {
    FieldRef field;
    FieldRole role;
};

// Finds a field by name among those that `visit` (a call of some Fields method) declares.
template <class VisitFields>
std::optional<FoundField> FindField(VisitFields&& visit, std::string_view name) {
    struct Finder : FieldVisitor {
        std::string_view wanted;
        std::optional<FoundField> found;
        void Visit(std::string_view fieldName, FieldRole role, const FieldRef& field) override {
            if (!found && fieldName == wanted) {
                found = FoundField{field, role};
            }
        }
    } finder;
    finder.wanted = name;
    visit(finder);
    return finder.found;
}

// What a scene file must hold for the field ("integer", "vector3 [x, y, z]", ...).
std::string FieldTypeName(const FieldRef& field);

// Copies the designer fields of one component onto another of the same type (Instantiate).
void CopyDesignerFields(Component& to, Component& from);
// Calls `each` for every reference among the component's designer fields, inside lists and
// records too.
void ForEachDesignerReference(Component& component,
                              const std::function<void(const ReferenceField&)>& each);

}  // namespace engine
