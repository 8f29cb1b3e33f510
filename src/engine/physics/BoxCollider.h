#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box, aligned with its object's axes.
class BoxCollider final : public Collider {
public:
    void Fields(FieldVisitor& visitor) override;

    // Designer fields
    Vector3 center;                 // m, object space
    Vector3 size = Vector3::one();  // m, edge lengths in object space; each > 0

protected:
    bool ScaledShape(Vector3 scale, ColliderShape& shape, Vector3& shapeCenter,
                     std::string& problem) const override;
};

}  // namespace engine
