#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "app/content/GeneratedContent.h"
#include "engine/AssetRef.h"
#include "engine/Log.h"

using engine::AudioClip;
using engine::Texture2D;

namespace {

const std::map<std::string, std::shared_ptr<Texture2D>>& Textures() {
    static const auto textures = [] {
        std::map<std::string, std::shared_ptr<Texture2D>> byPath;
        for (auto& [path, texture] : app::MakeGeneratedTextures()) {
            byPath[path] = texture;
        }
        return byPath;
    }();
    return textures;
}

const std::map<std::string, std::shared_ptr<AudioClip>>& Sounds() {
    static const auto sounds = [] {
        std::map<std::string, std::shared_ptr<AudioClip>> byPath;
        for (auto& [path, clip] : app::MakeGeneratedSounds()) {
            byPath[path] = clip;
        }
        return byPath;
    }();
    return sounds;
}

int AlphaAt(const Texture2D& texture, int x, int y) {
    return texture.pixels()[(static_cast<size_t>(y) * texture.width() + x) * 4 + 3];
}

float Peak(const AudioClip& clip) {
    int loudest = 0;
    for (int16_t s : clip.samples()) {
        loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    }
    return loudest / 32767.0f;
}

}  // namespace

// Sizes of every picture, and none of them the placeholder.
TEST(GeneratedContent, TexturesHaveTheirSizes) {
    const std::map<std::string, std::pair<int, int>> sizes = {
        {"textures/crosshair", {64, 64}},     {"textures/scope", {1152, 640}},
        {"textures/padlock", {128, 128}},     {"textures/rifle_barret", {512, 192}},
        {"textures/rifle_blast", {512, 192}}, {"textures/ui_panel", {48, 48}},
        {"textures/ui_button", {48, 48}},     {"textures/banner", {48, 48}},
        {"textures/touch_look", {128, 128}},  {"textures/touch_fire", {128, 128}},
        {"textures/touch_pause", {128, 128}}, {"textures/touch_reload", {128, 128}},
    };
    ASSERT_EQ(Textures().size(), sizes.size());
    for (const auto& [path, size] : sizes) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(Textures().contains(path));
        const Texture2D& texture = *Textures().at(path);
        EXPECT_FALSE(texture.isPlaceholder());
        EXPECT_EQ(texture.width(), size.first);
        EXPECT_EQ(texture.height(), size.second);
    }
}

// The scope picture is 1.8 times as wide as tall; the game's view shows through the lens
// (clear between the reticle lines), the surround is opaque black, the reticle dark.
TEST(GeneratedContent, ScopeIsClearInsideTheLensAndBlackAround) {
    const Texture2D& scope = *Textures().at("textures/scope");
    EXPECT_FLOAT_EQ(static_cast<float>(scope.width()) / scope.height(), 1.8f);
    const int cx = scope.width() / 2, cy = scope.height() / 2;
    EXPECT_EQ(AlphaAt(scope, cx + 40, cy + 40), 0);  // inside, off the lines
    EXPECT_EQ(AlphaAt(scope, cx - 90, cy - 60), 0);
    EXPECT_GT(AlphaAt(scope, cx, cy), 150);        // the cross
    EXPECT_GT(AlphaAt(scope, cx + 250, cy), 200);  // a post
    for (auto [x, y] : {std::pair{0, 0},
                        {scope.width() - 1, scope.height() - 1},
                        {cx, 2},
                        {40, cy},
                        {scope.width() - 40, cy}}) {
        EXPECT_EQ(AlphaAt(scope, x, y), 255) << x << "," << y;
        const uint8_t* p = &scope.pixels()[(static_cast<size_t>(y) * scope.width() + x) * 4];
        EXPECT_LT(p[0] + p[1] + p[2], 40);
    }
}

// Pictures drawn over the game keep a clear background around their symbol.
TEST(GeneratedContent, OverlayPicturesHaveClearCorners) {
    for (const char* path : {"textures/crosshair", "textures/padlock", "textures/rifle_barret",
                             "textures/rifle_blast", "textures/touch_look", "textures/touch_fire",
                             "textures/touch_pause", "textures/touch_reload"}) {
        const Texture2D& texture = *Textures().at(path);
        EXPECT_EQ(AlphaAt(texture, 0, 0), 0) << path;
        EXPECT_GT(AlphaAt(texture, texture.width() / 2, texture.height() / 2), 40) << path;
    }
}

