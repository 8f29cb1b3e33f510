#pragma once

#include "engine/Vector3.h"

namespace engine {

// A half line: camera picking and physics queries take it.
struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length when made by the engine

    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
