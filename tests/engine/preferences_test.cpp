/*
 * Tests how PreferenceStore keeps typed values in a checksummed text file, with the previous
 * generation beside it as prefs.txt.bak. The usual path is to put known bytes at the file, the
 * backup or both, open a store on them, then check the values it gives, what it logged and which
 * files a commit leaves. Log is shared by the whole process, so the fixture clears it first and
 * line counts start from zero. Saved values are read back through a second store or as raw bytes,
 * because the store that set them answers from memory. Two tests also use the static Preferences
 * facade and its one current store.
 */
#include "engine/Preferences.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <limits>
#include <random>
#include <sstream>
#include <utility>

#include <sys/stat.h>

#include "engine/Crc32.h"
#include "engine/Log.h"

using engine::Log;
using engine::PreferenceStore;
namespace fs = std::filesystem;

namespace {

// Gives an empty string for a missing file as well as for an empty one, which is why
// CommitTwoGenerations asserts that what it read is not empty. Binary mode keeps the bytes as they
// are for exact comparison.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before a
// store opens it. The length comes from the view, so contents with NUL bytes are written whole.
void WriteText(const fs::path& file, std::string_view text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), text.size());
}

// A file with a correct header around any body, for bodies damaged past the checksum.
std::string WithHeader(std::string_view body) {
    // The size must go out before std::hex, which stays in force for later numbers: the 16-byte
    // body of the Score 200 case would otherwise be announced as 10. The width and fill give the
    // checksum its eight digits, leading zeros included.
    std::ostringstream file;
    file << "longshot-prefs 1 " << body.size() << ' ' << std::hex << std::setw(8)
         << std::setfill('0') << engine::Crc32(body) << '\n'
         << body;
    return file.str();
}

class PreferencesTest : public ::testing::Test {
protected:
    // mkdtemp replaces the six X characters inside the string itself, so the buffer must be
    // writable and dir may be set only after the call. A folder of its own lets a test count and
    // compare files without meeting those of another test.
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        std::string pattern = (fs::temp_directory_path() / "longshot-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir / "prefs.txt";
        backup = dir / "prefs.txt.bak";
    }
    void TearDown() override { fs::remove_all(dir); }

    // The old file as the backup and the new one as the file, as two commits leave them.
    void CommitTwoGenerations() {
        // The first commit creates the file with 3 and 400, and the second moves it to the backup
        // and writes 4 and 600. As the generations differ in both ints, a test can tell from one
        // value which of them was loaded. The float is set once and carried into the second
        // generation.
        PreferenceStore store(file);
        store.SetInt("LevelsUnlocked", 3);
        store.SetInt("Score", 400);
        store.SetFloat("zoomslider", 0.33f);
        store.Commit();
        store.SetInt("LevelsUnlocked", 4);
        store.SetInt("Score", 600);
        store.Commit();
        oldGood = ReadText(backup);
        newGood = ReadText(file);
        ASSERT_FALSE(oldGood.empty());
        ASSERT_FALSE(newGood.empty());
    }

    // Loads a damaged file over the good backup: the backup's values, one log line naming the
    // file; then a commit keeps the good backup and sets the damage apart.
    void ExpectDamageRecovered(std::string_view damaged, const std::string& what) {
        SCOPED_TRACE(what);
        // The file, the backup and the damaged copy are reset on each call, because the commit at
        // the end of the previous call changed them. A leftover prefs.txt.damaged could otherwise
        // pass for the one this call should produce.
        WriteText(file, damaged);
        WriteText(backup, oldGood);
        fs::remove(dir / "prefs.txt.damaged");
        Log::Clear();
        PreferenceStore store(file);
        EXPECT_EQ(store.GetInt("LevelsUnlocked"), 3);
        EXPECT_EQ(store.GetInt("Score"), 400);
        EXPECT_EQ(store.GetFloat("zoomslider"), 0.33f);
        ASSERT_EQ(Log::Lines().size(), 1u);
        EXPECT_NE(Log::Lines()[0].find(file.string() + " is damaged"), std::string::npos);
        // The commit needs a changed value: 800 differs from the 400 just loaded from the backup.
        // Writing must then move the damaged file aside instead of making it the backup, or the
        // one good generation would be lost.
        store.SetInt("Score", 800);
        EXPECT_TRUE(store.CommitIfChanged());
        EXPECT_EQ(ReadText(backup), oldGood);
        EXPECT_EQ(ReadText(dir / "prefs.txt.damaged"), damaged);
        EXPECT_EQ(PreferenceStore(file).GetInt("Score"), 800);
    }

