// The infantry soldier in the training ground: its own work per physics step (the motor with
// its capsule move while it walks, the ladder's look ahead and move while it climbs) against
// a bare Bullet capsule sweep of the same world, and a whole headless frame of the scene.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <filesystem>

#include "HeadlessGame.h"
#include "app/Game.h"
#include "app/content/GeneratedContent.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/backend/BulletWorld.h"
#include "engine/gui/GuiSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UiSystem.h"
#include "infantry/level/MainMenu.h"
#include "infantry/player/FPScontroller.h"
#include "infantry/player/Ladder.h"
#include "infantry/player/LadderPlayer.h"

using namespace engine;

namespace {

constexpr int kTurnSteps = 40;              // physics steps each way of a back-and-forth
constexpr float kStep = 0.02f;              // s, the physics step
constexpr float kWalkSpeed = 6;             // m/s, the soldier's walk
const Vector3 kStart{0, 0, -14};            // the course's start, open ground ahead
const Vector3 kOnLadder{18, 0.5f, 17.55f};  // clear of the ground below and the deck above

// The training ground loaded headless with the game's systems, the objective dismissed.
struct TrainingGround : HeadlessGame {
    TrainingGround() {
        loaded = engine.LoadNow("Infantry");
        if (!loaded) {
            return;
        }
        engine.RunFrame(1.0 / 60.0);
        engine.activeScene().FindObjectOfType<MainMenu>()->LetGo();
        for (int frame = 0; frame < 10; ++frame) {
            engine.RunFrame(1.0 / 60.0);
        }
        motor = engine.activeScene().FindObjectOfType<FPScontroller>();
        ladderPlayer = engine.activeScene().FindObjectOfType<LadderPlayer>();
        ladder = engine.activeScene().FindObjectOfType<Ladder>();
        loaded = motor && ladderPlayer && ladder && motor->canControl;
    }

    // False, with the run marked as failed, when the scene or its soldier is missing.
    bool Ready(benchmark::State& state) const {
        if (!loaded) {
            state.SkipWithError("the training ground did not load with its soldier");
        }
        return loaded;
    }

    // -1 or +1, turning every kTurnSteps steps.
    float Way() { return (step++ / kTurnSteps) % 2 == 0 ? 1.0f : -1.0f; }

    bool loaded = false;
    FPScontroller* motor = nullptr;
    LadderPlayer* ladderPlayer = nullptr;
    Ladder* ladder = nullptr;
    int step = 0;
};

// The soldier walking to and fro sideways on open ground: one physics step of its motor (speeds,
// gravity, stance, ground and platform tests, the capsule move with its contacts).
void BM_SoldierWalkStep_Engine(benchmark::State& state) {
    TrainingGround ground;
    if (!ground.Ready(state)) {
        return;
    }
    ground.motor->transform()->SetPosition(kStart);
    for (auto _ : state) {
        ground.motor->inputMoveDirection = {ground.Way(), 0, 0};  // sideways: as fast each way
        ground.motor->FixedUpdate();
    }
    state.counters["x"] = ground.motor->transform()->position().x;
}
BENCHMARK(BM_SoldierWalkStep_Engine)->Unit(benchmark::kMicrosecond);

// The soldier on the ladder climbing up and down: one physics step of the ladder (the look
// ahead for the ladder in front, the capsule move) and of the motor in ladder mode.
void BM_SoldierClimbStep_Engine(benchmark::State& state) {
    TrainingGround ground;
    if (!ground.Ready(state)) {
        return;
    }
    ground.motor->transform()->SetPosition(kOnLadder);
    ground.ladderPlayer->LatchLadder(ground.ladder);
    for (auto _ : state) {
        Input::SetAxisOverride("Vertical", ground.Way());
        ground.ladderPlayer->FixedUpdate();
        ground.motor->FixedUpdate();
    }
    Input::ClearAxisOverrides();
    state.counters["y"] = ground.motor->transform()->position().y;
    if (!ground.motor->onLadder) {
        state.SkipWithError("the soldier let go of the ladder");
    }
}
BENCHMARK(BM_SoldierClimbStep_Engine)->Unit(benchmark::kMicrosecond);

// The same world and the same walk straight through Bullet: one sweep of the soldier's
// capsule per step, no sliding, no steps, no contacts reported.
void SweepCapsule(benchmark::State& state, Vector3 from) {
    TrainingGround ground;
    if (!ground.Ready(state)) {
        return;
    }
    ground.motor->transform()->SetPosition({0, -100, 0});  // out of its own way
    btDiscreteDynamicsWorld& world = ground.physics.simulation().dynamicsWorld();
    world.updateAabbs();
    constexpr float kRadius = 0.4f, kHeight = 1.8f;
    btCapsuleShape capsule(kRadius, kHeight - 2 * kRadius);
    btVector3 centre(from.x, from.y + kHeight / 2 + 0.01f, from.z);
    for (auto _ : state) {
        const float way = ground.Way() * kWalkSpeed * kStep;
        const btVector3 to = centre + btVector3(way, -0.01f, 0);
        btCollisionWorld::ClosestConvexResultCallback hit(centre, to);
        world.convexSweepTest(&capsule, btTransform(btQuaternion::getIdentity(), centre),
                              btTransform(btQuaternion::getIdentity(), to), hit);
        centre.setX(to.x());
        benchmark::DoNotOptimize(hit.m_closestHitFraction);
    }
}

void BM_SoldierWalkStep_Baseline(benchmark::State& state) {
    SweepCapsule(state, kStart);
}
BENCHMARK(BM_SoldierWalkStep_Baseline)->Unit(benchmark::kMicrosecond);

void BM_SoldierClimbStep_Baseline(benchmark::State& state) {
    SweepCapsule(state, kOnLadder);
}
BENCHMARK(BM_SoldierClimbStep_Baseline)->Unit(benchmark::kMicrosecond);

// A whole headless frame of the training ground at 60 Hz while the soldier walks to and fro: input,
// physics steps, every component, clips and GUI passes (nothing drawn). Target: under 0.5 ms.
void BM_InfantryFrame(benchmark::State& state) {
    TrainingGround ground;
    if (!ground.Ready(state)) {
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 60 == 0) {  // a second to the right, a second to the left
            const bool right = frame / 60 % 2 == 0;
            Input::ReleaseKey(right ? 'a' : 'd');
            Input::PressKey(right ? 'd' : 'a');
        }
        ground.engine.RunFrame(1.0 / 60.0);
    }
    Input::Reset();
    state.counters["x"] = ground.motor->transform()->position().x;
}
BENCHMARK(BM_InfantryFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
