#pragma once

#include <memory>

#include "engine/Engine.h"

namespace engine {

class BulletWorld;

// The simulation of the loaded scene, as an engine system: the app and tests make one and add
// it (engine.AddSystem(world)). Each scene load starts a fresh world, so runs repeat exactly.
// Every fixed step, after FixedUpdate: colliders and bodies catch up with their transforms
// and settings, the simulation advances, bodies write their poses back, and trigger and
// collision callbacks run.
class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world Physics queries use: the one made last that still exists; null when none.
    static PhysicsWorld* Current() { return current_; }

    void SceneLoaded(Scene& scene) override;
    void SceneUnloading(Scene& scene) override;
    void FixedStep(Scene& scene, float deltaTime) override;

    // The simulation of the active scene, made on first use; its sync with the scene has run
    // at least once.
    BulletWorld& simulation();

private:
    static inline PhysicsWorld* current_ = nullptr;
    std::unique_ptr<BulletWorld> world_;
};

}  // namespace engine
