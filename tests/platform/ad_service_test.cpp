/*
 * Checks the ad service's bookkeeping without any drawing: which banners are shown, whether the
 * card is up, and which calls were made. A call is recorded twice, in the service's own list and
 * as a line in the engine log, and the tests read both. Tick sets the time in seconds, from which
 * the card's three seconds are counted. The service outlives a test, so SetUp brings it to a known
 * state first.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "platform/AdService.h"

using engine::Log;
using platform::AdService;
using platform::BannerSlot;

namespace {

class AdServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        for (BannerSlot slot : kSlots) {
            ads.HideBannerAd(slot);
        }
        ads.TapCard();
        ads.SetDrawingEnabled(true);
        ads.Tick(0);
        // Both records are emptied last, as the hides above write to them.
        ads.ClearCalls();
        Log::Clear();
    }

    static constexpr BannerSlot kSlots[] = {BannerSlot::TopLeft, BannerSlot::TopRight,
                                            BannerSlot::TopRightLarge,
                                            BannerSlot::BottomRightLarge};
    AdService& ads = AdService::Instance();
};

TEST_F(AdServiceTest, OneSharedInstance) {
    EXPECT_EQ(&AdService::Instance(), &ads);
}

TEST_F(AdServiceTest, LogsEveryCallInOrder) {
    ads.ShowBannerAd(BannerSlot::TopLeft);
    ads.ShowBannerAd(BannerSlot::TopRight);
    ads.ShowInterstitialAd();
    ads.HideBannerAd(BannerSlot::TopRight);
    ads.GameplayBreakAd();
    ads.ShowBannerAd(BannerSlot::BottomRightLarge);
    // This banner was not shown in the test, yet the call is still recorded.
    ads.HideBannerAd(BannerSlot::TopRightLarge);
    const std::vector<std::string> expected = {
        "ShowBannerAd(TopLeft)",       "ShowBannerAd(TopRight)", "ShowInterstitialAd()",
        "HideBannerAd(TopRight)",      "GameplayBreakAd()",      "ShowBannerAd(BottomRightLarge)",
        "HideBannerAd(TopRightLarge)",
    };
    EXPECT_EQ(ads.Calls(), expected);
    EXPECT_TRUE(Log::Contains("AdService: ShowBannerAd(TopLeft)"));
    EXPECT_TRUE(Log::Contains("AdService: GameplayBreakAd()"));
    ads.ClearCalls();
    EXPECT_TRUE(ads.Calls().empty());
}

TEST_F(AdServiceTest, ShowingTwiceAndHidingUnshownBannersIsHarmless) {
    ads.HideBannerAd(BannerSlot::TopLeft);
    EXPECT_FALSE(ads.IsBannerShown(BannerSlot::TopLeft));
    ads.ShowBannerAd(BannerSlot::TopLeft);
    ads.ShowBannerAd(BannerSlot::TopLeft);
    EXPECT_TRUE(ads.IsBannerShown(BannerSlot::TopLeft));
    EXPECT_FALSE(ads.IsBannerShown(BannerSlot::TopRight));
    ads.HideBannerAd(BannerSlot::TopLeft);
    EXPECT_FALSE(ads.IsBannerShown(BannerSlot::TopLeft));
    // Two hides and two shows: the list keeps repeats, while one hide undoes both shows, so being
    // shown is a state and not a count.
    EXPECT_EQ(ads.Calls().size(), 4u);
}

TEST_F(AdServiceTest, CardClosesAfterThreeSecondsOrOnATap) {
    ads.Tick(10.0);
    ads.ShowInterstitialAd();
    EXPECT_TRUE(ads.IsCardShowing());
    EXPECT_EQ(ads.cardShownSince(), 10.0);
    ads.Tick(11.0);
    ads.GameplayBreakAd();  // already showing: keeps its start
    EXPECT_EQ(ads.cardShownSince(), 10.0);
    ads.Tick(12.9);
    EXPECT_TRUE(ads.IsCardShowing());
    // 10 + 3 = 13, counted from the first call; a restart by the second at 11 would keep the card
    // up until 14.
    ads.Tick(13.0);
    EXPECT_FALSE(ads.IsCardShowing());

    // The time is still 13.0: a new card may open as soon as the last one has closed.
    ads.GameplayBreakAd();
    EXPECT_TRUE(ads.IsCardShowing());
    ads.TapCard();
    EXPECT_FALSE(ads.IsCardShowing());
}

TEST_F(AdServiceTest, WithoutDrawingCallsAreLoggedButNoCardOpens) {
    ads.SetDrawingEnabled(false);
    ads.ShowInterstitialAd();
    ads.ShowBannerAd(BannerSlot::TopRight);
    EXPECT_FALSE(ads.IsCardShowing());
    EXPECT_FALSE(ads.drawingEnabled());
    EXPECT_EQ(ads.Calls().size(), 2u);
    EXPECT_TRUE(Log::Contains("AdService: ShowInterstitialAd()"));
}

}  // namespace
