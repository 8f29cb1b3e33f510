/*
 * The variant's index picks the name, so kNames must follow the order of Value's alternatives.
 */
#include "engine/Value.h"

namespace engine {

const char* ValueTypeName(const Value& value) {
    static constexpr const char* kNames[] = {"none", "int", "float", "bool", "string", "vector"};
    return kNames[value.index()];
}

}  // namespace engine
