#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/CreationList.h"

namespace engine {

class BulletWorld;
class Rigidbody;
struct PhysicsEntry;
struct TriangleMesh;

// A collider's shape in world units (its transform's scale applied), about its own centre.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vector3 halfExtents;  // Box: half the edge lengths, m
    float radius = 0;     // Sphere, Capsule: m
    float height = 0;     // Capsule: end to end with both caps, m, at least 2 * radius
    int direction = 1;    // Capsule: its axis in the collider's frame, 0 x, 1 y, 2 z
    const TriangleMesh* mesh = nullptr;  // Mesh: the triangles, scaled by meshScale
    Vector3 meshScale = Vector3::one();

    friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

// A collider's shape as its transform places it in the world now.
struct ColliderPlacement {
    ColliderShape shape;
    Vector3 position;  // world centre of the shape
    Quaternion rotation;
};

// The base of everything that collides or detects overlaps. A collider takes part in physics
// while it is enabled and its object is active; without a rigid body it follows its
// transform (scale included) at every physics step, with one it rides on the body. Which body
// carries it is settled when it or a body joins the physics world. Shape fields may change
// at any time; the next physics step uses them.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    void Fields(FieldVisitor& visitor) override;

    // Designer fields
    bool enabled = true;     // switched off, it collides with and detects nothing
    bool isTrigger = false;  // reports overlaps (OnTriggerEnter/Exit) instead of blocking

    // The rigid body that moves this collider: on its object or the nearest ancestor. Null
    // for mesh colliders and character capsules, which never ride on one.
    virtual Rigidbody* attachedRigidbody() const;
    // World-aligned box around the collider where its transform places it now.
    Bounds bounds() const;
    // The shape where its transform places it now; false with `problem` saying why when it
    // cannot take part in physics (no size, a number that is not a number).
    bool Place(ColliderPlacement& placement, std::string& problem) const;

    // Every collider that exists, in the order they were made.
    static const std::vector<Collider*>& All();

protected:
    // The shape with the object's scale (absolute values) applied, and the shape's centre in
    // the object's space before scale; false with `problem` set for a shape without size.
    virtual bool ScaledShape(Vector3 scale, ColliderShape& shape, Vector3& center,
                             std::string& problem) const = 0;
    // The capsule shape of `owner` (for messages) along axis `direction`, its radius grown by
    // the larger scale across the axis; false with `problem` set when it has no size.
    static bool ScaledCapsule(const char* owner, float radius, float height, int direction,
                              Vector3 scale, ColliderShape& shape, std::string& problem);

private:
    friend class BulletWorld;
    template <class>
    friend class CreationList;

    PhysicsEntry* physicsEntry_ = nullptr;  // the world's record of it while it takes part
    size_t creationIndex_ = 0;              // place in All()
    bool problemReported_ = false;          // its current problem has been logged once
};

}  // namespace engine
