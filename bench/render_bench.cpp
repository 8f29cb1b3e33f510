// The showcase scene and GamePlay levels drawn at 1280x720 through SDL's offscreen driver (Mesa
// llvmpipe): CPU time of preparing and submitting a frame's drawing, its draw calls and triangles,
// and the heap allocations of steady frames, counted by replacing the global allocator.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "app/Game.h"
#include "app/content/GeneratedContent.h"
#include "engine/Assets.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/backend/GlApi.h"
#include "engine/backend/GlRenderer.h"
#include "engine/backend/SdlWindow.h"
#include "engine/gui/GuiSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "menus/MainMenuManager.h"
#include "run/GameManager.h"
#include "support/counting_allocator.h"

namespace {

// A scene in an engine with a renderer on a hidden 1280x720 offscreen window, with the game's
// own systems and generated pictures. `started` runs once the scene is loaded, before the
// frames that bring uploads and buffers to their steady size.
struct DrawnScene {
    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::GlRenderer> device;
    engine::Engine engine;
    engine::PhysicsWorld physics;
    engine::AnimationSystem animation;
    engine::UiSystem ui;
    engine::GuiSystem gui;
    engine::RenderSystem renderer;
    std::string error;

    bool Open(const std::string& scene = "Showcase",
              const std::function<void(engine::Scene&)>& started = {}) {
        engine::Log::SetEcho(false);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        window = engine::SdlWindow::Open({"render bench", 1280, 720, true}, error);
        device = window ? engine::GlRenderer::Create(error) : nullptr;
        if (!device) {
            return false;
        }
        window->SetVsync(false);
        engine::Screen::SetSize(window->drawableWidth(), window->drawableHeight());
        engine::SetAssetRoot(std::filesystem::path(__FILE__).parent_path().parent_path() /
                             "assets");
        app::RegisterAllComponents(engine::ComponentRegistry::Instance());
        app::RegisterGeneratedContent();
        app::AddScenes(engine);
        for (engine::EngineSystem* system : std::initializer_list<engine::EngineSystem*>{
                 &physics, &animation, &ui, &gui, &renderer}) {
            engine.AddSystem(*system);
        }
        renderer.SetBackend(device.get());
        if (!engine.LoadNow(scene)) {
            error = "the " + scene + " scene did not load";
            return false;
        }
        if (started) {
            started(engine.activeScene());
        }
        for (int i = 0; i < 30; ++i) {
            Frame();  // uploads, font atlases and buffers reach their steady size
        }
        return true;
    }

    void Frame() {
        engine.RunFrame(1.0 / 60.0);
        renderer.Present({&gui.LastFrame()});
        window->Swap();
    }

    ~DrawnScene() {
        for (engine::EngineSystem* system : std::initializer_list<engine::EngineSystem*>{
                 &renderer, &gui, &ui, &animation, &physics}) {
            engine.RemoveSystem(*system);
        }
        engine.Shutdown();
    }
};

void ReportCounts(benchmark::State& state, const engine::RenderSystem& renderer) {
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
    state.counters["prepare_ms"] = renderer.prepareSeconds() * 1000;
}

// Pixels that pass the depth test in one frame of the views, the sky and the GUI: what llvmpipe
// shades, so a draw order that shades hidden pixels shows here however noisy the timings are.
// The frame is counted without the shadow map, whose texels would swamp the figure.
void ReportShadedPixels(benchmark::State& state, DrawnScene& drawn) {
    engine::Scene& scene = drawn.engine.activeScene();
    auto* look = scene.FindObjectOfType<engine::RenderSettings>(true);
    const float shadowStrength = look ? look->shadowStrength : 0;
    if (look) {
        look->shadowStrength = 0;
    }
    GLuint query = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_SAMPLES_PASSED, query);
    drawn.renderer.Render(scene);
    drawn.renderer.Present({&drawn.gui.LastFrame()});
    glEndQuery(GL_SAMPLES_PASSED);
    GLuint64 pixels = 0;
    glGetQueryObjectui64v(query, GL_QUERY_RESULT, &pixels);
    glDeleteQueries(1, &query);
    drawn.window->Swap();
    if (look) {
        look->shadowStrength = shadowStrength;
    }
    state.counters["shaded_kpx"] = static_cast<double>(pixels) / 1000;
}

