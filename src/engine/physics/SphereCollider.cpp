/*
 * Exposes the sphere's fields and turns its radius and its object's scale into a collision shape,
 * refusing a sphere without size.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/Fields.h"

namespace engine {

void SphereCollider::Fields(FieldVisitor& visitor) {
    Collider::Fields(visitor);
    FIELD(center);
    FIELD(radius);
}

bool SphereCollider::ScaledShape(Vector3 scale, ColliderShape& shape, Vector3& shapeCenter,
                                 std::string& problem) const {
    const float scaled = radius * std::max({scale.x, scale.y, scale.z});
    // The negated comparison also refuses a NaN radius, which would slip through scaled <= 0;
    // isfinite refuses infinity.
    if (!(scaled > 0) || !std::isfinite(scaled)) {
        problem = "SphereCollider radius " + std::to_string(radius) + " has no size";
        return false;
    }
    shape = ColliderShape{};
    shape.kind = ColliderShape::Kind::Sphere;
    shape.radius = scaled;
    shapeCenter = center;
    return true;
}

}  // namespace engine
