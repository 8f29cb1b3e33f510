#pragma once

#include <memory>

#include "FuzzFiles.h"
#include "app/Game.h"
#include "app/content/GeneratedContent.h"
#include "engine/gui/GuiScenarioSteps.h"
#include "sniper/SniperScenarioSteps.h"

// The game's engine as a headless run builds it, made once per fuzzing process: every component
// type, the generated textures and sounds, the scene list and the systems.
struct FuzzGame {
    FuzzGame() {
        FuzzFolder();  // quiets the log
        app::RegisterAllComponents(engine::ComponentRegistry::Instance());
        app::RegisterGeneratedContent();
        app::AddScenes(engine);
        audio = engine::AudioSystem::Open(true);
        engine.AddSystem(physics);
        engine.AddSystem(animation);
        engine.AddSystem(*audio);
        engine.AddSystem(gui);
        engine.AddSystem(adDrawing);
        engine.AddSystem(ui);
        engine::RegisterGuiScenarioSteps();
        RegisterSniperScenarioSteps();
    }

    static FuzzGame& Instance() {
        static FuzzGame* game = new FuzzGame();  // never destroyed: the fuzzer exits from inside
        return *game;
    }

    engine::AnimationSystem animation;
    std::unique_ptr<engine::AudioSystem> audio;
    engine::GuiSystem gui;
    platform::AdDrawing adDrawing;
    engine::UiSystem ui;
    engine::PhysicsWorld physics;
    engine::Engine engine;
};
