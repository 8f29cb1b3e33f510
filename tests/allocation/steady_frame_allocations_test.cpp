// Heap allocations of steady frames: a level of GamePlay after GO with bullets in flight, and the
// main menu. This program replaces the global allocator to count them, so a change that starts
// allocating in every frame fails here instead of slowing phones down unnoticed.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>

#include "app/Game.h"
#include "app/content/GeneratedContent.h"
#include "engine/Assets.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/gui/GuiSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "menus/MainMenuManager.h"
#include "run/GameManager.h"
#include "sniper/Gun.h"
#include "sniper/GunHanddle.h"
#include "sniper/Qk_ActionCamera.h"
#include "sniper/Qk_Bullet.h"
#include "support/counting_allocator.h"

namespace {

using engine::GameObject;
using engine::Scene;
using engine::Vector3;

// The game's systems and scenes, headless, with the renderer preparing every frame as the
// window would (culling and batching, with no device to draw on).
class SteadyFrameAllocations : public ::testing::Test {
protected:
    static constexpr int kCountedFrames = 120;

    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::SetAssetRoot(
            std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets");
        app::RegisterAllComponents(engine::ComponentRegistry::Instance());
        app::RegisterGeneratedContent();
        for (engine::EngineSystem* system : std::initializer_list<engine::EngineSystem*>{
                 &physics, &animation, &gui, &ui, &renderer}) {
            engine.AddSystem(*system);
        }
        app::AddScenes(engine);
    }
    void TearDown() override {
        engine.Shutdown();
        engine::SetAssetRoot({});
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.RunFrame(1.0 / 60.0);
        }
    }
    // Allocations over kCountedFrames frames.
    long long CountedFrames() {
        const long long before = HeapAllocations();
        Frames(kCountedFrames);
        return HeapAllocations() - before;
    }

    engine::PhysicsWorld physics;
    engine::AnimationSystem animation;
    engine::GuiSystem gui;
    engine::UiSystem ui;
    engine::RenderSystem renderer;
    engine::Engine engine;
};

// Level 15, the busiest street: its walkers on their way, the terrorist kept from his door so
// that no panel opens, and bullets fired over the roofs from the post, flying through every
// counted frame (each physics step casts their rays).
TEST_F(SteadyFrameAllocations, GamePlayAfterGoWithBulletsInFlightAllocatesNothing) {
    MainMenuManager::LevelSelected = 15;
    MainMenuManager::GunSelected = 1;
    ASSERT_TRUE(engine.LoadNow("GamePlay"));
    Frames(1);
    Scene& scene = engine.activeScene();
    scene.FindObjectOfType<GameManager>()->LetGo();
    Frames(1);
    GameObject* goal = scene.FindPath("Level14/Goal");
    ASSERT_NE(goal, nullptr);
    goal->SetActive(false);
    const Gun* gun = scene.FindObjectOfType<GunHanddle>()->CurrentGun.get();
    ASSERT_TRUE(gun && gun->Bullets && gun->NormalCamera);
    const Vector3 from = gun->NormalCamera->transform()->position();
    std::vector<engine::Ref<Qk_Bullet>> bullets;
    for (const float side : {-0.05f, 0.0f, 0.05f}) {
        GameObject* bullet = scene.Instantiate(
            *gun->Bullets, from,
            engine::Quaternion::LookRotation(Vector3(side, 0.3f, 1).normalized()));
        bullet->GetComponent<Qk_Bullet>()->LifeTime = 60;
        bullets.emplace_back(bullet->GetComponent<Qk_Bullet>());
    }
    Frames(60);  // the bullets leave the post, the walkers set off

    EXPECT_EQ(CountedFrames(), 0);
    for (const auto& bullet : bullets) {
        EXPECT_TRUE(bullet && !bullet->destroyed) << "a bullet landed before the count ended";
    }
    EXPECT_FALSE(GameManager::islevelWin || GameManager::islevelfailed);
}

TEST_F(SteadyFrameAllocations, TheMainMenuAllocatesNothing) {
    ASSERT_TRUE(engine.LoadNow("MainMenu"));
    Frames(60);
    EXPECT_EQ(CountedFrames(), 0);
}

}  // namespace
