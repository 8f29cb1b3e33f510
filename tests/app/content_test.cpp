/*
 * Makes the game's generated pictures and sounds and checks their sizes, transparency, loudness
 * and loop join, then compares what the asset cache delivers with what the makers give directly.
 * Textures and Sounds hold one set for the whole process, which the tests share and must leave
 * unchanged. The two writing tests skip themselves unless an environment variable names a folder,
 * and then leave PNG and WAV files to look at and listen to. Tests that use the asset cache clear
 * it as their last step.
 */
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "app/content/GeneratedContent.h"
#include "engine/AssetMaking.h"
#include "engine/AssetRef.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/gui/GuiSystem.h"
#include "platform/AdDrawing.h"
#include "platform/AdService.h"
#include "platform/OnScreenControls.h"

using engine::AudioClip;
using engine::Texture2D;

namespace {

// The static local is filled on the first call and kept, so the makers run once however many tests
// ask. Each maker is given its own path.
const std::map<std::string, std::shared_ptr<Texture2D>>& Textures() {
    static const auto textures = [] {
        std::map<std::string, std::shared_ptr<Texture2D>> byPath;
        for (auto& [path, make] : app::GeneratedTextures()) {
            byPath[path] = make(path);
        }
        return byPath;
    }();
    return textures;
}

const std::map<std::string, std::shared_ptr<AudioClip>>& Sounds() {
    static const auto sounds = [] {
        std::map<std::string, std::shared_ptr<AudioClip>> byPath;
        for (auto& [path, make] : app::GeneratedSounds()) {
            byPath[path] = make(path);
        }
        return byPath;
    }();
    return sounds;
}

// Pixels are four bytes each, row after row, with alpha last: in a picture 64 wide, (2, 1) is byte
// (64 + 2) * 4 + 3 = 267. Nothing checks the range, so x and y must lie inside the picture.
int AlphaAt(const Texture2D& texture, int x, int y) {
    return texture.pixels()[(static_cast<size_t>(y) * texture.width() + x) * 4 + 3];
}

// Gives the loudest sample as a share of full scale, 0 for an empty clip. A sample of -32768 comes
// out a hair above 1.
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
        {"textures/crosshair", {64, 64}},
        {"textures/scope", {1152, 640}},
        {"textures/padlock", {128, 128}},
        {"textures/rifle_barret", {512, 192}},
        {"textures/rifle_blast", {512, 192}},
        {"textures/ui_panel", {48, 48}},
        {"textures/ui_button", {48, 48}},
        {"textures/banner", {48, 48}},
        {"textures/touch_look", {128, 128}},
        {"textures/touch_fire", {128, 128}},
        {"textures/touch_pause", {128, 128}},
        {"textures/touch_reload", {128, 128}},
        {"textures/menu_button", {256, 72}},
        {"textures/menu_button_dark", {256, 72}},
        {"textures/mission_card", {340, 300}},
        {"textures/level_target", {128, 128}},
        {"textures/level_timed", {128, 128}},
        {"textures/glow", {128, 128}},
        {"textures/menu_background", {640, 360}},
        {"textures/splash", {640, 360}},
        {"textures/touch_knob", {128, 128}},
        {"textures/touch_zoom", {128, 128}},
        {"textures/road", {1024, 64}},
        {"textures/pavement", {1024, 64}},
        {"textures/field", {256, 256}},
        {"textures/facade_1floors", {320, 96}},
        {"textures/facade_2floors", {320, 192}},
        {"textures/facade_3floors", {320, 288}},
        {"textures/facade_4floors", {320, 384}},
        {"textures/stonework", {192, 160}},
        {"textures/touch_jump", {128, 128}},
        {"textures/touch_crouch", {128, 128}},
        {"textures/touch_prone", {128, 128}},
    };
    // Equal counts together with the lookup of each path below mean that both sets hold the same
    // names, so a new picture fails here until its size is listed.
    ASSERT_EQ(Textures().size(), sizes.size());
    for (const auto& [path, size] : sizes) {
        SCOPED_TRACE(path);
        // Has to stop the test, since at() would throw on a missing path.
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
    // For the 1152 by 640 picture the centre is (576, 320), so the clear points below are (616,
    // 360) and (486, 260), on opposite sides of the centre and at least 40 pixels from both of its
    // lines.
    const int cx = scope.width() / 2, cy = scope.height() / 2;
    EXPECT_EQ(AlphaAt(scope, cx + 40, cy + 40), 0);  // inside, off the lines
    EXPECT_EQ(AlphaAt(scope, cx - 90, cy - 60), 0);
    EXPECT_GT(AlphaAt(scope, cx, cy), 150);        // the cross
    EXPECT_GT(AlphaAt(scope, cx + 250, cy), 200);  // a post
    // Two opposite corners, a point near the top edge, and points 40 pixels in from the left and
    // right edges at mid height: all must lie outside the lens.
    for (auto [x, y] : {std::pair{0, 0},
                        {scope.width() - 1, scope.height() - 1},
                        {cx, 2},
                        {40, cy},
                        {scope.width() - 40, cy}}) {
        EXPECT_EQ(AlphaAt(scope, x, y), 255) << x << "," << y;
        const uint8_t* p = &scope.pixels()[(static_cast<size_t>(y) * scope.width() + x) * 4];
        // The three channels together may reach 39 of 765, so a nearly black surround passes too.
        EXPECT_LT(p[0] + p[1] + p[2], 40);
    }
}

