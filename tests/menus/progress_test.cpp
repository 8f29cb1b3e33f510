/*
 * Checks the progress rules as plain functions over a PreferenceStore, with no scene or engine.
 * Each test that stores anything makes its own store, so none depends on another's keys. The rules
 * covered are which level a win unlocks and what it pays, how far each rifle upgrade can be
 * bought, and which defaults a first start writes. CommitIfChanged doubles as a probe: it returns
 * false when nothing has changed since the last commit.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Preferences.h"
#include "menus/Progress.h"

using engine::Log;
using engine::PreferenceStore;
namespace keys = menus::ProgressKeys;

// Only a win at the highest unlocked level moves the unlock, normally by one. After 15 it jumps to
// 21, and 30 gives 31, one past the last level button. Winning 5 with 8 unlocked leaves 8.
TEST(Progress, UnlockRule) {
    struct Case {
        int unlocked, won, expected;
    };
    for (Case c : {Case{1, 1, 2}, Case{14, 14, 15}, Case{15, 15, 21}, Case{21, 21, 22},
                   Case{29, 29, 30}, Case{30, 30, 31}, Case{8, 5, 8}, Case{15, 14, 15}}) {
        EXPECT_EQ(menus::UnlockedAfterWin(c.unlocked, c.won), c.expected)
            << "unlocked " << c.unlocked << ", won " << c.won;
    }
}

TEST(Progress, WinningTheHighestLevelPaysOnceInOneCommit) {
    PreferenceStore store;
    store.SetInt(keys::LevelsUnlocked, 30);
    // The setup is committed first, so the count taken next covers only what the win itself
    // changes.
    store.CommitIfChanged();
    int commits = store.commitCount();

    menus::RecordLevelWin(store, 30, 0);
    EXPECT_EQ(store.GetInt(keys::LevelsUnlocked), 31);
    EXPECT_EQ(store.GetInt(keys::Score), 200);
    // RecordLevelWin leaves the commit to its caller, so the new unlock and the score are saved
    // together, not one without the other.
    EXPECT_TRUE(store.CommitIfChanged());
    EXPECT_EQ(store.commitCount(), commits + 1);

    store.SetInt(keys::LevelsUnlocked, 15);
    menus::RecordLevelWin(store, 15, 2);
    EXPECT_EQ(store.GetInt(keys::LevelsUnlocked), 21);
    // The pay varies with the last argument: the win with 0 paid 200, and this one with 2 adds
    // 400.
    EXPECT_EQ(store.GetInt(keys::Score), 600);

    // A lower level (or the same level again, now below the unlock) changes neither key.
    store.SetInt(keys::LevelsUnlocked, 8);
    store.CommitIfChanged();
    menus::RecordLevelWin(store, 5, 1);
    // Level 15 is above the stored 8, and this win counts for nothing either: the level won must
    // equal the stored unlock.
    menus::RecordLevelWin(store, 15, 1);
    EXPECT_EQ(store.GetInt(keys::LevelsUnlocked), 8);
    EXPECT_EQ(store.GetInt(keys::Score), 600);
    EXPECT_FALSE(store.CommitIfChanged());
}

// Buys until the menu refuses; returns the count. The slider starts where the menu shows it.
int BuyUntilFull(PreferenceStore& store, const menus::Upgrade& upgrade, float& slider) {
    slider = menus::SliderValueAtStart(store, upgrade);
    int bought = 0;
    while (menus::TryPurchase(store, upgrade, slider)) {
        ++bought;
        EXPECT_LE(bought, 10) << upgrade.key;
        // EXPECT_LE only reports and does not leave the function, so this break is what ends a
        // loop whose purchases never run out.
        if (bought > 10) {
            break;
        }
    }
    return bought;
}

TEST(Progress, PurchaseLimitsPerUpgrade) {
    struct Case {
        int rifle;
        menus::UpgradeKind kind;
        const char* key;
        int purchases;
        float stored;
    };
    using menus::UpgradeKind;
    for (Case c : {Case{1, UpgradeKind::Zoom, keys::zoomslider, 3, 0.99f},
                   Case{1, UpgradeKind::Range, keys::rangeslider, 3, 0.99f},
                   Case{1, UpgradeKind::Stability, keys::stabilityslider, 3, 0.99f},
                   Case{2, UpgradeKind::Zoom, keys::zoomslider1, 2, 0.66f},
                   Case{2, UpgradeKind::Range, keys::rangeslider1, 2, 0.8f},
                   Case{2, UpgradeKind::Stability, keys::stabilityslider1, 3, 0.99f}}) {
        PreferenceStore store;
        // 10000 pays for 50 purchases at 200 each, so the slider's limit ends the buying, not the
        // score.
        store.SetInt(keys::Score, 10000);
        const menus::Upgrade* upgrade = menus::FindUpgrade(c.rifle, c.kind);
        ASSERT_NE(upgrade, nullptr);
        EXPECT_STREQ(upgrade->key, c.key);
        float slider = 0;
        EXPECT_EQ(BuyUntilFull(store, *upgrade, slider), c.purchases) << c.key;
        // The stored value and the slider are separate numbers. For rifle 2's zoom the base and
        // two steps come to 0.99, while two purchases store 0.66.
        EXPECT_EQ(store.GetFloat(c.key), c.stored) << c.key;
        EXPECT_EQ(store.GetInt(keys::Score), 10000 - 200 * c.purchases) << c.key;
        EXPECT_GE(slider, menus::UpgradeLimit) << c.key;
        // Only this upgrade's key was bought.
        for (const menus::Upgrade& other : menus::Upgrades) {
            // Comparing addresses works because FindUpgrade returns a pointer into the Upgrades
            // table itself. The loop must therefore take its entries by reference.
            EXPECT_EQ(store.HasKey(other.key), &other == upgrade) << other.key;
        }
    }
}

// The sums are added step by step in float and compared exactly, because the count of two
// purchases rests on them. A result rounded to just under the limit would let a third purchase
// through.
TEST(Progress, RifleTwoZoomAndRangeStopExactlyAtTheLimit) {
    const menus::Upgrade& zoom = *menus::FindUpgrade(2, menus::UpgradeKind::Zoom);
    const menus::Upgrade& range = *menus::FindUpgrade(2, menus::UpgradeKind::Range);
    EXPECT_EQ(zoom.base + zoom.step + zoom.step, 0.99f);
    EXPECT_EQ(range.base + range.step + range.step, 1.0f);
}

TEST(Progress, StabilityAfterTwoPurchasesMeetsThePlayersThreshold) {
    PreferenceStore store;
    // 400 is the price of exactly two purchases.
    store.SetInt(keys::Score, 400);
    const menus::Upgrade& stability = *menus::FindUpgrade(1, menus::UpgradeKind::Stability);
    float slider = menus::SliderValueAtStart(store, stability);
    EXPECT_EQ(slider, 0.2f);
    ASSERT_TRUE(menus::TryPurchase(store, stability, slider));
    EXPECT_EQ(store.GetFloat(keys::stabilityslider), 0.33f);
    ASSERT_TRUE(menus::TryPurchase(store, stability, slider));
    EXPECT_EQ(store.GetFloat(keys::stabilityslider), 0.66f);
    // The threshold is inclusive, so a stored value even slightly below 0.66f would miss it after
    // two purchases.
    EXPECT_GE(store.GetFloat(keys::stabilityslider), 0.66f);
    EXPECT_EQ(store.GetInt(keys::Score), 0);
    // This upgrade allows three purchases, so the refusal comes from the score of 0, not from a
    // full slider.
    EXPECT_FALSE(menus::TryPurchase(store, stability, slider));
}

TEST(Progress, TooLittleScoreBuysNothing) {
    PreferenceStore store;
    // One point below the price of 200.
    store.SetInt(keys::Score, 199);
    store.CommitIfChanged();
    for (const menus::Upgrade& upgrade : menus::Upgrades) {
        float slider = upgrade.base;
        EXPECT_FALSE(menus::TryPurchase(store, upgrade, slider)) << upgrade.key;
        // A refused purchase must leave the caller's slider alone, or the menu would show an
        // upgrade that was not bought.
        EXPECT_EQ(slider, upgrade.base);
        EXPECT_FALSE(store.HasKey(upgrade.key));
    }
    EXPECT_EQ(store.GetInt(keys::Score), 199);
    EXPECT_FALSE(store.CommitIfChanged());
}

TEST(Progress, UpgradeBasesAndAnUnknownRifle) {
    Log::SetEcho(false);
    EXPECT_EQ(menus::UpgradeBase(1, menus::UpgradeKind::Zoom), 0.29f);
    EXPECT_EQ(menus::UpgradeBase(2, menus::UpgradeKind::Zoom), 0.33f);
    EXPECT_EQ(menus::UpgradeBase(2, menus::UpgradeKind::Range), 0.2f);
    // Clearing the log here makes the count below cover just the two lookups that follow.
    Log::Clear();
    EXPECT_EQ(menus::FindUpgrade(3, menus::UpgradeKind::Zoom), nullptr);
    // An unknown rifle gives a null upgrade or a base of 0, and each of the two lookups logs its
    // message.
    EXPECT_EQ(menus::UpgradeBase(0, menus::UpgradeKind::Range), 0.0f);
    EXPECT_EQ(Log::CountContaining("no upgrade for rifle"), 2u);
}

TEST(Progress, DefaultsAreCreatedOnlyWhenAbsent) {
    PreferenceStore fresh;
    menus::CreateMissingDefaults(fresh);
    for (const char* key : {keys::LevelsUnlocked, keys::Sound, keys::Music, keys::Blood}) {
        EXPECT_EQ(fresh.GetInt(key), 1) << key;
    }
    // Score is deliberately not among the defaults: it stays absent and reads as 0.
    EXPECT_FALSE(fresh.HasKey(keys::Score));
    EXPECT_EQ(fresh.GetInt(keys::Score), 0);

    PreferenceStore played;
    played.SetInt(keys::LevelsUnlocked, 7);
    // A stored 0 is a setting, not a missing key, so the defaults must test for the key and not
    // for its value. Music is the one key left out here, and the one that gets created.
    played.SetInt(keys::Sound, 0);
    played.SetInt(keys::Blood, 0);
    played.CommitIfChanged();
    menus::CreateMissingDefaults(played);
    EXPECT_EQ(played.GetInt(keys::LevelsUnlocked), 7);
    EXPECT_EQ(played.GetInt(keys::Sound), 0);
    EXPECT_EQ(played.GetInt(keys::Music), 1);
    EXPECT_EQ(played.GetInt(keys::Blood), 0);

    // A second menu start finds all four and writes nothing.
    played.CommitIfChanged();
    menus::CreateMissingDefaults(played);
    EXPECT_FALSE(played.CommitIfChanged());
}
