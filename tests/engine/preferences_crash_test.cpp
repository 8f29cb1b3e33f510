// A writer process commits in a loop and is killed at random moments; every time, the store it
// leaves must load cleanly with the last finished commit or the one in flight, and the two keys
// of one commit must never come from different commits.

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "engine/Log.h"
#include "engine/Preferences.h"

using engine::Log;
using engine::PreferenceStore;
namespace fs = std::filesystem;

namespace {

// Reports 0 once loaded, then commits LevelsUnlocked = k and Score = 200 * k together,
// reporting each finished k.
[[noreturn]] void RunWriter(const fs::path& file, int reportFd) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a test that failed midway
    PreferenceStore store(file);
    int ready = 0;
    if (write(reportFd, &ready, sizeof ready) != sizeof ready) {
        _exit(2);
    }
    for (int k = store.GetInt("LevelsUnlocked") + 1;; ++k) {
        store.SetInt("LevelsUnlocked", k);
        store.SetInt("Score", 200 * k);
        if (!store.CommitIfChanged() || write(reportFd, &k, sizeof k) != sizeof k) {
            _exit(2);
        }
    }
}

// The highest commit the writer reported, or `previous` when it reported none.
int LastReported(int readFd, int previous) {
    int k = 0;
    while (read(readFd, &k, sizeof k) == sizeof k) {
        previous = std::max(previous, k);
    }
    return previous;
}

}  // namespace

TEST(PreferencesCrash, KilledWriterLeavesTheLastOrTheInFlightCommit) {
    Log::SetEcho(false);
    std::string pattern = (fs::temp_directory_path() / "longshot-crash-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const fs::path file = dir / "prefs.txt";

    std::mt19937 random(1234);
    // Counted from the writer's report that it loaded; spans a few commits, so kills land in
    // every step of a commit however fast the disk is.
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
    int known = 0;  // LevelsUnlocked found after the previous kill
    int finishedFound = 0;
    int inFlightFound = 0;
    for (int round = 0; round < 1000; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe2(pipeFds, O_CLOEXEC), 0);
        pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            close(pipeFds[0]);
            RunWriter(file, pipeFds[1]);
        }
        close(pipeFds[1]);
        int ready = -1;
        ASSERT_EQ(read(pipeFds[0], &ready, sizeof ready), sizeof ready) << "round " << round;
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        kill(writer, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed on its own in round " << round;
        int reported = LastReported(pipeFds[0], known);
        close(pipeFds[0]);

        Log::Clear();
        PreferenceStore store(file);
        ASSERT_EQ(Log::CountContaining("damaged"), 0u)
            << "round " << round << ": " << Log::Lines().front();
        int level = store.GetInt("LevelsUnlocked");
        ASSERT_TRUE(level == reported || level == reported + 1)
            << "round " << round << ": found " << level << ", last reported " << reported;
        ASSERT_EQ(store.GetInt("Score"), 200 * level) << "round " << round;
        finishedFound += level == reported && level > 0;
        inFlightFound += level == reported + 1;
        known = level;
    }
    // The kills did land both between and inside commits.
    EXPECT_GT(finishedFound, 0);
    EXPECT_GT(inFlightFound, 0);
    fs::remove_all(dir);
}
