#pragma once

#include <memory>
#include <vector>

#include "engine/Vector3.h"
#include "engine/physics/Contacts.h"

class btDiscreteDynamicsWorld;

namespace engine {

class CharacterController;
class Collider;
class Scene;

// The Bullet simulation behind PhysicsWorld and Physics, for one scene. This header names no
// Bullet type but the world itself (for benchmarks that measure Bullet directly).
class BulletWorld {
public:
    explicit BulletWorld(Scene& scene);
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    Scene& scene() const;

    // One physics step of `deltaTime` seconds: sync, simulate, write back, callbacks.
    void Step(float deltaTime);
    // Brings Bullet up to date with the scene: who takes part, poses, shapes, settings.
    void Sync();
    bool synced() const;

    // Queries; see Physics. Directions are unit length, distances finite.
    bool Raycast(Vector3 origin, Vector3 direction, float distance, int layerMask,
                 RaycastHit* hit) const;
    void RaycastAll(Vector3 origin, Vector3 direction, float distance, int layerMask,
                    std::vector<RaycastHit>& hits) const;
    bool SphereCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction, float distance,
                    int layerMask, RaycastHit* hit) const;
    void OverlapSphere(Vector3 position, float radius, int layerMask,
                       std::vector<Collider*>& colliders) const;
    void IgnoreCollision(Collider& a, Collider& b, bool ignore);
    bool IsIgnored(const Collider& a, const Collider& b) const;
    void SetGravity(Vector3 gravity);

    CollisionFlags Move(CharacterController& controller, Vector3 motion);

    btDiscreteDynamicsWorld& dynamicsWorld() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
