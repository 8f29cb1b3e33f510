#pragma once

#include <filesystem>
#include <initializer_list>

#include "app/Game.h"
#include "app/content/GeneratedContent.h"
#include "engine/Assets.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/gui/GuiSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UiSystem.h"

// The game's own systems, components and scenes, headless, with the repository's assets: what
// the scene benchmarks load their scene into.
struct HeadlessGame {
    HeadlessGame() {
        engine::Log::SetEcho(false);
        engine::SetAssetRoot(std::filesystem::path(__FILE__).parent_path().parent_path() /
                             "assets");
        app::RegisterAllComponents(engine::ComponentRegistry::Instance());
        app::RegisterGeneratedContent();
        for (engine::EngineSystem* system :
             std::initializer_list<engine::EngineSystem*>{&physics, &animation, &gui, &ui}) {
            engine.AddSystem(*system);
        }
        app::AddScenes(engine);
    }

    // Made before the engine and gone after it: the engine's scene lives in them.
    engine::PhysicsWorld physics;
    engine::AnimationSystem animation;
    engine::GuiSystem gui;
    engine::UiSystem ui;
    engine::Engine engine;
};
