/*
 * Checks which times BestTimes accepts, how they pass through the file beside the preferences, and
 * which store Current() answers from. Later tests build a new BestTimes on the same path, so what
 * they see has come from disk. The preference store outlives a test, so the test that points it at
 * a folder ends by opening memory again.
 */
#include <cmath>
#include <limits>

#include "MenuFixture.h"
#include "engine/Log.h"
#include "infantry/level/BestTimes.h"

using namespace engine;

namespace {

TEST(BestTimes, OnlyAFasterPlayableTimeReplacesTheBest) {
    BestTimes times;
    EXPECT_FALSE(times.Best("Infantry"));
    EXPECT_TRUE(times.Record("Infantry", 80));
    EXPECT_FALSE(times.Record("Infantry", 80)) << "a tie is no new best";
    EXPECT_FALSE(times.Record("Infantry", 95));
    EXPECT_TRUE(times.Record("Infantry", 61.5f));
    // Zero and -3 are below 61.5, so comparing with the best alone would let them in.
    for (float refused : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity()}) {
        EXPECT_FALSE(times.Record("Infantry", refused)) << refused;
    }
    EXPECT_EQ(times.Best("Infantry"), 61.5f);
    EXPECT_FALSE(times.Best("Other"));
}

TEST(BestTimes, TheFileRoundTripsBesideThePreferencesAndLeavesNoTemporary) {
    PreferenceFolder folder;
    EXPECT_EQ(BestTimes::FileBeside(folder.Preferences()), folder.BestTimes());
    BestTimes(folder.BestTimes()).Record("Infantry", 42.25f);
    // Has to load Infantry before writing Range, or the file would lose the first entry.
    BestTimes(folder.BestTimes()).Record("Range", 10);
    BestTimes again(folder.BestTimes());
    EXPECT_EQ(again.Best("Infantry"), 42.25f);
    EXPECT_EQ(again.Best("Range"), 10.0f);
    EXPECT_FALSE(std::filesystem::exists(folder.BestTimes().string() + ".tmp"));
}

TEST(BestTimes, DamagedFilesReadAsNoBestTimesWithOneLineEach) {
    // One bad entry discards the whole file: Infantry's valid 20 is dropped because Range is null.
    // 1e999 is beyond what a double can hold.
    for (const char* damaged :
         {"", "not json", "[1, 2]", "{\"Infantry\": -3}", "{\"Infantry\": \"fast\"}",
          "{\"Infantry\": 20, \"Range\": null}", "{\"Infantry\": 1e999}"}) {
        PreferenceFolder folder;
        folder.Write(damaged);
        Log::SetEcho(false);
        Log::Clear();
        BestTimes times(folder.BestTimes());
        EXPECT_FALSE(times.Best("Infantry")) << damaged;
        EXPECT_EQ(Log::Lines().size(), 1u) << damaged;
        EXPECT_TRUE(Log::Contains(folder.BestTimes().string())) << damaged;
    }
}

// With the preferences in memory the best times stay in memory, across the level's reloads.
TEST(BestTimes, AnInMemoryStoreKeepsTheTimesInMemory) {
    OpenStore({});
    BestTimes::Current().Record("MemoryOnly", 30);
    EXPECT_TRUE(BestTimes::Current().file().empty());
    EXPECT_EQ(BestTimes::Current().Best("MemoryOnly"), 30.0f);
}

TEST(BestTimes, TheCurrentTimesFollowThePreferenceFile) {
    PreferenceFolder folder;
    // Written before the store opens, so Current() must pick it up from the file.
    BestTimes(folder.BestTimes()).Record("Infantry", 50);
    OpenStore(folder.Preferences());
    EXPECT_EQ(BestTimes::Current().Best("Infantry"), 50.0f);
    OpenStore({});
    EXPECT_FALSE(BestTimes::Current().Best("Infantry"));
}

}  // namespace
