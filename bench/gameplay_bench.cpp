// A headless GamePlay frame of the busiest level, as built and with a crowd and bullets in
// flight, and loading GamePlay to its first frame; the same frame with the bullet-follow
// camera in action against it without the camera.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "app/Game.h"
#include "app/content/GeneratedContent.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/gui/GuiSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UiSystem.h"
#include "menus/MainMenuManager.h"
#include "platform/PathMover.h"
#include "run/GameManager.h"
#include "sniper/Gun.h"
#include "sniper/GunHanddle.h"
#include "sniper/Qk_ActionCamera.h"
#include "sniper/Qk_Bullet.h"

using namespace engine;

namespace {

// The game's own systems and scenes, headless, with level 15 (the busiest) chosen.
struct GamePlay : HeadlessGame {
    GamePlay() {
        MainMenuManager::LevelSelected = 15;
        MainMenuManager::GunSelected = 1;
    }
    bool LoadAndRun(int frames) {
        if (!engine.LoadNow("GamePlay")) {
            return false;
        }
        engine.RunFrame(1.0 / 60.0);
        engine.activeScene().FindObjectOfType<GameManager>()->LetGo();
        for (int frame = 0; frame < frames; ++frame) {
            engine.RunFrame(1.0 / 60.0);
        }
        return true;
    }
};

// Level 15 made to go on for as long as a benchmark runs: its goal zone is switched off and
// its terrorist walks to and fro, so no panel opens and time never freezes, and no shot
// takes the view. Every walker gets
// `copies` - 1 twins, each on its own path a few metres further down the street, and
// `bullets` bullets fly from the post over the street for as long as the run lasts.
struct BusyLevel {
    static constexpr const char* kLevel = "Level14";
    static constexpr float kTwinSpacing = 3;        // m between a walker's twins, along z
    static constexpr float kBulletLifeTime = 1e6f;  // s: longer than any run
    static constexpr float kBulletRise = 0.3f;      // per unit forward: clears every roof
    static constexpr float kBulletFan = 0.02f;      // sideways, per bullet

    bool Build(GamePlay& game, int copies, int bullets) {
        if (!game.LoadAndRun(1)) {
            return false;
        }
        Scene& scene = game.engine.activeScene();
        GameObject* level = scene.FindPath(kLevel);
        GameObject* goal = scene.FindPath(std::string(kLevel) + "/Goal");
        if (!level || !goal) {
            return false;
        }
        goal->SetActive(false);
        // The bullet-follow camera stays off: its slow motion would change the steps per frame.
        if (auto* camera = scene.FindObjectOfType<Qk_ActionCamera>()) {
            camera->gameObject()->SetActive(false);
        }
        for (platform::PathMover* walker : level->GetComponentsInChildren<platform::PathMover>()) {
            walker->mode = platform::PathMode::PingPong;
            walkers.push_back(walker);
            for (int twin = 1; twin < copies; ++twin) {
                const Vector3 shift(0, 0, kTwinSpacing * static_cast<float>(twin));
                Transform* own = walker->transform();
                GameObject* copy = scene.Instantiate(*walker->gameObject(), own->position() + shift,
                                                     own->rotation(), level->transform());
                auto* mover = copy->GetComponent<platform::PathMover>();
                for (Vector3& point : mover->waypoints) {
                    point += shift;
                }
                walkers.push_back(mover);
            }
        }
        return Fire(scene, bullets);
    }

    bool Fire(Scene& scene, int bullets) {
        const GunHanddle* holder = scene.FindObjectOfType<GunHanddle>();
        const Gun* gun = holder ? holder->CurrentGun.get() : nullptr;
        if (!gun || !gun->Bullets || !gun->NormalCamera) {
            return false;
        }
        const Vector3 from = gun->NormalCamera->transform()->position();
        for (int i = 0; i < bullets; ++i) {
            const Vector3 direction(kBulletFan * static_cast<float>(i - bullets / 2), kBulletRise,
                                    1);
            GameObject* bullet = scene.Instantiate(
                *gun->Bullets, from, Quaternion::LookRotation(direction.normalized()));
            bullet->GetComponent<Qk_Bullet>()->LifeTime = kBulletLifeTime;
            flying.push_back(bullet->GetComponent<Qk_Bullet>());
        }
        return true;
    }

    int WalkersMoving() const {
        int moving = 0;
        for (const auto& walker : walkers) {
            moving += walker && walker->velocity() != Vector3::zero() ? 1 : 0;
        }
        return moving;
    }
    int BulletsFlying() const {
        int count = 0;
        for (const auto& bullet : flying) {
            count += bullet && !bullet->destroyed ? 1 : 0;
        }
        return count;
    }

