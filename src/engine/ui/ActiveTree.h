#pragma once

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine {

// Calls `walk` on `object` and every object below it that is on in the hierarchy, parents
// before their children, in child order: the order widgets draw in. A switched-off object
// hides its whole branch.
template <class Walk>
void ForEachActiveInTree(GameObject& object, Walk&& walk) {
    if (!object.activeInHierarchy()) {
        return;
    }
    walk(object);
    for (Transform* child : object.transform()->children()) {
        ForEachActiveInTree(*child->gameObject(), walk);
    }
}

}  // namespace engine
