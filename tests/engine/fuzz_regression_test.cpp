// Inputs the fuzz targets (fuzz/) once found faults with, replayed through the same readers:
// each must give a value or a message, never a crash. scripts/fuzz says where new ones go.
#include <gmock/gmock.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/AssetRef.h"
#include "engine/Assets.h"
#include "engine/Font.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Texture.h"
#include "engine/animation/AnimationClip.h"
#include "engine/backend/SdlWav.h"

namespace {

using namespace engine;

// Built from this source file's path, so the inputs are found whatever the working directory is,
// as long as the source tree is still where it was compiled.
const std::filesystem::path kInputs = std::filesystem::path(__FILE__).parent_path() / "data/fuzz";

// Binary mode and stream iterators keep zero bytes and line endings as they are in the file.
std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::filesystem::path> Inputs(const char* target) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(kInputs / target)) {
        files.push_back(entry.path());
    }
    // Without this check an empty folder would let the calling test pass without having tried a
    // single input.
    EXPECT_FALSE(files.empty()) << target;
    return files;
}

TEST(FuzzRegressions, ClipsAreReadOrRefusedWithAReason) {
    for (const auto& file : Inputs("clip")) {
        std::string error;
        if (!AnimationClip::Parse(Bytes(file), file.filename().string(), error)) {
            // Parse is given the file name so that its message can say which clip was refused.
            EXPECT_THAT(error, ::testing::HasSubstr(file.filename().string()));
        }
    }
}

TEST(FuzzRegressions, WavFilesDecodeOrAreRefusedWithAReason) {
    for (const auto& file : Inputs("wav")) {
        DecodedSound sound;
        std::string error;
        if (!DecodeWav(Bytes(file), sound, error)) {
            EXPECT_FALSE(error.empty()) << file;
        }
    }
}

TEST(FuzzRegressions, FontsBakeOrAreRefusedWithAReason) {
    for (const auto& file : Inputs("font")) {
        const std::string bytes = Bytes(file);
        std::string error;
        const auto font = Font::FromData(file.filename().string(),
                                         std::vector<uint8_t>(bytes.begin(), bytes.end()), error);
        if (font) {
            // Measuring goes on to use the glyphs of a font that was accepted, including a
            // three-byte UTF-8 character that it may lack.
            EXPECT_GE(font->MeasureWidth("Ammo \xE2\x88\x9E", 24), 0) << file;
        } else {
            EXPECT_FALSE(error.empty()) << file;
        }
    }
}

TEST(FuzzRegressions, PicturesLoadOrShowThePlaceholder) {
    Log::SetEcho(false);
    SetAssetRoot(kInputs);
    for (const auto& file : Inputs("png")) {
        std::string error;
        const auto texture = AssetCache::Get<Texture2D>("png/" + file.filename().string(), error);
        // A picture that fails to decode must still yield a texture, so error is not looked at.
        ASSERT_TRUE(texture) << file;
    }
    // The asset root and the cache are shared by the whole process; later tests must not find this
    // folder or these pictures.
    SetAssetRoot({});
    AssetCache::Clear();
}

TEST(FuzzRegressions, PreferenceFilesLoadOrAreReportedDamaged) {
    Log::SetEcho(false);
    // The store writes to its file, so it works on a copy and the input stays intact. The process
    // id keeps parallel runs apart.
    const std::filesystem::path copy = std::filesystem::temp_directory_path() /
                                       ("longshot_fuzz_prefs_" + std::to_string(getpid()));
    for (const auto& file : Inputs("prefs")) {
        std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing);
        Log::Clear();
        PreferenceStore store(copy);
        store.SetInt("Score", 7);
        store.Commit();
        // A second store reads the file again, which proves that the commit reached the disk
        // whatever state the input was in.
        EXPECT_EQ(PreferenceStore(copy).GetInt("Score"), 7) << file;
        // Leftover side files could otherwise influence how the next input loads; remove() does
        // not mind a missing one.
        for (const char* suffix : {"", ".bak", ".damaged"}) {
            std::filesystem::remove(copy.string() + suffix);
        }
    }
}

}  // namespace
