#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere; its radius grows with the largest of its object's scale factors.
class SphereCollider final : public Collider {
public:
    void Fields(FieldVisitor& visitor) override;

    // Designer fields
    Vector3 center;       // m, object space
    float radius = 0.5f;  // m, > 0

protected:
    bool ScaledShape(Vector3 scale, ColliderShape& shape, Vector3& shapeCenter,
                     std::string& problem) const override;
};

}  // namespace engine
