/*
 * Starts the headless app with preference paths that are not regular files and checks the exit
 * code, the stderr message and that the paths are left as they were.
 */
#include <gmock/gmock.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/Game.h"
#include "engine/Log.h"

namespace {

using ::testing::HasSubstr;

// --prefs naming anything but a regular file or an absent path: exit 2, one line saying why,
// and what is there stays as it was (nothing renamed, nothing made beside it).
TEST(GamePreferences, APrefsPathThatIsNoFileEndsTheRunWithExit2AndTouchesNothing) {
    engine::Log::SetEcho(false);
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("longshot_game_prefs_" + std::to_string(getpid()));
    // The inner folder gives Documents some content, so the later check also notices if it was
    // emptied or replaced.
    std::filesystem::create_directories(dir / "Documents" / "letter");
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    for (const auto& [path, what] :
         {std::pair{dir / "Documents", "a folder"}, std::pair{dir / "pipe", "a pipe"},
          std::pair{std::filesystem::path("/dev/null"), "a device"}}) {
        app::Options options;
        options.headless = true;
        options.assets =
            (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets")
                .string();
        options.prefs = path.string();
        ::testing::internal::CaptureStderr();
        // Opening a pipe for blocking reads waits for a writer, and none exists here, so a run
        // that did so before checking the file type would hang.
        const int exitCode = app::Game(options).Run();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(exitCode, 2) << path;
        EXPECT_THAT(err, HasSubstr("longshot: preferences: " + path.string() + " is " + what +
                                   ", not a preferences file"));
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "Documents" / "letter"));
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "pipe"));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
    // The iterator counts direct children only: Documents and pipe make 2, while letter lies one
    // level down. A backup or temporary file left beside them would make it 3.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                            std::filesystem::directory_iterator()),
              2);
    std::filesystem::remove_all(dir);
}

}  // namespace
