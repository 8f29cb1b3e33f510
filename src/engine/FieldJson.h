#pragma once

#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Fields.h"

namespace engine {

class Component;
class GameObject;

// What a reference in designer data names. The loader answers over the file being built, the
// scenario runner over the live scene.
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    // The object at a path of names from the scene root ("Level1/Player/Main Camera").
    virtual GameObject* FindPath(std::string_view path) const = 0;
    // The object a file gave this "id".
    virtual GameObject* FindId(std::string_view id) const = 0;
    // The template of that name. When there is none, `error` may say why beyond its absence
    // (a broken template file); left empty, the caller reports an unknown template.
    virtual GameObject* FindTemplate(std::string_view name, std::string& error) const = 0;
};

// Writes a JSON value into a field of any kind: int (JSON integer), float (any number), bool,
// string, Vector2 [x, y], Vector3 [x, y, z], Quaternion as Euler degrees [x, y, z], Color
// [r, g, b] or [r, g, b, a], enum (integer, or name when the enum has names), reference (null,
// "Path/To/Object", {"id": "player"}, {"template": "Bullet"}), asset (path or null), list
// (array), record (object of its fields). On failure `error` gives the path inside the value
// and what was expected and found ("[2].speed: expected number, found string \"one\"");
// a plain value is then left as it was, a list or record may be partly written.
bool ReadField(const FieldRef& field, const nlohmann::json& value,
               const ReferenceResolver& resolver, std::string& error);

// A value that loaded but lies outside its field's declared range.
struct FieldWarning {
    std::string path;     // inside the component's object: "FOVTarget", "presets[2].speed"
    std::string message;  // "expected 1 to 179 degrees, found 500"
};

// Reads a component's designer fields from a JSON object of "field": value pairs, skipping the
// keys in `ignored`. A runtime state field or a key that names no field is an error, so typos
// in data are caught. `error` starts with the field's name ("m_speed: expected number, ...").
// With `warnings`, each number outside its field's range adds one; the value loads all the same.
bool ReadDesignerFields(Component& component, const nlohmann::json& values,
                        std::span<const std::string_view> ignored,
                        const ReferenceResolver& resolver, std::string& error,
                        std::vector<FieldWarning>* warnings = nullptr);

// The field's value as JSON: numbers, booleans, strings, arrays for vectors, rotations (Euler
// degrees) and colours, enum names where the enum has them, references as the target's path
// or null, assets as their path or null.
nlohmann::json WriteField(const FieldRef& field);

// How a JSON value reads in a message: `string "one"`, `integer 3`, `array of 2`, `null`.
std::string DescribeJson(const nlohmann::json& value);

}  // namespace engine
