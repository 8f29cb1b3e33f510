/*
 * Checks the weapon HUD, made up of the ammo box with its tabs, the crosshair and the sniper
 * scope, by what it draws for the weapons in the fake holder. A test writes into the holder, runs
 * frames and reads GUI items or the component's own fields. The crosshair gap and the tab colour
 * ease over time, so tests run whole seconds to reach rest and single frames to catch one step.
 * The pixel positions assume the fixture's 1280 × 720 screen unless a test resizes it.
 */
#include "WeaponHudFixture.h"
#include "engine/gui/GUI.h"
#include "hud/AmmoDisplay.h"
#include "hud/SniperScope.h"
#include "hud/WeaponCrosshair.h"

using namespace engine;
using game::WeaponKind;

namespace {

class AmmoDisplayTest : public WeaponHudTest {
protected:
    // Called once the test has filled the rack, so the component starts with its weapons in place.
    AmmoDisplay* Display() {
        display = holderObject->AddComponent<AmmoDisplay>();
        return display;
    }

    std::string BoxText() {
        for (const GuiItem& item : Drawn(GuiItemKind::Box)) {
            // The ammo box is told from other boxes by its corner, 110 from the right and 55 from
            // the bottom, so this works only at 1280 × 720.
            if (item.rect.x == 1280 - 110 && item.rect.y == 720 - 55) {
                return TextOf(item);
            }
        }
        return "(none)";
    }

