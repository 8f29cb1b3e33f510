#pragma once

#include <array>

#include "engine/Preferences.h"

// The progress that outlives a run of the game: the eleven preference keys and the rules for
// their values. Menus and the level run read and write the keys through the store directly.
namespace game {

// Each constant is named exactly as its key. Every read passes 0 or 0.0 as the default.
namespace ProgressKeys {
inline constexpr const char* LevelsUnlocked = "LevelsUnlocked";  // int: highest startable level
inline constexpr const char* Score = "Score";                    // int: points, never negative
inline constexpr const char* Sound = "Sound";                    // int: 1 on, 0 off
inline constexpr const char* Music = "Music";                    // int: 1 on, 0 off
inline constexpr const char* Blood = "Blood";                    // int: 1 on, 0 off
// Floats: the upgrade amount bought, 0.0 before the first purchase. "1" marks rifle 2.
inline constexpr const char* zoomslider = "zoomslider";
inline constexpr const char* rangeslider = "rangeslider";
inline constexpr const char* stabilityslider = "stabilityslider";
inline constexpr const char* zoomslider1 = "zoomslider1";
inline constexpr const char* rangeslider1 = "rangeslider1";
inline constexpr const char* stabilityslider1 = "stabilityslider1";
}  // namespace ProgressKeys

inline constexpr int LevelReward = 200;    // points for a won level
inline constexpr int HeadShotBonus = 200;  // further points when a head shot was registered
inline constexpr int UpgradePrice = 200;   // points per upgrade purchase

// The unlock rule: only winning the highest unlocked level unlocks the next; after 15 comes 21,
// and 31 (after 30) marks that everything is won. Levels 16 to 20 never become playable.
int UnlockedAfterWin(int unlocked, int wonLevel);

// Called by the level run when a level is won. When the level is the highest unlocked one,
// unlocks the next and pays `reward` (plus the bonus when headShot > 0), both in the same
// frame so they land in one commit, and returns true; any other level changes nothing.
bool RecordLevelWin(engine::PreferenceStore& store, int level, int headShot,
                    int reward = LevelReward);

// Called by the main menu at its start: LevelsUnlocked, Sound, Music and Blood become 1, in
// that order, each only when the store does not hold it yet.
void CreateMissingDefaults(engine::PreferenceStore& store);

enum class UpgradeKind { Zoom, Range, Stability };

struct Upgrade {
    int rifle;  // 1 or 2, as the chosen rifle
    UpgradeKind kind;
    const char* key;  // float key holding the amount bought
    float step;       // added per purchase, to the slider and to the key
    float base;       // what the slider shows before any purchase
};

inline constexpr std::array<Upgrade, 6> Upgrades{{
    {1, UpgradeKind::Zoom, ProgressKeys::zoomslider, 0.33f, 0.29f},
    {1, UpgradeKind::Range, ProgressKeys::rangeslider, 0.33f, 0.1f},
    {1, UpgradeKind::Stability, ProgressKeys::stabilityslider, 0.33f, 0.2f},
    {2, UpgradeKind::Zoom, ProgressKeys::zoomslider1, 0.33f, 0.33f},
    {2, UpgradeKind::Range, ProgressKeys::rangeslider1, 0.4f, 0.2f},
    {2, UpgradeKind::Stability, ProgressKeys::stabilityslider1, 0.33f, 0.2f},
}};

// A slider showing this much or more is fully upgraded.
inline constexpr float UpgradeLimit = 0.99f;

// The table row of a rifle's upgrade; null (with a log line) for a rifle other than 1 or 2.
const Upgrade* FindUpgrade(int rifle, UpgradeKind kind);
// The row's base; 0 for an unknown rifle.
float UpgradeBase(int rifle, UpgradeKind kind);
// What the menu slider shows at menu start: the amount bought plus the base. The slider clamps
// it to its own range.
float SliderValueAtStart(const engine::PreferenceStore& store, const Upgrade& upgrade);

// One press of an upgrade button: buys only when Score >= 200 and the slider shows less than
// 0.99. Then the slider and the key (read and written again) grow by the step and Score drops
// by 200. Returns whether it bought (the menu plays its sound only then).
bool TryPurchase(engine::PreferenceStore& store, const Upgrade& upgrade, float& sliderValue);

}  // namespace game
