/*
 * Sets up a small gameplay scene for tests of GameManager and gives them shortcuts to its panels,
 * texts and ads. SetUp resets the shared state, registers the component types and adds the two
 * scenes; Play picks the level and loads GamePlay, which runs Build, and the manager then wakes
 * with its references in place. Each load of GamePlay runs Build again, so manager follows the
 * newest scene; it is null before the first Play.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameTest.h"
#include "engine/AssetRef.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Text.h"
#include "menus/MainMenuManager.h"
#include "platform/AdService.h"
#include "platform/register_components.h"
#include "run/GameManager.h"
#include "run/register_components.h"

// A clip with no keys, enough for a clip player to play it by name.
inline engine::AssetRef<engine::AnimationClip> EmptyClip(const std::string& name,
                                                         float length = 1) {
    auto clip = std::make_shared<engine::AnimationClip>(name, length);
    const std::string path = "test/run/" + name;
    engine::AssetCache::Register(path, clip);
    return engine::AssetRef<engine::AnimationClip>(path, clip);
}

// The gameplay scene in small: a level run manager with its four panels, texts, head-up
// objects and 15 level slots (a player and a level object each, all off), scene "GamePlay"
// at build index 2 beside an empty "MainMenu" at 1. A test may dress the scene before it
// wakes; frames run at 60 a second.
class RunTest : public GameTest {
protected:
    static constexpr int kSlots = 15;

    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        engine::Input::Reset();
        auto& registry = engine::ComponentRegistry::Instance();
        engine::RegisterEngineComponents(registry);
        platform::RegisterPlatformComponents(registry);
        RegisterRunComponents(registry);
        engine.AddSystem(physics);
        engine.AddSystem(animation);
        // Settings outlive a test, so they are wiped first and then given the same start: level 1
        // unlocked, Sound and Blood at 1.
        engine::Preferences::Store().DeleteAll();
        engine::Preferences::SetInt("LevelsUnlocked", 1);
        engine::Preferences::SetInt("Sound", 1);
        engine::Preferences::SetInt("Blood", 1);
        platform::AdService::Instance().ClearCalls();
        engine.AddScene({"MainMenu", 1, [](engine::Scene&, std::string&) { return true; }});
        // The builder reads bare and dress at load time, not here, so a test may set them later
        // and a reload through Restart is dressed the same way.
        engine.AddScene({"GamePlay", 2, [this](engine::Scene& scene, std::string&) {
                             Build(scene);
                             return true;
                         }});
    }

    void TearDown() override {
        // physics and animation are members of this class and die before those of GameTest, the
        // engine among them, so they must leave the engine first.
        engine.RemoveSystem(animation);
        engine.RemoveSystem(physics);
        engine::Input::Reset();
    }

    // Loads GamePlay for `level`; a bare manager (no designer references) when asked.
    void Play(int level, std::function<void(engine::Scene&)> dressing = {}) {
        // The manager reads the chosen level as it wakes, so it must be set before the load.
        MainMenuManager::LevelSelected = level;
        dress = std::move(dressing);
        ASSERT_TRUE(engine.LoadNow("GamePlay"));
    }

    int BreakAds() const {
        int count = 0;
        for (const std::string& call : platform::AdService::Instance().Calls()) {
            // A matching call adds 1, another 0; the count runs from the last ClearCalls.
            count += call == "GameplayBreakAd()";
        }
        return count;
    }

    // Indices follow the order in Dress: panels are 0 pause, 1 fail, 2 win, 3 objective; texts are
    // 0 head shot, 1 score, 2 reward.
    engine::GameObject* Panel(size_t index) const { return manager->panel[index].get(); }
    std::string PanelText(size_t index) const { return manager->paneltext[index]->text; }
    engine::GameObject* Hud(size_t index) const { return manager->hideobject[index].get(); }

    engine::PhysicsWorld physics;
    engine::AnimationSystem animation;
    bool bare = false;  // the manager gets no designer references at all
    std::function<void(engine::Scene&)> dress;

    // With bare set before the first Play, Build fills in only manager; the pointers below it stay
    // null and the lists empty.
    GameManager* manager = nullptr;
    engine::Text* clock = nullptr;
    engine::GameObject* touchControls = nullptr;
    engine::GameObject* advertise = nullptr;
    engine::GameObject* alltext = nullptr;
    std::vector<engine::GameObject*> players;
    std::vector<engine::GameObject*> levels;

private:
    engine::GameObject* Child(engine::Scene& scene, engine::GameObject* parent,
                              const std::string& name, bool active) {
        engine::GameObject* object =
            scene.CreateObject(name, parent ? parent->transform() : nullptr);
        object->SetActive(active);
        return object;
    }
    engine::Text* TextObject(engine::Scene& scene, engine::GameObject* parent,
                             const std::string& name) {
        return Child(scene, parent, name, true)->AddComponent<engine::Text>();
    }

    void Build(engine::Scene& scene) {
        // Held, so that the manager does not wake before the references below are filled in.
        engine::GameObject* root = scene.CreateHeldObject("GameManager");
        root->AddComponent<engine::AudioSource>();
        manager = root->AddComponent<GameManager>();
        // Without clearing, a second load would append, and players[2] would still name an object
        // of the old scene.
        players.clear();
        levels.clear();
        if (!bare) {
            Dress(scene, *root);
        }
        // Runs after Dress, so a test can replace references or hang objects under players[0].
        if (dress) {
            dress(scene);
        }
    }

    void Dress(engine::Scene& scene, engine::GameObject& root) {
        engine::GameObject* canvas = Child(scene, &root, "Canvas", true);
        for (const char* name : {"PausePanel", "FailPanel", "WinPanel", "ObjectivePanel"}) {
            // The win panel starts open so that the creation test can see the manager close it on
            // waking.
            bool open = std::string(name) == "ObjectivePanel" || std::string(name) == "WinPanel";
            manager->panel.emplace_back(Child(scene, canvas, name, open));
        }
        for (const char* name : {"HeadShotText", "ScoreText", "RewardText"}) {
            manager->paneltext.emplace_back(TextObject(scene, canvas, name));
        }
        for (const char* name : {"PauseButton", "Crosshair"}) {
            manager->hideobject.emplace_back(Child(scene, canvas, name, true));
        }
        touchControls = Child(scene, canvas, "TouchControls", true);
        advertise = Child(scene, canvas, "Advertise", false);
        alltext = Child(scene, canvas, "AllText", true);
        clock = TextObject(scene, canvas, "Clock");
        manager->touchControls = touchControls;
        manager->Advertise = advertise;
        manager->alltext = alltext;
        manager->m_timerLabel = clock;
        manager->objective = TextObject(scene, canvas, "Objective");
        manager->failreason = TextObject(scene, canvas, "FailReason");
        // A slot is a level's zero-based place in its range: levels 3 and 23 both use slot 2 and
        // read "Objective 2".
        for (int slot = 0; slot < kSlots; ++slot) {
            players.push_back(Child(scene, nullptr, "Player" + std::to_string(slot), false));
            levels.push_back(Child(scene, nullptr, "Level" + std::to_string(slot), false));
            manager->player.emplace_back(players.back());
            manager->Levels.emplace_back(levels.back());
            manager->objectivemessage.push_back("Objective " + std::to_string(slot));
        }
    }
};
