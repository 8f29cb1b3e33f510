#pragma once

#include <memory>
#include <vector>

#include "engine/AssetRef.h"
#include "engine/physics/Collider.h"
#include "engine/physics/TriangleMesh.h"

namespace engine {

// Level geometry made of triangles. It is static: it follows its transform but never rides on
// a rigid body. Both faces of each triangle block. A mesh is checked once, when the collider
// first meets it; to change the triangles, give it a new mesh.
class MeshCollider final : public Collider {
public:
    void Fields(FieldVisitor& visitor) override;

    // Designer fields
    AssetRef<TriangleMesh> sharedMesh;  // the triangles, in object space

    // Collides with these triangles (a mesh of its own, not shared by clones).
    void SetTriangles(std::vector<Vector3> vertices, std::vector<int> indices);

    Rigidbody* attachedRigidbody() const override { return nullptr; }

protected:
    bool ScaledShape(Vector3 scale, ColliderShape& shape, Vector3& shapeCenter,
                     std::string& problem) const override;

private:
    // The last mesh checked and what was wrong with it (empty when nothing).
    mutable const TriangleMesh* checkedMesh_ = nullptr;
    mutable std::string checkedProblem_;
};

}  // namespace engine