// Lengths at the given rate, loud enough to hear, below full scale (no clipping), silent at
// the end of one-shots so they do not click off.
TEST(GeneratedContent, SoundsHaveTheirLengthsAndPeaks) {
    struct Expected {
        float minSeconds, maxSeconds;
    };
    const std::map<std::string, Expected> lengths = {
        {"sounds/rifle_shot", {1.0f, 2.0f}},  {"sounds/bolt_start", {0.2f, 0.5f}},
        {"sounds/bolt_end", {0.2f, 0.5f}},    {"sounds/reload_start", {0.3f, 0.7f}},
        {"sounds/reload_end", {0.3f, 0.7f}},  {"sounds/click", {0.03f, 0.12f}},
        {"sounds/hit_flesh", {0.15f, 0.5f}},  {"sounds/hit_concrete", {0.2f, 0.7f}},
        {"sounds/blood_splat", {0.2f, 0.6f}}, {"sounds/footstep", {0.1f, 0.4f}},
        {"sounds/menu_music", {6.0f, 20.0f}},
    };
    ASSERT_EQ(Sounds().size(), lengths.size());
    for (const auto& [path, expected] : lengths) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(Sounds().contains(path));
        const AudioClip& clip = *Sounds().at(path);
        EXPECT_EQ(clip.channels(), 1);
        EXPECT_TRUE(clip.frequency() == 44100 || clip.frequency() == 22050);
        EXPECT_GE(clip.length(), expected.minSeconds);
        EXPECT_LE(clip.length(), expected.maxSeconds);
        EXPECT_GT(Peak(clip), 0.5f);
        EXPECT_LT(Peak(clip), 0.95f);
        if (path != "sounds/menu_music") {
            const auto& s = clip.samples();
            const int tail = std::abs(static_cast<int>(s.back()));
            EXPECT_LT(tail, 32767 / 50) << "ends with a click";
        }
    }
}

// The shot opens with the crack at once and keeps an audible tail after half a second.
TEST(GeneratedContent, RifleShotHasACrackAndATail) {
    const AudioClip& shot = *Sounds().at("sounds/rifle_shot");
    const auto& s = shot.samples();
    const auto window = [&](float from, float to) {
        int loudest = 0;
        for (int i = static_cast<int>(from * shot.frequency());
             i < static_cast<int>(to * shot.frequency()); ++i) {
            loudest = std::max(loudest, std::abs(static_cast<int>(s[i])));
        }
        return loudest / 32767.0f;
    };
    EXPECT_GT(window(0, 0.01f), 0.3f);
    EXPECT_GT(window(0.5f, 0.8f), 0.02f);
    EXPECT_LT(window(0.5f, 0.8f), window(0, 0.1f) * 0.5f);
}

// The menu loop joins its end to its start no harder than any step inside it.
TEST(GeneratedContent, MenuMusicLoopsWithoutASeam) {
    const auto& s = Sounds().at("sounds/menu_music")->samples();
    double steps = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        steps += std::abs(s[i] - s[i - 1]);
    }
    const double meanStep = steps / (s.size() - 1);
    EXPECT_LT(std::abs(s.front() - s.back()), meanStep * 6);
}

TEST(GeneratedContent, SameContentOnEveryRun) {
    EXPECT_EQ(app::MakeGeneratedTextures()[1].asset->pixels(),
              Textures().at("textures/scope")->pixels());
    EXPECT_EQ(app::MakeGeneratedSounds()[0].asset->samples(),
              Sounds().at("sounds/rifle_shot")->samples());
}

TEST(GeneratedContent, RegisteredByPath) {
    engine::Log::SetEcho(false);
    engine::AssetCache::Clear();
    app::RegisterGeneratedContent();
    std::string error;
    EXPECT_FALSE(engine::AssetCache::Get<Texture2D>("textures/scope", error)->isPlaceholder());
    EXPECT_NE(engine::AssetCache::Get<AudioClip>("sounds/menu_music", error), nullptr);
    EXPECT_TRUE(error.empty()) << error;
    engine::AssetCache::Clear();
}

// LONGSHOT_CONTENT_DIR=/some/dir writes every picture there as PNG, laid over grey checks so
// clear and dark parts both show, to look at.
TEST(GeneratedContent, WritesPicturesWhenAsked) {
    const char* dir = std::getenv("LONGSHOT_CONTENT_DIR");
    if (!dir) {
        GTEST_SKIP() << "set LONGSHOT_CONTENT_DIR to write the pictures";
    }
    for (const auto& [path, texture] : Textures()) {
        std::vector<uint8_t> shown = texture->pixels();
        for (size_t i = 0; i < shown.size(); i += 4) {
            const size_t x = i / 4 % texture->width(), y = i / 4 / texture->width();
            const int check = (x / 8 + y / 8) % 2 ? 150 : 100;
            const int alpha = shown[i + 3];
            for (size_t c = 0; c < 3; ++c) {
                shown[i + c] =
                    static_cast<uint8_t>((shown[i + c] * alpha + check * (255 - alpha)) / 255);
            }
            shown[i + 3] = 255;
        }
        const std::filesystem::path file =
            std::filesystem::path(dir) / (std::filesystem::path(path).filename().string() + ".png");
        EXPECT_NE(stbi_write_png(file.c_str(), texture->width(), texture->height(), 4, shown.data(),
                                 texture->width() * 4),
                  0);
    }
}