// Pictures drawn over the game keep a clear background around their symbol.
TEST(GeneratedContent, OverlayPicturesHaveClearCorners) {
    for (const char* path :
         {"textures/crosshair", "textures/padlock", "textures/rifle_barret", "textures/rifle_blast",
          "textures/touch_look", "textures/touch_fire", "textures/touch_pause",
          "textures/touch_reload", "textures/touch_knob", "textures/touch_zoom",
          "textures/touch_jump", "textures/touch_crouch", "textures/touch_prone"}) {
        const Texture2D& texture = *Textures().at(path);
        EXPECT_EQ(AlphaAt(texture, 0, 0), 0) << path;
        // The limit of 40 out of 255 is low enough for a symbol that is itself half transparent.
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
        {"sounds/rifle_shot", {1.0f, 2.0f}},     {"sounds/bolt_start", {0.2f, 0.5f}},
        {"sounds/bolt_end", {0.2f, 0.5f}},       {"sounds/reload_start", {0.3f, 0.7f}},
        {"sounds/reload_end", {0.3f, 0.7f}},     {"sounds/click", {0.03f, 0.12f}},
        {"sounds/hit_flesh", {0.15f, 0.5f}},     {"sounds/hit_concrete", {0.2f, 0.7f}},
        {"sounds/blood_splat", {0.2f, 0.6f}},    {"sounds/footstep", {0.1f, 0.4f}},
        {"sounds/menu_music", {6.0f, 20.0f}},    {"sounds/bullet_whizz", {0.2f, 0.6f}},
        {"sounds/soldier_step_1", {0.1f, 0.4f}}, {"sounds/soldier_step_2", {0.1f, 0.4f}},
        {"sounds/soldier_step_3", {0.1f, 0.4f}}, {"sounds/soldier_step_4", {0.1f, 0.4f}},
        {"sounds/take_in", {0.2f, 0.6f}},        {"sounds/flashlight_click", {0.03f, 0.15f}},
    };
    // As with the pictures, a sound added without an entry in the table fails here.
    ASSERT_EQ(Sounds().size(), lengths.size());
    for (const auto& [path, expected] : lengths) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(Sounds().contains(path));
        const AudioClip& clip = *Sounds().at(path);
        EXPECT_EQ(clip.channels(), 1);
        EXPECT_TRUE(clip.frequency() == 44100 || clip.frequency() == 22050);
        EXPECT_GE(clip.length(), expected.minSeconds);
        EXPECT_LE(clip.length(), expected.maxSeconds);
        // The two limits put the loudest sample between about 16400 and 31100 of 32767.
        EXPECT_GT(Peak(clip), 0.5f);
        EXPECT_LT(Peak(clip), 0.95f);
        // The music is left out because it loops: its end runs into its start and need not be
        // silent.
        if (path != "sounds/menu_music") {
            const auto& s = clip.samples();
            const int tail = std::abs(static_cast<int>(s.back()));
            // The integer division gives 655, about 2 percent of full scale.
            EXPECT_LT(tail, 32767 / 50) << "ends with a click";
        }
    }
}

