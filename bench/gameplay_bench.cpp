// A headless GamePlay frame of the busiest level, and loading GamePlay to its first frame; the
// same frame with the bullet-follow camera in action against it without the camera.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/Game.h"
#include "app/content/GeneratedContent.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/gui/GuiSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UiSystem.h"
#include "menus/MainMenuManager.h"
#include "run/GameManager.h"
#include "sniper/Qk_ActionCamera.h"

using namespace engine;

namespace {

// The game's own systems and scenes, headless, with level 15 (the busiest) chosen.
struct GamePlay {
    GamePlay() {
        Log::SetEcho(false);
        SetAssetRoot(std::filesystem::path(__FILE__).parent_path().parent_path() / "assets");
        app::RegisterAllComponents(ComponentRegistry::Instance());
        app::RegisterGeneratedContent();
        for (EngineSystem* system :
             std::initializer_list<EngineSystem*>{&physics, &animation, &gui, &ui}) {
            engine.AddSystem(*system);
        }
        app::AddScenes(engine);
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
    PhysicsWorld physics;
    AnimationSystem animation;
    GuiSystem gui;
    UiSystem ui;
    Engine engine;
};

// One frame of level 15 while its walkers move (after the objective was dismissed).
void BM_GamePlayFrame(benchmark::State& state) {
    GamePlay game;
    if (!game.LoadAndRun(120)) {
        state.SkipWithError("GamePlay did not load");
        return;
    }
    for (auto _ : state) {
        game.engine.RunFrame(1.0 / 60.0);
    }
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
