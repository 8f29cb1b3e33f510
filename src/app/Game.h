#pragma once

#include <filesystem>
#include <memory>

#include "app/CommandLine.h"
#include "engine/AssetMaking.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/gui/GuiSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UiSystem.h"
#include "platform/AdDrawing.h"

namespace app {

// Every component type the app knows: the engine's, the game's and the app's own.
void RegisterAllComponents(engine::ComponentRegistry& registry);

// The game's scene list, by name and build index.
void AddScenes(engine::Engine& engine);

// One run of the game as the command line asks: it builds the engine, opens the preferences and
// the player's options, loads the start scene, then plays in a window or runs a scenario:
// headless (the given one, else the demo) or, without --headless, in the window, where the
// `screenshot` step works.
class Game {
public:
    explicit Game(Options options);

    // The process exit code: 0 done (or scenario passed), 1 an expectation failed, 2 bad input.
    int Run();

private:
    std::filesystem::path PreferencesFile() const;
    std::filesystem::path OptionsFile() const;
    void MakeContentAhead();
    int RunHeadless();
    int RunInWindow();
    bool LoadStartScene();
    int RunScenario(const std::filesystem::path& file);

    Options options_;
    // Makes the generated textures and sounds while the window opens and the first scene loads.
    std::unique_ptr<engine::AssetMakersAhead> contentAhead_;
    // The engine systems beside the scene, added to the engine in this order. They outlive
    // the engine, which is destroyed first.
    engine::AnimationSystem animation_;
    std::unique_ptr<engine::AudioSystem> audio_;
    engine::GuiSystem gui_;
    platform::AdDrawing adDrawing_;  // after the GUI: it draws through it
    engine::UiSystem ui_;
    engine::PhysicsWorld physics_;
    engine::Engine engine_;
};

}  // namespace app
