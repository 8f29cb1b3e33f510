/*
 * Checks small player components by stepping a scene and reading what they switched, logged or
 * drew. One fixture covers a helper that freezes or frees the soldier according to a tagged
 * object, another adds a GUI system and a camera, and a third builds an armory zone on top of
 * that. Drawn items are read from the last GUI frame, so a step has to run between a change and
 * the check. Several tests set the time scale to 0 to show that prompts, labels and the view key
 * rest while paused.
 */
#include <string>
#include <vector>

#include "BodyFixture.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Light.h"
#include "engine/Screen.h"
#include "engine/audio/AudioSource.h"
#include "engine/gui/GuiSystem.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/RenderSettings.h"
#include "infantry/level/MainMenu.h"
#include "infantry/player/DrawPlayerName.h"
#include "infantry/player/EnableHelper.h"
#include "infantry/player/FPSMouseLook.h"
#include "infantry/player/Flashlight.h"
#include "infantry/player/TriggerActivate.h"
#include "infantry/player/ViewToggle.h"

using namespace engine;

namespace {

// ---- EnableHelper

class EnableHelperTest : public BodyTest {
protected:
    void SetUp() override {
        BodyTest::SetUp();
        // The look is split in two, one component on the body and one on the holder above it, and
        // the helper has to switch both. Its weaponManager is left unset here so that a test can
        // see the helper find it.
        lookX = soldier->AddComponent<FPSMouseLook>();
        lookY = Object("Holder", {0, 1.8f, 0}, soldier->transform())->AddComponent<FPSMouseLook>();
        helper = soldier->AddComponent<EnableHelper>();
        helper->fpsController = motor;
        helper->mouseLook1 = lookX;
        helper->mouseLook2 = lookY;
    }

    // The tag is what marks the object for the helper; it carries no component of its own.
    GameObject* Enabler() {
        GameObject* enabler = Object("Enabler", {});
        enabler->SetTag("EnableHelper");
        return enabler;
    }

    // Not the opposite of Frozen: with one look on and the other off both return false, so a
    // half-done switch fails either check.
    bool Controllable() const { return motor->canControl && lookX->enabled() && lookY->enabled(); }
    bool Frozen() const { return !motor->canControl && !lookX->enabled() && !lookY->enabled(); }

