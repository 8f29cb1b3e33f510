/*
 * Supplies a triangle mesh as a collider shape, refusing a missing mesh, one whose own check
 * reports a problem, or a scale with no size; the outcome of the mesh check is kept between calls.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/Fields.h"

namespace engine {

void MeshCollider::Fields(FieldVisitor& visitor) {
    Collider::Fields(visitor);
    FIELD(sharedMesh);
}

void MeshCollider::SetTriangles(std::vector<Vector3> vertices, std::vector<int> indices) {
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = std::move(vertices);
    mesh->indices = std::move(indices);
    sharedMesh = AssetRef<TriangleMesh>("", std::move(mesh));
}

bool MeshCollider::ScaledShape(Vector3 scale, ColliderShape& shape, Vector3& shapeCenter,
                               std::string& problem) const {
    if (!sharedMesh) {
        problem = "MeshCollider has no mesh";
        return false;
    }
    // Keyed by the mesh's address: placing the collider again with the same mesh reuses the stored
    // verdict, good or bad, instead of running Problem() again.
    if (checkedMesh_ != sharedMesh.get()) {
        checkedMesh_ = sharedMesh.get();
        checkedProblem_ = sharedMesh->Problem();
    }
    if (!checkedProblem_.empty()) {
        problem = "MeshCollider mesh " + checkedProblem_;
        return false;
    }
    if (!(scale.x > 0 && scale.y > 0 && scale.z > 0)) {
        problem = "MeshCollider is scaled to nothing";
        return false;
    }
    shape = ColliderShape{};
    shape.kind = ColliderShape::Kind::Mesh;
    // A plain pointer that owns nothing: the shape is usable only while something, such as
    // sharedMesh, keeps the mesh alive.
    shape.mesh = sharedMesh.get();
    shape.meshScale = scale;
    shapeCenter = Vector3::zero();
    return true;
}

}  // namespace engine