    fs::path dir, file, backup;
    // Exact bytes of the two generations, filled by CommitTwoGenerations and empty in tests that
    // do not call it. ExpectDamageRecovered writes oldGood as the backup, so it needs that call
    // first.
    std::string oldGood, newGood;
};

}  // namespace

TEST(Crc32, MatchesTheCommonCheckValue) {
    EXPECT_EQ(engine::Crc32("123456789"), 0xCBF43926u);
    // Empty input gives 0, so a header with size 0 and checksum 00000000 is right for an empty
    // body. The malformed header cases below build on that: their one fault is the part they
    // change.
    EXPECT_EQ(engine::Crc32(""), 0u);
}

TEST_F(PreferencesTest, RoundTripsIntsFloatsAndOddKeys) {
    // Keys that could break a line-based, quoted format. The NUL key needs its explicit length of
    // 6, or the string would end after "nul". The key made of a backslash, x, 4 and 1 must come
    // back as those four characters and not as the letter A, and the last key looks like a whole
    // line of the file.
    const std::vector<std::pair<std::string, int>> ints = {{"LevelsUnlocked", 21},
                                                           {"min", INT_MIN},
                                                           {"max", INT_MAX},
                                                           {"", -1},
                                                           {"with space", 0},
                                                           {"quote\" and \\slash", 7},
                                                           {"new\nline\ttab", 8},
                                                           {std::string("nul\0in", 6), 9},
                                                           {"\xff\xfe not utf-8", 10},
                                                           {"\x7f\x01", 11},
                                                           {"üñí ✓", 12},
                                                           {"\"", 13},
                                                           {"\\x41", 14},
                                                           {"int \"k\" 1", 15}};
    std::vector<float> floats = {0.33f,
                                 0.1f,
                                 -0.0f,
                                 1.0f,
                                 std::numeric_limits<float>::denorm_min(),
                                 std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::lowest(),
                                 std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::quiet_NaN()};
    // A fixed seed gives the same 2000 bit patterns on each run, so a failing index can be
    // reproduced. Taking raw bits instead of a numeric range also reaches denormals, huge values
    // and NaNs. The cast to uint32_t is needed because the generator's result type may be wider
    // than a float, which bit_cast refuses.
    std::mt19937 random(7);
    for (int i = 0; i < 2000; ++i) {
        floats.push_back(std::bit_cast<float>(static_cast<uint32_t>(random())));
    }
    {
        PreferenceStore store(file);
        for (const auto& [key, value] : ints) {
            store.SetInt(key, value);
        }
        for (size_t i = 0; i < floats.size(); ++i) {
            store.SetFloat("float " + std::to_string(i), floats[i]);
        }
        EXPECT_TRUE(store.CommitIfChanged());
    }
    PreferenceStore loaded(file);
    EXPECT_TRUE(Log::Lines().empty());
    for (const auto& [key, value] : ints) {
        EXPECT_TRUE(loaded.HasKey(key)) << key;
        // The default 99 is none of the stored values, so a key that was lost or came back as a
        // float cannot pass by accident.
        EXPECT_EQ(loaded.GetInt(key, 99), value) << key;
    }
    for (size_t i = 0; i < floats.size(); ++i) {
        float value = loaded.GetFloat("float " + std::to_string(i), 99.0f);
        // A NaN has to come back as a NaN, but its exact bits are not required. Other values are
        // compared as bits, since == would accept 0.0f for -0.0f.
        if (std::isnan(floats[i])) {
            EXPECT_TRUE(std::isnan(value)) << i;
        } else {
            EXPECT_EQ(std::bit_cast<uint32_t>(value), std::bit_cast<uint32_t>(floats[i])) << i;
        }
    }
    // Nothing changed since loading: quitting writes nothing.
    loaded.Commit();
    EXPECT_EQ(loaded.commitCount(), 0);
}