    std::vector<Ref<platform::PathMover>> walkers;
    std::vector<Ref<Qk_Bullet>> flying;
};

constexpr int kBulletsInFlight = 5;

// One frame of level 15 with `copies` times its walkers, all walking, and `bullets` bullets
// in flight. The ratio line of the two ("Engine" ten times the walkers, "Baseline" the
// level's own) says what a crowd costs: it should stay at or below 10.
void RunBusyFrames(benchmark::State& state, int copies, int bullets) {
    GamePlay game;
    BusyLevel busy;
    if (!busy.Build(game, copies, bullets)) {
        state.SkipWithError("GamePlay level 15 could not be set up");
        return;
    }
    for (int frame = 0; frame < 30; ++frame) {
        game.engine.RunFrame(1.0 / 60.0);  // the bullets leave the post, the walkers set off
    }
    for (auto _ : state) {
        game.engine.RunFrame(1.0 / 60.0);
    }
    state.counters["walkers"] = static_cast<double>(busy.walkers.size());
    state.counters["walking"] = busy.WalkersMoving();
    state.counters["bullets"] = busy.BulletsFlying();
    if (GameManager::islevelWin || GameManager::islevelfailed) {
        state.SkipWithError("the level ended during the run");
    }
}

void BM_GamePlayBusyFrame_Baseline(benchmark::State& state) {
    RunBusyFrames(state, 1, kBulletsInFlight);
}
BENCHMARK(BM_GamePlayBusyFrame_Baseline)->Unit(benchmark::kMicrosecond);

void BM_GamePlayBusyFrame_Engine(benchmark::State& state) {
    RunBusyFrames(state, 10, kBulletsInFlight);
}
BENCHMARK(BM_GamePlayBusyFrame_Engine)->Unit(benchmark::kMicrosecond);

// One frame of level 15 as built while its walkers move (after the objective was dismissed),
// kept from ending as above.
void BM_GamePlayFrame(benchmark::State& state) {
    RunBusyFrames(state, 1, 0);
}
BENCHMARK(BM_GamePlayFrame)->Unit(benchmark::kMicrosecond);

// Loading GamePlay and running its first frame.
void BM_GamePlayLoad(benchmark::State& state) {
    GamePlay game;
    for (auto _ : state) {
        if (!game.LoadAndRun(0)) {
            state.SkipWithError("GamePlay did not load");
            return;
        }
    }
}
BENCHMARK(BM_GamePlayLoad)->Unit(benchmark::kMillisecond);

// The chosen level's action camera holding the view and following the level's terrorist, as
// during a shot but at normal time (a slowed clock would change the steps per frame); with
// `inAction` false the camera's object is off, the same frame otherwise. 500 frames: the
// level still runs (its terrorist reaches its goal after 9 s, and the ad break then freezes
// time, which would leave frames without physics).
constexpr int kCameraFrames = 500;

void RunActionCameraFrame(benchmark::State& state, bool inAction) {
    GamePlay game;
    if (!game.LoadAndRun(120)) {
        state.SkipWithError("GamePlay did not load");
        return;
    }
    Scene& scene = game.engine.activeScene();
    auto* camera = scene.FindObjectOfType<Qk_ActionCamera>();
    GameObject* terrorist = scene.FindPath("Level14/Terrorist");
    if (!camera || !terrorist) {
        state.SkipWithError("level 15 has no action camera or terrorist");
        return;
    }
    if (inAction) {
        camera->ActionBullet(1e6f);
        camera->ObjectLookAt.Reset(terrorist);
        camera->Follow = true;
        camera->LengthMult = 0.2f;
    } else {
        camera->gameObject()->SetActive(false);
    }
    for (auto _ : state) {
        game.engine.RunFrame(1.0 / 60.0);
    }
}

void BM_ActionCameraFrame_Engine(benchmark::State& state) {
    RunActionCameraFrame(state, true);
}
BENCHMARK(BM_ActionCameraFrame_Engine)->Unit(benchmark::kMicrosecond)->Iterations(kCameraFrames);

void BM_ActionCameraFrame_Baseline(benchmark::State& state) {
    RunActionCameraFrame(state, false);
}
BENCHMARK(BM_ActionCameraFrame_Baseline)->Unit(benchmark::kMicrosecond)->Iterations(kCameraFrames);

}  // namespace
