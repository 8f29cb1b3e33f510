/*
 * Checks the capsule's axis, then leaves scaling and the remaining checks to ScaledCapsule.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/Fields.h"

namespace engine {

void CapsuleCollider::Fields(FieldVisitor& visitor) {
    Collider::Fields(visitor);
    FIELD(center);
    FIELD(radius);
    FIELD(height);
    FIELD(direction);
}

bool CapsuleCollider::ScaledShape(Vector3 scale, ColliderShape& shape, Vector3& shapeCenter,
                                  std::string& problem) const {
    // Comes first so that ScaledCapsule gets only 0, 1 or 2 as the axis.
    if (direction < 0 || direction > 2) {
        problem = "CapsuleCollider direction " + std::to_string(direction) +
                  " is not an axis (0 x, 1 y, 2 z)";
        return false;
    }
    if (!ScaledCapsule("CapsuleCollider", radius, height, direction, scale, shape, problem)) {
        return false;
    }
    // Set unscaled and only on success, so a refused capsule leaves shapeCenter as it was.
    shapeCenter = center;
    return true;
}

}  // namespace engine
