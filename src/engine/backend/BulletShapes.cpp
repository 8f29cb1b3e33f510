/*
 * Builds the Bullet shape for a collider from its kind and sizes. BuildShape picks the maker, and
 * the result owns what the shape points into, so it must outlive any Bullet object that uses the
 * shape.
 */
#include <algorithm>

#include "engine/backend/BulletInternal.h"

namespace engine {
namespace {

// Bullet rounds convex shapes by this margin inside their outline; thin boxes need less, or
// their inner core would turn inside out.
constexpr btScalar kConvexMargin = 0.04f;

std::unique_ptr<btCollisionShape> MakeBox(Vector3 halfExtents) {
    auto box = std::make_unique<btBoxShape>(ToBullet(halfExtents));
    const float thinnest = std::min({halfExtents.x, halfExtents.y, halfExtents.z});
    // Half extents (1, 0.02, 1) give a margin of min(0.04, 0.01) = 0.01; a box of (1, 1, 1) keeps
    // 0.04.
    box->setMargin(std::min(kConvexMargin, thinnest * 0.5f));
    return box;
}

std::unique_ptr<btCollisionShape> MakeCapsule(float radius, float height, int direction) {
    // The collider's height includes both caps, Bullet's does not: height 2 with radius 0.5 leaves
    // 1. A height below twice the radius gives 0, in effect a sphere.
    const float segment = std::max(0.0f, height - 2 * radius);
    switch (direction) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(radius, segment);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(radius, segment);
        default:
            return std::make_unique<btCapsuleShape>(radius, segment);
    }
}

// The mesh must not be null and needs at least one vertex, as vertices[0] is read. The tree is
// built over the unscaled points, and the outer shape applies the scale on top of it.
void MakeMesh(BuiltShape& built, std::shared_ptr<const TriangleMesh> mesh, Vector3 scale) {
    built.mesh = std::move(mesh);
    const TriangleMesh& data = *built.mesh;
    // Bullet only reads through these pointers.
    built.triangles = std::make_unique<btTriangleIndexVertexArray>(
        data.triangleCount(), const_cast<int*>(data.indices.data()), 3 * sizeof(int),
        static_cast<int>(data.vertices.size()), const_cast<btScalar*>(&data.vertices[0].x),
        sizeof(Vector3));
    built.unscaledMesh = std::make_unique<btBvhTriangleMeshShape>(built.triangles.get(), true);
    built.shape =
        std::make_unique<btScaledBvhTriangleMeshShape>(built.unscaledMesh.get(), ToBullet(scale));
}

}  // namespace

static_assert(sizeof(Vector3) == 3 * sizeof(btScalar), "mesh vertices are read in place");

BuiltShape BuildShape(const ColliderShape& shape, std::shared_ptr<const TriangleMesh> mesh) {
    BuiltShape built;
    // UpdateStatic compares this copy with the collider's current shape to see when to rebuild.
    built.from = shape;
    switch (shape.kind) {
        case ColliderShape::Kind::Box:
            built.shape = MakeBox(shape.halfExtents);
            break;
        case ColliderShape::Kind::Sphere:
            built.shape = std::make_unique<btSphereShape>(shape.radius);
            break;
        case ColliderShape::Kind::Capsule:
            built.shape = MakeCapsule(shape.radius, shape.height, shape.direction);
            break;
        case ColliderShape::Kind::Mesh:
            MakeMesh(built, std::move(mesh), shape.meshScale);
            break;
    }
    return built;
}

}  // namespace engine
