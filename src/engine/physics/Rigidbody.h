#pragma once

#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"
#include "engine/physics/CreationList.h"

namespace engine {

class BulletWorld;
struct PhysicsEntry;

// How AddForce and AddTorque act.
enum class ForceMode {
    Force,           // N (N m): spread over the next physics step, so mass matters
    Acceleration,    // m/s² (rad/s²): over the next physics step, whatever the mass
    Impulse,         // N s: an instant change of momentum, so mass matters
    VelocityChange,  // m/s (rad/s): an instant change of velocity, whatever the mass
};

// Makes its object a simulated body: gravity, forces and collisions move it, and the physics
// step writes its pose back to the transform. The colliders on its object and on its children
// form its shape; its centre of mass is its object's origin. Velocities and forces may be set
// at any time; they reach the simulation at the next physics step. Moving the transform
// teleports the body.
class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    void Fields(FieldVisitor& visitor) override;

    // Designer fields
    float mass = 1;             // kg, > 0
    float drag = 0;             // 1/s: each step divides the velocity by 1 + drag * step
    float angularDrag = 0.05f;  // 1/s: the same for the spin
    bool useGravity = true;
    bool isKinematic = false;     // moved only by its transform or MovePosition/MoveRotation
    bool freezeRotation = false;  // nothing the simulation does turns it

    // Runtime state
    Vector3 velocity() const { return velocity_; }  // m/s, world space
    void SetVelocity(Vector3 velocity);
    Vector3 angularVelocity() const { return angularVelocity_; }  // rad/s about world axes
    void SetAngularVelocity(Vector3 angularVelocity);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // Pushes the body away from `position`: full `force` at the centre, falling off linearly to
    // nothing at `radius` (m; 0 reaches everywhere), measured to the nearest point of the
    // body's colliders. The push points from a centre lowered by `upwardsModifier` (m) to the
    // body's origin, which lifts what it throws.
    void AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    // Moves a kinematic body to this pose during the next physics step, so that it pushes
    // what it meets on the way; other bodies are placed there.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    // Every rigid body that exists, in the order they were made.
    static const std::vector<Rigidbody*>& All();

private:
    friend class BulletWorld;
    template <class>
    friend class CreationList;

    // Runtime state
    Vector3 velocity_;
    Vector3 angularVelocity_;
    bool velocityChanged_ = false;  // set by the game since the last physics step
    bool angularVelocityChanged_ = false;
    Vector3 pendingForce_;                // N, for the next step
    Vector3 pendingAcceleration_;         // m/s², for the next step
    Vector3 pendingTorque_;               // N m, for the next step
    Vector3 pendingAngularAcceleration_;  // rad/s², for the next step
    Vector3 pendingTorqueImpulse_;        // N m s
    std::optional<Vector3> movePosition_;
    std::optional<Quaternion> moveRotation_;
    PhysicsEntry* physicsEntry_ = nullptr;
    size_t creationIndex_ = 0;  // place in All()
    bool problemReported_ = false;
};

}  // namespace engine
