#include "app/Game.h"

#include <SDL.h>

#include <charconv>
#include <iostream>

#include "app/PrintStep.h"
#include "app/SampleScene.h"
#include "app/WindowedRun.h"
#include "app/content/GeneratedContent.h"
#include "app/content/GeneratedModel.h"
#include "engine/AssetRef.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/ScenarioRunner.h"
#include "engine/SceneLoader.h"
#include "engine/Time.h"
#include "engine/audio/AudioMix.h"
#include "engine/backend/SdlWindow.h"
#include "engine/gui/GuiScenarioSteps.h"
#include "engine/render/RenderSystem.h"
#include "game/Options.h"
#include "game/RunState.h"
#include "platform/AdService.h"
#include "platform/OnScreenControls.h"
#include "platform/register_components.h"
#include "register_game.h"

namespace app {
namespace {

struct SceneEntry {
    const char* name;
    int buildIndex;
    const char* file;  // under the assets folder
};

// The scene list: the splash (0) leads on to the menu (1), which starts missions in the
// gameplay scene (2) and the soldier's training ground (5); the showcase and the sample are
// reached by name (--scene, scenarios).
constexpr SceneEntry kScenes[] = {
    {"Start", 0, "scenes/Start.json"},       {"MainMenu", 1, "scenes/MainMenu.json"},
    {"GamePlay", 2, "scenes/GamePlay.json"}, {"Showcase", 3, "scenes/Showcase.json"},
    {"Sample", 4, "scenes/Sample.json"},     {"Infantry", 5, "scenes/Infantry.json"},
};

// Every run starts at the splash unless --scene names another.
constexpr const char* kStartScene = "0";

// Played headless when no scenario is given.
constexpr const char* kDemoScenario = "scenarios/demo.json";

std::optional<int> BuildIndex(std::string_view scene) {
    int index = 0;
    const auto [end, failure] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
    if (failure != std::errc() || end != scene.data() + scene.size()) {
        return std::nullopt;
    }
    return index;
}

}  // namespace

void RegisterAllComponents(engine::ComponentRegistry& registry) {
    engine::RegisterEngineComponents(registry);
    platform::RegisterPlatformComponents(registry);
    RegisterGameComponents(registry);
    RegisterSampleComponents(registry);
    RegisterContentComponents(registry);
}

void AddScenes(engine::Engine& engine) {
    for (const SceneEntry& scene : kScenes) {
        engine.AddScene(engine::JsonScene(scene.name, scene.buildIndex, scene.file));
    }
}

Game::Game(Options options) : options_(std::move(options)) {}

int Game::Run() {
    if (!options_.assets.empty()) {
        engine::SetAssetRoot(options_.assets);
    }
    RegisterAllComponents(engine::ComponentRegistry::Instance());
    RegisterGeneratedContent();  // textures and sounds that scene files name by path
    platform::OnScreenControl::SetShown(
        options_.touch);  // and a touch screen, once the window opens
    AddScenes(engine_);
    audio_ = engine::AudioSystem::Open(options_.headless);
    MakeContentAhead();
    engine_.AddSystem(physics_);
    engine_.AddSystem(animation_);
    engine_.AddSystem(*audio_);
    engine_.AddSystem(gui_);
    engine_.AddSystem(adDrawing_);
    engine_.AddSystem(ui_);
    engine::RegisterGuiScenarioSteps();
    RegisterGameScenarioSteps();
    RegisterPrintStep(std::cout);
    std::string refused;
    if (!engine::Preferences::Open(PreferencesFile(), refused)) {
        std::cerr << "longshot: preferences: " << refused << "\n";
        return 2;
    }
    if (!game::OpenOptions(OptionsFile(), refused)) {
        std::cerr << "longshot: options: " << refused << "\n";
        return 2;
    }
    engine_.endOfFrame = [] {
        engine::Preferences::CommitIfChanged();
        game::CommitOptions();
        const game::Options& options = game::CurrentOptions();
        engine::AudioMix::SetVolumes(options.masterVolume, options.musicVolume,
                                     options.effectsVolume);
        platform::AdService::Instance().Tick(engine::Time::realtimeSinceStartup());
    };
    platform::AdService::Instance().SetDrawingEnabled(!options_.noAds);
    engine::Random::InitState(options_.seed.value_or(0));
    if (options_.level) {
        game::MenuChoices::LevelSelected = *options_.level;
    }
    // A run that starts in GamePlay has no menu to choose a rifle: it gets rifle 1.
    game::MenuChoices::GunSelected = options_.rifle.value_or(1);

    const int exitCode = options_.headless ? RunHeadless() : RunInWindow();
    engine_.Shutdown();
    engine::Preferences::Commit();
    game::CommitOptions();
    return exitCode;
}

int Game::RunHeadless() {
    std::filesystem::path scenario = options_.scenario;
    if (scenario.empty()) {
        std::cout << "longshot: no --scenario given; playing the demo scenario\n";
        scenario = engine::AssetPath(kDemoScenario);
    }
    return LoadStartScene() ? RunScenario(scenario) : 2;
}

// The sound and video systems' set-up may start helper processes (a sound server, the desktop's
// message bus): they are up before the content workers start, as a process must not be forked
// while its other threads allocate. A video system that fails to start says so when the window
// opens.
void Game::MakeContentAhead() {
    std::string laterReported;
    if (!options_.headless) {
        engine::SdlWindow::StartVideo(laterReported);
    }
    contentAhead_ = std::make_unique<engine::AssetMakersAhead>(
        engine::AssetCache::Pending(), engine::AssetMakersAhead::WorkersForThisMachine());
}

int Game::RunInWindow() {
    std::string error;
    // Opened before the start scene loads, so that the scene wakes up at the window's size.
    const std::unique_ptr<WindowedRun> window =
        WindowedRun::Open(engine_, ui_, gui_, options_, error);
    if (!window) {
        return CannotDraw(error);
    }
    if (options_.scenario.empty()) {
        return LoadStartScene() ? window->Play() : 2;
    }
    window->AddScreenshotStep();
    return LoadStartScene() ? RunScenario(options_.scenario) : 2;
}

std::filesystem::path Game::PreferencesFile() const {
    if (!options_.prefs.empty()) {
        return options_.prefs;
    }
    // A scenario, and the demo that a headless run plays, starts from an empty store and
    // leaves the player's progress alone.
    if (!options_.scenario.empty() || options_.headless) {
        return {};
    }
    char* folder = SDL_GetPrefPath("Longshot", "Longshot");
    if (!folder) {
        engine::Log::Warning("no preference folder (", SDL_GetError(),
                             "); preferences stay in memory");
        return {};
    }
    std::filesystem::path file = std::filesystem::path(folder) / "prefs.json";
    SDL_free(folder);
    return file;
}

// Beside the preferences; a scenario or a headless run keeps the defaults in memory unless
// --options names a file, so it never picks up the player's settings.
std::filesystem::path Game::OptionsFile() const {
    if (!options_.optionsFile.empty()) {
        return options_.optionsFile;
    }
    if (!options_.scenario.empty() || options_.headless) {
        return {};
    }
    const std::filesystem::path preferences = PreferencesFile();
    return preferences.empty() ? preferences : game::OptionsFileBeside(preferences);
}

bool Game::LoadStartScene() {
    const std::string scene = !options_.scene.empty() ? options_.scene : kStartScene;
    const std::optional<int> index = BuildIndex(scene);
    if (index ? engine_.LoadNow(*index) : engine_.LoadNow(scene)) {
        return true;
    }
    std::cerr << "longshot: --scene " << scene
              << ": the start scene did not load (the log line above says why)\n";
    return false;
}

int Game::RunScenario(const std::filesystem::path& file) {
    const engine::ScenarioSettings settings{options_.frameSeconds, options_.seed};
    engine::ScenarioRunner runner(engine_, engine::Preferences::Store(), settings, std::cout,
                                  std::cerr);
    return static_cast<int>(runner.RunFile(file));
}

}  // namespace app
