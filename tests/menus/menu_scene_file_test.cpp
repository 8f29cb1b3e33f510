/*
 * Writes a small JSON scene to a temporary file, loads it with LoadSceneFile into a scene made
 * directly, without the engine's own loading, and checks that the values landed in the component
 * fields. The objects refer to each other by id, and the checks find the same objects by name to
 * compare the pointers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "MenuFixture.h"
#include "engine/SceneLoader.h"
#include "engine/Transform.h"
#include "menus/LoadingSplash.h"
#include "menus/SettingPanel.h"

using namespace engine;

namespace {

// The menu components take their designer fields from a scene file by their names in the game.
TEST_F(MenuTest, SceneFilesSetTheMenuFieldsByTheirNames) {
    // The pictures are registered under their paths before the load, so the gunimage entries name
    // textures the cache already holds.
    AssetCache::Register("test/menus/barret.png", Texture2D::White());
    AssetCache::Register("test/menus/blast.png", Texture2D::White());
    // The process id in the name keeps test runs going on at the same time from sharing a file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("menus_scene_" + std::to_string(::getpid()) + ".json");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the loader opens the file.
    std::ofstream(file) << R"({"objects": [
      {"name": "Home", "id": "home"},
      {"name": "Page", "id": "page", "active": false},
      {"name": "Bar", "id": "bar", "components": [{"type": "Image"}]},
      {"name": "Sound", "id": "sound", "components": [
        {"type": "Toggle"}, {"type": "SettingPanel", "currrentname": "ToggleMusic"}]},
      {"name": "Menu", "components": [
        {"type": "MainMenuManager", "Menupanel": [{"id": "home"}, null],
         "LevelSelectedpanel": [{"id": "page"}], "Toggleaudio": {"id": "sound"},
         "gunimage": ["test/menus/barret.png", "test/menus/blast.png"], "gunslider": [null],
         "moregamelink": "https://example.com/more"},
        {"type": "LoadingSplash", "loadingbar": {"id": "bar"}, "speed": 50}]}
    ]})";
    Scene scene("Loaded", 5);
    std::string error;
    const bool loaded = LoadSceneFile(scene, file, error);
    // The file is removed before the result is asserted, because a failed ASSERT leaves the test
    // at once.
    std::filesystem::remove(file);
    ASSERT_TRUE(loaded) << error;

    const GameObject* menuObject = scene.FindPath("Menu", true);
    ASSERT_TRUE(menuObject);
    const auto* loadedMenu = menuObject->GetComponent<MainMenuManager>();
    ASSERT_TRUE(loadedMenu);
    // A null entry keeps its place in the list as an empty reference, so later indices do not
    // shift.
    ASSERT_EQ(loadedMenu->Menupanel.size(), 2u);
    EXPECT_EQ(loadedMenu->Menupanel[0].get(), scene.FindPath("Home", true));
    EXPECT_FALSE(loadedMenu->Menupanel[1]);
    // The id names an object, but the field receives the Toggle on it. In the same way loadingbar
    // below receives the object's transform.
    EXPECT_EQ(loadedMenu->Toggleaudio.get(), scene.FindPath("Sound", true)->GetComponent<Toggle>());
    EXPECT_EQ(loadedMenu->gunimage.at(1).path(), "test/menus/blast.png");
    EXPECT_EQ(loadedMenu->moregamelink, "https://example.com/more");
    // The scene file does not mention fakescore, so this is the value it holds when unset.
    EXPECT_EQ(loadedMenu->fakescore, -1);

    const auto* splash = menuObject->GetComponent<LoadingSplash>();
    ASSERT_TRUE(splash);
    EXPECT_EQ(splash->loadingbar.get(), scene.FindPath("Bar", true)->transform());
    EXPECT_FLOAT_EQ(splash->speed, 50);
    EXPECT_EQ(scene.FindPath("Sound", true)->GetComponent<SettingPanel>()->currrentname,
              btnname::ToggleMusic);
}

}  // namespace
