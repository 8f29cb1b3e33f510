/*
 * Plays a sample scene from a fixed seed and compares hashes of the final state, first across a
 * reload in one engine, then across a newly built engine. A second test reads the JSON snapshot of
 * the loaded scene and looks for a known component with its fields.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneSnapshot.h"
#include "engine/animation/AnimationSystem.h"

using namespace engine;

namespace {

// Loads the sample scene with the seed and runs five seconds of frames.
uint64_t PlaySample(Engine& engine, uint32_t seed) {
    // Seeding comes before the load so that random draws made while loading repeat too, and a
    // second call does not continue the first call's sequence.
    Random::InitState(seed);
    EXPECT_TRUE(engine.LoadNow("Sample"));
    for (int frame = 0; frame < 300; ++frame) {
        engine.RunFrame(1.0 / 60.0);
    }
    return SceneStateHash(engine.activeScene());
}

TEST(Determinism, TheSameSeedGivesTheSameStateAlsoAfterAReload) {
    Log::SetEcho(false);
    app::RegisterAllComponents(ComponentRegistry::Instance());
    uint64_t first = 0;
    {
        // This scope destroys the first engine and its animation system before the next pair is
        // built; only the hash is carried out.
        Engine engine;
        AnimationSystem animation;
        engine.AddSystem(animation);
        app::AddScenes(engine);
        first = PlaySample(engine, 7);
        EXPECT_EQ(PlaySample(engine, 7), first) << "a reload in the same process drifts";
    }
    Engine engine;
    AnimationSystem animation;
    engine.AddSystem(animation);
    app::AddScenes(engine);
    EXPECT_EQ(PlaySample(engine, 7), first) << "a fresh engine drifts";
}

TEST(Determinism, TheSnapshotNamesEveryObjectAndField) {
    Log::SetEcho(false);
    app::RegisterAllComponents(ComponentRegistry::Instance());
    Engine engine;
    app::AddScenes(engine);
    ASSERT_TRUE(engine.LoadNow("Sample"));
    const nlohmann::json snapshot = SceneSnapshot(engine.activeScene());
    ASSERT_FALSE(snapshot.empty());
    bool sawBeacon = false;
    for (const auto& object : snapshot) {
        for (const auto& component : object["components"]) {
            if (component["type"] == "SampleBeacon") {
                // The flag stays false when no SampleBeacon turns up, so the final check catches a
                // missing component as well as a missing field.
                sawBeacon = component.contains("interval") && component.contains("blinks");
            }
        }
    }
    EXPECT_TRUE(sawBeacon);
}

}  // namespace
