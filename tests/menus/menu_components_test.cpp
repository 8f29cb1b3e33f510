/*
 * Checks menu components in small hand-built scenes. A test stores a builder in the fixture's
 * start, LoadNow("Start") runs it, and the builder hands component pointers back through captured
 * locals or fixture fields, which are null until then. The test next advances the engine with
 * Frames or Seconds, or calls a component directly, and reads back fields, stored preferences, the
 * ad service's call list or the active scene's build index. Preferences and ad calls outlive a
 * single scene load, so the tests that loop over cases clear them at the start of each round.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuFixture.h"
#include "engine/Transform.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "menus/BannerAdsScript.h"
#include "menus/DemoScript.h"
#include "menus/Levels.h"
#include "menus/Loading.h"
#include "menus/LoadingSplash.h"
#include "menus/QuitScript.h"
#include "menus/RowFade.h"
#include "menus/SettingPanel.h"
#include "menus/gridsnap.h"

using namespace engine;
namespace keys = game::ProgressKeys;

namespace {

using Calls = std::vector<std::string>;

// Each call is recorded as text with its argument, such as "ShowBannerAd(TopRight)", in the order
// made, so a whole sequence can be compared at once.
const Calls& AdCallList() {
    return platform::AdService::Instance().Calls();
}

TEST_F(MenuTest, LevelButtonsShowThePadlockAboveTheUnlockedLevel) {
    Preferences::SetInt(keys::LevelsUnlocked, 21);
    std::vector<std::pair<int, Image*>> buttons;
    start = [&](Scene& scene) {
        for (int level = 1; level <= 30; ++level) {
            // Levels 16 to 20 get no button, since the unlock rule steps from 15 straight to 21.
            if (level > 15 && level < 21) {
                continue;
            }
            GameObject* button = scene.CreateHeldObject("Level" + std::to_string(level));
            Image* image = button->AddComponent<Image>();
            image->sprite = Picture("button");
            Levels* lock = button->AddComponent<Levels>();
            lock->LevelNumber = level;
            lock->Locked = Picture("padlock");
            buttons.emplace_back(level, image);
        }
    };
    ASSERT_TRUE(engine.LoadNow("Start"));
    Frames(1);
    for (const auto& [level, image] : buttons) {
        // The stored level is itself open: with 21 stored, level 21 keeps its button picture and
        // level 22 is the first with a padlock.
        EXPECT_EQ(image->sprite.path(), level <= 21 ? "test/menus/button" : "test/menus/padlock")
            << "level " << level;
    }
}

// A row of five 100-wide cells 20 apart (pitch 120) in a scroll view 60 wide, so the row can
// go 360 to either side. The cells stand at 0, 120, ... 480 from the row's pivot.
class GridSnapTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        start = [this](Scene& scene) {
            GameObject* view = scene.CreateHeldObject("ScrollView");
            view->AddComponent<RectTransform>()->sizeDelta = {60, 100};
            scroll = view->AddComponent<ScrollRect>();
            GameObject* row = scene.CreateObject("Row", view->transform());
            row->AddComponent<RectTransform>();
            GridLayoutGroup* grid = row->AddComponent<GridLayoutGroup>();
            grid->cellSize = {100, 100};
            grid->spacing = {20, 0};
            snap = row->AddComponent<gridsnap>();
            for (int i = 0; i < 5; ++i) {
                cells.push_back(scene.CreateObject("Cell" + std::to_string(i), row->transform())
                                    ->AddComponent<RectTransform>()
                                    ->transform());
            }
        };
        ASSERT_TRUE(engine.LoadNow("Start"));
        Frames(1);
        // This leaves the snapper held, so the row stays where a test puts it until touchUp.
        // Otherwise a glide could move the row during Frames.
        snap->touchDown();
        // Placing the cells by hand, after the first frame, fixes the positions that the expected
        // numbers below are worked out from.
        for (int i = 0; i < 5; ++i) {
            cells[i]->SetLocalPosition({120.0f * i, 0, 0});
        }
    }

    // A cell is in the middle when its x and the row's x add up to 0: the row at -240 centres cell
    // 2, which stands at 240.
    void RowAt(float x) { snap->transform()->SetLocalPosition({x, 0, 0}); }
    float RowX() const { return snap->transform()->localPosition().x; }

    ScrollRect* scroll = nullptr;
    gridsnap* snap = nullptr;
    std::vector<Transform*> cells;
};

TEST_F(GridSnapTest, RowIsSizedSoTheEndCellsReachTheMiddle) {
    // Five cells and four gaps take 580, and two more cell widths make 780. The row is then 720
    // wider than the view, which gives the 360 to either side.
    EXPECT_FLOAT_EQ(snap->rect->sizeDelta.x, 7 * 100 + 4 * 20);
    // The setup never assigns scrollRect, so the snapper has to find the view's one itself.
    EXPECT_EQ(snap->scrollRect.get(), scroll);
}

// The target is the release position over the pitch of 120, rounded, times 120, then held within
// 360 either way. A tie goes to the even cell: 60 is 0.5 pitches and goes to 0, 180 is 1.5 and
// goes to 240, 300 is 2.5 and goes to 240 as well. 420 is 3.5, which rounds to 480 and is cut to
// 360.
TEST_F(GridSnapTest, ReleaseGlidesToTheNearestCellTiesToEvenWithinTheRow) {
    const struct {
        float releasedAt, target;
    } cases[] = {{60, 0},      {-60, 0},   {170, 120},   {180, 240},  {300, 240},
                 {-300, -240}, {420, 360}, {-420, -360}, {2000, 360}, {-181, -240}};
    for (const auto& c : cases) {
        RowAt(c.releasedAt);
        snap->touchUp();
        EXPECT_FLOAT_EQ(snap->targetPos.x, c.target) << "released at " << c.releasedAt;
        Frames(60);
        EXPECT_TRUE(snap->done) << "released at " << c.releasedAt;
        // The comparison is exact, so the glide must finish by landing on the target, not merely
        // close to it.
        EXPECT_EQ(RowX(), c.target) << "released at " << c.releasedAt;
    }
}

// A release at 200 aims for 240, so the row would move within these ten frames if touchDown did
// not cancel the glide.
TEST_F(GridSnapTest, AFingerDownStopsTheGlide) {
    RowAt(200);
    snap->touchUp();
    snap->touchDown();
    Frames(10);
    EXPECT_EQ(RowX(), 200);
}

TEST_F(GridSnapTest, AFlingMovesTheTargetWithTheContentUntilItSlowsBelow800) {
    RowAt(0);
    snap->touchUp();
    // The release at 0 chose target 0. The test now plays the scroll view's part, setting the
    // speed and moving the row itself, so a new target can only come from the snapper following
    // the row: -250 is nearest to -240.
    scroll->velocity = {-1000, 0};
    RowAt(-250);
    Frames(1);
    EXPECT_FLOAT_EQ(snap->targetPos.x, -240) << "the target followed";
    EXPECT_EQ(RowX(), -250) << "no glide while flying";

    scroll->velocity = {-900, 0};
    RowAt(-350);
    Frames(1);
    EXPECT_FLOAT_EQ(snap->targetPos.x, -360);

    // The row is not moved by hand this time, so any change in its x is the glide's own work. It
    // has 10 left to go, from -350 to -360.
    scroll->velocity = {-500, 0};
    Frames(1);
    EXPECT_LT(RowX(), -350) << "gliding toward the last target";
    EXPECT_FLOAT_EQ(snap->targetPos.x, -360);
}

TEST_F(GridSnapTest, OnlyACellExactlyInTheMiddleIsEnlarged) {
    RowAt(-240);
    // Cell 3 is put 0.01 off the pitch now, but this matters only in the second half, when the row
    // brings it almost to the middle.
    cells[3]->SetLocalPosition({360.01f, 0, 0});
    Frames(60);
    // The scale eases toward 1.4 over the frames, hence the tolerance. Depth is left alone, so z
    // stays 1.
    EXPECT_NEAR(cells[2]->localScale().x, 1.4f, 1e-3f);
    EXPECT_FLOAT_EQ(cells[2]->localScale().z, 1);
    for (int i : {0, 1, 3, 4}) {
        EXPECT_FLOAT_EQ(cells[i]->localScale().x, 1) << "cell " << i;
    }

    RowAt(-360);  // the middle is now at 360, where cell 3 almost stands
    Frames(60);
    EXPECT_FLOAT_EQ(cells[3]->localScale().x, 1) << "off the pitch by 0.01";
    EXPECT_NEAR(cells[2]->localScale().x, 1, 1e-3f) << "the old middle shrinks back";
}

// The two waits bracket the three seconds: at 2.9 the start scene, index 0, is still active, and
// at 3.1 the menu, index 1, has replaced it.
TEST_F(MenuTest, SplashLoadsTheMenuAfterThreeSeconds) {
    start = [](Scene& scene) { scene.CreateHeldObject("Splash")->AddComponent<Loading>(); };
    ASSERT_TRUE(engine.LoadNow("Start"));
    Seconds(2.9f);
    EXPECT_EQ(engine.activeScene().buildIndex(), 0);
    Seconds(0.2f);
    EXPECT_EQ(engine.activeScene().buildIndex(), 1);
}

TEST_F(MenuTest, LoadingBarFillsAtItsSpeedThenAsksForTheBreakAdAndLoadsTheNextScene) {
    LoadingSplash* splash = nullptr;
    Image* bar = nullptr;
    start = [&](Scene& scene) {
        GameObject* object = scene.CreateHeldObject("Loader");
        splash = object->AddComponent<LoadingSplash>();
        splash->speed = 50;
        GameObject* barObject = scene.CreateObject("Bar", object->transform());
        bar = barObject->AddComponent<Image>();
        splash->loadingbar = barObject->transform();
    };
    ASSERT_TRUE(engine.LoadNow("Start"));
    int frames = 0;
    // The frame cap ends the loop if the bar never fills, so the test fails on the count below and
    // does not hang.
    while (splash->currentamount < 100 && frames < 1000) {
        Frames(1);
        ++frames;
    }
    // 100 % at 50 % a second takes 2 s, which is 120 frames at 60 a second. One frame of slack
    // allows for rounding in the running sum.
    EXPECT_NEAR(frames, 120, 1) << "about 2 s at 50 % a second";
    EXPECT_FLOAT_EQ(bar->fillAmount, 1);
    EXPECT_EQ(AdCallList(), Calls{});
    EXPECT_EQ(engine.activeScene().buildIndex(), 0);

    // The full bar is shown for one frame before anything else happens; the ad request and the
    // scene change both come on the next. Nothing is read through splash or bar after this, since
    // their scene has been left.
    Frames(1);
    EXPECT_EQ(AdCallList().front(), "GameplayBreakAd()");
    EXPECT_EQ(engine.activeScene().buildIndex(), 1);
}

TEST_F(MenuTest, SettingPanelServesTheSoundKeyWhateverItNames) {
    // A stored 0 or 1 overrides the toggle's designed state. Another number, here 7, leaves the
    // toggle as it was.
    const struct {
        int stored;
        bool toggleBefore, toggleAfter;
    } cases[] = {{0, true, false}, {1, false, true}, {7, false, false}, {7, true, true}};
    for (const auto& c : cases) {
        // An empty store in each round makes the Music check below meaningful, because a key left
        // by an earlier round would spoil it.
        Preferences::Store().DeleteAll();
        Preferences::SetInt(keys::Sound, c.stored);
        Toggle* toggle = nullptr;
        // The builder captures this round's toggle and case by reference, so it must be replaced
        // in every round before the load.
        start = [&](Scene& scene) {
            GameObject* object = scene.CreateHeldObject("MusicSetting");
            toggle = object->AddComponent<Toggle>();
            toggle->isOn = c.toggleBefore;
            object->AddComponent<SettingPanel>()->currrentname = btnname::ToggleMusic;
        };
        ASSERT_TRUE(engine.LoadNow("Start"));
        EXPECT_EQ(toggle->isOn, c.toggleAfter) << "stored " << c.stored;
        Frames(1);
        // The frame writes the toggle's state back as 0 or 1, so a stored 7 is normalised. Only
        // the Sound key is touched, although the panel is named ToggleMusic.
        EXPECT_EQ(Preferences::GetInt(keys::Sound), c.toggleAfter ? 1 : 0) << "stored " << c.stored;
        EXPECT_FALSE(Preferences::HasKey(keys::Music));
    }
}

TEST_F(MenuTest, BannerHooksFollowTheirObjectsOnAndOff) {
    GameObject* quit = nullptr;
    GameObject* banners = nullptr;
    start = [&](Scene& scene) {
        quit = scene.CreateHeldObject("QuitPanel");
        quit->AddComponent<QuitScript>();
        banners = scene.CreateHeldObject("Banners");
        banners->AddComponent<BannerAdsScript>();
        // Both objects start switched off, so that the loop below makes the first switch-on it
        // measures.
        quit->SetActive(false);
        banners->SetActive(false);
    };
    ASSERT_TRUE(engine.LoadNow("Start"));
    // The second round shows that the hooks run at every switch, not just the first. No frame
    // passes in between, so the calls must come from SetActive itself. The banner object shows and
    // hides its two banners in the same order.
    for (int round = 0; round < 2; ++round) {
        platform::AdService::Instance().ClearCalls();
        quit->SetActive(true);
        quit->SetActive(false);
        banners->SetActive(true);
        banners->SetActive(false);
        EXPECT_EQ(AdCallList(),
                  (Calls{"ShowBannerAd(BottomRightLarge)", "HideBannerAd(BottomRightLarge)",
                         "ShowBannerAd(TopRight)", "ShowBannerAd(BottomRightLarge)",
                         "HideBannerAd(TopRight)", "HideBannerAd(BottomRightLarge)"}))
            << "round " << round;
    }
}

TEST_F(MenuTest, DemoButtonsMakeOneAdCallEach) {
    DemoScript* demo = nullptr;
    start = [&](Scene& scene) {
        demo = scene.CreateHeldObject("Demo")->AddComponent<DemoScript>();
    };
    ASSERT_TRUE(engine.LoadNow("Start"));
    const struct {
        const char* operation;
        const char* call;
    } rows[] = {{"ShowInterstitial", "ShowInterstitialAd()"},
                {"ShowBanner", "ShowBannerAd(TopLeft)"},
                {"ShowBannerLarge", "ShowBannerAd(TopRightLarge)"},
                {"HideBanner", "HideBannerAd(TopLeft)"},
                {"HideBannerLarge", "HideBannerAd(TopRightLarge)"}};
    for (const auto& row : rows) {
        platform::AdService::Instance().ClearCalls();
        std::string error;
        EXPECT_TRUE(demo->CallOperation(row.operation, {}, &error)) << error;
        // Comparing the whole list proves that the operation made this one call and no other.
        EXPECT_EQ(AdCallList(), Calls{row.call}) << row.operation;
    }
}

}  // namespace

// A card fades with the share of it the view cuts off (squared): whole inside, as designed;
// half out, a quarter; wholly out, gone. A card coming back in gets its own alpha again.
TEST_F(MenuTest, RowFadeFadesCardsTheViewCuts) {
    std::vector<Transform*> cards;
    std::vector<Image*> faces;
    std::vector<Text*> titles;
    start = [&](Scene& scene) {
        GameObject* view = scene.CreateHeldObject("View");
        view->AddComponent<RectTransform>()->sizeDelta = {100, 100};
        ScrollRect* scroll = view->AddComponent<ScrollRect>();
        GameObject* row = scene.CreateObject("Row", view->transform());
        scroll->content = row->AddComponent<RectTransform>();
        view->AddComponent<RowFade>();
        for (int i = 0; i < 3; ++i) {
            GameObject* card = scene.CreateObject("Card" + std::to_string(i), row->transform());
            card->AddComponent<RectTransform>()->sizeDelta = {100, 100};
            faces.push_back(card->AddComponent<Image>());
            // A face alpha other than 1 shows that the fade multiplies the designed value and does
            // not replace it: half out gives 0.8 * 0.25 = 0.2.
            faces.back()->color.a = 0.8f;
            GameObject* title = scene.CreateObject("Title", card->transform());
            title->AddComponent<RectTransform>();
            titles.push_back(title->AddComponent<Text>());
            cards.push_back(card->transform());
        }
    };
    ASSERT_TRUE(engine.LoadNow("Start"));
    // The view spans -50 to 50. A card at 50 spans 0 to 100, so half of it is inside, and one at
    // 200 spans 150 to 250, wholly outside.
    const float at[] = {0, 50, 200};
    for (int i = 0; i < 3; ++i) {
        cards[i]->SetLocalPosition({at[i], 0, 0});
    }
    Frames(1);
    const float expected[] = {1, 0.25f, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(faces[i]->color.a, 0.8f * expected[i]) << "card " << i;
        EXPECT_FLOAT_EQ(titles[i]->color.a, expected[i]) << "card " << i;
    }
    // This card's alpha is now 0, and no factor could bring that back. The fade must work from the
    // remembered alpha, not from the current one.
    cards[2]->SetLocalPosition({0, 0, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(faces[2]->color.a, 0.8f);
}
