/*
 * Checks what the ads put on the screen, by running frames and searching the GUI items of the last
 * one. The tests give orders to the shared AdService; AdDrawing turns its banners and card into
 * items at a depth of their own, which sets them apart from the game button. The card's time comes
 * from Tick, in absolute seconds. The service outlives a test, so SetUp and TearDown both clear
 * its banners, card and drawing switch.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/EngineFixture.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GuiSystem.h"
#include "platform/AdDrawing.h"
#include "platform/AdService.h"

using engine::GuiItem;
using engine::GuiItemKind;
using engine::Input;
using engine::Rect;
using platform::AdDrawing;
using platform::AdService;
using platform::BannerSlot;

namespace {

constexpr BannerSlot kSlots[] = {BannerSlot::TopLeft, BannerSlot::TopRight,
                                 BannerSlot::TopRightLarge, BannerSlot::BottomRightLarge};

// A component that draws a game button, so the game's GUI runs under the ads.
class GameButton : public engine::Behaviour {
public:
    // Overwritten at each call, so clicked holds the latest answer and goes back to false by
    // itself.
    void OnGUI() override { clicked = engine::GUI::Button({600, 300, 200, 100}, "Fire"); }
    bool clicked = false;
};

class AdDrawingTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Input::Reset();
        engine::Screen::SetSize(1280, 720);
        for (BannerSlot slot : kSlots) {
            ads.HideBannerAd(slot);
        }
        ads.TapCard();
        ads.SetDrawingEnabled(true);
        ads.Tick(0);
        // Comes after the hides because they are logged as calls too, and a test compares the
        // whole list.
        ads.ClearCalls();
        engine.AddSystem(gui);
        engine.AddSystem(drawing);
        Load([this](engine::Scene& scene) {
            game = scene.CreateObject("Game")->AddComponent<GameButton>();
        });
    }
    void TearDown() override {
        for (BannerSlot slot : kSlots) {
            ads.HideBannerAd(slot);
        }
        ads.TapCard();
        ads.SetDrawingEnabled(true);
        Input::Reset();
    }

    // Items the ads drew last frame (the game's button is at depth 0).
    std::vector<GuiItem> AdItems() const {
        std::vector<GuiItem> found;
        for (const GuiItem& item : gui.LastFrame().items()) {
            if (item.depth == AdDrawing::kDepth) {
                found.push_back(item);
            }
        }
        return found;
    }
    bool BoxAt(const Rect& rect) const {
        const auto items = AdItems();
        return std::ranges::any_of(items, [&](const GuiItem& item) {
            return item.kind == GuiItemKind::Box && item.rect == rect;
        });
    }
    // The card is the box that covers the whole screen, here the 1280 x 720 from SetUp, so this
    // check holds for that size alone.
    bool CardDrawn() const { return BoxAt({0, 0, 1280, 720}); }

    AdService& ads = AdService::Instance();
    engine::GuiSystem gui;
    AdDrawing drawing;
    GameButton* game = nullptr;
};

TEST_F(AdDrawingTest, EachShownSlotGetsAHouseBannerWithARiflePicture) {
    Frames(1);
    EXPECT_TRUE(AdItems().empty());
    ads.ShowBannerAd(BannerSlot::TopLeft);
    ads.ShowBannerAd(BannerSlot::BottomRightLarge);
    Frames(1);
    EXPECT_TRUE(BoxAt(AdDrawing::SlotRect(BannerSlot::TopLeft)));
    EXPECT_TRUE(BoxAt(AdDrawing::SlotRect(BannerSlot::BottomRightLarge)));
    EXPECT_FALSE(BoxAt(AdDrawing::SlotRect(BannerSlot::TopRight)));
    const auto items = AdItems();
    // Compares by the kind member: one picture for each of the two banners.
    EXPECT_EQ(std::ranges::count(items, GuiItemKind::Texture, &GuiItem::kind), 2);
    for (const GuiItem& item : items) {
        if (item.kind == GuiItemKind::Texture) {
            EXPECT_TRUE(
                AdDrawing::SlotRect(BannerSlot::TopLeft).Contains(item.rect.center()) ||
                AdDrawing::SlotRect(BannerSlot::BottomRightLarge).Contains(item.rect.center()));
        }
    }
    ads.HideBannerAd(BannerSlot::TopLeft);
    Frames(1);
    EXPECT_FALSE(BoxAt(AdDrawing::SlotRect(BannerSlot::TopLeft)));
    EXPECT_TRUE(BoxAt(AdDrawing::SlotRect(BannerSlot::BottomRightLarge)));
}

// Slots stay on the screen and apart where they can be shown together.
TEST_F(AdDrawingTest, SlotsFitTheScreen) {
    // Three shapes of screen, 16:9, 5:3 and 20:9, since the slots are laid out from the current
    // size.
    for (auto [width, height] :
         {std::pair{1280, 720}, std::pair{800, 480}, std::pair{2400, 1080}}) {
        engine::Screen::SetSize(width, height);
        for (BannerSlot slot : kSlots) {
            const Rect rect = AdDrawing::SlotRect(slot);
            // The hundredth of a pixel allows for float rounding at the right and bottom edges.
            EXPECT_TRUE(rect.x >= 0 && rect.y >= 0 && rect.xMax() <= width + 0.01f &&
                        rect.yMax() <= height + 0.01f)
                << width << " " << BannerSlotName(slot);
        }
        EXPECT_FALSE(AdDrawing::SlotRect(BannerSlot::TopLeft)
                         .Overlaps(AdDrawing::SlotRect(BannerSlot::TopRight)));
        EXPECT_FALSE(AdDrawing::SlotRect(BannerSlot::TopRightLarge)
                         .Overlaps(AdDrawing::SlotRect(BannerSlot::BottomRightLarge)));
    }
}

TEST_F(AdDrawingTest, CardClosesAfterThreeSeconds) {
    ads.Tick(10);
    ads.GameplayBreakAd();
    Frames(1);
    EXPECT_TRUE(CardDrawn());
    ads.Tick(12.9);
    Frames(1);
    EXPECT_TRUE(CardDrawn());
    // 13.0 - 10 is exactly three seconds, so reaching the limit closes the card; it need not be
    // passed.
    ads.Tick(13.0);
    Frames(1);
    EXPECT_FALSE(CardDrawn());
    EXPECT_TRUE(AdItems().empty());
}

// A tap closes the card and stops there: neither its touch-down nor its lift presses the button
// behind; the next tap does.
TEST_F(AdDrawingTest, TapClosesTheCardAndStopsAtIt) {
    const auto tap = [this] {
        // Touches count y upwards and the GUI downwards: 720 - 350 = 370 here is y 350 there. The
        // point (700, 350) is the middle of the game button, which spans 600 to 800 and 300 to
        // 400.
        Input::TouchEvent(0, {700, 720 - 350}, engine::TouchPhase::Began);
        // A frame between the two phases lets the GUI see touch-down and lift one at a time.
        Frames(1);
        Input::TouchEvent(0, {700, 720 - 350}, engine::TouchPhase::Ended);
        Frames(1);
    };
    ads.ShowInterstitialAd();
    Frames(1);
    ASSERT_TRUE(CardDrawn());
    tap();
    EXPECT_FALSE(ads.IsCardShowing());
    EXPECT_FALSE(CardDrawn());
    EXPECT_FALSE(game->clicked);
    // The same spot with the card gone, which shows that the card held back the first tap and not
    // a wrong position.
    tap();
    EXPECT_TRUE(game->clicked);
}

// Without ads the calls are logged and nothing is drawn.
TEST_F(AdDrawingTest, NoAdsDrawsNothingButKeepsTheCalls) {
    ads.SetDrawingEnabled(false);
    ads.ShowBannerAd(BannerSlot::TopRight);
    ads.ShowInterstitialAd();
    Frames(2);
    EXPECT_TRUE(AdItems().empty());
    // Both calls are recorded though neither shows anything, so the list does not depend on the
    // drawing switch.
    EXPECT_EQ(ads.Calls(),
              (std::vector<std::string>{"ShowBannerAd(TopRight)", "ShowInterstitialAd()"}));
}

}  // namespace
