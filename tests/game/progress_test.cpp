/*
 * Checks the rules that turn wins into unlocked levels and score, and score into rifle upgrades.
 * The values live in a PreferenceStore that each test makes for itself. The game functions change
 * it in memory, and CommitIfChanged tells whether anything differs from the last commit. Tests
 * that must prove that nothing was written therefore commit their setup first, so that the second
 * commit sees only what the code under test did.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Preferences.h"
#include "game/Progress.h"

using engine::Log;
using engine::PreferenceStore;
namespace keys = game::ProgressKeys;

TEST(Progress, UnlockRule) {
    struct Case {
        int unlocked, won, expected;
    };
    // The unlock moves on only when the level won is the highest one unlocked. Winning 5 with 8
    // unlocked leaves 8, and winning 15 skips the gap to 21.
    for (Case c : {Case{1, 1, 2}, Case{14, 14, 15}, Case{15, 15, 21}, Case{21, 21, 22},
                   Case{29, 29, 30}, Case{30, 30, 31}, Case{8, 5, 8}, Case{15, 14, 15}}) {
        EXPECT_EQ(game::UnlockedAfterWin(c.unlocked, c.won), c.expected)
            << "unlocked " << c.unlocked << ", won " << c.won;
    }
}

TEST(Progress, WinningTheHighestLevelPaysOnceInOneCommit) {
    PreferenceStore store;
    store.SetInt(keys::LevelsUnlocked, 30);
    store.CommitIfChanged();
    int commits = store.commitCount();

    game::RecordLevelWin(store, 30, 0);
    EXPECT_EQ(store.GetInt(keys::LevelsUnlocked), 31);
    EXPECT_EQ(store.GetInt(keys::Score), 200);
    // RecordLevelWin leaves the commit to its caller, so the new level and the score reach storage
    // together.
    EXPECT_TRUE(store.CommitIfChanged());
    EXPECT_EQ(store.commitCount(), commits + 1);

    store.SetInt(keys::LevelsUnlocked, 15);
    game::RecordLevelWin(store, 15, 2);
    EXPECT_EQ(store.GetInt(keys::LevelsUnlocked), 21);
    // This win adds 400 to the 200 already there.
    EXPECT_EQ(store.GetInt(keys::Score), 600);

    // A lower level (or the same level again, now below the unlock) changes neither key.
    store.SetInt(keys::LevelsUnlocked, 8);
    // Without this commit the final check would see the setup's own change from 21 to 8.
    store.CommitIfChanged();
    game::RecordLevelWin(store, 5, 1);
    // Level 15 is won with only 8 unlocked, so a level above the unlocked one counts as little as
    // one below it.
    game::RecordLevelWin(store, 15, 1);
    EXPECT_EQ(store.GetInt(keys::LevelsUnlocked), 8);
    EXPECT_EQ(store.GetInt(keys::Score), 600);
    EXPECT_FALSE(store.CommitIfChanged());
}

// Buys until the menu refuses; returns the count. The slider starts where the menu shows it.
int BuyUntilFull(PreferenceStore& store, const game::Upgrade& upgrade, float& slider) {
    slider = game::SliderValueAtStart(store, upgrade);
    int bought = 0;
    // TryPurchase moves the slider through its reference, and that is what brings the loop to the
    // refusal at the limit.
    while (game::TryPurchase(store, upgrade, slider)) {
        ++bought;
        EXPECT_LE(bought, 10) << upgrade.key;
        // A failed EXPECT does not stop a loop, so the break is what ends it if the purchase is
        // never refused.
        if (bought > 10) {
            break;
        }
    }
    return bought;
}

TEST(Progress, PurchaseLimitsPerUpgrade) {
    struct Case {
        int rifle;
        game::UpgradeKind kind;
        const char* key;
        int purchases;
        float stored;
    };
    using game::UpgradeKind;
    // The stored value leaves out the base the slider starts from. Rifle 2's range goes from 0.2
    // in two steps of 0.4 to 1.0 and stores 0.8. Rifle 1's zoom starts at 0.29 and is still short
    // of the limit after two steps of 0.33, so it takes a third.
    for (Case c : {Case{1, UpgradeKind::Zoom, keys::zoomslider, 3, 0.99f},
                   Case{1, UpgradeKind::Range, keys::rangeslider, 3, 0.99f},
                   Case{1, UpgradeKind::Stability, keys::stabilityslider, 3, 0.99f},
                   Case{2, UpgradeKind::Zoom, keys::zoomslider1, 2, 0.66f},
                   Case{2, UpgradeKind::Range, keys::rangeslider1, 2, 0.8f},
                   Case{2, UpgradeKind::Stability, keys::stabilityslider1, 3, 0.99f}}) {
        PreferenceStore store;
        // Far more than three purchases at 200 cost, so it is the limit that stops the buying and
        // not the score.
        store.SetInt(keys::Score, 10000);
        const game::Upgrade* upgrade = game::FindUpgrade(c.rifle, c.kind);
        ASSERT_NE(upgrade, nullptr);
        EXPECT_STREQ(upgrade->key, c.key);
        float slider = 0;
        EXPECT_EQ(BuyUntilFull(store, *upgrade, slider), c.purchases) << c.key;
        EXPECT_EQ(store.GetFloat(c.key), c.stored) << c.key;
        EXPECT_EQ(store.GetInt(keys::Score), 10000 - 200 * c.purchases) << c.key;
        EXPECT_GE(slider, game::UpgradeLimit) << c.key;
        // Only this upgrade's key was bought.
        for (const game::Upgrade& other : game::Upgrades) {
            // Comparing addresses works because FindUpgrade returns a pointer into this same
            // table.
            EXPECT_EQ(store.HasKey(other.key), &other == upgrade) << other.key;
        }
    }
}

TEST(Progress, RifleTwoZoomAndRangeStopExactlyAtTheLimit) {
    const game::Upgrade& zoom = *game::FindUpgrade(2, game::UpgradeKind::Zoom);
    const game::Upgrade& range = *game::FindUpgrade(2, game::UpgradeKind::Range);
    // Added in the order the purchases add, and compared exactly, because a sum rounded just under
    // the limit would let a third purchase through.
    EXPECT_EQ(zoom.base + zoom.step + zoom.step, 0.99f);
    EXPECT_EQ(range.base + range.step + range.step, 1.0f);
}

TEST(Progress, StabilityAfterTwoPurchasesMeetsThePlayersThreshold) {
    PreferenceStore store;
    // Pays for exactly two purchases at 200.
    store.SetInt(keys::Score, 400);
    const game::Upgrade& stability = *game::FindUpgrade(1, game::UpgradeKind::Stability);
    float slider = game::SliderValueAtStart(store, stability);
    EXPECT_EQ(slider, 0.2f);
    ASSERT_TRUE(game::TryPurchase(store, stability, slider));
    // The slider started at 0.2 but the stored value counts from 0, so it reads 0.33 and then
    // 0.66.
    EXPECT_EQ(store.GetFloat(keys::stabilityslider), 0.33f);
    ASSERT_TRUE(game::TryPurchase(store, stability, slider));
    EXPECT_EQ(store.GetFloat(keys::stabilityslider), 0.66f);
    EXPECT_GE(store.GetFloat(keys::stabilityslider), 0.66f);
    EXPECT_EQ(store.GetInt(keys::Score), 0);
    // Refused for want of score: at this slider position, 0.86, the limits test above still buys a
    // third step.
    EXPECT_FALSE(game::TryPurchase(store, stability, slider));
}

TEST(Progress, TooLittleScoreBuysNothing) {
    PreferenceStore store;
    // One point short of the price.
    store.SetInt(keys::Score, 199);
    store.CommitIfChanged();
    for (const game::Upgrade& upgrade : game::Upgrades) {
        float slider = upgrade.base;
        EXPECT_FALSE(game::TryPurchase(store, upgrade, slider)) << upgrade.key;
        EXPECT_EQ(slider, upgrade.base);
        EXPECT_FALSE(store.HasKey(upgrade.key));
    }
    EXPECT_EQ(store.GetInt(keys::Score), 199);
    EXPECT_FALSE(store.CommitIfChanged());
}

TEST(Progress, UpgradeBasesAndAnUnknownRifle) {
    // The two failed lookups below log on purpose, so the echo is turned off to keep them out of
    // the test output.
    Log::SetEcho(false);
    EXPECT_EQ(game::UpgradeBase(1, game::UpgradeKind::Zoom), 0.29f);
    EXPECT_EQ(game::UpgradeBase(2, game::UpgradeKind::Zoom), 0.33f);
    EXPECT_EQ(game::UpgradeBase(2, game::UpgradeKind::Range), 0.2f);
    Log::Clear();
    EXPECT_EQ(game::FindUpgrade(3, game::UpgradeKind::Zoom), nullptr);
    // An unknown rifle gives a base of 0, and the lookup behind it logs a line, which makes two
    // with the direct call above.
    EXPECT_EQ(game::UpgradeBase(0, game::UpgradeKind::Range), 0.0f);
    EXPECT_EQ(Log::CountContaining("no upgrade for rifle"), 2u);
}

TEST(Progress, DefaultsAreCreatedOnlyWhenAbsent) {
    PreferenceStore fresh;
    game::CreateMissingDefaults(fresh);
    for (const char* key : {keys::LevelsUnlocked, keys::Sound, keys::Music, keys::Blood}) {
        EXPECT_EQ(fresh.GetInt(key), 1) << key;
    }
    // The score is left uncreated, and reading the missing key gives 0 anyway.
    EXPECT_FALSE(fresh.HasKey(keys::Score));
    EXPECT_EQ(fresh.GetInt(keys::Score), 0);

    PreferenceStore played;
    played.SetInt(keys::LevelsUnlocked, 7);
    // A stored 0 is the player's choice, not a missing value, so the defaults must test for the
    // key and not for what it holds.
    played.SetInt(keys::Sound, 0);
    played.SetInt(keys::Blood, 0);
    played.CommitIfChanged();
    game::CreateMissingDefaults(played);
    EXPECT_EQ(played.GetInt(keys::LevelsUnlocked), 7);
    EXPECT_EQ(played.GetInt(keys::Sound), 0);
    EXPECT_EQ(played.GetInt(keys::Music), 1);
    EXPECT_EQ(played.GetInt(keys::Blood), 0);

    // A second menu start finds all four and writes nothing.
    played.CommitIfChanged();
    game::CreateMissingDefaults(played);
    EXPECT_FALSE(played.CommitIfChanged());
}