    AmmoDisplay* display = nullptr;
};

TEST_F(AmmoDisplayTest, TheBoxShowsTheRoundsOfTheWeaponInHand) {
    holder->carried = {Weapon("MG", WeaponKind::MachineGun, 12, 60),
                       Weapon("Launcher", WeaponKind::GrenadeLauncher, 0, 0, 3),
                       Weapon("Knife", WeaponKind::Knife)};
    Display();
    struct Case {
        int selected;
        const char* text;
    };
    // The text depends on the weapon's kind: clip and reserve for a gun, the grenade count for the
    // launcher, and the infinity sign for the knife, which uses up nothing.
    for (const Case& c : {Case{0, "12 | 60"}, Case{1, "3"}, Case{2, "\u221e"}}) {
        holder->selected = c.selected;
        Frames(1);
        EXPECT_EQ(BoxText(), c.text) << c.selected;
    }
    EXPECT_EQ(display->bulletsLeft, 12);  // the launcher leaves the clip count alone
}

TEST_F(AmmoDisplayTest, TabsFadeFromTheOldWeaponToTheNewAndATapAsksForASwitch) {
    holder->carried = {Weapon("MG", WeaponKind::MachineGun, 40, 600),
                       Weapon("Knife", WeaponKind::Knife)};
    Display();
    // Long enough for the first tab to finish fading in, so the drop after the switch can be seen.
    Seconds(1);
    std::vector<GuiItem> tabs = Drawn(GuiItemKind::Button);
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(TextOf(tabs[0]), "MG");
    EXPECT_EQ(TextOf(tabs[1]), "Knife");
    EXPECT_NEAR(display->color, 0.9f, 0.01f);
    holder->selected = 1;
    Frames(1);
    EXPECT_LT(display->color, 0.9f);  // the old tab fades first
    Seconds(1);
    EXPECT_NEAR(display->color, 0.9f, 0.01f);  // then the new one is lit

    const Rect knife = Drawn(GuiItemKind::Button)[1].rect;
    // The middle of the knife's tab. GUI rectangles measure y from the top and touches from the
    // bottom, hence the subtraction from 720.
    const Vector2 at{knife.x + knife.width / 2, 720 - (knife.y + knife.height / 2)};
    Input::TouchEvent(0, at, TouchPhase::Began);
    // The touch has to begin in one frame and end in another at the same place to count as a tap.
    Frames(1);
    Input::TouchEvent(0, at, TouchPhase::Ended);
    Frames(1);
    EXPECT_EQ(holder->requested, 1);
}

// Four tabs stay in the right part of the top, away from the pause button (top left) and the
// clock (top centre), and on the screen, from 4:3 to 21:9.
TEST_F(AmmoDisplayTest, FourTabsKeepClearOfThePauseButtonAndTheClock) {
    holder->carried = {Weapon("MachineGun", WeaponKind::MachineGun, 40, 600),
                       Weapon("Knife", WeaponKind::Knife),
                       Weapon("Shotgun", WeaponKind::ShotGun, 8, 40),
                       Weapon("GrenadeLauncher", WeaponKind::GrenadeLauncher, 6, 0)};
    Display();
    // With a height of 720 these widths give 4:3, 16:9 and 21:9.
    for (int width : {960, 1280, 1680}) {
        SCOPED_TRACE(width);
        Screen::SetSize(width, 720);
        Frames(1);
        std::vector<GuiItem> tabs = Drawn(GuiItemKind::Button);
        ASSERT_EQ(tabs.size(), 4u);
        for (const GuiItem& tab : tabs) {
            // Tabs must start more than 120 pixels right of the centre, which leaves the middle to
            // the clock.
            EXPECT_GT(tab.rect.x, width / 2.0f + 120);
            EXPECT_LE(tab.rect.x + tab.rect.width, width);
            EXPECT_LT(tab.rect.y + tab.rect.height, 200);
        }
        for (size_t i = 1; i < tabs.size(); ++i) {
            // The tabs are stacked downwards in rack order, and each starts no higher than the end
            // of the one before.
            EXPECT_GE(tabs[i].rect.y, tabs[i - 1].rect.y + tabs[i - 1].rect.height);
        }
    }
}

TEST_F(AmmoDisplayTest, NothingIsDrawnWhenSwitchedOff) {
    holder->carried = {Weapon("MG", WeaponKind::MachineGun, 12, 60)};
    Display()->display = false;
    Frames(2);
    EXPECT_TRUE(Drawn(GuiItemKind::Box).empty());
    EXPECT_TRUE(Drawn(GuiItemKind::Button).empty());
}

class CrosshairTest : public WeaponHudTest {
protected:
    void SetUp() override {
        // Has to come first, because it creates the scene, the root and the holder used here.
        WeaponHudTest::SetUp();
        holder->carried = {Weapon("MG", WeaponKind::MachineGun, 40, 600)};
        GameObject* object = scene->CreateObject("Crosshair", root->transform());
        crosshair = object->AddComponent<WeaponCrosshair>();
    }

    // A reference into the holder's rack, so writing through it changes what the crosshair reads
    // in the next frame.
    game::WeaponStatus& InHand() { return holder->carried[0]; }

