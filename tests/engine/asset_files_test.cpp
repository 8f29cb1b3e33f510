#include <gmock/gmock.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/AssetRef.h"
#include "engine/Assets.h"
#include "engine/Font.h"
#include "engine/Log.h"
#include "engine/Texture.h"
#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioClip.h"

namespace {

using namespace engine;
using ::testing::HasSubstr;

// An assets folder of the test's own, with a file, a folder and a pipe in it and a secret
// beside it that no asset path may reach.
class AssetFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        base = std::filesystem::temp_directory_path() /
               ("longshot_asset_files_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        folder = base / "assets";
        std::filesystem::create_directories(folder / "animations" / "Folder.json");
        std::ofstream(folder / "animations" / "Idle.json") << R"({"length": 1})";
        std::ofstream(base / "secret.json") << R"({"length": 2})";
        ASSERT_EQ(mkfifo((folder / "animations" / "Pipe.json").c_str(), 0600), 0);
        std::filesystem::create_symlink("/dev/zero", folder / "animations" / "Zero.json");
        SetAssetRoot(folder);
    }
    void TearDown() override {
        SetAssetRoot({});
        AssetCache::Clear();
        std::filesystem::remove_all(base);
    }
    std::filesystem::path base;
    std::filesystem::path folder;
};

TEST_F(AssetFilesTest, OnlyRegularFilesInsideTheFolderWithinTheCapAreRead) {
    std::string bytes;
    std::string error;
    ASSERT_TRUE(ReadAssetFile("animations/Idle.json", 100, bytes, error)) << error;
    EXPECT_EQ(bytes, R"({"length": 1})");

    struct Case {
        std::string path;
        size_t cap;
        const char* says;
    };
    const std::string outside = "refused: asset paths stay inside the assets folder";
    const Case cases[] = {
        {"../secret.json", 100, outside.c_str()},
        {"animations/../../secret.json", 100, outside.c_str()},
        {(base / "secret.json").string(), 100, outside.c_str()},
        {"/etc/passwd", 100, outside.c_str()},
        {"animations/Folder.json", 100, "not a regular file"},
        {"animations/Pipe.json", 100, "not a regular file"},  // opened without waiting
        {"animations/Zero.json", 100, "not a regular file"},
        {"animations/None.json", 100, "no such file"},
        {"animations/Idle.json", 5, "13 bytes, more than the 5 allowed"},
    };
    for (const Case& c : cases) {
        error.clear();
        EXPECT_FALSE(ReadAssetFile(c.path, c.cap, bytes, error)) << c.path;
        EXPECT_THAT(error, HasSubstr(c.says)) << c.path;
    }
}

// Each kind of asset a scene names goes through the same rule: a clip or a sound is refused
// with the reason, a texture shows the placeholder and a font the bundled one, each with a line.
TEST_F(AssetFilesTest, ClipsSoundsTexturesAndFontsOutsideTheFolderAreRefused) {
    for (const char* path : {"../secret.json", "/etc/passwd"}) {
        std::string error;
        EXPECT_FALSE(AssetCache::Get<AnimationClip>(path, error)) << path;
        EXPECT_THAT(error, HasSubstr("stay inside the assets folder")) << path;
        error.clear();
        EXPECT_FALSE(AssetCache::Get<AudioClip>(path, error)) << path;
        EXPECT_THAT(error, HasSubstr("stay inside the assets folder")) << path;

        Log::Clear();
        EXPECT_TRUE(AssetCache::Get<Texture2D>(path, error)->isPlaceholder()) << path;
        EXPECT_TRUE(Log::Contains("stay inside the assets folder")) << path;
        Log::Clear();
        EXPECT_EQ(AssetCache::Get<Font>(path, error), Font::Default()) << path;
        EXPECT_TRUE(Log::Contains("stay inside the assets folder")) << path;
    }
}

}  // namespace
