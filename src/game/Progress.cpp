/*
 * Applies the rules for level unlocks, score and rifle upgrades to a preference store. Score and
 * unlocks are read from the store at each use, not cached here. The points RecordLevelWin adds are
 * what TryPurchase spends.
 */
#include "game/Progress.h"

#include "engine/Log.h"
#include "game/LevelNumbers.h"

namespace game {

int UnlockedAfterWin(int unlocked, int wonLevel) {
    if (wonLevel != unlocked) {
        return unlocked;
    }
    return LevelNumbers::NextLevel(unlocked);
}

bool RecordLevelWin(engine::PreferenceStore& store, int level, int headShot, int reward) {
    const int unlocked = store.GetInt(ProgressKeys::LevelsUnlocked, 0);
    // Replaying an older level stops here, before any write, so it pays nothing.
    if (level != unlocked) {
        return false;
    }
    const int points = reward + (headShot > 0 ? HeadShotBonus : 0);
    store.SetInt(ProgressKeys::LevelsUnlocked, UnlockedAfterWin(unlocked, level));
    store.SetInt(ProgressKeys::Score, store.GetInt(ProgressKeys::Score, 0) + points);
    return true;
}

void CreateMissingDefaults(engine::PreferenceStore& store) {
    for (const char* key : {ProgressKeys::LevelsUnlocked, ProgressKeys::Sound, ProgressKeys::Music,
                            ProgressKeys::Blood}) {
        // Tests for presence, not value: a stored 0, such as sound switched off, survives.
        if (!store.HasKey(key)) {
            store.SetInt(key, 1);
        }
    }
}

const Upgrade* FindUpgrade(int rifle, UpgradeKind kind) {
    for (const Upgrade& upgrade : Upgrades) {
        if (upgrade.rifle == rifle && upgrade.kind == kind) {
            return &upgrade;
        }
    }
    engine::Log::Error("Progress: no upgrade for rifle ", rifle, " (rifles are 1 and 2)");
    return nullptr;
}

float UpgradeBase(int rifle, UpgradeKind kind) {
    const Upgrade* upgrade = FindUpgrade(rifle, kind);
    return upgrade ? upgrade->base : 0.0f;
}

float SliderValueAtStart(const engine::PreferenceStore& store, const Upgrade& upgrade) {
    return store.GetFloat(upgrade.key, 0.0f) + upgrade.base;
}

bool TryPurchase(engine::PreferenceStore& store, const Upgrade& upgrade, float& sliderValue) {
    int score = store.GetInt(ProgressKeys::Score, 0);
    // The limit is tested before the step is added, so the value can pass it: rifle 1 zoom goes
    // 0.29, 0.62, 0.95, 1.28, and only then is refused.
    bool canBuy = score >= UpgradePrice && sliderValue < UpgradeLimit;
    if (!canBuy) {
        return false;
    }
    sliderValue += upgrade.step;
    // The key holds the bought amount without the base, which SliderValueAtStart adds back.
    store.SetFloat(upgrade.key, store.GetFloat(upgrade.key, 0.0f) + upgrade.step);
    store.SetInt(ProgressKeys::Score, score - UpgradePrice);
    return true;
}

}  // namespace game
