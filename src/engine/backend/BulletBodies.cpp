// Rigid bodies: their compound shapes, settings, forces and the poses they write back.

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/backend/BulletInternal.h"
#include "engine/physics/Physics.h"

namespace engine {

// Makes only the bookkeeping entry and no Bullet object yet. The entry sits on the heap behind a
// unique_ptr, so the raw pointer kept in the body and the one returned stay good when `entries`
// grows; they own nothing.
PhysicsEntry* BulletWorld::Impl::AddBody(Rigidbody& body) {
    auto entry = std::make_unique<PhysicsEntry>();
    entry->kind = PhysicsEntry::Kind::Body;
    entry->body.Reset(&body);
    entry->layer = body.gameObject()->layer();
    body.physicsEntry_ = entry.get();
    entries.push_back(std::move(entry));
    return entries.back().get();  // joins Bullet in UpdateBody, once its children are known
}

// The collider is pointed at the body's entry, not at one of its own, so several colliders can
// share one entry. Its shape is built here, and its pose relative to the body comes from
// UpdateChild.
void BulletWorld::Impl::AddChild(PhysicsEntry& body, Collider& collider,
                                 const ColliderPlacement& placed) {
    PhysicsEntry::Child& child = body.children.emplace_back();
    child.collider.Reset(&collider);
    child.shape = BuildShape(placed.shape, nullptr);
    collider.physicsEntry_ = &body;
    UpdateChild(body, child, placed);
    body.rebuild = true;
}

// Takes the collider's pose in the world and stores it relative to the body: the offset is turned
// back by the body's rotation. With an unturned body at (10, 0, 0) and a collider at (10, 1, 0),
// the child sits at (0, 1, 0).
void BulletWorld::Impl::UpdateChild(PhysicsEntry& body, PhysicsEntry::Child& child,
                                    const ColliderPlacement& placed) {
    // The compound refers to its children's shapes by raw pointer, so a new shape cannot just be
    // swapped in; RebuildBody has to make the compound again.
    if (placed.shape != child.shape.from) {
        child.shape = BuildShape(placed.shape, nullptr);
        body.rebuild = true;
    }
    const Transform& frame = *body.body->transform();
    const Quaternion inverse = Quaternion::Inverse(frame.rotation());
    const Vector3 localPosition = inverse * (placed.position - frame.position());
    const Quaternion localRotation = inverse * placed.rotation;
    if (localPosition == child.localPosition && localRotation == child.localRotation) {
        return;
    }
    child.localPosition = localPosition;
    child.localRotation = localRotation;
    // With a rebuild due, storing the pose is enough, because RebuildBody reads it from the child.
    // Otherwise the child is moved inside the live compound, and mass and inertia stay as they
    // were built.
    if (!body.rebuild && body.compound) {
        // The child's place in `children` is also its index in the compound, because RebuildBody
        // adds them in that order. Reordering one without the other would move the wrong child.
        const auto index = static_cast<int>(&child - body.children.data());
        body.compound->updateChildTransform(index, ToBullet(localPosition, localRotation));
    }
}

// Makes the compound and the Bullet body afresh from the children and settings. UpdateBody calls
// it after storing a valid mass in `builtMass`, which is the mass used here, not `settings.mass`.
void BulletWorld::Impl::RebuildBody(PhysicsEntry& entry) {
    Rigidbody& settings = *entry.body;
    // The old body points at the old compound, so it leaves the world and is destroyed before that
    // compound is replaced further down.
    if (entry.object) {
        RemoveFromWorld(entry);
        entry.object.reset();
    }
    auto compound =
        std::make_unique<btCompoundShape>(true, static_cast<int>(entry.children.size()));
    for (const PhysicsEntry::Child& child : entry.children) {
        compound->addChildShape(ToBullet(child.localPosition, child.localRotation),
                                child.shape.shape.get());
    }
    const bool kinematic = settings.isKinematic;
    // Bullet expects mass 0 for a body that forces and contacts do not move.
    const float mass = kinematic ? 0.0f : entry.builtMass;
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        // A compound takes its inertia from its bounding box, while a lone shape at the body's
        // origin can give its own. A sphere of mass 1 and radius 0.5 has 0.1 about each axis, but
        // its box would give about 0.167.
        const bool single = entry.children.size() == 1 &&
                            entry.children[0].localPosition == Vector3{} &&
                            entry.children[0].localRotation == Quaternion::identity();
        (single ? *entry.children[0].shape.shape : *compound).calculateLocalInertia(mass, inertia);
    }
    // There is no motion state: UpdateBody and WriteBack carry poses between the Transform and
    // Bullet themselves.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
    auto rigidBody = std::make_unique<btRigidBody>(info);
    const Transform& frame = *settings.transform();
    rigidBody->setWorldTransform(ToBullet(frame.position(), frame.rotation()));
    rigidBody->setInterpolationWorldTransform(rigidBody->getWorldTransform());
    rigidBody->setUserPointer(&entry);
    // Few bodies and always correct: none falls asleep on ground that may go away.
    rigidBody->setActivationState(DISABLE_DEACTIVATION);
    // Without this flag Bullet would put the world's gravity on the body when it is added, over
    // the one UpdateBody sets for each body.
    rigidBody->setFlags(rigidBody->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (kinematic) {
        rigidBody->setCollisionFlags(rigidBody->getCollisionFlags() |
                                     btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        // The new Bullet body starts at rest, so the velocities are handed over; otherwise
        // changing a mass or a collider would stop a moving body.
        rigidBody->setLinearVelocity(ToBullet(settings.velocity_));
        rigidBody->setAngularVelocity(ToBullet(settings.angularVelocity_));
    }
    entry.compound = std::move(compound);
    entry.object = std::move(rigidBody);
    // Records the pose as already known to Bullet, so that UpdateBody does not take it for a move
    // made from outside.
    entry.writtenPosition = frame.position();
    entry.writtenRotation = frame.rotation();
    entry.builtKinematic = kinematic;
    entry.rebuild = false;
    AddToWorld(entry);
}

// Brings the component's settings into Bullet ahead of a step. Whatever needs a new Bullet body is
// settled first, since the lines after RebuildBody work on the body it leaves behind.
void BulletWorld::Impl::UpdateBody(PhysicsEntry& entry) {
    Rigidbody& settings = *entry.body;
    float mass = settings.mass;
    // Written as !(mass > 0) so that NaN fails too, along with zero and negatives. The last good
    // mass stays, or 1 if there was none: a body of mass 5 set to -2 keeps 5. The warning comes
    // once, until a valid mass clears the flag.
    if (!(mass > 0) || !std::isfinite(mass)) {
        mass = entry.builtMass > 0 ? entry.builtMass : 1;
        if (!settings.problemReported_) {
            settings.problemReported_ = true;
            Log::Warning(settings.gameObject()->Path(), ": Rigidbody mass ", settings.mass,
                         " is not above 0; it keeps mass ", mass);
        }
    } else {
        settings.problemReported_ = false;
    }
    if (mass != entry.builtMass) {
        entry.builtMass = mass;
        entry.rebuild = true;
    }
    if (entry.rebuild || settings.isKinematic != entry.builtKinematic) {
        RebuildBody(entry);
    }
    btRigidBody& body = *entry.rigidBody();
    const bool kinematic = entry.builtKinematic;
    const bool gravity = settings.useGravity && !kinematic;
    body.setGravity(gravity ? ToBullet(Physics::gravity()) : btVector3(0, 0, 0));
    // Factor 0 keeps torques and contacts from changing the spin. It does not act on velocities
    // set directly, so the code that sets those checks freezeRotation itself.
    body.setAngularFactor(settings.freezeRotation ? 0.0f : 1.0f);
    if (const int layer = settings.gameObject()->layer(); layer != entry.layer) {
        entry.layer = layer;
        body.getBroadphaseHandle()->m_collisionFilterGroup = GroupOf(layer);
    }

    const Transform& frame = *settings.transform();
    const Vector3 position = settings.movePosition_.value_or(frame.position());
    const Quaternion rotation = settings.moveRotation_.value_or(frame.rotation());
    if (kinematic) {
        // Bullet takes its velocity from where it was to where it is told to be; a transform
        // that was simply set teleports it, with no velocity to push with.
        body.setWorldTransform(ToBullet(position, rotation));
        if (!settings.movePosition_ && !settings.moveRotation_) {
            body.setInterpolationWorldTransform(body.getWorldTransform());
        }
    } else if (position != entry.writtenPosition || rotation != entry.writtenRotation) {
        // Reached when a move is pending or the Transform no longer holds the pose last written,
        // so something other than physics moved it. The body jumps there and keeps its velocity.
        body.setWorldTransform(ToBullet(position, rotation));
        body.setInterpolationWorldTransform(body.getWorldTransform());
        entry.writtenPosition = frame.position();
        entry.writtenRotation = frame.rotation();
    }
    if (!kinematic && settings.velocityChanged_) {
        body.setLinearVelocity(ToBullet(settings.velocity_));
    }
    if (!kinematic && settings.angularVelocityChanged_) {
        body.setAngularVelocity(
            ToBullet(settings.freezeRotation ? Vector3::zero() : settings.angularVelocity_));
    }
    settings.velocityChanged_ = false;
    settings.angularVelocityChanged_ = false;
    // Kept apart because WriteBack overwrites `velocity_` with the velocity after the step.
    entry.stepStartVelocity = kinematic ? FromBullet(body.getLinearVelocity()) : settings.velocity_;
}

void BulletWorld::Impl::ApplyForces(PhysicsEntry& entry, float deltaTime) {
    Rigidbody& settings = *entry.body;
    btRigidBody& body = *entry.rigidBody();
    if (!entry.builtKinematic) {
        // Bullet takes forces, so an acceleration is multiplied by the mass: 2 m/s² on 3 kg adds 6
        // N.
        body.applyCentralForce(
            ToBullet(settings.pendingForce_ + settings.pendingAcceleration_ * entry.builtMass));
        body.applyTorque(ToBullet(settings.pendingTorque_));
        body.applyTorqueImpulse(ToBullet(settings.pendingTorqueImpulse_));
        if (!settings.freezeRotation) {
            body.setAngularVelocity(body.getAngularVelocity() +
                                    ToBullet(settings.pendingAngularAcceleration_ * deltaTime));
        }
        // Bullet scales velocity by (1 - damping)^step; this damping divides it by 1 + drag step.
        auto damping = [deltaTime](float drag) {
            // Solves (1 - d)^step = 1 / (1 + drag * step) for d. Drag 1 and a step of 0.02 s give
            // d of about 0.63, and 0.37^0.02 is about 0.98, which is 1 / 1.02. `deltaTime` has to
            // be above 0.
            return drag > 0 ? 1 - std::pow(1 + drag * deltaTime, -1 / deltaTime) : 0.0f;
        };
        body.setDamping(damping(settings.drag), damping(settings.angularDrag));
    }
    // Cleared for kinematic bodies too, so forces gathered while kinematic do not burst out once
    // the body is dynamic again.
    settings.pendingForce_ = settings.pendingAcceleration_ = Vector3::zero();
    settings.pendingTorque_ = settings.pendingAngularAcceleration_ = Vector3::zero();
    settings.pendingTorqueImpulse_ = Vector3::zero();
}

void BulletWorld::Impl::WriteBack() {
    for (const auto& held : entries) {
        PhysicsEntry& entry = *held;
        if (entry.kind != PhysicsEntry::Kind::Body) {
            continue;
        }
        Rigidbody& settings = *entry.body;
        Transform& frame = *settings.transform();
        const btRigidBody& body = *entry.rigidBody();
        if (!entry.builtKinematic) {
            const btTransform& pose = body.getWorldTransform();
            frame.SetPositionAndRotation(FromBullet(pose.getOrigin()),
                                         FromBullet(pose.getRotation()));
            settings.angularVelocity_ = FromBullet(body.getAngularVelocity());
        } else if (settings.movePosition_ || settings.moveRotation_) {
            frame.SetPositionAndRotation(settings.movePosition_.value_or(frame.position()),
                                         settings.moveRotation_.value_or(frame.rotation()));
        }
        // Also read for kinematic bodies, whose velocity Bullet works out from their move. The
        // pending move is then dropped, so it lasts for one step.
        settings.velocity_ = FromBullet(body.getLinearVelocity());
        settings.movePosition_.reset();
        settings.moveRotation_.reset();
        // Read back from the Transform rather than from Bullet's pose: UpdateBody compares exactly
        // against these same getters, and any rounding in between would look like a move from
        // outside.
        entry.writtenPosition = frame.position();
        entry.writtenRotation = frame.rotation();
    }
    // Triggers that ride on bodies go where their bodies went.
    for (const auto& entry : entries) {
        // This needs its own loop after the first, since a trigger's placement follows from body
        // poses that must all be written by then. A trigger that cannot be placed keeps its last
        // placement.
        if (entry->carrier && entry->collider) {
            ColliderPlacement placed;
            std::string problem;
            if (entry->collider->Place(placed, problem)) {
                UpdateStatic(*entry, placed);
            }
        }
    }
}

}  // namespace engine
