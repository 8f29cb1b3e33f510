#pragma once

#include <string>
#include <variant>

#include "engine/Vector3.h"

namespace engine {

// The argument of a message, a timed call or a call from the scenario runner.
using Value = std::variant<std::monostate, int, float, bool, std::string, Vector3>;

// "int", "float", ... for messages that say what was passed or expected.
const char* ValueTypeName(const Value& value);

}  // namespace engine
