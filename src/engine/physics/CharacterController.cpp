/*
 * Filters the motion asked of a character capsule and passes it to the current physics world's
 * simulation, which does the sweeping, and describes the capsule's shape for the placement code of
 * its base class.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/backend/BulletWorld.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void CharacterController::Fields(FieldVisitor& visitor) {
    // Visited here directly, without going through Collider::Fields, so isTrigger is not among a
    // character's fields.
    FIELD(enabled);
    FIELD(height);
    FIELD(radius);
    FIELD(center);
    FIELD(stepOffset);
    FIELD(slopeLimit);
    FIELD(skinWidth);
}

CollisionFlags CharacterController::Move(Vector3 motion) {
    if (!std::isfinite(motion.x) || !std::isfinite(motion.y) || !std::isfinite(motion.z)) {
        Log::Warning(gameObject()->Path(),
                     ": CharacterController Move by a motion that is not a number ignored");
        // The old flags stay, so isGrounded() keeps its last answer after a rejected motion.
        return collisionFlags_;
    }
    if (!PhysicsWorld::Current() || !Engine::Current()) {
        static bool warned = false;
        if (!warned) {
            warned = true;
            Log::Warning(
                "physics: no physics world exists; character capsules move through everything");
        }
        transform()->SetPosition(transform()->position() + motion);
        collisionFlags_ = CollisionFlags::None;
        return collisionFlags_;
    }
    return PhysicsWorld::Current()->simulation().Move(*this, motion);
}

bool CharacterController::ScaledShape(Vector3 scale, ColliderShape& shape, Vector3& shapeCenter,
                                      std::string& problem) const {
    // Axis 1 is y, so scale.y stretches the height and the larger of scale.x and scale.z the
    // radius: radius 0.5 and height 2 under scale (1, 2, 3) become 1.5 and 4.
    if (!ScaledCapsule("CharacterController", radius, height, 1, scale, shape, problem)) {
        return false;
    }
    shapeCenter = center;
    return true;
}

}  // namespace engine