// The shot opens with the crack at once and keeps an audible tail after half a second.
TEST(GeneratedContent, RifleShotHasACrackAndATail) {
    const AudioClip& shot = *Sounds().at("sounds/rifle_shot");
    const auto& s = shot.samples();
    // Gives the loudest sample between two times in seconds; at 44100 Hz the first 0.01 s is
    // samples 0 to 440. Time maps straight to an index only because the clip is mono, and the clip
    // must last at least 0.8 s for the windows below, as the length test demands.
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
    // Keeps the tail an echo: it must stay below half the peak of the first tenth of a second.
    EXPECT_LT(window(0.5f, 0.8f), window(0, 0.1f) * 0.5f);
}

// The menu loop joins its end to its start no harder than any step inside it.
TEST(GeneratedContent, MenuMusicLoopsWithoutASeam) {
    const auto& s = Sounds().at("sounds/menu_music")->samples();
    double steps = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        // The samples are widened to int before the subtraction, so even a jump from -32768 to
        // 32767 does not overflow.
        steps += std::abs(s[i] - s[i - 1]);
    }
    const double meanStep = steps / (s.size() - 1);
    // The jump from the last sample to the first is held against the average step: with a mean of
    // 200 it must stay under 1200.
    EXPECT_LT(std::abs(s.front() - s.back()), meanStep * 6);
}

// Made through the asset cache, on a worker or on the spot, each asset comes out as its maker
// makes it on its own, and a made texture's pixels let go after upload come back the same.
TEST(GeneratedContent, RegisteredByPathSameOnEveryRun) {
    engine::Log::SetEcho(false);
    // Starts from an empty cache, so that the assets compared below are made by this test and not
    // left over from another one.
    engine::AssetCache::Clear();
    app::RegisterGeneratedContent();
    std::string error;
    {
        engine::AssetMakersAhead ahead(engine::AssetCache::Pending(), 3);
        const auto scope = engine::AssetCache::Get<Texture2D>("textures/scope", error);
        ASSERT_FALSE(scope->isPlaceholder());
        EXPECT_EQ(scope->pixels(), Textures().at("textures/scope")->pixels());
        scope->ReleasePixels();
        // Shows that the pixels are really gone, so the comparison on the next line can only pass
        // if they were made again.
        EXPECT_FALSE(scope->holdsPixels());
        EXPECT_EQ(scope->pixels(), Textures().at("textures/scope")->pixels());
        EXPECT_EQ(engine::AssetCache::Get<AudioClip>("sounds/rifle_shot", error)->samples(),
                  Sounds().at("sounds/rifle_shot")->samples());
    }
    // Asked for after the block has ended and destroyed the helper, so this request runs without
    // it.
    EXPECT_EQ(engine::AssetCache::Get<Texture2D>("textures/field", error)->pixels(),
              Textures().at("textures/field")->pixels());
    EXPECT_TRUE(error.empty()) << error;
    engine::AssetCache::Clear();
}

// 16-bit mono WAV, to listen to.
void WriteWav(const std::filesystem::path& file, const AudioClip& clip) {
    std::ofstream out(file, std::ios::binary);
    // Both helpers write the number's bytes as they lie in memory, while WAV wants the lowest byte
    // first, so this works on little-endian machines.
    const auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = static_cast<uint32_t>(clip.samples().size() * 2);
    out.write("RIFF", 4);
    // The size field counts what follows it: the 44-byte header less its first 8 bytes, plus the
    // samples. One second at 22050 Hz has 44100 bytes of samples and gives 44136 here.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    // Format 1 is plain PCM, and the next field is the channel count. That count is fixed at one,
    // so a stereo clip would play wrongly; the byte rate and the block size of 2 below rest on it
    // as well.
    u16(1);
    u16(1);
    u32(clip.frequency());
    u32(clip.frequency() * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(clip.samples().data()), bytes);
}

