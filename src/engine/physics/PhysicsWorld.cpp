/*
 * Owns one Bullet simulation and keeps it matched to a scene: loading replaces it, unloading drops
 * it, and both stepping and queries rebuild it when it is absent or belongs to another scene.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/backend/BulletWorld.h"

namespace engine {

PhysicsWorld::PhysicsWorld() {
    current_ = this;
}

PhysicsWorld::~PhysicsWorld() {
    world_.reset();
    // A world made later may have taken over as current; destroying this older one must not clear
    // it.
    if (current_ == this) {
        current_ = nullptr;
    }
}

void PhysicsWorld::SceneLoaded(Scene& scene) {
    world_ = std::make_unique<BulletWorld>(scene);
}

void PhysicsWorld::SceneUnloading(Scene&) {
    world_.reset();
}

void PhysicsWorld::FixedStep(Scene& scene, float deltaTime) {
    if (!world_ || &world_->scene() != &scene) {
        world_ = std::make_unique<BulletWorld>(scene);
    }
    world_->Step(deltaTime);
}

BulletWorld& PhysicsWorld::simulation() {
    Scene& scene = SceneManager::GetActiveScene();
    if (!world_ || &world_->scene() != &scene) {
        world_ = std::make_unique<BulletWorld>(scene);
    }
    if (!world_->synced()) {
        world_->Sync();  // the scene's colliders are there for queries before the first step
    }
    return *world_;
}

}  // namespace engine
