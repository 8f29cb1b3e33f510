#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "app/Game.h"
#include "app/content/GeneratedContent.h"
#include "engine/Assets.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"

// An engine that loads the game's own scene files from the repository's assets folder, with
// every component and generated picture and sound registered, as the game itself does.
class ShippedSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        engine::SetAssetRoot(
            std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets");
        app::RegisterAllComponents(engine::ComponentRegistry::Instance());
        app::RegisterGeneratedContent();
        app::AddScenes(engine);
    }
    void TearDown() override { engine::SetAssetRoot({}); }

    engine::Engine engine;
};
