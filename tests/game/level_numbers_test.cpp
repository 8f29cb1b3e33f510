/*
 * Pins the level numbering as two runs, 1 to 15 without a clock and 21 to 30 with one, by checking
 * the ends of each run, a few numbers between them, and numbers outside both.
 */
#include "game/LevelNumbers.h"

#include <gtest/gtest.h>

namespace {

namespace levels = game::LevelNumbers;
using levels::LevelList;

// One row per number: its slot, whether the clock runs, the level its win unlocks and the list
// the menu reopens on after it.
TEST(LevelNumbers, EachNumberHasItsSlotClockSuccessorAndList) {
    const struct {
        int level;
        int slot;
        bool timed;
        int next;
        LevelList listOfNext;
    } cases[] = {
        {1, 0, false, 2, LevelList::CampaignFirstPage},
        {9, 8, false, 10, LevelList::CampaignFirstPage},
        {10, 9, false, 11, LevelList::CampaignSecondPage},
        {14, 13, false, 15, LevelList::CampaignSecondPage},
        {15, 14, false, 21, LevelList::Timed},
        {21, 0, true, 22, LevelList::Timed},
        {23, 2, true, 24, LevelList::Timed},
        {30, 9, true, 31, LevelList::Timed},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(levels::LevelSlot(c.level), c.slot) << "level " << c.level;
        EXPECT_TRUE(levels::IsPlayable(c.level)) << "level " << c.level;
        EXPECT_EQ(levels::IsTimed(c.level), c.timed) << "level " << c.level;
        // Winning 15 jumps over the gap to 21. Winning 30 gives 31, which is not playable, yet
        // ListOf must still answer Timed for it.
        EXPECT_EQ(levels::NextLevel(c.level), c.next) << "level " << c.level;
        EXPECT_EQ(levels::ListOf(levels::NextLevel(c.level)), c.listOfNext) << "level " << c.level;
    }
}

TEST(LevelNumbers, NumbersOutsideBothRunsSelectNothing) {
    // 16 and 20 border the gap, 0 and 31 lie just past the outer ends. Their slot is -1, so a
    // caller has to check before indexing with it.
    for (int level : {0, 16, 20, 31, -3, 99}) {
        EXPECT_EQ(levels::LevelSlot(level), -1) << "level " << level;
        EXPECT_FALSE(levels::IsPlayable(level)) << "level " << level;
    }
}

}  // namespace
