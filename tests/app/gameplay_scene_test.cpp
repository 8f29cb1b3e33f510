#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "app/ShippedSceneTest.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GuiSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "menus/MainMenuManager.h"
#include "platform/OnScreenControls.h"
#include "run/GameManager.h"
#include "sniper/FPSInputController.h"
#include "sniper/FPSInputControllerMobile.h"
#include "sniper/Gun.h"
#include "sniper/GunHanddle.h"
#include "sniper/Qk_Environment.h"
#include "sniper/Qk_Globals.h"

using namespace engine;

namespace {

constexpr int kSlots = 15;

class GamePlaySceneTest : public ShippedSceneTest {
protected:
    void SetUp() override {
        ShippedSceneTest::SetUp();
        engine.AddSystem(physics);
        engine.AddSystem(animation);
        MainMenuManager::GunSelected = 1;
    }
    void TearDown() override {
        ShippedSceneTest::TearDown();
        engine.RemoveSystem(animation);
        engine.RemoveSystem(physics);
        MainMenuManager::LevelSelected = 0;
        MainMenuManager::GunSelected = 0;
        GameManager::isgamestart = false;
    }

    // Loads GamePlay for `level`, lets the run go and returns the switched-on slots.
    std::string ActiveSlots(int level) {
        MainMenuManager::LevelSelected = level;
        EXPECT_TRUE(engine.LoadNow("GamePlay")) << "level " << level;
        Scene& scene = engine.activeScene();
        scene.FindObjectOfType<GameManager>()->LetGo();
        engine.RunFrame(1.0 / 60.0);
        std::string slots;
        for (int slot = 0; slot < kSlots; ++slot) {
            const bool player = scene.FindPath("Player" + std::to_string(slot), true)->activeSelf();
            const bool content = scene.FindPath("Level" + std::to_string(slot), true)->activeSelf();
            slots += player && content ? 'X' : (player || content ? '?' : '.');
        }
        return slots;
    }