TEST_F(PreferencesTest, AKeyHoldsOneTypeAndAbsentKeysReadTheDefault) {
    PreferenceStore store(file);
    EXPECT_FALSE(store.HasKey("Score"));
    EXPECT_EQ(store.GetInt("Score"), 0);
    EXPECT_EQ(store.GetInt("Score", 5), 5);
    EXPECT_EQ(store.GetFloat("zoomslider"), 0.0f);

    store.SetInt("k", 3);
    EXPECT_EQ(store.GetInt("k"), 3);
    // Reading with the other type gives the caller's default and does not convert: the stored int
    // 3 read as a float gives 2.5, not 3.0. Setting the key as a float then replaces the int, so
    // the two types never live side by side under one key.
    EXPECT_EQ(store.GetFloat("k", 2.5f), 2.5f);
    store.SetFloat("k", 1.5f);
    EXPECT_EQ(store.GetFloat("k"), 1.5f);
    EXPECT_EQ(store.GetInt("k", -4), -4);
    EXPECT_TRUE(store.HasKey("k"));

    store.SetInt("other", 1);
    store.DeleteKey("k");
    EXPECT_FALSE(store.HasKey("k"));
    EXPECT_TRUE(store.CommitIfChanged());
    EXPECT_FALSE(PreferenceStore(file).HasKey("k"));
    // One key is left at this point, so emptying the store is a change and must be written.
    // Otherwise the deleted key would return at the next load.
    store.DeleteAll();
    EXPECT_TRUE(store.CommitIfChanged());
    EXPECT_FALSE(PreferenceStore(file).HasKey("other"));
}

TEST_F(PreferencesTest, OnlyRealChangesAreWritten) {
    PreferenceStore store(file);
    // A fresh store that nothing touched writes nothing, not even on quit.
    store.Commit();
    EXPECT_FALSE(fs::exists(file));

    // The menu writes three keys every frame.
    for (int frame = 0; frame < 100; ++frame) {
        // The first frame adds the keys and commits. The other 99 set equal values, so they must
        // not touch the disk, and the count stays at 1.
        store.SetInt("Sound", 1);
        store.SetInt("Music", 1);
        store.SetInt("Blood", 0);
        EXPECT_EQ(store.CommitIfChanged(), frame == 0) << frame;
    }
    EXPECT_EQ(store.commitCount(), 1);

    // A value changed and set back within one frame is no change.
    store.SetInt("Blood", 1);
    store.SetInt("Blood", 0);
    EXPECT_FALSE(store.CommitIfChanged());
    // NaN does not equal itself, so a plain == between the value held and the value saved would
    // see a change on every frame. Setting it a second time must count as no change, which leaves
    // the count at 2: the menu's commit and this one.
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(store.CommitIfChanged());
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(store.CommitIfChanged());
    store.Commit();
    EXPECT_EQ(store.commitCount(), 2);

    // Two keys in one frame land in one commit; the same int as a float is a change.
    store.SetInt("LevelsUnlocked", 2);
    store.SetInt("Score", 200);
    EXPECT_TRUE(store.CommitIfChanged());
    store.SetFloat("Score", 200.0f);
    EXPECT_TRUE(store.CommitIfChanged());
    EXPECT_EQ(store.commitCount(), 4);
    EXPECT_EQ(PreferenceStore(file).GetFloat("Score"), 200.0f);
}

