// Physics hot paths: the sniper bullet's RaycastAll every physics step, and the walkers'
// capsule moves, in a level of 300 colliders.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/backend/BulletWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

constexpr float kRayLength = 40;  // m, a running ray's reach

// Ground and 299 crates and walls of assorted sizes and turns on a 100 m square, and rays
// across it at chest height.
struct Level {
    Level() {
        Log::SetEcho(false);
        RegisterEngineComponents(ComponentRegistry::Instance());
        engine.AddSystem(physics);
        engine.AddScene(
            {"Bench", 0, [](Scene& scene, std::string&) {
                 Random::InitState(7);
                 auto box = [&](Vector3 position, Vector3 size, float turn) {
                     GameObject* object = scene.CreateHeldObject("Box");
                     object->transform()->SetPosition(position);
                     object->transform()->SetRotation(Quaternion::Euler(0, turn, 0));
                     object->AddComponent<BoxCollider>()->size = size;
                 };
                 box({0, -0.5f, 0}, {100, 1, 100}, 0);
                 for (int i = 0; i < 299; ++i) {
                     const Vector3 size{Random::Range(0.5f, 4.0f), Random::Range(0.5f, 3.0f),
                                        Random::Range(0.5f, 4.0f)};
                     box({Random::Range(-48.0f, 48.0f), size.y / 2, Random::Range(-48.0f, 48.0f)},
                         size, Random::Range(0.0f, 90.0f));
                 }
                 return true;
             }});
        engine.LoadNow(0);
        Physics::SyncTransforms();
        for (int i = 0; i < 64; ++i) {
            origins.push_back({Random::Range(-45.0f, 45.0f), 1, Random::Range(-45.0f, 45.0f)});
            const Vector2 heading = Random::insideUnitCircle();
            directions.push_back(Vector3{heading.x, 0.02f, heading.y}.normalized());
        }
    }

    Engine engine;
    PhysicsWorld physics;
    std::vector<Vector3> origins;
    std::vector<Vector3> directions;
};

void BM_RaycastAll_Engine(benchmark::State& state) {
    Level level;
    size_t hits = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < level.origins.size(); ++i) {
            hits += Physics::RaycastAll(level.origins[i], level.directions[i], kRayLength).size();
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(level.origins.size()));
}
BENCHMARK(BM_RaycastAll_Engine);

// The same world and rays straight through Bullet, with the same precise ray test.
void BM_RaycastAll_Baseline(benchmark::State& state) {
    Level level;
    btDiscreteDynamicsWorld& world = level.physics.simulation().dynamicsWorld();
    size_t hits = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < level.origins.size(); ++i) {
            const Vector3 from = level.origins[i];
            const Vector3 to = from + level.directions[i] * kRayLength;
            const btVector3 start(from.x, from.y, from.z);
            const btVector3 end(to.x, to.y, to.z);
            btCollisionWorld::AllHitsRayResultCallback all(start, end);
            all.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
            world.rayTest(start, end, all);
            hits += all.m_collisionObjects.size();
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(level.origins.size()));
}
BENCHMARK(BM_RaycastAll_Baseline);

// One physics step of walking for n capsules among the crates: each moves 0.1 m, pressed
// down onto the ground the way the motors do, and turns round every 40 moves.
void BM_CapsuleMove(benchmark::State& state) {
    Level level;
    std::vector<CharacterController*> walkers;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* object = level.engine.activeScene().CreateObject("Walker");
        object->transform()->SetPosition(
            {-45 + 3.0f * static_cast<float>(i), 0.1f, Random::Range(-40.0f, 40.0f)});
        auto* capsule = object->AddComponent<CharacterController>();
        capsule->center = {0, 1, 0};
        capsule->Move({0, -0.2f, 0});
        walkers.push_back(capsule);
    }
    int step = 0;
    for (auto _ : state) {
        const float way = (step++ / 40) % 2 == 0 ? 1.0f : -1.0f;
        for (CharacterController* walker : walkers) {
            walker->Move({0.07f * way, -0.3f, 0.07f * way});
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CapsuleMove)->Arg(1)->Arg(31)->Unit(benchmark::kMicrosecond);

// One whole physics step of the level with ten crates falling about: every collider checked
// against its transform, the simulation, the write-back and the callbacks.
void BM_PhysicsStep(benchmark::State& state) {
    Level level;
    for (int i = 0; i < 10; ++i) {
        GameObject* crate = level.engine.activeScene().CreateObject("Crate");
        crate->transform()->SetPosition({2.0f * static_cast<float>(i), 5, 0});
        crate->AddComponent<BoxCollider>();
        crate->AddComponent<Rigidbody>();
    }
    for (auto _ : state) {
        level.physics.FixedStep(level.engine.activeScene(), 0.02f);
    }
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
