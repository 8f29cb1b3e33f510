#pragma once

// The numbers of the levels and what follows from a number: which level slot of the gameplay
// scene it plays, whether its clock runs, which level its win unlocks and on which list the menu
// shows it. Every rule about level numbers stands here.
namespace game::LevelNumbers {

// The campaign: 1 to 15, untimed, one level slot each, on two list pages (1-10, 11-15).
inline constexpr int FirstLevel = 1;
inline constexpr int LastUntimedLevel = 15;
inline constexpr int LastFirstPageLevel = 10;
// The timed levels: 21 to 30 replay slots 0 to 9 with the countdown clock. 16 to 20 never
// become playable; 31 marks that everything is won.
inline constexpr int FirstTimedLevel = 21;
inline constexpr int LastTimedLevel = 30;
inline constexpr int AllWon = LastTimedLevel + 1;

// The level slot a number plays: 0..14, or -1 when the number selects nothing.
constexpr int LevelSlot(int level) {
    if (level >= FirstLevel && level <= LastUntimedLevel) {
        return level - FirstLevel;
    }
    if (level >= FirstTimedLevel && level <= LastTimedLevel) {
        return level - FirstTimedLevel;
    }
    return -1;
}

constexpr bool IsPlayable(int level) {
    return LevelSlot(level) >= 0;
}

// Timed levels run the countdown clock.
constexpr bool IsTimed(int level) {
    return level >= FirstTimedLevel;
}

// The level a win of `level` unlocks: the next number, with 16 to 20 skipped.
constexpr int NextLevel(int level) {
    return level == LastUntimedLevel ? FirstTimedLevel : level + 1;
}

// Where the menu's level lists show a level.
enum class LevelList { CampaignFirstPage, CampaignSecondPage, Timed };

constexpr LevelList ListOf(int level) {
    if (level <= LastFirstPageLevel) {
        return LevelList::CampaignFirstPage;
    }
    return level <= LastUntimedLevel ? LevelList::CampaignSecondPage : LevelList::Timed;
}

// What a command line or a log says of the numbers.
inline constexpr const char* Description = "levels are 1 to 15 and 21 to 30";

}  // namespace game::LevelNumbers
