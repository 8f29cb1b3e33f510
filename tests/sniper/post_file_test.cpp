/*
 * Loads a sniper post from a JSON scene file and checks that the file's values and references
 * reach the created components. SetUp adds component types to the shared registry and writes the
 * text to a temporary file, the test reads that file back into a scene, and TearDown deletes it.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "PlayerFixture.h"
#include "engine/SceneLoader.h"
#include "platform/register_components.h"
#include "sniper/FPSInputControllerMobile.h"
#include "sniper/register_bullet_components.h"

using namespace engine;

namespace {

// A sniper post as the scene files give it: the designer's fields by their names.
constexpr const char* kPost = R"({"objects": [{
  "name": "Player", "tag": "Player",
  "components": [
    {"type": "CharacterController"}, {"type": "CharacterMotor"},
    {"type": "FPSController", "sensitivityX": 4, "maximumY": 45, "delayMouse": 2,
     "GunView": "Player/WeaponCamera"},
    {"type": "FPSInputControllerMobile", "TouchSensMult": 0.1,
     "touchAim": {"Position": "TopRight", "ButtonArea": {"x": 0, "y": 0, "width": 600,
                                                         "height": 400}}},
    {"type": "GunHanddle", "FPScamera": "Player/View",
     "Guns": ["Player/View/Blast", "Player/View/Barret"]}],
  "children": [
    {"name": "View", "components": [{"type": "Camera", "fieldOfView": 40}],
     "children": [{"name": "Barret", "components": [{"type": "Gun"}]},
                  {"name": "Blast", "components": [{"type": "Gun"}]}]},
    {"name": "WeaponCamera", "components": [{"type": "Camera"}]}]}]})";

class PostFileTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        RegisterBulletComponents(ComponentRegistry::Instance());
        platform::RegisterPlatformComponents(ComponentRegistry::Instance());
        // The process id in the name keeps test processes that run at the same time from
        // overwriting each other's file.
        file = std::filesystem::temp_directory_path() /
               ("sniper_post_" + std::to_string(getpid()) + ".json");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the test loads it.
        std::ofstream(file) << kPost;
    }
    void TearDown() override {
        std::filesystem::remove(file);
        PlayerTest::TearDown();
    }
    std::filesystem::path file;
};

TEST_F(PostFileTest, APostFromAFileHoldsTheDesignersValuesAndTheChosenRifle) {
    // The choice counts from 1 and must be in place before the scene loads. It picks Blast, first
    // in Guns although Barret comes first among View's children, so the list's order decides.
    MainMenuManager::GunSelected = 1;
    Scene& post = Load([this](Scene& scene) {
        std::string error;
        // A failed ASSERT leaves only this lambda and not the test, so the pointers found below
        // are checked again.
        ASSERT_TRUE(LoadSceneFile(scene, file, error)) << error;
    });
    Steps(1);
    auto* looks = post.FindObjectOfType<FPSController>();
    ASSERT_NE(looks, nullptr);
    EXPECT_EQ(looks->sensitivityX, 4);
    EXPECT_EQ(looks->maximumY, 45);
    EXPECT_EQ(looks->noiseX, 0.4f) << "the stability rule still runs at creation";
    EXPECT_EQ(looks->GunView.get(), post.FindPath("Player/WeaponCamera")->GetComponent<Camera>());
    auto* touch = post.FindObjectOfType<FPSInputControllerMobile>();
    ASSERT_NE(touch, nullptr);
    EXPECT_FLOAT_EQ(touch->TouchSensMult, 0.1f);
    EXPECT_EQ(touch->touchAim.Position, TouchPosition::TopRight);
    // TopRight puts the right edge of the 600 wide area at 680 + 600 = 1280, while y stays 0.
    EXPECT_EQ(touch->touchAim.AreaTouch, Rect(680, 0, 600, 400));
    auto* hands = post.FindObjectOfType<GunHanddle>();
    ASSERT_NE(hands, nullptr);
    EXPECT_EQ(hands->CurrentGun->gameObject()->name, "Blast") << "first of the designer's list";
    // 40 is the fieldOfView the file gives the View camera, which FPScamera names by its path.
    EXPECT_EQ(hands->CurrentGun->fovTemp, 40);
}

}  // namespace