TEST_F(PreferencesTest, InMemoryStoreCountsCommitsButWritesNoFile) {
    // A store without a path follows the same rules for what counts as a change, so commitCount
    // means the same with and without a file. Setting 200 again before Commit adds nothing, and
    // the count stays at 1.
    PreferenceStore store;
    store.SetInt("Score", 200);
    EXPECT_TRUE(store.CommitIfChanged());
    EXPECT_FALSE(store.CommitIfChanged());
    store.SetInt("Score", 200);
    store.Commit();
    EXPECT_EQ(store.commitCount(), 1);
    EXPECT_EQ(store.GetInt("Score"), 200);
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(PreferencesTest, EachCommitKeepsThePreviousFileAsTheBackup) {
    CommitTwoGenerations();
    // The backup has the same format as the file, so a store can be opened on it directly.
    PreferenceStore fromBackup(backup);
    EXPECT_EQ(fromBackup.GetInt("LevelsUnlocked"), 3);
    PreferenceStore store(file);
    EXPECT_EQ(store.GetInt("LevelsUnlocked"), 4);
    store.SetInt("LevelsUnlocked", 5);
    store.CommitIfChanged();
    // The third commit moves the second generation to the backup and drops the first one: one
    // older generation is kept, not a history. The temporary file has to be gone after a finished
    // commit.
    EXPECT_EQ(ReadText(backup), newGood);
    EXPECT_FALSE(fs::exists(dir / "prefs.txt.tmp"));
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(PreferencesTest, TruncatedAtEveryOffsetFallsBackToTheBackup) {
    CommitTwoGenerations();
    // Stops one short of the full size, because the whole text is a good file and would load 4
    // instead of the backup's 3. Length 0 is the empty file, and the longest case lacks just the
    // last byte.
    for (size_t length = 0; length < newGood.size(); ++length) {
        ExpectDamageRecovered(newGood.substr(0, length), "truncated to " + std::to_string(length));
    }
}

TEST_F(PreferencesTest, EveryFlippedBitFallsBackToTheBackup) {
    CommitTwoGenerations();
    for (size_t position = 0; position < newGood.size(); ++position) {
        for (int bit = 0; bit < 8; ++bit) {
            // Starts from the good text each time, so exactly one bit is wrong. The flips cover
            // the header too, which the body's checksum does not: bit 0 turns the version 1 into
            // 0, and that must be refused like a changed value.
            std::string damaged = newGood;
            damaged[position] = static_cast<char>(damaged[position] ^ (1 << bit));
            ExpectDamageRecovered(
                damaged, "byte " + std::to_string(position) + " bit " + std::to_string(bit));
        }
    }
}

TEST_F(PreferencesTest, DamagedFilesAreNamedWithWhatIsWrong) {
    CommitTwoGenerations();
    struct Case {
        std::string contents;
        std::string problem;
    };
    std::string binary(64, '\0');
    const std::vector<Case> cases = {
        {"", "empty file"},
        {"complete garbage\nwith lines\n", "line 1: not a preferences header"},
        {binary, "line 1: no complete header line"},
        {"longshot-prefs 2 0 00000000\n", "unsupported version 2"},
        {"longshot-prefs 1 0\n", "line 1: malformed header"},
        {"longshot-prefs 1 0 00000000 extra\n", "line 1: malformed header"},
        {"longshot-prefs 1 x 00000000\n", "line 1: malformed header"},
        {"longshot-prefs 1 0 0000000G\n", "line 1: malformed header"},
        {newGood + "more", "the header gives"},
        {"longshot-prefs 1 9 00000000\nint \"", "(truncated)"},
        {WithHeader("int \"Score\" 200\n"), ""},  // good: the control case
        {WithHeader("int \"Score\" 1.5\n"), "line 2: value is not an integer"},
        {WithHeader("int \"Score\" 99999999999\n"), "line 2: value is not an integer"},
        {WithHeader("int \"a\" 1\nfloat \"x\" abc\n"), "line 3: value is not a float"},
        {WithHeader("float \"x\" \n"), "line 2: value is not a float"},
        {WithHeader("bool \"x\" 1\n"), "line 2: unknown value type"},
        {WithHeader("int\n"), "line 2: expected a key"},
        {WithHeader("int Score 1\n"), "line 2: expected a quoted key"},
        {WithHeader("int \"Score 1\n"), "line 2: unterminated key"},
        {WithHeader("int \"Sc\\qore\" 1\n"), "line 2: bad escape"},
        {WithHeader("int \"Sc\\x4\" 1\n"), "line 2: bad escape"},
        {WithHeader("int \"Score\"1\n"), "line 2: expected a value"},
        {WithHeader("int \"a\" 1\nfloat \"a\" 1\n"), "line 3: key given twice"},
        {WithHeader("int \"Score\" 1"), "line 2: no line end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        WriteText(file, c.contents);
        WriteText(backup, oldGood);
        Log::Clear();
        PreferenceStore store(file);
        // An empty problem marks the control case. It shows that WithHeader builds a header the
        // loader accepts, so the cases after it fail for the fault in their body and not for their
        // header.
        if (c.problem.empty()) {
            EXPECT_EQ(store.GetInt("Score"), 200);
            EXPECT_TRUE(Log::Lines().empty());
            continue;
        }
        // 400 is the backup's Score, so the damaged file gave none of its values, even where some
        // of its lines were readable.
        EXPECT_EQ(store.GetInt("Score"), 400);
        ASSERT_EQ(Log::Lines().size(), 1u);
        EXPECT_TRUE(Log::Contains(file.string() + " is damaged (")) << Log::Lines()[0];
        EXPECT_TRUE(Log::Contains(c.problem)) << Log::Lines()[0];
        EXPECT_TRUE(Log::Contains("loaded the backup " + backup.string()));
    }
}

TEST_F(PreferencesTest, BothFilesDamagedStartsEmptyAndKeepsBothAside) {
    WriteText(file, "garbage");
    // The body has the announced 3 bytes, so the size check passes and the checksum is what fails.
    WriteText(backup, "longshot-prefs 1 3 00000000\nabc");
    PreferenceStore store(file);
    EXPECT_FALSE(store.HasKey("LevelsUnlocked"));
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_TRUE(
        Log::Contains("and so is its backup " + backup.string() + " (body checksum mismatch"));
    EXPECT_TRUE(Log::Contains("starting with no saved values"));

    store.SetInt("LevelsUnlocked", 1);
    EXPECT_TRUE(store.CommitIfChanged());
    // The first commit sets the damaged file aside and does not put it over the backup, whose
    // bytes stay as they were.
    EXPECT_EQ(ReadText(dir / "prefs.txt.damaged"), "garbage");
    EXPECT_EQ(ReadText(backup), "longshot-prefs 1 3 00000000\nabc");
    // The file written is good, so the next commit may make it the backup.
    store.SetInt("LevelsUnlocked", 2);
    EXPECT_TRUE(store.CommitIfChanged());
    EXPECT_EQ(PreferenceStore(backup).GetInt("LevelsUnlocked"), 1);
    EXPECT_EQ(Log::Lines().size(), 1u);
}

TEST_F(PreferencesTest, MissingFileLoadsTheBackupAndQuitRestoresTheFile) {
    CommitTwoGenerations();
    fs::remove(file);
    PreferenceStore store(file);
    // A missing file is not damage, so the log must not say so. Commit then writes although no
    // value was set, unlike after a normal load, because the file itself is absent. The backup
    // stays, since there is no file to take its place.
    EXPECT_EQ(store.GetInt("LevelsUnlocked"), 3);
    EXPECT_EQ(Log::CountContaining("damaged"), 0u);
    store.Commit();
    EXPECT_EQ(ReadText(file), oldGood);
    EXPECT_EQ(ReadText(backup), oldGood);
}

TEST_F(PreferencesTest, DamagedBackupAloneIsReportedAndReplacedByTheGoodFile) {
    CommitTwoGenerations();
    WriteText(backup, "bad");
    {
        PreferenceStore store(file);
        EXPECT_EQ(store.GetInt("LevelsUnlocked"), 4);
        // With a good file the bad backup does not matter and is not reported. The next commit
        // replaces it with the file's previous bytes, which brings back a usable second
        // generation.
        EXPECT_TRUE(Log::Lines().empty());
        store.SetInt("LevelsUnlocked", 5);
        EXPECT_TRUE(store.CommitIfChanged());
        EXPECT_EQ(ReadText(backup), newGood);
    }
    // Now the file is gone and the backup is bad, so no generation is left to load. The store
    // starts empty and logs the backup's damage.
    fs::remove(file);
    WriteText(backup, "bad");
    PreferenceStore store(file);
    EXPECT_FALSE(store.HasKey("LevelsUnlocked"));
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_TRUE(Log::Contains("backup " + backup.string() + " is damaged (line 1"));
}

TEST_F(PreferencesTest, AFailedWriteKeepsValuesAndFilesAndRetriesAtTheNextChange) {
    CommitTwoGenerations();
    PreferenceStore store(file);
    // A folder under the temporary name makes creating the file fail even for a root user, whom
    // file permissions would not stop.
    fs::create_directory(dir / "prefs.txt.tmp");  // the temporary file cannot be created
    store.SetInt("Score", 800);
    EXPECT_FALSE(store.CommitIfChanged());
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_TRUE(Log::Contains("error: Preferences not saved"));
    EXPECT_TRUE(Log::Contains((dir / "prefs.txt.tmp").string()));
    EXPECT_EQ(store.GetInt("Score"), 800);
    EXPECT_EQ(ReadText(file), newGood);
    EXPECT_EQ(ReadText(backup), oldGood);

    // No change, no new attempt; quitting tries again.
    EXPECT_FALSE(store.CommitIfChanged());
    // The line count shows whether a write was attempted, since a failed attempt logs one line.
    // CommitIfChanged leaves it at 1, and Commit raises it to 2.
    EXPECT_EQ(Log::Lines().size(), 1u);
    store.Commit();
    EXPECT_EQ(Log::Lines().size(), 2u);

    fs::remove(dir / "prefs.txt.tmp");
    // A new change starts the next attempt, which must also save the 800 left over from the failed
    // ones. The backup then gets the generation from before the failures, and commitCount is 1
    // because failed attempts are not counted.
    store.SetInt("Sound", 1);
    EXPECT_TRUE(store.CommitIfChanged());
    PreferenceStore reloaded(file);
    EXPECT_EQ(reloaded.GetInt("Score"), 800);
    EXPECT_EQ(reloaded.GetInt("Sound"), 1);
    EXPECT_EQ(ReadText(backup), newGood);
    EXPECT_EQ(store.commitCount(), 1);
}

TEST_F(PreferencesTest, AFolderAtTheBackupIsReportedOnceAndSavingGoesOn) {
    CommitTwoGenerations();
    PreferenceStore store(file);
    fs::remove(backup);
    // The inner folder keeps the backup path from being emptied by a plain remove or replaced by a
    // rename, and its survival shows that the store left the folder alone. Losing the backup must
    // not stop saving: the three commits succeed and the problem is logged once.
    fs::create_directories(backup / "blocker");
    for (int score : {800, 900, 1000}) {
        store.SetInt("Score", score);
        EXPECT_TRUE(store.CommitIfChanged()) << score;
        EXPECT_EQ(PreferenceStore(file).GetInt("Score"), score);
    }
    EXPECT_EQ(Log::CountContaining(backup.string() + " is not a regular file"), 1u);
    EXPECT_TRUE(fs::exists(backup / "blocker")) << "the folder is not the store's to move";
    EXPECT_FALSE(fs::exists(dir / "prefs.txt.tmp"));
}

TEST_F(PreferencesTest, AFileDamagedAfterLoadingNeverReplacesTheGoodBackup) {
    CommitTwoGenerations();
    PreferenceStore store(file);
    std::string damaged = ReadText(file);
    // Flips the lowest bit of the last byte while the store already holds the good values. The
    // commit must therefore check the file as it is now, since a good result at load time would
    // let this damage replace the backup.
    damaged.back() ^= 1;
    WriteText(file, damaged);
    store.SetInt("Score", 800);
    EXPECT_TRUE(store.CommitIfChanged());
    EXPECT_EQ(ReadText(backup), oldGood) << "the good backup stays";
    EXPECT_EQ(ReadText(dir / "prefs.txt.damaged"), damaged);
    EXPECT_EQ(PreferenceStore(file).GetInt("Score"), 800);
}

// A path that is not a regular file is refused whole: nothing there is renamed or replaced.
TEST_F(PreferencesTest, AnythingButARegularFileIsRefusedAndLeftAlone) {
    const fs::path folder = dir / "Documents";
    fs::create_directories(folder / "letter");
    const fs::path pipe = dir / "pipe";
    // Opening a pipe for reading normally waits for a writer, so a store that opened it like a
    // file would hang the test here.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const fs::path link = dir / "null";
    // The type is judged through the link: the path is refused as a device because of what it
    // points to.
    fs::create_symlink("/dev/null", link);
    for (const auto& [path, what] :
         {std::pair{folder, "a folder"}, std::pair{pipe, "a pipe"}, std::pair{link, "a device"}}) {
        Log::Clear();
        PreferenceStore store(path);  // a pipe does not block
        EXPECT_EQ(store.refusal(),
                  path.string() + " is " + what + ", not a preferences file; it is left as it is");
        EXPECT_TRUE(store.file().empty()) << "values stay in memory";
        store.SetInt("Score", 200);
        EXPECT_TRUE(store.CommitIfChanged());
        EXPECT_EQ(store.GetInt("Score"), 200);
    }
    EXPECT_TRUE(fs::is_directory(folder / "letter"));
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_TRUE(fs::is_character_file(link));
    // The three entries are Documents, pipe and null; letter lies inside Documents and is not
    // counted.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3)
        << "nothing set aside or made beside them";

    std::string error;
    // Open reports the refusal but still installs the refused store, which works in memory. The
    // empty path afterwards asks for a store without a file, which succeeds and replaces the
    // refused one.
    EXPECT_FALSE(engine::Preferences::Open(folder, error));
    EXPECT_EQ(error, engine::Preferences::Store().refusal());
    EXPECT_TRUE(engine::Preferences::Open({}, error));
}

TEST_F(PreferencesTest, AHugeFileIsJudgedByItsHeaderWithoutBeingReadWhole) {
    const std::string body = "int \"Score\" 200\n";
    const std::string good = WithHeader(body);
    struct Case {
        std::string header;
        const char* says;
    };
    // The first header announces more than the limit. The second has its first line end after
    // 100000 bytes and the 16 of the body's text, so the search for it must stop earlier. The
    // third is right for the 16 bytes that follow it, yet the file goes on, so a good beginning is
    // not enough.
    const Case cases[] = {
        {"longshot-prefs 1 99999999999 00000000\n", "more than the 1048576 allowed"},
        {std::string(100000, 'x'), "line 1: no complete header line"},
        {good.substr(0, good.find('\n') + 1), "body is longer than the"},
    };
    for (const Case& c : cases) {
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << c.header << body;
            // 64 MB past the header: reading it all would show as time and memory.
            const std::string block(1 << 20, 'z');
            for (int i = 0; i < 64; ++i) {
                out << block;
            }
        }
        Log::Clear();
        PreferenceStore store(file);
        // This test writes no backup, so a refused file leaves the store without values.
        EXPECT_FALSE(store.HasKey("Score")) << c.says;
        EXPECT_TRUE(Log::Contains(c.says)) << Log::Lines().front();
    }
}

TEST_F(PreferencesTest, TheFacadeForwardsToTheOpenedStore) {
    using engine::Preferences;
    std::string error;
    // Starts from a store in memory, whatever an earlier test left open. The Score set here must
    // not appear in the store opened next.
    Preferences::Open({}, error);
    Preferences::SetInt("Score", 200);
    EXPECT_EQ(Preferences::GetInt("Score"), 200);

    EXPECT_TRUE(Preferences::Open(file, error));
    EXPECT_FALSE(Preferences::HasKey("Score"));
    Preferences::SetInt("LevelsUnlocked", 2);
    Preferences::SetFloat("zoomslider", 0.33f);
    EXPECT_TRUE(Preferences::CommitIfChanged());
    EXPECT_FALSE(Preferences::CommitIfChanged());
    EXPECT_EQ(Preferences::Store().commitCount(), 1);
    EXPECT_EQ(Preferences::Store().file(), file);

    // Opening another store first saves what the current one holds.
    Preferences::SetInt("LevelsUnlocked", 3);
    // No commit comes between setting 3 and this call, so the saved 3 can only come from Open. The
    // facade is also left without a file, so it no longer points into the folder that TearDown
    // removes.
    Preferences::Open({}, error);
    PreferenceStore saved(file);
    EXPECT_EQ(saved.GetInt("LevelsUnlocked"), 3);
    EXPECT_EQ(saved.GetFloat("zoomslider"), 0.33f);
    EXPECT_FALSE(Preferences::HasKey("LevelsUnlocked"));
}
