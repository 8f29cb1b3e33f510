/*
 * Sets up a small menu in code and gives tests the means to drive and inspect it. SetUp clears
 * process-wide state and registers three scene builders; loading the menu runs Build, which calls
 * Dress unless bare is set and stores the new manager in menu. A test sets preferences, static
 * fields and flags first, then calls OpenMenu, and only after that may use menu and the helpers
 * that read it. Arrange puts the screen into a known state; PanelsOn, ViewsOn, PagesOn, Clicked
 * and AdCalls report what a press did to it.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GameTest.h"
#include "engine/Application.h"
#include "engine/AssetRef.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Texture.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "menus/MainMenuManager.h"
#include "menus/register_components.h"
#include "platform/AdService.h"
#include "platform/register_components.h"
#include "run/GameManager.h"

// A picture that a field can hold and a test can tell apart from others.
inline engine::AssetRef<engine::Texture2D> Picture(const std::string& name) {
    // The pictures share one plain white texture, so only the path, such as test/menus/blast, sets
    // one apart from another.
    return engine::AssetRef<engine::Texture2D>("test/menus/" + name, engine::Texture2D::White());
}

// The menu scene in small: a MainMenuManager with every designer reference set, laid out as
// the scene opens (home panel, main rifle view, rifle 1 marker and page 1 of the level list
// on, everything else off). Scenes: "Start" (0, dressed by the test), "MainMenu" (1) and an
// empty "GamePlay" (2). Preferences stay in memory and commit at the end of every frame; web
// links are recorded instead of opened. Frames run at 60 a second.
class MenuTest : public GameTest {
protected:
    // The tests name panels and views by index, so the order in which Dress adds them matters as
    // much as their number.
    static constexpr int kPanels = 8;
    static constexpr int kViews = 5;

    // The log, input, preferences, ad calls and static fields outlive a single test in the
    // process, so they are reset here, before the test body sets its own starting values.
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        engine::Input::Reset();
        engine::Application::ClearQuitRequest();
        engine::Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        auto& registry = engine::ComponentRegistry::Instance();
        engine::RegisterEngineComponents(registry);
        platform::RegisterPlatformComponents(registry);
        RegisterMenusComponents(registry);
        engine::Preferences::Store().DeleteAll();
        platform::AdService::Instance().ClearCalls();
        GameManager::isnext = false;
        MainMenuManager::LevelSelected = 0;
        engine.endOfFrame = [] { engine::Preferences::CommitIfChanged(); };
        // The builder reads start when the scene loads, not now, so a test may still set it after
        // SetUp. The same goes for bare in Build.
        engine.AddScene({"Start", 0, [this](engine::Scene& scene, std::string&) {
                             if (start) {
                                 start(scene);
                             }
                             return true;
                         }});
        engine.AddScene({"MainMenu", 1, [this](engine::Scene& scene, std::string&) {
                             Build(scene);
                             return true;
                         }});
        engine.AddScene({"GamePlay", 2, [](engine::Scene&, std::string&) { return true; }});
    }

    // The opener captured this fixture's address, so it must be replaced before the fixture is
    // destroyed. Clearing input and the quit request keeps them from reaching a test that uses
    // another fixture.
    void TearDown() override {
        engine::Application::SetUrlOpener({});
        engine::Application::ClearQuitRequest();
        engine::Input::Reset();
    }

    // Loads the menu and runs its first frame (Start, then the first Update).
    void OpenMenu() {
        // Each load runs Build again, so menu and musicSource then point to new objects and
        // pointers taken from an earlier OpenMenu are stale. A failed ASSERT leaves only this
        // function, not the calling test.
        ASSERT_TRUE(engine.LoadNow("MainMenu"));
        Frames(1);
        Clicked();  // forget anything the first frame played
    }

    // Whether the click played since the last look; the source is then quiet again.
    bool Clicked() {
        engine::AudioSource* source = menu->ads.get();
        const bool played = source && source->isPlaying();
        if (source) {
            source->Stop();
        }
        return played;
    }

    // Compares the whole recorded text, arguments included: "HideBannerAd" alone would not match
    // "HideBannerAd(TopRight)".
    int AdCalls(const std::string& call) const {
        int count = 0;
        for (const std::string& made : platform::AdService::Instance().Calls()) {
            count += made == call;
        }
        return count;
    }

    // Switches exactly these panels, views and list pages on, and all others off.
    void Arrange(const std::set<int>& panels, const std::set<int>& views = {0, 3},
                 const std::set<int>& pages = {0}) {
        for (int i = 0; i < kPanels; ++i) {
            // Switches the objects directly, without a button press, so it makes no click and
            // leaves the chosen rifle as it was. It needs a dressed menu: the lists of a bare one
            // are empty and have nothing at these indices.
            menu->Menupanel[i]->SetActive(panels.contains(i));
        }
        for (int i = 0; i < kViews; ++i) {
            menu->GunSelection[i]->SetActive(views.contains(i));
        }
        for (int i = 0; i < 2; ++i) {
            menu->LevelSelectedpanel[i]->SetActive(pages.contains(i));
        }
    }
    std::set<int> PanelsOn() const { return OnOf(menu->Menupanel); }
    std::set<int> ViewsOn() const { return OnOf(menu->GunSelection); }
    std::set<int> PagesOn() const { return OnOf(menu->LevelSelectedpanel); }

    std::function<void(engine::Scene&)> start;  // fills the start scene
    bool bare = false;                          // the menu gets no designer references at all
    std::vector<std::string> opened;            // links handed to the browser
    MainMenuManager* menu = nullptr;
    engine::AudioSource* musicSource = nullptr;

private:
    static std::set<int> OnOf(const std::vector<engine::Ref<engine::GameObject>>& objects) {
        std::set<int> on;
        for (size_t i = 0; i < objects.size(); ++i) {
            // Reads each object's own switch, not whether its parents are on. Page 1 therefore
            // counts as on while the home panel shows and panel 3, its parent, is off.
            if (objects[i]->activeSelf()) {
                on.insert(static_cast<int>(i));
            }
        }
        return on;
    }

    engine::GameObject* Child(engine::Scene& scene, engine::GameObject* parent,
                              const std::string& name, bool active) {
        engine::GameObject* object = scene.CreateObject(name, parent->transform());
        object->SetActive(active);
        return object;
    }
    template <class T>
    T* Widget(engine::Scene& scene, engine::GameObject* parent, const std::string& name) {
        return Child(scene, parent, name, true)->AddComponent<T>();
    }

    void Build(engine::Scene& scene) {
        engine::GameObject* root = scene.CreateHeldObject("MenuManager");
        root->AddComponent<engine::AudioSource>();
        menu = root->AddComponent<MainMenuManager>();
        if (!bare) {
            Dress(scene, root);
        }
    }

    void Dress(engine::Scene& scene, engine::GameObject* root) {
        engine::GameObject* canvas = Child(scene, root, "Canvas", true);
        for (int i = 0; i < kPanels; ++i) {
            // The position in the list is the panel number that Arrange and PanelsOn use; panel 0
            // is home.
            menu->Menupanel.emplace_back(Child(scene, canvas, "Panel" + std::to_string(i), i == 0));
        }
        engine::GameObject* list = menu->Menupanel[3].get();
        for (int i = 0; i < 2; ++i) {
            menu->LevelSelectedpanel.emplace_back(
                Child(scene, list, "Page" + std::to_string(i + 1), i == 0));
        }
        for (int i = 0; i < kViews; ++i) {
            menu->GunSelection.emplace_back(
                Child(scene, canvas, "View" + std::to_string(i), i == 0 || i == 3));
        }
        for (int i = 0; i < 7; ++i) {
            // Slot 3 holds a null entry so that the sliders after it keep indices 4 to 6.
            auto* slider =
                i == 3 ? nullptr
                       : Widget<engine::Slider>(scene, canvas, "Slider" + std::to_string(i));
            menu->gunslider.emplace_back(slider);
        }
        menu->Adsshow = Child(scene, canvas, "Adsshow", false);
        menu->Toggleaudio = Widget<engine::Toggle>(scene, canvas, "Toggleaudio");
        menu->ToggleMusic = Widget<engine::Toggle>(scene, canvas, "ToggleMusic");
        menu->Toggleblood = Widget<engine::Toggle>(scene, canvas, "Toggleblood");
        // 2205 samples at 22050 a second last 0.1 s, so a test should ask Clicked right after the
        // press.
        menu->click = engine::AssetRef<engine::AudioClip>(
            "test/menus/click",
            engine::AudioClip::FromSamples("click", std::vector<float>(2205, 0.2f), 22050));
        musicSource = Widget<engine::AudioSource>(scene, root, "Music");
        menu->music = musicSource;
        menu->Scoretext = Widget<engine::Text>(scene, canvas, "Score");
        // Rifle 1 shows the first picture and rifle 2 the second.
        menu->gunimage = {Picture("barret"), Picture("blast")};
        menu->gunimg = Widget<engine::Image>(scene, canvas, "GunImage");
        menu->loadingslider = Widget<engine::Slider>(scene, canvas, "Loading");
        // In the usual 0 to 1 range the bar, which grows by 1 a second, would stop after one
        // second, and the loading test could not read 3.9 from it.
        menu->loadingslider->maxValue = 10;
        menu->moregamelink = "https://example.com/more";
        menu->rateus = "https://example.com/rate";
        menu->link1 = "http://example.com/one";
        menu->link2 = "";
        // The link test pairs its rows with these buttons by index, so both must keep the same
        // order.
        for (const char* name : {"More", "Rateus", "Link1", "Link2"}) {
            menu->linkbuttons.emplace_back(Child(scene, canvas, name, true));
        }
        for (const char* name : {"Privacy", "Credits"}) {
            menu->infopanel.emplace_back(Child(scene, canvas, name, false));
        }
        // Entry 0 marks rifle 1 and entry 1 marks rifle 2.
        for (const char* name : {"BarretMark", "BlastMark"}) {
            menu->upgrademarker.emplace_back(Child(scene, canvas, name, false));
        }
    }
};
