/*
 * Checks that Log keeps its lines for searching, puts a prefix on warnings and errors, and drops
 * the oldest lines in a long run.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"

using engine::Log;

TEST(Log, KeepsLinesForSearchAndPrefixesWarningsAndErrors) {
    Log::SetEcho(false);
    Log::Clear();
    Log::Info("Inside win panal : ", 3);
    Log::Warning("scene.json: missing field");
    Log::Error("boom");
    EXPECT_TRUE(Log::Contains("Inside win panal : 3"));
    EXPECT_FALSE(Log::Contains("Inside win panal : 4"));
    EXPECT_EQ(Log::Lines()[1], "warning: scene.json: missing field");
    EXPECT_EQ(Log::Lines()[2], "error: boom");
    // Counts lines, not occurrences: the first line holds several but counts once, and "error:
    // boom" has none.
    EXPECT_EQ(Log::CountContaining("i"), 2u);
}

TEST(Log, KeepsOnlyTheNewestLinesSoALongRunStaysSmall) {
    Log::SetEcho(false);
    Log::Clear();
    for (int i = 0; i < 25000; ++i) {
        Log::Info("level ", i);
    }
    EXPECT_LE(Log::Lines().size(), 10000u);
    // With 5000 lines kept, 20000 to 24999 are sure to be there.
    EXPECT_GE(Log::Lines().size(), 5000u);
    EXPECT_EQ(Log::Lines().back(), "level 24999");
    EXPECT_TRUE(Log::Contains("level 20000"));
    EXPECT_FALSE(Log::Contains("level 4999")) << "the oldest are gone";
}
