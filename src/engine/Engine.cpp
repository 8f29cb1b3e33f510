/*
 * Runs the game one frame at a time and swaps scenes between frames. RunFrame advances the clocks,
 * then goes through fixed steps, updates, due routines, rendering, two GUI passes and pending
 * destroys in a set order, with the systems' hooks in between. A load requested meanwhile is only
 * noted and carried out once the frame is over, because the frame holds a reference to the current
 * scene. The SceneManager calls and Instantiate go through Engine::Current(), so they need a
 * living Engine.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/Assert.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {
namespace {

// A frame that took longer than this (a stall, a breakpoint) counts as this long, so timers
// and physics do not leap.
constexpr double kMaxFrameSeconds = 0.333;

}  // namespace

// Starts with an empty, unnamed scene, so activeScene() has something to return before the first
// load.
Engine::Engine() : scene_(std::make_unique<Scene>("", -1)) {
    current_ = this;
    Time::state_ = Time::State{};
}

// The scene goes first, while Current() still answers for code that its destruction runs. The
// systems get no SceneUnloading here; that is Shutdown's work.
Engine::~Engine() {
    scene_.reset();
    if (current_ == this) {
        current_ = nullptr;
    }
}

void Engine::AddScene(SceneSource source) {
    scenes_.push_back(std::move(source));
}

// The first match wins. The pointer leads into scenes_, so a later AddScene may invalidate it.
const SceneSource* Engine::FindScene(std::string_view name) const {
    const auto found = std::find_if(scenes_.begin(), scenes_.end(),
                                    [&](const SceneSource& s) { return s.name == name; });
    return found == scenes_.end() ? nullptr : &*found;
}

const SceneSource* Engine::FindScene(int buildIndex) const {
    const auto found = std::find_if(scenes_.begin(), scenes_.end(), [&](const SceneSource& s) {
        return s.buildIndex == buildIndex;
    });
    return found == scenes_.end() ? nullptr : &*found;
}

// Only one request is kept: a later one in the same frame, by name or by index, replaces it.
void Engine::RequestLoad(std::string_view name) {
    requestedLoad_ = std::string(name);
}

void Engine::RequestLoad(int buildIndex) {
    requestedLoad_ = buildIndex;
}

bool Engine::LoadNow(std::string_view name) {
    // Appended rather than joined with +, which GCC 12 misreads as overlapping copies
    // (-Wrestrict) in optimised builds.
    std::string wanted = "\"";
    wanted.append(name).append("\"");
    return Load(FindScene(name), wanted);
}

bool Engine::LoadNow(int buildIndex) {
    return Load(FindScene(buildIndex), "with build index " + std::to_string(buildIndex));
}

bool Engine::Load(const SceneSource* source, const std::string& wanted) {
    // The frame's loops still walk the current scene; the change waits for the frame's end.
    if (!LONGSHOT_ASSERT(!inFrame_, "LoadNow during a frame; SceneManager::LoadScene queues")) {
        // During a frame the call becomes a request, so true then means that the scene is known,
        // not that it is loaded.
        if (source) {
            requestedLoad_ = source->name;
        }
        return source != nullptr;
    }
    if (!source) {
        Log::Error("no scene ", wanted, " is registered; the current scene stays");
        return false;
    }
    // Build the new scene completely before the old one goes, so refused data changes nothing.
    auto next = std::make_unique<Scene>(source->name, source->buildIndex);
    std::string error;
    if (!source->build(*next, error)) {
        Log::Error("scene ", source->name, " refused: ", error);
        return false;
    }
    // The old scene is still in scene_ here, so the systems can let go of its objects before the
    // new one takes its place.
    Shutdown();
    scene_ = std::move(next);
    // Only the scene's clocks restart; realtime, unscaledTime, frameCount and timeScale carry on.
    Time::state_.time = 0;
    Time::state_.fixedTime = 0;
    Time::state_.accumulator = 0;
    for (EngineSystem* system : systems_) {
        system->SceneLoaded(*scene_);
    }
    scene_->ReleaseAll();
    return true;
}

void Engine::Shutdown() {
    for (EngineSystem* system : systems_) {
        system->SceneUnloading(*scene_);
    }
    scene_->Unload();
}

void Engine::AddSystem(EngineSystem& system) {
    systems_.push_back(&system);
}

void Engine::RemoveSystem(EngineSystem& system) {
    std::erase(systems_, &system);
}

void Engine::RunFrame(double realSeconds) {
    if (!LONGSHOT_ASSERT(!inFrame_, "RunFrame from inside a frame")) {
        return;
    }
    inFrame_ = true;
    Time::State& time = Time::state_;
    realSeconds = std::max(0.0, realSeconds);
    // A stall of 1 s adds 1 to realtime but 0.333 to unscaledTime; at a time scale of 0.5, game
    // time gains 0.1665.
    const double frameSeconds = std::min(realSeconds, kMaxFrameSeconds);
    ++time.frameCount;
    time.realtime += realSeconds;
    time.unscaledDeltaTime = frameSeconds;
    time.unscaledTime += frameSeconds;
    time.deltaTime = frameSeconds * time.timeScale;
    time.time += time.deltaTime;

    Input::BeginFrame();
    Scene& scene = *scene_;
    Scheduler& scheduler = scene.scheduler();
    scheduler.gameTime = time.time;
    scheduler.realTime = time.realtime;
    scheduler.frame = time.frameCount;

    // Fixed steps catch the fixed clock up with the frame's game time.
    time.accumulator += time.deltaTime;
    // A 0.05 s frame with 0.02 s steps, starting from an empty accumulator, runs two steps and
    // leaves 0.01 s for the next frame. `stepped` caps the steps of one frame at
    // kMaxFixedTimePerFrame.
    double stepped = 0;
    constexpr double kSlack = 1e-9;  // keeps 1/60 s frames from missing a 0.02 s step by rounding
    while (time.accumulator + kSlack >= time.fixedDeltaTime &&
           stepped + time.fixedDeltaTime <= Time::kMaxFixedTimePerFrame + kSlack) {
        const double step = time.fixedDeltaTime;
        time.accumulator -= step;
        stepped += step;
        time.fixedTime += step;
        time.inFixedStep = true;
        scene.RunPendingStarts();
        scene.FixedUpdate();
        for (EngineSystem* system : systems_) {
            system->FixedStep(scene, static_cast<float>(step));
        }
        time.inFixedStep = false;
    }
    if (time.accumulator >= time.fixedDeltaTime) {
        // Only the part below one step is kept: 0.07 s left over with 0.02 s steps becomes 0.01 s.
        time.accumulator = std::fmod(time.accumulator, time.fixedDeltaTime);  // dropped, stall
    }

    scene.RunPendingStarts();
    scene.Update();
    scheduler.RunDue(time.time, time.realtime, time.frameCount);
    for (EngineSystem* system : systems_) {
        system->AfterUpdate(scene);
    }
    scene.LateUpdate();
    for (EngineSystem* system : systems_) {
        system->Render(scene);
    }
    for (GuiPass pass : {GuiPass::Layout, GuiPass::Repaint}) {
        guiPass_ = pass;
        for (EngineSystem* system : systems_) {
            system->BeginGuiPass(pass);
        }
        scene.OnGUI();
        for (EngineSystem* system : systems_) {
            system->EndGuiPass(pass);
        }
    }
    // Objects destroyed earlier in the frame are flushed only after the last GUI pass, so the
    // loops above do not lose them midway.
    scene.FlushDestroyed();
    for (EngineSystem* system : systems_) {
        system->EndFrame(scene);
    }
    if (endOfFrame) {
        endOfFrame();
    }
    // Must be cleared before the load below, or Load would just queue the request again.
    inFrame_ = false;
    if (requestedLoad_) {
        // Taken out before loading, so a request made while the new scene wakes up survives until
        // the end of the next frame.
        const auto request = std::move(*requestedLoad_);
        requestedLoad_.reset();
        std::visit([this](const auto& wanted) { LoadNow(wanted); }, request);
    }
}

void SceneManager::LoadScene(std::string_view name) {
    Engine::Current()->RequestLoad(name);
}

void SceneManager::LoadScene(int buildIndex) {
    Engine::Current()->RequestLoad(buildIndex);
}

Scene& SceneManager::GetActiveScene() {
    return Engine::Current()->activeScene();
}

GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                        Transform* parent) {
    return SceneManager::GetActiveScene().Instantiate(original, position, rotation, parent);
}

GameObject* Instantiate(const GameObject& original) {
    return SceneManager::GetActiveScene().Instantiate(original);
}

// Null is ignored. The object's own scene does the work, which need not be the active one.
void Destroy(GameObject* object, float delay) {
    if (object) {
        object->scene()->Destroy(*object, delay);
    }
}

void Destroy(Component* component, float delay) {
    if (component) {
        component->gameObject()->scene()->Destroy(*component, delay);
    }
}

}  // namespace engine
