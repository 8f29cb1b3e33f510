/*
 * Turns a collider's own shape into a shape with a world position and rotation. Place asks the
 * derived class for its scaled shape and then adds the transform; bounds() builds on Place and
 * wraps the result in a world-aligned box, by a different route for each kind of shape. Colliders
 * enter a shared creation-ordered list when constructed and leave it when destroyed. Nothing is
 * cached here, so each call sees the transform and fields as they are at that moment.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriangleMesh.h"

namespace engine {
namespace {

bool IsFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Half extents of the world box around a box of `half` extents turned by `rotation`.
Vector3 RotatedExtents(Quaternion rotation, Vector3 half) {
    // Each turned axis adds its absolute share to every world axis. A box of half extents (1, 1,
    // 1) turned 45 degrees about y reaches 0.707 + 0.707 = 1.414 along x and z, and still 1 along
    // y.
    return Abs(rotation * Vector3::right()) * half.x + Abs(rotation * Vector3::up()) * half.y +
           Abs(rotation * Vector3::forward()) * half.z;
}

Vector3 Axis(int direction) {
    return direction == 0 ? Vector3::right()
                          : (direction == 2 ? Vector3::forward() : Vector3::up());
}

Bounds MeshBounds(const ColliderPlacement& placed) {
    const TriangleMesh& mesh = *placed.shape.mesh;
    Bounds box(placed.position, Vector3::zero());
    // The first vertex replaces the starting box, because growing that one would always include
    // the placed origin, even when the mesh lies far from it. The origin remains only for a mesh
    // without indices.
    bool first = true;
    for (const int index : mesh.indices) {
        const Vector3 point =
            placed.position +
            placed.rotation * Vector3::Scale(mesh.vertices[index], placed.shape.meshScale);
        if (first) {
            box = Bounds(point, Vector3::zero());
            first = false;
        } else {
            box.Encapsulate(point);
        }
    }
    return box;
}

}  // namespace

Collider::Collider() {
    CreationList<Collider>::Add(*this);
}

Collider::~Collider() {
    CreationList<Collider>::Remove(*this);
}

const std::vector<Collider*>& Collider::All() {
    return CreationList<Collider>::All();
}

void Collider::Fields(FieldVisitor& visitor) {
    FIELD(enabled);
    FIELD(isTrigger);
}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject() ? GetComponentInParent<Rigidbody>() : nullptr;
}

bool Collider::Place(ColliderPlacement& placement, std::string& problem) const {
    const Transform* own = transform();
    const Vector3 scale = own->lossyScale();
    Vector3 center;
    // Sizes use the absolute scale, while the centre below uses the signed one, so a mirrored
    // object keeps a positive size but its offset flips: centre x 1 under scale x -2 lands 2 m on
    // the negative side, before rotation.
    if (!ScaledShape(Abs(scale), placement.shape, center, problem)) {
        return false;
    }
    placement.rotation = own->rotation();
    placement.position = own->position() + placement.rotation * Vector3::Scale(scale, center);
    if (!IsFinite(placement.position) || !IsFinite(scale)) {
        problem = "is placed at a position that is not a number";
        return false;
    }
    return true;
}

Bounds Collider::bounds() const {
    ColliderPlacement placed;
    std::string problem;
    if (!gameObject() || !Place(placed, problem)) {
        // A collider that cannot be placed still answers, with a box of zero size at its object,
        // or at the world origin when it has no object.
        return Bounds(gameObject() ? transform()->position() : Vector3::zero(), Vector3::zero());
    }
    const ColliderShape& shape = placed.shape;
    switch (shape.kind) {
        case ColliderShape::Kind::Box:
            // Bounds takes full edge lengths, so the half extents are doubled, here and for the
            // capsule.
            return Bounds(placed.position,
                          RotatedExtents(placed.rotation, shape.halfExtents) * 2.0f);
        case ColliderShape::Kind::Sphere:
            return Bounds(placed.position, Vector3::one() * (shape.radius * 2));
        case ColliderShape::Kind::Capsule: {
            // Half the distance between the cap centres. For an upright capsule of height 2 and
            // radius 0.5 it is 0.5, so the reach is (0.5, 1, 0.5) and the box measures (1, 2, 1).
            // The clamp keeps a capsule with no straight part from getting a negative length.
            const float halfSegment = std::max(0.0f, shape.height * 0.5f - shape.radius);
            const Vector3 reach = Abs(placed.rotation * Axis(shape.direction)) * halfSegment +
                                  Vector3::one() * shape.radius;
            return Bounds(placed.position, reach * 2.0f);
        }
        case ColliderShape::Kind::Mesh:
            return MeshBounds(placed);
    }
    return Bounds(placed.position, Vector3::zero());
}

bool Collider::ScaledCapsule(const char* owner, float radius, float height, int direction,
                             Vector3 scale, ColliderShape& shape, std::string& problem) {
    const float along = scale[direction];
    // The remainder picks the two axes other than `direction`: for 1 (y) they are 2 and 0.
    const float across = std::max(scale[(direction + 1) % 3], scale[(direction + 2) % 3]);
    const float scaledRadius = radius * across;
    const float scaledHeight = height * along;
    // Written as a negated comparison so that a radius or height that is not a number fails too;
    // the sum then catches an infinite one.
    if (!(scaledRadius > 0 && scaledHeight > 0) || !std::isfinite(scaledRadius + scaledHeight)) {
        problem = std::string(owner) + " radius " + std::to_string(radius) + " and height " +
                  std::to_string(height) + " have no size";
        return false;
    }
    shape = ColliderShape{};
    shape.kind = ColliderShape::Kind::Capsule;
    shape.radius = scaledRadius;
    // Sideways scale can outgrow the height. Radius 0.5 and height 2 under scale (3, 1, 1) give
    // radius 1.5, so the height rises from 2 to 3 and the shape becomes a sphere.
    shape.height = std::max(scaledHeight, 2 * scaledRadius);
    shape.direction = direction;
    return true;
}

}  // namespace engine
