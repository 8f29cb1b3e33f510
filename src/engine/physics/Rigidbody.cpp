/*
 * Collects what game code asks of a rigid body and holds it in members until it is used. Velocity
 * changes take effect on the stored velocity at once and set a flag, while continuous forces and
 * torques add up in pending sums. Explosions are reduced to one AddForce call, so they follow the
 * same modes. Vector input passes through Accept first, so a value that is not finite never
 * reaches the stored state.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"

namespace engine {
namespace {

bool IsFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// False, with one warning line naming the object, when the value is not a number.
bool Accept(const Rigidbody& body, const char* what, Vector3 value) {
    if (IsFinite(value)) {
        return true;
    }
    // The object may be absent, in which case the warning shows a question mark in place of a
    // path.
    Log::Warning(body.gameObject() ? body.gameObject()->Path() : std::string("?"), ": Rigidbody ",
                 what, " that is not a number ignored");
    return false;
}

}  // namespace

Rigidbody::Rigidbody() {
    CreationList<Rigidbody>::Add(*this);
}

Rigidbody::~Rigidbody() {
    CreationList<Rigidbody>::Remove(*this);
}

const std::vector<Rigidbody*>& Rigidbody::All() {
    return CreationList<Rigidbody>::All();
}

void Rigidbody::Fields(FieldVisitor& visitor) {
    FIELD(mass);
    FIELD(drag);
    FIELD(angularDrag);
    FIELD(useGravity);
    FIELD(isKinematic);
    FIELD(freezeRotation);
}

void Rigidbody::SetVelocity(Vector3 velocity) {
    if (!Accept(*this, "velocity", velocity)) {
        return;
    }
    velocity_ = velocity;
    velocityChanged_ = true;
}

void Rigidbody::SetAngularVelocity(Vector3 angularVelocity) {
    if (!Accept(*this, "angular velocity", angularVelocity)) {
        return;
    }
    angularVelocity_ = angularVelocity;
    angularVelocityChanged_ = true;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!Accept(*this, "force", force)) {
        return;
    }
    switch (mode) {
        case ForceMode::Force:
            // Pending sums add up, so several calls with this mode combine instead of the last one
            // winning.
            pendingForce_ += force;
            break;
        case ForceMode::Acceleration:
            pendingAcceleration_ += force;
            break;
        case ForceMode::Impulse:
            // An impulse becomes a velocity change straight away: 10 N s on 2 kg adds 5 m/s.
            // Without the guard a zero mass would divide by zero; a body with no positive mass
            // ignores the impulse.
            if (mass > 0) {
                SetVelocity(velocity_ + force / mass);
            }
            break;
        case ForceMode::VelocityChange:
            SetVelocity(velocity_ + force);
            break;
    }
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!Accept(*this, "torque", torque)) {
        return;
    }
    switch (mode) {
        case ForceMode::Force:
            pendingTorque_ += torque;
            break;
        case ForceMode::Acceleration:
            pendingAngularAcceleration_ += torque;
            break;
        case ForceMode::Impulse:
            // Kept pending, unlike a linear impulse: turning it into angular velocity takes the
            // body's inertia, not just its mass.
            pendingTorqueImpulse_ += torque;
            break;
        case ForceMode::VelocityChange:
            SetAngularVelocity(angularVelocity_ + torque);
            break;
    }
}

void Rigidbody::AddExplosionForce(float force, Vector3 position, float radius,
                                  float upwardsModifier, ForceMode mode) {
    // One sum tests all three numbers, since an infinite or not-a-number term makes the total
    // non-finite. Only a bad position logs a warning.
    if (!Accept(*this, "explosion centre", position) ||
        !std::isfinite(force + radius + upwardsModifier)) {
        return;
    }
    const Vector3 origin = transform()->position();
    // Distance to the nearest point of its own colliders; its origin when it has none.
    float distance = Vector3::Distance(origin, position);
    bool first = true;
    for (Collider* collider : GetComponentsInChildren<Collider>()) {
        // Skips colliders below this object that another body carries, and those that never ride
        // on a body, such as meshes and character capsules.
        if (collider->enabled && collider->attachedRigidbody() == this) {
            // Measured to the collider's world-aligned box, not its exact surface; a centre inside
            // the box counts as distance 0.
            const float reach =
                Vector3::Distance(collider->bounds().ClosestPoint(position), position);
            // The first collider replaces the distance to the origin, which would otherwise
            // compete in the minimum.
            distance = first ? reach : std::min(distance, reach);
            first = false;
        }
    }
    if (radius > 0 && distance > radius) {
        return;
    }
    // Falls linearly to nothing at the edge: radius 10 and distance 2.5 leave 0.75 of the force. A
    // radius of zero or less means no limit and full force everywhere.
    const float falloff = radius > 0 ? 1 - distance / radius : 1;
    // The modifier lowers the point the push comes from, tilting it upwards without changing the
    // falloff. With the centre at (0, 0, 0), the body at (3, 0, 0) and a modifier of 4, the push
    // comes from (0, -4, 0) and points along (0.6, 0.8, 0).
    Vector3 direction = (origin - (position - Vector3::up() * upwardsModifier)).normalized();
    // A body exactly at the lowered centre has no direction away from it, so it is pushed straight
    // up.
    if (direction == Vector3::zero()) {
        direction = Vector3::up();
    }
    AddForce(direction * (force * falloff), mode);
}

void Rigidbody::MovePosition(Vector3 position) {
    if (Accept(*this, "position", position)) {
        movePosition_ = position;
    }
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    // A rotation with a non-finite part is dropped without a warning; others are stored at unit
    // length.
    if (std::isfinite(rotation.x + rotation.y + rotation.z + rotation.w)) {
        moveRotation_ = rotation.normalized();
    }
}

}  // namespace engine