    FPSMouseLook* lookX = nullptr;
    FPSMouseLook* lookY = nullptr;
    EnableHelper* helper = nullptr;
};

TEST_F(EnableHelperTest, WithoutAnEnablerTheSoldierFreezesAndOneCreatedGivesControlBack) {
    Steps(1);
    EXPECT_TRUE(Frozen());
    Enabler();
    // Two steps are allowed for an enabler that appears later, against one when it is there from
    // the start.
    Steps(2);
    EXPECT_TRUE(Controllable()) << "within two physics steps";
}

TEST_F(EnableHelperTest, SwitchingTheEnablerFreezesAndRestoresWithinOneStep) {
    GameObject* enabler = Enabler();
    Steps(1);
    EXPECT_TRUE(Controllable());
    // The helper keeps a reference to the object it found, and through the steps below the control
    // follows that object's switch.
    EXPECT_EQ(helper->enablerReferenceObject.get(), enabler);
    enabler->SetActive(false);
    Steps(1);
    EXPECT_TRUE(Frozen());
    enabler->SetActive(true);
    Steps(1);
    EXPECT_TRUE(Controllable());
}

// The enabler's own switch counts, not its parent's.
TEST_F(EnableHelperTest, AnEnablerUnderASwitchedOffParentStillCounts) {
    GameObject* parent = Object("Parent", {});
    GameObject* enabler = Enabler();
    enabler->transform()->SetParent(parent->transform());
    Steps(1);
    // The enabler is found while its parent is still on. Switching the parent then leaves the
    // enabler's own flag set, and that flag decides.
    parent->SetActive(false);
    Steps(1);
    EXPECT_TRUE(Controllable());
}

TEST_F(EnableHelperTest, TheWeaponInHandAndItsManagerSwitchWithTheControl) {
    Arm({"MP5", "Colt"});
    Select(0);
    GameObject* enabler = Enabler();
    Steps(1);
    EXPECT_EQ(helper->weaponManager.get(), manager) << "found below the root";
    enabler->SetActive(false);
    Steps(1);
    EXPECT_FALSE(manager->enabled());
    EXPECT_FALSE(Weapon(0)->enabled());
    EXPECT_TRUE(Weapon(1)->enabled()) << "only the weapon in hand";
    enabler->SetActive(true);
    Steps(1);
    EXPECT_TRUE(manager->enabled());
    EXPECT_TRUE(Weapon(0)->enabled());
}

// Only a manager and weapon that both stand the other way switch; the look goes on regardless.
TEST_F(EnableHelperTest, AWeaponSwitchedApartFromItsManagerIsLeftAsItIs) {
    Arm({"MP5"});
    Select(0);
    GameObject* enabler = Enabler();
    Steps(1);
    // The weapon is now off and its manager on. Freezing switches the two only when both are on,
    // so the manager stays on while the looks still go off.
    Weapon(0)->SetEnabled(false);
    enabler->SetActive(false);
    Steps(1);
    EXPECT_TRUE(manager->enabled());
    EXPECT_FALSE(lookX->enabled());
}

TEST_F(EnableHelperTest, LooksInMixedStatesAreLeftAlone) {
    Enabler()->SetActive(true);
    Steps(1);
    // One look on and one off matches neither the controllable nor the frozen state, so the helper
    // does nothing, even over several steps.
    lookY->SetEnabled(false);
    Steps(3);
    EXPECT_TRUE(motor->canControl);
    EXPECT_TRUE(lookX->enabled());
    EXPECT_FALSE(lookY->enabled());
}

TEST_F(EnableHelperTest, AMissingMotorIsReportedOnceAndNothingSwitches) {
    helper->fpsController = nullptr;
    Log::Clear();
    // There is no enabler, so a complete helper would freeze the soldier here. The look staying on
    // shows that it stops before switching anything, and three steps add one log line.
    Steps(3);
    EXPECT_TRUE(lookX->enabled());
    EXPECT_EQ(Log::Lines().size(), 1u);
    EXPECT_TRUE(Log::Contains("fpsController"));
}

// ---- Flashlight

TEST_F(BodyTest, TheFlashlightKeyTogglesTheLightWithAClickEachTime) {
    GameObject* holder = Object("Holder", {0, 1.8f, 0}, soldier->transform());
    auto* light = holder->AddComponent<Light>();
    auto* click = holder->AddComponent<AudioSource>();
    // With play on awake off, a playing source can be put down to the key.
    click->playOnAwake = false;
    auto* torch = holder->AddComponent<Flashlight>();
    torch->flashLight = light;
    torch->OnOffAudio = Sound("click");
    Steps(1);
    EXPECT_FALSE(light->enabled()) << "starts as turnOn says";
    Tap('g');
    EXPECT_TRUE(torch->turnOn);
    EXPECT_TRUE(light->enabled());
    EXPECT_EQ(click->clip.get(), torch->OnOffAudio.get());
    EXPECT_TRUE(click->isPlaying());
    // Stopped by hand, so that the check after the second press sees a new click and not the rest
    // of the first.
    click->Stop();
    Tap('g');
    EXPECT_FALSE(torch->turnOn);
    EXPECT_FALSE(light->enabled());
    EXPECT_TRUE(click->isPlaying()) << "the second press clicks too";
}

// ---- Armory trigger, name labels and the view toggle draw or switch what a player sees

class PlayerViewTest : public BodyTest {
protected:
    void SetUp() override {
        BodyTest::SetUp();
        engine.AddSystem(gui);
        auto* capsule = soldier->AddComponent<CharacterController>();
        capsule->center = {0, 1, 0};
        view = Object("View", {0, 1.8f, 0}, soldier->transform())->AddComponent<Camera>();
    }
    void TearDown() override {
        // The GUI system is a member of the test and is taken out of the engine before the base
        // fixture is torn down.
        engine.RemoveSystem(gui);
        BodyTest::TearDown();
    }

    // Returns copies of the last frame's items of one kind. An item's text is not in the copy's
    // fields used here; it is looked up through the same frame with TextOf.
    std::vector<GuiItem> Drawn(GuiItemKind kind) const {
        std::vector<GuiItem> found;
        for (const GuiItem& item : gui.LastFrame().items()) {
            if (item.kind == kind) {
                found.push_back(item);
            }
        }
        return found;
    }

