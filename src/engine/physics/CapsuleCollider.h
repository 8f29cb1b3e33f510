#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule: a cylinder with a half sphere on each end, along one of its object's axes.
class CapsuleCollider final : public Collider {
public:
    void Fields(FieldVisitor& visitor) override;

    // Designer fields
    Vector3 center;       // m, object space
    float radius = 0.5f;  // m, > 0
    float height = 2;     // m, end to end with both caps, > 0; below 2 * radius it is a sphere
    int direction = 1;    // axis: 0 x, 1 y, 2 z

protected:
    bool ScaledShape(Vector3 scale, ColliderShape& shape, Vector3& shapeCenter,
                     std::string& problem) const override;
};

}  // namespace engine