    WeaponCrosshair* crosshair = nullptr;
};

TEST_F(CrosshairTest, TheGapEasesOutToRestAndWidensWhileWalkingAndFiring) {
    Seconds(3);
    EXPECT_NEAR(crosshair->distance, 40, 0.5f);
    EXPECT_EQ(Drawn(GuiItemKind::Box).size(), 4u);
    holder->soldier.walking = true;
    holder->soldier.speed = 6;
    Seconds(3);
    // currentDistance is the goal, reached at once, and distance is the drawn gap that eases
    // towards it. That is why the first has the tighter tolerance.
    EXPECT_NEAR(crosshair->currentDistance, 72, 1e-3f);
    EXPECT_NEAR(crosshair->distance, 72, 0.5f);
    // Walking ends before firing starts, so the 120 below comes from firing alone.
    holder->soldier.walking = false;
    InHand().fire = true;
    Seconds(3);
    EXPECT_NEAR(crosshair->distance, 120, 0.5f);
    InHand().fire = false;
    Seconds(3);
    EXPECT_NEAR(crosshair->distance, 40, 0.5f);
}

// The easing covers frame time / smooth of the way each frame, so the gap after half a second
// is the same at any frame time within the easing's accuracy.
TEST_F(CrosshairTest, TheGapEasesAlikeAtDifferentFrameTimes) {
    float reached[2];
    const double frameTimes[2] = {1.0 / 120.0, 1.0 / 30.0};
    for (int run = 0; run < 2; ++run) {
        crosshair->distance = 0;
        for (double t = 0; t < 0.5; t += frameTimes[run]) {
            // Called with its own frame time, since Frames and Seconds always step by a sixtieth.
            // Half a second takes about 60 short frames or 15 long ones.
            engine.RunFrame(frameTimes[run]);
        }
        reached[run] = crosshair->distance;
    }
    // Easing from 0 to 40 with a time of 0.3 s gives 40 × (1 - e^(-1.67)), about 32.4 after half a
    // second. The tolerances leave room for stepping by whole frames.
    EXPECT_NEAR(reached[0], 40 * (1 - std::exp(-0.5f / 0.3f)), 1.5f);
    EXPECT_NEAR(reached[0], reached[1], 2.0f);
}

// Each qualifying press adds a step while the gap is below four steps (240), so it never
// passes 300, and one at 240 or more leaves it; a press during a reload eases it back.
TEST_F(CrosshairTest, SingleFirePressesKickTheGapOpenUpToFourSteps) {
    InHand().singleFire = true;
    // One sixtieth over 0.3 is about 0.056 of the remaining way.
    const float share = (1.0f / 60) / 0.3f;  // one frame's easing
    struct Case {
        float before;
        bool reloading;
        float after;
    };
    // A step is 60, so 40 becomes 100 and 239 becomes 299. At 240 nothing moves, not even the
    // easing, since this is the frame of a press. While reloading, the gap of 100 eases towards 40
    // by 60 × 0.056, to about 96.7.
    for (const Case& c : {Case{40, false, 100}, Case{239, false, 299}, Case{240, false, 240},
                          Case{100, true, 100 - 60 * share}}) {
        SCOPED_TRACE(c.before);
        InHand().reloading = c.reloading;
        crosshair->distance = c.before;
        Input::PressMouseButton(0);
        Frames(1);
        EXPECT_NEAR(crosshair->distance, c.after, 0.01f);
        // Released for a frame so that the next round's press is new. Whatever the gap eases
        // meanwhile is overwritten by that round's starting value.
        Input::ReleaseMouseButton(0);
        Frames(1);
    }
    crosshair->distance = 400;
    InHand().reloading = false;
    // One frame eases 400 only to 380, still above the 360 at which the bars are no longer drawn.
    Frames(1);
    EXPECT_TRUE(Drawn(GuiItemKind::Box).empty());  // wider than half of 720
    Seconds(3);
    EXPECT_NEAR(crosshair->distance, 40, 0.5f);
}

TEST_F(CrosshairTest, HiddenWhileAimedAndFrozenWhilePaused) {
    Seconds(1);
    InHand().aimed = true;
    Frames(1);
    EXPECT_FALSE(crosshair->crosshair);
    // The flag drops in the frame that sees the aim, and the drawing is checked one frame later.
    Frames(1);
    EXPECT_TRUE(Drawn(GuiItemKind::Box).empty());
    InHand().aimed = false;
    Frames(1);
    EXPECT_EQ(Drawn(GuiItemKind::Box).size(), 4u);

    Time::SetTimeScale(0);
    // Firing would widen the gap towards 120 if time ran, so an unchanged gap shows that the
    // easing follows scaled time.
    InHand().fire = true;
    const float gap = crosshair->distance;
    Seconds(1);
    EXPECT_EQ(crosshair->distance, gap);
}

TEST_F(CrosshairTest, TheBarsStandRoundTheCentre) {
    // Switches off the easing, so one frame is enough to find the bars at their exact resting
    // places.
    crosshair->dynamicCrosshair = false;
    Frames(1);
    std::vector<GuiItem> bars = Drawn(GuiItemKind::Box);
    ASSERT_EQ(bars.size(), 4u);
    // Left, right, top, bottom with a gap of 40, length 15 and width 1 on 1280 × 720.
    EXPECT_FLOAT_EQ(bars[0].rect.x, (1280 - 40) * 0.5f - 15);
    EXPECT_FLOAT_EQ(bars[1].rect.x, (1280 + 40) * 0.5f);
    EXPECT_FLOAT_EQ(bars[2].rect.y, (720 - 40) * 0.5f - 15);
    EXPECT_FLOAT_EQ(bars[3].rect.y, (720 + 40) * 0.5f);
    EXPECT_FLOAT_EQ(bars[3].rect.height, 15);
}

class ScopeTest : public WeaponHudTest {
protected:
    void SetUp() override {
        WeaponHudTest::SetUp();
        holder->carried = {Weapon("Rifle", WeaponKind::MachineGun, 5, 20)};
        GameObject* weaponObject = scene->CreateObject("Rifle", holderObject->transform());
        // Kept inactive while the list and the texture are filled in, so the scope first becomes
        // active with both in place.
        weaponObject->SetActive(false);
        model = scene->CreateObject("Model", weaponObject->transform());
        scope = weaponObject->AddComponent<SniperScope>();
        scope->objectsToDeactivate.emplace_back(model);
        scope->scopeTexture = AssetRef<Texture2D>("white", Texture2D::White());
        weaponObject->SetActive(true);
    }

