#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"

// An engine with one scene ("Test", index 0) that a test fills, run frame by frame at 60 Hz.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        engine::RegisterEngineComponents(engine::ComponentRegistry::Instance());
    }

    // Loads a scene whose objects `build` makes (held back until the load completes).
    engine::Scene& Load(std::function<void(engine::Scene&)> build) {
        engine.AddScene(
            {"Test" + std::to_string(loads), loads, [build](engine::Scene& scene, std::string&) {
                 build(scene);
                 return true;
             }});
        EXPECT_TRUE(engine.LoadNow(loads++));
        return engine.activeScene();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.RunFrame(1.0 / 60.0);
        }
    }

    engine::Engine engine;
    int loads = 0;
};