// LONGSHOT_CONTENT_DIR=/some/dir writes every picture there as PNG, laid over grey checks so
// clear and dark parts both show, and every sound as WAV.
TEST(GeneratedContent, WritesContentWhenAsked) {
    const char* dir = std::getenv("LONGSHOT_CONTENT_DIR");
    if (!dir) {
        GTEST_SKIP() << "set LONGSHOT_CONTENT_DIR to write the pictures";
    }
    for (const auto& [path, texture] : Textures()) {
        // Works on a copy, because the texture belongs to the set that the other tests compare
        // against.
        std::vector<uint8_t> shown = texture->pixels();
        for (size_t i = 0; i < shown.size(); i += 4) {
            const size_t x = i / 4 % texture->width(), y = i / 4 / texture->width();
            // Squares of 8 pixels: (0, 0) is dark at 100, (8, 0) light at 150, and (8, 8) dark
            // again.
            const int check = (x / 8 + y / 8) % 2 ? 150 : 100;
            const int alpha = shown[i + 3];
            for (size_t c = 0; c < 3; ++c) {
                // Weights the picture by its alpha and the check by the rest. A channel of 200 at
                // alpha 128 over the dark check gives (25600 + 12700) / 255 = 150; alpha 0 leaves
                // the bare check.
                shown[i + c] =
                    static_cast<uint8_t>((shown[i + c] * alpha + check * (255 - alpha)) / 255);
            }
            shown[i + 3] = 255;
        }
        // Only the last part of the path is kept, so two pictures with the same file name in
        // different folders would overwrite each other.
        const std::filesystem::path file =
            std::filesystem::path(dir) / (std::filesystem::path(path).filename().string() + ".png");
        EXPECT_NE(stbi_write_png(file.c_str(), texture->width(), texture->height(), 4, shown.data(),
                                 texture->width() * 4),
                  0);
    }
    for (const auto& [path, clip] : Sounds()) {
        WriteWav(
            std::filesystem::path(dir) / (std::filesystem::path(path).filename().string() + ".wav"),
            *clip);
    }
}

namespace {

// Paints a finished draw list the way the renderer does (quads in batch order, texture times
// vertex colour, "over" blending), nearest texel, onto a sky-and-ground backdrop.
std::vector<uint8_t> Rasterise(const engine::GuiDrawList& list, int width, int height) {
    // Colours stay floats until the end, so many layers on one pixel do not add up rounding
    // errors.
    std::vector<float> screen(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float t = static_cast<float>(y) / height;
            float* p = &screen[(static_cast<size_t>(y) * width + x) * 3];
            const bool sky = t < 0.55f;
            p[0] = sky ? 0.45f + 0.3f * t : 0.32f;
            p[1] = sky ? 0.6f + 0.2f * t : 0.36f;
            p[2] = sky ? 0.8f : 0.25f;
        }
    }
    for (const engine::GuiBatch& batch : list.batches()) {
        const Texture2D& texture = *batch.texture;
        for (uint32_t q = batch.firstQuad; q < batch.firstQuad + batch.quadCount; ++q) {
            // Corners 0 and 2 are taken as the top left and bottom right, so this draws upright
            // rectangles only, and corner 0 gives the tint for the whole quad.
            const engine::GuiVertex& a = list.vertices()[q * 4];
            const engine::GuiVertex& c = list.vertices()[q * 4 + 2];
            // The limits cut the quad to the picture. A quad without width or height gives an
            // empty loop, so the divisions below never meet a zero size.
            for (int y = std::max(0, static_cast<int>(a.y));
                 y < std::min(height, static_cast<int>(c.y)); ++y) {
                for (int x = std::max(0, static_cast<int>(a.x));
                     x < std::min(width, static_cast<int>(c.x)); ++x) {
                    // Samples at the pixel's middle: for a quad from x 10 to 20 showing a whole
                    // texture 128 wide, pixel 10 gives u 0.05 and so texel 6.
                    const float u = a.u + (c.u - a.u) * ((x + 0.5f - a.x) / (c.x - a.x));
                    const float v = a.v + (c.v - a.v) * ((y + 0.5f - a.y) / (c.y - a.y));
                    const int tx =
                        std::clamp(static_cast<int>(u * texture.width()), 0, texture.width() - 1);
                    const int ty =
                        std::clamp(static_cast<int>(v * texture.height()), 0, texture.height() - 1);
                    const uint8_t* texel =
                        &texture.pixels()[(static_cast<size_t>(ty) * texture.width() + tx) * 4];
                    const float alpha = texel[3] / 255.0f * a.a / 255.0f;
                    float* p = &screen[(static_cast<size_t>(y) * width + x) * 3];
                    const uint8_t tint[3] = {a.r, a.g, a.b};
                    for (int k = 0; k < 3; ++k) {
                        // Moves the pixel towards the tinted texel by alpha: 0 leaves what is
                        // there, 1 replaces it. Later quads therefore cover earlier ones, and the
                        // order of the list matters.
                        p[k] += (texel[k] / 255.0f * tint[k] / 255.0f - p[k]) * alpha;
                    }
                }
            }
        }
    }
    std::vector<uint8_t> rgb(screen.size());
    for (size_t i = 0; i < screen.size(); ++i) {
        // The clamp comes first because converting a float outside the byte's range is undefined.
        rgb[i] = static_cast<uint8_t>(std::clamp(screen[i], 0.0f, 1.0f) * 255);
    }
    return rgb;
}

}  // namespace