    GuiSystem gui;
    Camera* view = nullptr;
};

class ArmoryTest : public PlayerViewTest {
protected:
    void SetUp() override {
        PlayerViewTest::SetUp();
        look = Object("Look", {})->AddComponent<RenderSettings>();
        weapons = Object("Weapons", {}, soldier->transform());
        weapons->SetActive(false);
        GameObject* menuObject = Object("Menu", {});
        // Switched off before the component is added, so the menu is never active in these tests;
        // its finishedGame flag can still be set and read.
        menuObject->SetActive(false);  // the menu's own panels play no part here
        menu = menuObject->AddComponent<MainMenu>();
        range = Object("Range", {40, 0, 5});
        // Turned by 90 degrees so that a test can tell whether the soldier takes over the heading
        // as well as the position.
        range->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
        door = Object("Door", {10, 1, 0});
        auto* zone = door->AddComponent<BoxCollider>();
        zone->isTrigger = true;
        // Centred at {10, 1, 0}, the zone spans x from 9 to 11 and y from 0 to 2, so feet at x =
        // 10 are inside and at x = 0 well outside.
        zone->size = {2, 2, 2};
        trigger = door->AddComponent<TriggerActivate>();
        trigger->weaps = weapons;
        trigger->teleportPoint = range->transform();
        trigger->mm = menu;
    }

    // Places the soldier at once without walking the way, then runs two steps so that the zone
    // notices the arrival or departure.
    void Walk(Vector3 feet) {
        soldier->transform()->SetPosition(feet);
        Steps(2);
    }

