/*
 * Turns the box's size and its object's scale into half extents, or reports a problem when a
 * scaled edge is not above zero or the result is not finite.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>
#include <sstream>

#include "engine/Fields.h"

namespace engine {

void BoxCollider::Fields(FieldVisitor& visitor) {
    Collider::Fields(visitor);
    FIELD(center);
    FIELD(size);
}

bool BoxCollider::ScaledShape(Vector3 scale, ColliderShape& shape, Vector3& shapeCenter,
                              std::string& problem) const {
    const Vector3 scaled = Vector3::Scale(size, scale);
    // Written so that NaN fails too.
    if (!(scaled.x > 0 && scaled.y > 0 && scaled.z > 0) || !std::isfinite(scaled.sqrMagnitude())) {
        std::ostringstream text;
        text << "BoxCollider size " << size << " at scale " << scale << " has no volume";
        problem = text.str();
        return false;
    }
    // Size (2, 1, 4) at scale (1, 3, 1) gives half extents (1, 1.5, 2).
    shape = ColliderShape{};
    shape.kind = ColliderShape::Kind::Box;
    shape.halfExtents = scaled * 0.5f;
    // Handed over unscaled, in object space.
    shapeCenter = center;
    return true;
}

}  // namespace engine
