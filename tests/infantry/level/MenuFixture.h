#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "infantry/level/MainMenu.h"
#include "infantry/register_components.h"

// Points the preference store at a file, or at memory with an empty path.
inline void OpenStore(const std::filesystem::path& file) {
    std::string error;
    EXPECT_TRUE(engine::Preferences::Open(file, error)) << error;
}

// A folder of its own for a test's preference file and the best times beside it.
class PreferenceFolder {
public:
    PreferenceFolder()
        : folder_(std::filesystem::temp_directory_path() /
                  ("longshot-best-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    ~PreferenceFolder() { std::filesystem::remove_all(folder_); }

    std::filesystem::path Preferences() const { return folder_ / "prefs"; }
    std::filesystem::path BestTimes() const { return folder_ / "InfantryBestTimes.json"; }

    void Write(const std::string& contents) const {
        std::ofstream(BestTimes(), std::ios::binary) << contents;
    }
    std::string Read() const {
        std::ifstream in(BestTimes(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path folder_;
};

// An infantry level's menu with its four panels, texts and the object tagged "EnableHelper",
// in a scene "Course" that each LoadLevel builds afresh.
class MenuTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterInfantryComponents(engine::ComponentRegistry::Instance());
        engine::Input::Reset();
        engine::Time::SetTimeScale(1);
        engine.AddScene({"Course", 0, [this](engine::Scene& scene, std::string&) {
                             Build(scene);
                             return true;
                         }});
    }

    void TearDown() override {
        engine::Input::Reset();
        engine::Time::SetTimeScale(1);
        OpenStore({});
    }

    MainMenu* LoadLevel() {
        EXPECT_TRUE(engine.LoadNow("Course"));
        menu = engine.activeScene().FindObjectOfType<MainMenu>();
        enabler = engine.activeScene().FindPath("Enabler", true);
        return menu;
    }

    void Build(engine::Scene& scene) {
        engine::GameObject* enablerObject = scene.CreateObject("Enabler");
        enablerObject->SetTag("EnableHelper");
        engine::GameObject* canvas = scene.CreateObject("Canvas");
        canvas->SetActive(false);  // wakes once its references are set, as a loaded file does
        auto* built = canvas->AddComponent<MainMenu>();
        auto panel = [&](const char* name, bool shown) {
            engine::GameObject* object = scene.CreateObject(name, canvas->transform());
            object->SetActive(shown);
            return object;
        };
        auto text = [&](const char* name, engine::GameObject* on) {
            return scene.CreateObject(name, on->transform())->AddComponent<engine::Text>();
        };
        built->objectivePanel = panel("Objective", true);
        built->pausePanel = panel("Pause", false);
        built->controlsPanel = panel("Controls", false);
        built->finishPanel = panel("Finish", false);
        built->clockText = text("Clock", canvas);
        built->controlsText = text("Keys", built->controlsPanel.get());
        built->finishTimeText = text("Time", built->finishPanel.get());
        built->bestTimeText = text("Best", built->finishPanel.get());
        built->hudObjects = {panel("PauseButton", true)};
        built->enablerObject = enablerObject;
        canvas->SetActive(true);
    }

    // Runs frames of 1/60 s for `seconds` of real time.
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds * 60))); }

    // Escape goes down in the next frame and comes up in the one after.
    void PressEscape() {
        engine::Input::PressKey(27);
        Frames(1);
        engine::Input::ReleaseKey(27);
        Frames(1);
    }

    // Plays from GO to the armory for `seconds`.
    void PlayTo(float seconds) {
        menu->LetGo();
        Seconds(seconds);
        menu->finishedGame = true;
        Frames(2);
    }

    MainMenu* menu = nullptr;
    engine::GameObject* enabler = nullptr;
};