    RenderSettings* look = nullptr;
    GameObject* weapons = nullptr;
    MainMenu* menu = nullptr;
    GameObject* range = nullptr;
    GameObject* door = nullptr;
    TriggerActivate* trigger = nullptr;
};

TEST_F(ArmoryTest, FOutsideTheZoneDoesNothing) {
    Steps(1);
    Tap('f');
    EXPECT_FALSE(trigger->inside);
    EXPECT_FALSE(weapons->activeSelf());
    EXPECT_FALSE(menu->finishedGame);
    EXPECT_TRUE(Drawn(GuiItemKind::Box).empty());
}

TEST_F(ArmoryTest, ThePromptShowsOnlyWhileTheSoldierIsInside) {
    Walk({10, 0, 0});
    EXPECT_TRUE(trigger->inside);
    EXPECT_EQ(trigger->player.get(), soldier);
    const std::vector<GuiItem> boxes = Drawn(GuiItemKind::Box);
    ASSERT_EQ(boxes.size(), 1u);
    // The width counts characters, not bytes. Each accent takes two bytes in UTF-8, so the text is
    // 34 bytes long and would give 306 pixels in place of 288.
    EXPECT_EQ(gui.LastFrame().TextOf(boxes[0]), "Press ´F´ for MORE GUNS!        ");
    // 32 characters of 9 pixels, centred in whole pixels.
    EXPECT_EQ(boxes[0].rect.width, 288);
    EXPECT_EQ(boxes[0].rect.x, Screen::width() / 2 - 144);
    EXPECT_EQ(boxes[0].rect.y, Screen::height() / 2 - 25);
    EXPECT_EQ(boxes[0].rect.height, 50);
    Time::SetTimeScale(0);
    Steps(1);
    EXPECT_TRUE(Drawn(GuiItemKind::Box).empty()) << "paused under the menu";
    Time::SetTimeScale(1);
    Walk({0, 0, 0});
    EXPECT_FALSE(trigger->inside);
    EXPECT_EQ(trigger->player.get(), nullptr);
    EXPECT_TRUE(Drawn(GuiItemKind::Box).empty());
}

TEST_F(ArmoryTest, FInsideMovesTheSoldierArmsItFinishesTheObjectiveAndWorksOnce) {
    Walk({10, 0, 0});
    Tap('f');
    EXPECT_NEAR(Vector3::Distance(soldier->transform()->position(), {40, 0, 5}), 0, 0.05f);
    EXPECT_NEAR(soldier->transform()->eulerAngles().y, 90, 0.01f);
    EXPECT_TRUE(weapons->activeSelf());
    EXPECT_TRUE(menu->finishedGame);
    EXPECT_EQ(look->fogDensity, 0);
    // Removing the zone is what makes the key work once: nothing is left to answer a second press.
    EXPECT_EQ(scene->FindPath("Door"), nullptr) << "the zone is gone";
}

TEST_F(ArmoryTest, AMissingTeleportPointIsReportedAndNothingHappens) {
    trigger->teleportPoint = nullptr;
    Walk({10, 0, 0});
    // Cleared after the walk, so the single line counted below comes from the two presses. Neither
    // the weapons nor the menu may change, which rules out a half-done action.
    Log::Clear();
    Tap('f');
    Tap('f');
    EXPECT_FALSE(weapons->activeSelf());
    EXPECT_FALSE(menu->finishedGame);
    EXPECT_EQ(Log::Lines().size(), 1u);
    EXPECT_TRUE(Log::Contains("teleportPoint"));
}

TEST_F(PlayerViewTest, NameLabelsHangOverTheirPointAndVanishBehindTheView) {
    GameObject* sign = Object("Ladder", {0, 2, 10});
    sign->AddComponent<DrawPlayerName>();
    Steps(2);
    std::vector<GuiItem> labels = Drawn(GuiItemKind::Label);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(gui.LastFrame().TextOf(labels[0]), "Ladder");
    const Vector3 point = view->WorldToScreenPoint({0, 2, 10});
    EXPECT_FLOAT_EQ(labels[0].rect.x, point.x - 100);
    // GUI y runs down from the top and screen points run up from the bottom, hence the
    // subtraction. The 30 is 3 times the depth of 10; the straight distance from the camera at 1.8
    // is 10.002 and would miss the tolerance.
    EXPECT_NEAR(labels[0].rect.y, Screen::height() - point.y - 5 - 30, 1e-3f) << "3 px a unit";
    sign->transform()->SetPosition({0, 2, 100});
    Steps(1);
    labels = Drawn(GuiItemKind::Label);
    ASSERT_EQ(labels.size(), 1u);
    const Vector3 far = view->WorldToScreenPoint({0, 2, 100});
    // At depth 100 the lift would be 300 pixels, so the limit of 50 applies.
    EXPECT_NEAR(labels[0].rect.y, Screen::height() - far.y - 5 - 50, 1e-3f) << "50 px at most";
    sign->transform()->SetPosition({0, 2, -10});
    Steps(1);
    EXPECT_TRUE(Drawn(GuiItemKind::Label).empty());
    // Back in front of the view, so the missing label below is due to the pause alone.
    sign->transform()->SetPosition({0, 2, 10});
    Time::SetTimeScale(0);
    Steps(1);
    EXPECT_TRUE(Drawn(GuiItemKind::Label).empty()) << "paused under the menu";
}

TEST_F(PlayerViewTest, VSwitchesToTheViewFromBehindAndBackWhileTheOwnViewNeverDrawsTheBody) {
    auto* behind = Object("Behind", {0, 2.5f, -3}, soldier->transform())->AddComponent<Camera>();
    auto* toggle = soldier->AddComponent<ViewToggle>();
    toggle->firstPersonCamera = view;
    toggle->thirdPersonCamera = behind;
    toggle->bodyLayer = 9;
    Steps(1);
    EXPECT_TRUE(view->enabled());
    EXPECT_FALSE(behind->enabled());
    // Layer 9 is bit 512 of the mask. The own view lacks it and the view from behind keeps it, so
    // the body shows in the latter.
    EXPECT_EQ(view->cullingMask & (1 << 9), 0);
    EXPECT_NE(behind->cullingMask & (1 << 9), 0);
    Tap('v');
    EXPECT_TRUE(toggle->thirdPerson);
    EXPECT_FALSE(view->enabled());
    EXPECT_TRUE(behind->enabled());
    EXPECT_EQ(Camera::main(), behind);
    Time::SetTimeScale(0);
    Tap('v');
    EXPECT_TRUE(toggle->thirdPerson) << "paused: no switch";
    Time::SetTimeScale(1);
    // A press made while paused is dropped, not kept for later: had it counted now, this one would
    // switch back to the view from behind.
    Tap('v');
    EXPECT_FALSE(toggle->thirdPerson);
    EXPECT_TRUE(view->enabled());
}

}  // namespace