    GameObject* model = nullptr;
    SniperScope* scope = nullptr;
};

TEST_F(ScopeTest, AimingShowsThePictureAndHidesTheListedObjects) {
    Frames(1);
    EXPECT_TRUE(model->activeSelf());
    EXPECT_TRUE(Drawn(GuiItemKind::Texture).empty());
    // The zoom slider is drawn even when the weapon is not aimed.
    ASSERT_EQ(Drawn(GuiItemKind::Slider).size(), 1u);
    holder->carried[0].aimed = true;
    Frames(1);
    EXPECT_FALSE(model->activeSelf());
    std::vector<GuiItem> pictures = Drawn(GuiItemKind::Texture);
    ASSERT_EQ(pictures.size(), 1u);
    // The picture is 8 pixels wider than the screen on each side: it starts at -8 and its 1296
    // pixels end at 1288.
    EXPECT_FLOAT_EQ(pictures[0].rect.x, -8);
    EXPECT_FLOAT_EQ(pictures[0].rect.width, 1296);
    EXPECT_FLOAT_EQ(pictures[0].rect.height, 720);
    holder->carried[0].aimed = false;
    Frames(1);
    EXPECT_TRUE(model->activeSelf());
}

TEST_F(ScopeTest, TheSliderSetsTheValueTheWeaponReads) {
    std::string error;
    // The slider is addressed by its name, and the value arrives when the GUI runs in the next
    // frame.
    ASSERT_TRUE(GUI::InjectSliderValue("SniperScope", 6.5f, error)) << error;
    Frames(1);
    EXPECT_FLOAT_EQ(scope->vSliderValue, 6.5f);
    // Asks for the interface and not for SniperScope itself, so the check takes the way a weapon
    // would that knows nothing of the HUD class.
    const game::AimScope* aim = scope->GetComponent<game::AimScope>();
    ASSERT_NE(aim, nullptr);
    EXPECT_FLOAT_EQ(aim->SliderValue(), 6.5f);
    const Rect slider = Drawn(GuiItemKind::Slider)[0].rect;
    // The place is a share of the screen size, here 64 from the left and 417.6 from the top, and
    // not a fixed pixel position.
    EXPECT_FLOAT_EQ(slider.x, 1280 * 0.05f);
    EXPECT_FLOAT_EQ(slider.y, 720 * 0.58f);
}

}  // namespace