// Culling, batching and the GL calls of one frame of `drawn` (the device finishes drawing
// outside the timing, at the swap).
// Opens `drawn` on the Showcase, or on GamePlay let go at the chosen level; without a GL
// context the benchmark is marked skipped and false comes back.
bool OpenOrSkip(benchmark::State& state, DrawnScene& drawn, bool gamePlay = false) {
    const bool open = gamePlay
                          ? drawn.Open("GamePlay",
                                       [](engine::Scene& scene) {
                                           if (auto* run = scene.FindObjectOfType<GameManager>()) {
                                               run->LetGo();
                                           }
                                       })
                          : drawn.Open();
    if (!open) {
        state.SkipWithError(("no OpenGL through the offscreen driver: " + drawn.error).c_str());
    }
    return open;
}

void SubmitFrames(benchmark::State& state, DrawnScene& drawn) {
    engine::Scene& scene = drawn.engine.activeScene();
    for (auto _ : state) {
        drawn.renderer.Render(scene);
        drawn.renderer.Present({&drawn.gui.LastFrame()});
        state.PauseTiming();
        drawn.window->Swap();
        state.ResumeTiming();
    }
    ReportCounts(state, drawn.renderer);
}

void BM_Render_ShowcaseSubmit(benchmark::State& state) {
    DrawnScene showcase;
    if (!OpenOrSkip(state, showcase)) {
        return;
    }
    SubmitFrames(state, showcase);
}
BENCHMARK(BM_Render_ShowcaseSubmit)->Unit(benchmark::kMillisecond);

// A level of GamePlay let go, seen from the post without zoom: the town round the street, its
// walkers and the post. Level 1 is the nearest street, level 15 the farthest. The pixels shaded
// in a frame after the timing show how much the near houses hide of what is behind them.
void BM_Render_GamePlaySubmit(benchmark::State& state) {
    MainMenuManager::LevelSelected = static_cast<int>(state.range(0));
    MainMenuManager::GunSelected = 1;
    DrawnScene game;
    if (!OpenOrSkip(state, game, true)) {
        return;
    }
    SubmitFrames(state, game);
    ReportShadedPixels(state, game);
}
BENCHMARK(BM_Render_GamePlaySubmit)->Arg(1)->Arg(15)->Unit(benchmark::kMillisecond);

// A whole frame of level 15 after GO drawn to its end (the device finishes before the next):
// the game's frame, culling, submission and llvmpipe's drawing. _Engine is the level as
// shipped; _Baseline sets its cameras as they were before the town was drawn once: the level's
// overview left on behind the post's view, and the weapon camera drawing every layer.
void FinishedGamePlayFrames(benchmark::State& state, bool formerCameras) {
    MainMenuManager::LevelSelected = 15;
    MainMenuManager::GunSelected = 1;
    DrawnScene game;
    if (!OpenOrSkip(state, game, true)) {
        return;
    }
    if (formerCameras) {
        engine::Scene& scene = game.engine.activeScene();
        engine::GameObject* overview = scene.FindPath("Level14/Overview");
        if (!overview) {
            state.SkipWithError("level 15 has no overview camera");
            return;
        }
        overview->GetComponent<engine::Camera>()->SetEnabled(true);
        for (engine::Camera* camera : engine::Camera::allCameras()) {
            camera->cullingMask = -1;
        }
    }
    for (auto _ : state) {
        game.Frame();
        game.device->Finish();
    }
    ReportCounts(state, game.renderer);
}

void BM_GamePlayFinishedFrame_Engine(benchmark::State& state) {
    FinishedGamePlayFrames(state, false);
}
BENCHMARK(BM_GamePlayFinishedFrame_Engine)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(100);

void BM_GamePlayFinishedFrame_Baseline(benchmark::State& state) {
    FinishedGamePlayFrames(state, true);
}
BENCHMARK(BM_GamePlayFinishedFrame_Baseline)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(100);

// Heap allocations per steady frame: drawing alone, and the whole frame with the scene's
// own components and GUI.
void BM_Render_ShowcaseAllocations(benchmark::State& state) {
    DrawnScene showcase;
    if (!OpenOrSkip(state, showcase)) {
        return;
    }
    engine::Scene& scene = showcase.engine.activeScene();
    long long renderAllocations = 0;
    long long frameAllocations = 0;
    long long frames = 0;
    for (auto _ : state) {
        long long before = HeapAllocations();
        showcase.renderer.Render(scene);
        showcase.renderer.Present({&showcase.gui.LastFrame()});
        renderAllocations += HeapAllocations() - before;
        before = HeapAllocations();
        showcase.Frame();
        frameAllocations += HeapAllocations() - before;
        ++frames;
    }
    state.counters["render_allocs_per_frame"] =
        static_cast<double>(renderAllocations) / static_cast<double>(frames);
    state.counters["frame_allocs_per_frame"] =
        static_cast<double>(frameAllocations) / static_cast<double>(frames);
    ReportCounts(state, showcase.renderer);
}
BENCHMARK(BM_Render_ShowcaseAllocations)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
