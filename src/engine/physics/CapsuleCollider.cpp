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
    if (direction < 0 || direction > 2) {
        problem = "CapsuleCollider direction " + std::to_string(direction) +
                  " is not an axis (0 x, 1 y, 2 z)";
        return false;
    }
    // The radius grows with the larger of the two scale factors across the axis.
    const float along = scale[direction];
    const float across = std::max(scale[(direction + 1) % 3], scale[(direction + 2) % 3]);
    const float scaledRadius = radius * across;
    const float scaledHeight = height * along;
    if (!(scaledRadius > 0 && scaledHeight > 0) || !std::isfinite(scaledRadius + scaledHeight)) {
        problem = "CapsuleCollider radius " + std::to_string(radius) + " and height " +
                  std::to_string(height) + " have no size";
        return false;
    }
    shape = ColliderShape{};
    shape.kind = ColliderShape::Kind::Capsule;
    shape.radius = scaledRadius;
    shape.height = std::max(scaledHeight, 2 * scaledRadius);
    shape.direction = direction;
    shapeCenter = center;
    return true;
}

}  // namespace engine
