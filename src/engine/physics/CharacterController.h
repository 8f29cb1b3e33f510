#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/Contacts.h"

namespace engine {

// The upright capsule of a walking character. It moves only when told to (Move), sliding
// along what it meets: held back on the ground, it climbs steps up to stepOffset (moving down
// or level, however hard it is pressed down), walks up ground no steeper than slopeLimit, keeps
// skinWidth away from surfaces and tells the behaviours of its object about each collider it
// touched (OnControllerColliderHit, once per collider and sweep: up, sideways, down; standing on
// a step's edge, the normal is the tread's). A move too short to sweep keeps the last flags. It
// pushes nothing by itself and is blocked by rigid bodies too; triggers do not block it but see it.
// Its size may change at any time; the next Move or physics step uses the new size. The capsule
// stays upright whatever its object's rotation.
class CharacterController final : public Collider {
public:
    void Fields(FieldVisitor& visitor) override;

    // Designer fields
    float height = 2;         // m, end to end with both caps; at least 2 * radius
    float radius = 0.5f;      // m, > 0
    Vector3 center;           // m, middle of the capsule in object space
    float stepOffset = 0.3f;  // m, highest ledge it walks up without a jump
    float slopeLimit = 45;    // degrees, steepest ground it walks up, 0..90
    float skinWidth = 0.08f;  // m, gap it keeps from what it touches, > 0

    // Moves by `motion` (m, world space) at once: collide and slide. Returns what it touched.
    CollisionFlags Move(Vector3 motion);

    // Results of the last Move.
    CollisionFlags collisionFlags() const { return collisionFlags_; }
    bool isGrounded() const { return HasAny(collisionFlags_, CollisionFlags::Below); }
    // m/s: the distance the last Move covered over the frame or fixed step it ran in.
    Vector3 velocity() const { return velocity_; }

    Rigidbody* attachedRigidbody() const override { return nullptr; }

protected:
    bool ScaledShape(Vector3 scale, ColliderShape& shape, Vector3& shapeCenter,
                     std::string& problem) const override;

private:
    friend class BulletWorld;

    // Runtime state
    CollisionFlags collisionFlags_ = CollisionFlags::None;
    Vector3 velocity_;
};

}  // namespace engine