// LONGSHOT_CONTENT_DIR also gets two screens: the banners with the touch controls, and the
// full-screen card.
TEST(GeneratedContent, WritesAdAndControlScreensWhenAsked) {
    const char* dir = std::getenv("LONGSHOT_CONTENT_DIR");
    if (!dir) {
        GTEST_SKIP() << "set LONGSHOT_CONTENT_DIR to write the screens";
    }
    engine::Log::SetEcho(false);
    engine::RegisterEngineComponents(engine::ComponentRegistry::Instance());
    app::RegisterGeneratedContent();
    // Must agree with the size given to Rasterise below, since the draw list is in screen pixels.
    engine::Screen::SetSize(1280, 720);
    platform::OnScreenControl::SetShown(true);
    platform::AdService& ads = platform::AdService::Instance();
    ads.SetDrawingEnabled(true);
    {
        // The engine is declared before its systems and so destroyed after them; Shutdown at the
        // end of the block runs while they are all still alive.
        engine::Engine engine;
        engine::GuiSystem gui;
        platform::AdDrawing drawing;
        engine.AddSystem(gui);
        engine.AddSystem(drawing);
        engine.AddScene({"Screens", 0, [](engine::Scene& scene, std::string&) {
                             platform::MakeOnScreenControls(scene);
                             return true;
                         }});
        ASSERT_TRUE(engine.LoadNow(0));
        ads.ShowBannerAd(platform::BannerSlot::TopLeft);
        ads.ShowBannerAd(platform::BannerSlot::TopRight);
        ads.ShowBannerAd(platform::BannerSlot::BottomRightLarge);
        engine.RunFrame(1.0 / 60);
        engine.RunFrame(1.0 / 60);
        // Paints the latest finished GUI frame, so a change to the banners shows only once frames
        // have run after it.
        const auto write = [&](const char* name) {
            const auto rgb = Rasterise(gui.LastFrame(), 1280, 720);
            const std::string file = std::string(dir) + "/" + name;
            EXPECT_NE(stbi_write_png(file.c_str(), 1280, 720, 3, rgb.data(), 1280 * 3), 0);
        };
        write("screen_banners.png");
        ads.HideBannerAd(platform::BannerSlot::BottomRightLarge);
        ads.ShowBannerAd(platform::BannerSlot::TopRightLarge);
        ads.HideBannerAd(platform::BannerSlot::TopRight);
        engine.RunFrame(1.0 / 60);
        engine.RunFrame(1.0 / 60);
        write("screen_large.png");
        ads.Tick(engine::Time::realtimeSinceStartup());
        ads.ShowInterstitialAd();
        engine.RunFrame(1.0 / 60);
        engine.RunFrame(1.0 / 60);
        write("screen_card.png");
        ads.TapCard();
        // The ad service outlives this engine, so its banners are taken down by hand. After the
        // swaps above, these two slots are the ones still showing.
        for (auto slot : {platform::BannerSlot::TopLeft, platform::BannerSlot::TopRightLarge}) {
            ads.HideBannerAd(slot);
        }
        engine.Shutdown();
    }
    platform::OnScreenControl::SetShown(false);
    engine::AssetCache::Clear();
}
