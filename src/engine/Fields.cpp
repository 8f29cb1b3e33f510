/*
 * Copies, walks and describes component fields through the type-erased views that a Fields method
 * hands to a visitor. A visit is first gathered into a flat list, so the copying and the reference
 * search can loop over fields by index or role. Both recurse through lists and records until they
 * reach plain values, enums, references or assets. The views own nothing and point straight into
 * the component, so they hold only while it lives and its lists keep their storage.
 */
#include "engine/Fields.h"

#include <functional>
#include <sstream>

namespace engine {
namespace {

struct Collected {
    std::string name;
    FieldRole role;
    FieldRef field;
};

// Overrides only Visit, so a field declared with limits arrives through the default VisitLimited,
// which drops the limits.
struct Collector : FieldVisitor {
    std::vector<Collected> fields;
    void Visit(std::string_view name, FieldRole role, const FieldRef& field) override {
        fields.push_back(Collected{std::string(name), role, field});
    }
};

std::vector<Collected> Collect(const std::function<void(FieldVisitor&)>& visit) {
    Collector collector;
    visit(collector);
    // A member of a local is not moved implicitly on return, so without the move the whole vector
    // would be copied.
    return std::move(collector.fields);
}

// Declared ahead because records make Assign and AssignFields call each other.
void Assign(const FieldRef& to, const FieldRef& from);

// Pairs fields by position, not by name, so both visits must declare the same fields in the same
// order. The shorter list ends the loop.
void AssignFields(const std::function<void(FieldVisitor&)>& to,
                  const std::function<void(FieldVisitor&)>& from, bool designerOnly) {
    const std::vector<Collected> source = Collect(from);
    const std::vector<Collected> target = Collect(to);
    for (size_t i = 0; i < source.size() && i < target.size(); ++i) {
        if (!designerOnly || source[i].role == FieldRole::Designer) {
            Assign(target[i].field, source[i].field);
        }
    }
}

void Assign(const FieldRef& to, const FieldRef& from) {
    std::visit(
        [&](const auto& target) {
            using Kind = std::decay_t<decltype(target)>;
            // Both views must hold the same kind; std::get throws std::bad_variant_access
            // otherwise.
            const Kind& source = std::get<Kind>(from);
            if constexpr (std::is_pointer_v<Kind>) {
                *target = *source;
            } else if constexpr (std::is_same_v<Kind, EnumField>) {
                target.set(target.target, source.get(source.target));
            } else if constexpr (std::is_same_v<Kind, ReferenceField>) {
                // The copy refers to the same object as the source, with no remapping; a null
                // source clears the target.
                target.setDirect(target.target, source.get(source.target));
            } else if constexpr (std::is_same_v<Kind, AssetField>) {
                std::string ignored;  // the source holds the same path, already loaded
                target.setPath(target.target, source.getPath(source.target), ignored);
            } else if constexpr (std::is_same_v<Kind, ListField>) {
                const size_t size = source.size(source.target);
                // Resize comes before any element view is taken, since growing a vector can move
                // its storage. With 3 source elements, a target of 5 loses its last two and a
                // target of 1 gains two, then all 3 are assigned.
                target.resize(target.target, size);
                for (size_t i = 0; i < size; ++i) {
                    Assign(target.element(target.target, i), source.element(source.target, i));
                }
            } else {
                // Passes false, so a record is copied whole, its State fields included; the role
                // filter applies only to the component's own fields.
                AssignFields([&](FieldVisitor& v) { target.visit(target.target, v); },
                             [&](FieldVisitor& v) { source.visit(source.target, v); }, false);
            }
        },
        to);
}

// Null references are passed on too, so the callback must check the target itself. The
// ReferenceField may belong to a temporary view, so a callback that needs it later must copy it,
// not keep its address.
void ForEachReferenceIn(const FieldRef& field,
                        const std::function<void(const ReferenceField&)>& each) {
    if (const auto* reference = std::get_if<ReferenceField>(&field)) {
        each(*reference);
    } else if (const auto* list = std::get_if<ListField>(&field)) {
        for (size_t i = 0; i < list->size(list->target); ++i) {
            ForEachReferenceIn(list->element(list->target, i), each);
        }
    } else if (const auto* record = std::get_if<RecordField>(&field)) {
        for (const Collected& inner :
             Collect([&](FieldVisitor& v) { record->visit(record->target, v); })) {
            ForEachReferenceIn(inner.field, each);
        }
    }
}

}  // namespace

// Both components must be of the same concrete type, as fields are matched by position and kind.
void CopyDesignerFields(Component& to, Component& from) {
    AssignFields([&](FieldVisitor& v) { to.Fields(v); }, [&](FieldVisitor& v) { from.Fields(v); },
                 true);
}

void ForEachDesignerReference(Component& component,
                              const std::function<void(const ReferenceField&)>& each) {
    for (const Collected& field : Collect([&](FieldVisitor& v) { component.Fields(v); })) {
        // The role is tested only here, at the top level; whatever lies inside a designer list or
        // record is searched regardless of role.
        if (field.role == FieldRole::Designer) {
            ForEachReferenceIn(field.field, each);
        }
    }
}

bool FieldLimits::Holds(double value) const {
    // Both ends are inclusive and a missing end always passes: for 1 to 179, 179 holds and 500
    // does not. NaN fails as soon as either end is set.
    return (!min || value >= *min) && (!max || value <= *max);
}

std::string FieldLimits::Describe() const {
    const auto number = [](double value) {
        std::ostringstream text;
        // Default stream formatting drops trailing zeros, so 179.0 reads "179" where
        // std::to_string would give "179.000000". It keeps six significant digits.
        text << value;
        return text.str();
    };
    std::string text;
    if (min && max) {
        text = number(*min) + " to " + number(*max);
    } else if (min) {
        text = number(*min) + " or more";
    } else if (max) {
        text = number(*max) + " or less";
    }
    if (!unit.empty()) {
        // The space is added only after a range: 1, 179 and "degrees" give "1 to 179 degrees",
        // while a unit alone gives just "m".
        text += (text.empty() ? "" : " ") + std::string(unit);
    }
    return text;
}

std::string FieldTypeName(const FieldRef& field) {
    return std::visit(
        [](const auto& f) -> std::string {
            using Kind = std::decay_t<decltype(f)>;
            if constexpr (std::is_same_v<Kind, int*>) {
                return "integer";
            } else if constexpr (std::is_same_v<Kind, float*>) {
                return "number";
            } else if constexpr (std::is_same_v<Kind, bool*>) {
                return "boolean";
            } else if constexpr (std::is_same_v<Kind, std::string*>) {
                return "string";
            } else if constexpr (std::is_same_v<Kind, Vector2*>) {
                return "vector2 [x, y]";
            } else if constexpr (std::is_same_v<Kind, Vector3*>) {
                return "vector3 [x, y, z]";
            } else if constexpr (std::is_same_v<Kind, Quaternion*>) {
                return "rotation [x, y, z] in degrees";
            } else if constexpr (std::is_same_v<Kind, Color*>) {
                return "colour [r, g, b, a]";
            } else if constexpr (std::is_same_v<Kind, EnumField>) {
                return f.names ? "enum name or integer" : "integer";
            } else if constexpr (std::is_same_v<Kind, ReferenceField>) {
                return "reference";
            } else if constexpr (std::is_same_v<Kind, ListField>) {
                return "array";
            } else if constexpr (std::is_same_v<Kind, AssetField>) {
                return "asset path";
            } else {
                // Only RecordField reaches this branch now; a kind newly added to FieldRef would
                // also be called "object" until it gets its own.
                return "object";
            }
        },
        field);
}

}  // namespace engine