    PhysicsWorld physics;
    AnimationSystem animation;
};

TEST_F(GamePlaySceneTest, EveryLevelSwitchesOnItsOwnSlotAndNothingIsRefused) {
    for (int level : {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                      14, 15, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30}) {
        const int slot = level <= kSlots ? level - 1 : level - 21;
        std::string expected(kSlots, '.');
        expected[slot] = 'X';
        EXPECT_EQ(ActiveSlots(level), expected) << "level " << level;
        Scene& scene = engine.activeScene();
        EXPECT_EQ(scene.FindPath("Canvas/Clock", true)->activeSelf(), level > kSlots) << level;
        auto* hands = scene.FindObjectOfType<GunHanddle>();
        ASSERT_NE(hands, nullptr) << level;
        ASSERT_NE(hands->CurrentGun.get(), nullptr) << level;
        EXPECT_EQ(hands->CurrentGun->gameObject()->name, "Barret") << level;
        ASSERT_TRUE(Qk_Globals::Environment) << level;
        EXPECT_EQ(Qk_Globals::Environment->gameObject()->name, "Level" + std::to_string(slot));
    }
    EXPECT_FALSE(Log::Contains("error")) << "a reference of the scene is missing";
}

TEST_F(GamePlaySceneTest, LevelsGrowHarder) {
    auto wind = [this](int level) {
        ActiveSlots(level);
        return std::abs(Qk_Globals::Environment->WindSpeed.x);
    };
    EXPECT_EQ(wind(1), 0) << "level 1 teaches: no wind";
    EXPECT_LT(wind(2), wind(8));
    EXPECT_LT(wind(8), wind(15));
}

// What a bullet from `eye` along `toward` strikes first: the player's own capsule is passed.
const GameObject* FirstStruck(Vector3 eye, Vector3 toward) {
    const GameObject* first = nullptr;
    float nearest = toward.magnitude() + 1;
    for (const RaycastHit& hit : Physics::RaycastAll(eye, toward.normalized(), nearest)) {
        GameObject* struck = hit.collider->gameObject();
        if (!struck->CompareTag("Player") && hit.distance < nearest) {
            nearest = hit.distance;
            first = struck;
        }
    }
    return first;
}

// Level 1 teaches: from the post, each part of its terrorist is in clear view for the first
// 20 seconds of play, with no wall, house or passer-by in between.
TEST_F(GamePlaySceneTest, LevelOneKeepsItsTargetInClearSightForTwentySeconds) {
    ActiveSlots(1);
    Scene& scene = engine.activeScene();
    const Transform* view = scene.FindPath("Player0/View")->transform();
    const std::vector<GameObject*> parts = scene.FindAllWithTag("Terrorist");
    ASSERT_EQ(parts.size(), 2u);
    for (int frame = 0; frame < 20 * 60; ++frame) {
        for (const GameObject* part : parts) {
            const Vector3 eye = view->position();
            const Vector3 toPart = part->transform()->position() - eye;
            const GameObject* first = FirstStruck(eye, toPart);
            ASSERT_EQ(first, part)
                << part->name << " hidden by " << (first ? first->Path() : "nothing") << " at "
                << frame / 60.0f << " s";
        }
        engine.RunFrame(1.0 / 60.0);
    }
    EXPECT_FALSE(GameManager::islevelfailed);
}

// The town drawn round each level is for the eye: anything in a level that draws itself is a
// solid (tagged "scene", bullets strike it) or carries no collider at all, so bullets, aiming
// and the goal zones pass it. Its pictures are the generated ones, not the placeholder.
TEST_F(GamePlaySceneTest, TheTownRoundALevelStopsNoBulletUnlessItIsASolid) {
    for (const int level : {1, 7, 15}) {
        SCOPED_TRACE(level);
        ActiveSlots(level);
        const GameObject* slot =
            engine.activeScene().FindPath("Level" + std::to_string(level - 1), true);
        int scenery = 0, pictures = 0;
        for (const Transform* child : slot->transform()->children()) {
            const GameObject* piece = child->gameObject();
            const auto* look = piece->GetComponent<MeshRenderer>();
            if (!look) {
                continue;
            }
            const Texture2D* picture = look->material().texture;
            if (picture) {
                EXPECT_FALSE(picture->isPlaceholder()) << piece->name;
                ++pictures;
            }
            if (piece->CompareTag("scene")) {
                EXPECT_NE(piece->GetComponent<Collider>(), nullptr) << piece->name;
            } else {
                EXPECT_EQ(piece->GetComponent<Collider>(), nullptr) << piece->name;
                ++scenery;
            }
        }
        EXPECT_GT(scenery, 10) << "the street and its props";
        EXPECT_GE(pictures, 7) << "the houses, the hideout and the street";
    }
}

// Through the scope people look apart: every terrorist dresses darker than every civilian and
// wraps his head, and across the campaign shirts, skins and fatigues vary from person to person.
TEST_F(GamePlaySceneTest, PeopleLookApartAndTerroristsDressDarkerThanCivilians) {
    auto brightness = [](Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
    auto colourOf = [](const GameObject* person, const char* piece) {
        const Transform* found = person->transform()->Find(piece);
        EXPECT_NE(found, nullptr) << person->Path() << "/" << piece;
        return found ? found->gameObject()->GetComponent<MeshRenderer>()->color : Color::black();
    };
    auto key = [](Color c) {
        return std::to_string(c.r) + std::to_string(c.g) + std::to_string(c.b);
    };
    float darkestCivilian = 1, brightestTerrorist = 0;
    std::set<std::string> civilianLooks, terroristLooks;
    for (int level = 1; level <= kSlots; ++level) {
        ActiveSlots(level);
        Scene& scene = engine.activeScene();
        for (const GameObject* civilian : scene.FindAllWithTag("Civillian")) {
            const Color top = colourOf(civilian, "Body/Top");
            darkestCivilian = std::min(darkestCivilian, brightness(top));
            civilianLooks.insert(key(top) + key(colourOf(civilian, "Head/Skin")));
            EXPECT_EQ(civilian->transform()->Find("Head/Headwear"), nullptr);
        }
        const GameObject* terrorist =
            scene.FindPath("Level" + std::to_string(level - 1) + "/Terrorist");
        const Color top = colourOf(terrorist, "Body/Look/Top");
        brightestTerrorist = std::max(brightestTerrorist, brightness(top));
        terroristLooks.insert(key(top) + key(colourOf(terrorist, "Head/Look/Headwear")));
    }
    EXPECT_LT(brightestTerrorist, darkestCivilian);
    EXPECT_GE(civilianLooks.size(), 10u);
    EXPECT_GE(terroristLooks.size(), 6u);
}

// Every level paints the door its terrorist walks to red, beside his goal zone, and the
// campaign plays in four settings, each with its own light once its level is switched on.
TEST_F(GamePlaySceneTest, EveryGoalDoorIsMarkedRedAndTheCampaignHasFourSettings) {
    std::set<std::string> skies;
    for (int level = 1; level <= kSlots; ++level) {
        SCOPED_TRACE(level);
        ActiveSlots(level);
        Scene& scene = engine.activeScene();
        const std::string slot = "Level" + std::to_string(level - 1);
        const GameObject* door = scene.FindPath(slot + "/GoalDoor");
        ASSERT_NE(door, nullptr);
        const Color red = door->GetComponent<MeshRenderer>()->color;
        EXPECT_GT(red.r, 0.8f);
        EXPECT_LT(red.g + red.b, 0.2f);
        const Vector3 goal = scene.FindPath(slot + "/Goal")->transform()->position();
        EXPECT_LT(Vector3::Distance(door->transform()->position(), goal), 3.0f);
        const Color sky = scene.FindObjectOfType<RenderSettings>()->skyHorizonColor;
        skies.insert(std::to_string(sky.r) + std::to_string(sky.g) + std::to_string(sky.b));
    }
    EXPECT_EQ(skies.size(), 4u);
}

// The post carries both drivers; the screen decides which one drives it, and either asks for
// 60 frames a second. A finger on the fire button at the bottom right fires only where the
// touch driver drives.
TEST_F(GamePlaySceneTest, ThePostIsDrivenByTouchWhereTheOnScreenControlsShowElseByTheDesktop) {
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch screen" : "desktop");
        platform::OnScreenControl::SetShown(touch);
        Application::SetTargetFrameRate(0);
        ActiveSlots(1);
        EXPECT_EQ(Application::TargetFrameRate(), 60);
        const GameObject* post = engine.activeScene().FindPath("Player0");
        EXPECT_EQ(post->GetComponent<FPSInputControllerMobile>()->enabled(), touch);
        EXPECT_EQ(post->GetComponent<FPSInputController>()->enabled(), !touch);
        for (int frame = 0; frame < 90; ++frame) {
            engine.RunFrame(1.0 / 60.0);  // past the rifle's first fire-rate wait
        }
        Input::TouchEvent(0, {1190, 90}, TouchPhase::Began);  // y from the bottom
        engine.RunFrame(1.0 / 60.0);
        Input::Reset();
        const Gun* rifle = post->GetComponent<GunHanddle>()->CurrentGun.get();
        EXPECT_EQ(rifle->gunState == Gun::kCooldown, touch);
    }
    platform::OnScreenControl::SetShown(false);
}

// Through the scope the aim read-out keeps right of the centre but below the reticle's
// horizontal line, on a backing box that holds the whole text (on the headless 1280x720).
// Through the scope: the aim read-out only once an offset is set, low in the scope and clear
// of the reticle, on its box; on a screen wider than the mask the strips beside it are black.
TEST_F(GamePlaySceneTest, TheScopeCoversEveryScreenAndShowsTheOffsetOnlyWhenSet) {
    GuiSystem gui;
    engine.AddSystem(gui);
    ActiveSlots(1);
    std::string error;
    ASSERT_TRUE(GUI::InjectSliderValue("Gun", 5.5f, error)) << error;
    const auto readoutOf = [&](const GuiDrawList& drawn) -> const GuiItem* {
        for (const GuiItem& item : drawn.items()) {
            if (item.kind == GuiItemKind::Label && drawn.TextOf(item).starts_with("H ")) {
                return &item;
            }
        }
        return nullptr;
    };
    for (int frame = 0; frame < 3; ++frame) {
        engine.RunFrame(1.0 / 60.0);
    }
    EXPECT_EQ(readoutOf(gui.LastFrame()), nullptr) << "a read-out of no offset";

    Gun* gun =
        engine.activeScene().FindPath("Player0")->GetComponent<GunHanddle>()->CurrentGun.get();
    gun->OffsetAdjust({2, -1});
    Screen::SetSize(1680, 720);  // 21:9
    engine.RunFrame(1.0 / 60.0);
    const GuiDrawList& drawn = gui.LastFrame();
    const GuiItem* readout = readoutOf(drawn);
    ASSERT_NE(readout, nullptr) << "no read-out drawn through the scope";
    EXPECT_EQ(drawn.TextOf(*readout), "H 2 : V -1");
    EXPECT_GT(readout->rect.y, 0.8f * 720) << "the read-out sits on the reticle";
    EXPECT_NEAR(readout->rect.center().x, 840, 2) << "off the middle";
    float covered = 0;  // the mask and the black strips, side by side over the width
    for (const GuiItem& item : drawn.items()) {
        if (item.kind == GuiItemKind::Texture && item.rect.height == 720 && item.rect.y == 0) {
            covered += item.rect.width;
        }
    }
    EXPECT_NEAR(covered, 1680, 1) << "zoomed picture shows beside the scope";
    Screen::SetSize(Screen::kHeadlessWidth, Screen::kHeadlessHeight);
    engine.RemoveSystem(gui);
}

TEST_F(GamePlaySceneTest, ALevelOutsideTheListSelectsNothing) {
    EXPECT_EQ(ActiveSlots(16), std::string(kSlots, '.'));
}

}  // namespace
