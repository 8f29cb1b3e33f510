/*
 * Checks what callers get when pictures and fonts load well, are missing, are broken or have the
 * wrong size, and how pixel memory is dropped and rebuilt. AssetTest points the asset root at a
 * scratch folder and empties the cache and the log, so a test can write its own files there and
 * count log lines exactly. FontTest builds on it but turns the root to the repository's assets,
 * where the bundled font lies. Root, cache and log are process-wide, so setup resets them and
 * teardown empties the cache and restores the root.
 */
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/AssetRef.h"
#include "engine/Assets.h"
#include "engine/Font.h"
#include "engine/Log.h"
#include "engine/Texture.h"
#include "engine/gui/GuiDrawList.h"

using namespace engine;

namespace {

// The three parent_path() calls climb from the source file through tests/engine and tests to the
// repository root, so moving it to another depth means changing their number.
const std::filesystem::path kRepoAssets =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";

// A scratch assets folder per test, removed afterwards.
class AssetTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        // An asset cached under the same name by an earlier test would be handed out without
        // reading the file this test writes, so the cache is emptied before anything loads.
        AssetCache::Clear();
        folder = std::filesystem::temp_directory_path() /
                 ("longshot_assets_" + std::to_string(getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        SetAssetRoot(folder);
    }
    void TearDown() override {
        AssetCache::Clear();
        SetAssetRoot(kRepoAssets);
        std::filesystem::remove_all(folder);
    }

    void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream out(folder / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    static std::vector<uint8_t> BundledFontBytes() {
        std::ifstream in(kRepoAssets / "fonts/DejaVuSans.ttf", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path folder;
};

// ---- Textures

TEST_F(AssetTest, PngLoadsWithItsSizeAndPixelsTopRowFirst) {
    const std::vector<uint8_t> rgba = {255, 0,  0,   255, 0,   255, 0,   255,  // top row
                                       0,   0,  255, 255, 255, 255, 255, 128,
                                       10,  20, 30,  40,  50,  60,  70,  80};
    // 2 wide, 3 high, 4 channels, and a stride of 2 * 4 = 8 bytes a row, which matches the 24
    // bytes above. Alphas of 128, 40 and 80 would expose a loader that multiplies colour by alpha.
    ASSERT_TRUE(stbi_write_png((folder / "pic.png").c_str(), 2, 3, 4, rgba.data(), 8));
    std::string error;
    const auto texture = AssetCache::Get<Texture2D>("pic.png", error);
    ASSERT_TRUE(texture);
    EXPECT_FALSE(texture->isPlaceholder());
    EXPECT_EQ(texture->width(), 2);
    EXPECT_EQ(texture->height(), 3);
    EXPECT_EQ(texture->pixels(), rgba);
    // Uploaded, its pixels are let go and read again from the file for a later reader.
    texture->ReleasePixels();
    EXPECT_FALSE(texture->holdsPixels());
    EXPECT_EQ(texture->pixels(), rgba);
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(AssetTest, MissingOrBrokenPictureGivesThePlaceholderAndOneLogLine) {
    Write("garbage.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    Write("empty.png", {});
    // 40 bytes that open with the real eight-byte PNG signature and go on with zeros: this gets
    // past a signature check and has to fail later, in the decoding.
    std::vector<uint8_t> truncated(40, 0);
    const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::copy(std::begin(signature), std::end(signature), truncated.begin());
    Write("truncated.png", truncated);
    for (const char* path : {"missing.png", "garbage.png", "empty.png", "truncated.png"}) {
        Log::Clear();
        std::string error;
        for (int i = 0; i < 2; ++i) {  // the second use comes from the cache, silently
            const auto texture = AssetCache::Get<Texture2D>(path, error);
            ASSERT_TRUE(texture) << path;
            EXPECT_TRUE(texture->isPlaceholder()) << path;
        }
        EXPECT_EQ(Log::Lines().size(), 1u) << path;
        EXPECT_EQ(Log::CountContaining(path), 1u) << path;
    }
    const auto placeholder = Texture2D::Placeholder();
    // With a source set, an ordinary texture would drop its pixels and ask for them again, here
    // getting none that fit. The shared placeholder has to ignore the release, or the magenta
    // checked below would be lost.
    placeholder->SetPixelSource([] { return std::vector<uint8_t>(); });
    placeholder->ReleasePixels();  // shared by every missing picture: keeps its pixels
    EXPECT_EQ(placeholder->pixels()[0], 255);  // magenta in the top left
    EXPECT_EQ(placeholder->pixels()[1], 0);
}

TEST_F(AssetTest, PixelsThatDoNotMatchTheirSizeGiveThePlaceholder) {
    // 2 x 2 pixels of four bytes need 16, so 15 is one short. In the next case the byte count does
    // agree, 0 * 5 * 4 = 0, yet a picture with a zero side is refused all the same.
    EXPECT_TRUE(Texture2D::FromPixels("short", 2, 2, std::vector<uint8_t>(15))->isPlaceholder());
    EXPECT_TRUE(Texture2D::FromPixels("empty", 0, 5, {})->isPlaceholder());
    EXPECT_EQ(Log::CountContaining("short"), 1u);
    EXPECT_FALSE(Texture2D::FromPixels("fine", 1, 2, std::vector<uint8_t>(8))->isPlaceholder());
    // One byte a pixel for coverage.
    EXPECT_TRUE(Texture2D::FromAlpha("rgba", 1, 2, std::vector<uint8_t>(8))->isPlaceholder());
    EXPECT_FALSE(Texture2D::FromAlpha("coverage", 1, 2, std::vector<uint8_t>(2))->isPlaceholder());
}

TEST_F(AssetTest, PixelsLetGoAfterUploadAreMadeAgainForTheNextReader) {
    const auto kept = Texture2D::FromPixels("kept", 1, 1, {1, 2, 3, 4});
    kept->ReleasePixels();
    EXPECT_TRUE(kept->holdsPixels());  // nothing could make them again
    int made = 0;
    // The source passed last is what makes these pixels disposable: ReleasePixels() can drop them
    // because they can be supplied again. The second read below is served from memory, so the
    // count stays at 1.
    const auto remade = Texture2D::FromAlpha("remade", 2, 1, {7, 9}, [&] {
        ++made;
        return std::vector<uint8_t>{7, 9};
    });
    remade->ReleasePixels();
    EXPECT_FALSE(remade->holdsPixels());
    EXPECT_EQ(remade->pixels(), (std::vector<uint8_t>{7, 9}));
    EXPECT_EQ(remade->pixels(), (std::vector<uint8_t>{7, 9}));
    EXPECT_EQ(made, 1);
    // A source that makes another size must not hand the renderer a short buffer.
    const auto wrong =
        Texture2D::FromAlpha("wrong", 2, 1, {7, 9}, [] { return std::vector<uint8_t>(1); });
    wrong->ReleasePixels();
    // The source gives one byte where 2 x 1 needs two, so the reader gets a buffer of the right
    // size filled with zeros, and the mismatch is logged once.
    EXPECT_EQ(wrong->pixels(), std::vector<uint8_t>(2, 0));
    EXPECT_EQ(Log::CountContaining("wrong"), 1u);
}

// ---- Fonts

class FontTest : public AssetTest {
protected:
    // The base setup runs first, as it sets the root to the scratch folder and would otherwise
    // undo the change made here.
    void SetUp() override {
        AssetTest::SetUp();
        SetAssetRoot(kRepoAssets);
    }
    static float Width(std::string_view text, int size = 16) {
        return Font::Default()->MeasureWidth(text, size);
    }
};

TEST_F(FontTest, MeasuresTextAsTheSumOfItsAdvancesAndTheWidestLine) {
    const auto font = Font::Default();
    ASSERT_TRUE(font->hasOutlines());
    EXPECT_EQ(Width(""), 0);
    EXPECT_GT(Width("a"), 0);
    EXPECT_FLOAT_EQ(Width("ab"), Width("a") + Width("b"));
    EXPECT_GT(Width("WW"), Width("ii"));
    EXPECT_FLOAT_EQ(Width("H 12\nH 12.5 : V 3"), Width("H 12.5 : V 3"));
    EXPECT_NEAR(Width("Slow Mo: True", 32), 2 * Width("Slow Mo: True", 16), Width("M", 16));
    EXPECT_FLOAT_EQ(Width("x", 0), Width("x", Font::kDefaultPixelSize));

    // No font given: the results are compared with widths from Font::Default(), so null has to
    // mean that font.
    const TextStyle style{nullptr, 16};
    const float line = font->Atlas(16).lineHeight;
    EXPECT_EQ(CalcTextSize("one\ntwo", style), Vector2(Width("one"), 2 * line));
    TextStyle wrapping = style;
    wrapping.wordWrap = true;
    // One pixel less than the whole text needs. Adding 2 further down makes it one pixel more than
    // needed, so the two checks sit on either side of the wrapping point.
    const float narrow = Width("Press F to go") - 1;  // "go" moves to a line of its own
    EXPECT_FLOAT_EQ(CalcTextHeight("Press F to go", wrapping, narrow), 2 * line);
    EXPECT_FLOAT_EQ(CalcTextHeight("Press F to go", wrapping, narrow + 2), line);
    EXPECT_FLOAT_EQ(CalcTextHeight("Press F to go", style, narrow), line);
    EXPECT_FLOAT_EQ(CalcTextHeight("a b c d", wrapping, Width("a b") + 1), 2 * line);
    EXPECT_FLOAT_EQ(CalcTextHeight("Unbreakable", wrapping, 5), line);  // a long word stays
}

TEST_F(FontTest, AtlasHoldsTheGameSymbolsAndFallsBackForOthers) {
    const FontAtlas& atlas = Font::Default()->Atlas(24);
    EXPECT_EQ(atlas.pixelSize, 24);
    EXPECT_GT(atlas.lineHeight, 24);
    const Glyph& a = atlas.Find(U'A');
    EXPECT_GT(a.right, a.left);
    EXPECT_LT(a.top, 0);  // above the baseline
    EXPECT_GT(a.advance, 0);
    EXPECT_GE(a.u0, 0);
    EXPECT_LE(a.u1, 1);
    // Coverage in the middle of the glyph's part of the atlas.
    const Texture2D& texture = *atlas.texture;
    const int x = static_cast<int>((a.u0 + a.u1) * 0.5f * texture.width());
    const int y = static_cast<int>((a.v0 + a.v1) * 0.6f * texture.height());
    ASSERT_TRUE(texture.isAlphaOnly());
    EXPECT_GT(texture.pixels()[static_cast<size_t>(y) * texture.width() + x], 0);
    const std::vector<uint8_t> baked = texture.pixels();
    texture.ReleasePixels();
    EXPECT_EQ(texture.pixels(), baked);  // baked again alike once the renderer let them go

    // Find() returns references into the atlas, so comparing addresses tells whether a character
    // has a glyph of its own or was given the one for U+FFFD.
    const Glyph& fallback = atlas.Find(0xFFFD);
    EXPECT_NE(&atlas.Find(U'\u221E'), &fallback);  // the knife's ammunition
    EXPECT_NE(&atlas.Find(U'\u00B4'), &fallback);  // the accent in "Press ´F´"
    EXPECT_EQ(&atlas.Find(U'\u4E00'), &fallback);
    EXPECT_EQ(&Font::Default()->Atlas(24), &atlas);  // baked once per size
}

TEST_F(FontTest, TitleSizesDrawTheLargestBakedGlyphsScaled) {
    const auto font = Font::Default();
    const FontAtlas& baked = font->Atlas(Font::kMaxBakedPixelSize);
    const FontAtlas& title = font->Atlas(Font::kMaxPixelSize);
    // Above the largest baked size the glyph measures are multiplied by this factor, while texture
    // coordinates stay as they are because both sizes share one texture.
    const float scale = float(Font::kMaxPixelSize) / Font::kMaxBakedPixelSize;
    EXPECT_EQ(title.pixelSize, Font::kMaxPixelSize);
    EXPECT_EQ(title.texture, baked.texture);  // no atlas of its own
    const Glyph& a = title.Find(U'A');
    const Glyph& bakedA = baked.Find(U'A');
    EXPECT_FLOAT_EQ(a.advance, scale * bakedA.advance);
    EXPECT_FLOAT_EQ(a.right - a.left, scale * (bakedA.right - bakedA.left));
    EXPECT_FLOAT_EQ(a.u1, bakedA.u1);
    EXPECT_NEAR(title.lineHeight, scale * baked.lineHeight, 2);
    EXPECT_NE(font->Atlas(Font::kMaxBakedPixelSize - 1).texture, baked.texture);
}

TEST(Utf8, DecodesCharactersAndReplacesBrokenBytes) {
    struct Case {
        std::string text;
        std::u32string expected;
    };
    // A broken byte gives one U+FFFD and decoding resumes at the next byte, so the three bytes of
    // a surrogate give three. A good sample: E2 88 9E carries the bits 2, 08 and 1E, and 0x2000 +
    // 0x200 + 0x1E is 0x221E. Some literals are split in two because a hex escape swallows the hex
    // digits after it, so B4 followed by F would be read as one escape.
    const Case cases[] = {
        {"Ab", U"Ab"},
        {"\xE2\x88\x9E", U"\u221E"},
        {"\xC2\xB4"
         "F",
         U"\u00B4F"},
        {"\xF0\x9F\x8E\xAF", U"\U0001F3AF"},
        {"\xFF"
         "a",
         U"\uFFFDa"},
        {"\xE2\x88", U"\uFFFD\uFFFD"},            // cut short
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
    };
    for (const Case& c : cases) {
        std::u32string decoded;
        size_t index = 0;
        char32_t codepoint = 0;
        // NextCodepoint() moves index on itself and returns false at the end of the text; it has
        // to advance on broken bytes too, or this loop would not end.
        while (NextCodepoint(c.text, index, codepoint)) {
            decoded += codepoint;
        }
        EXPECT_EQ(decoded, c.expected) << c.text;
    }
}

TEST_F(FontTest, MissingOrBrokenFontFallsBackToTheBundledOneWithOneLogLine) {
    SetAssetRoot(folder);
    std::filesystem::create_directories(folder / "fonts");
    // The scratch root needs the bundled font as well, since that is what replaces the broken
    // ones; without it this would be the boxes case tested below.
    std::filesystem::copy_file(kRepoAssets / "fonts/DejaVuSans.ttf",
                               folder / "fonts/DejaVuSans.ttf");
    const std::vector<uint8_t> whole = BundledFontBytes();
    Write("truncated.ttf", std::vector<uint8_t>(whole.begin(), whole.begin() + 2000));
    Write("noise.ttf", std::vector<uint8_t>(5000, 0x5A));
    for (const char* path : {"missing.ttf", "truncated.ttf", "noise.ttf"}) {
        Log::Clear();
        std::string error;
        for (int i = 0; i < 2; ++i) {
            const auto font = AssetCache::Get<Font>(path, error);
            ASSERT_TRUE(font) << path;
            EXPECT_EQ(font, Font::Default()) << path;
        }
        EXPECT_EQ(Log::Lines().size(), 1u) << path;
        EXPECT_EQ(Log::CountContaining(path), 1u) << path;
    }
}

TEST_F(FontTest, WithoutTheBundledFontTextShowsAsBoxes) {
    SetAssetRoot(folder);  // holds no fonts
    std::string error;
    const auto font = AssetCache::Get<Font>("fonts/Other.ttf", error);
    ASSERT_TRUE(font);
    EXPECT_FALSE(font->hasOutlines());
    EXPECT_EQ(Log::CountContaining("DejaVuSans.ttf"), 1u);
    EXPECT_GT(font->MeasureWidth("Ammo", 16), 0);

    GuiDrawList list;
    TextStyle style{font.get(), 16};
    list.AddText(Rect{0, 0, 200, 30}, "Ammo", style, Rect{0, 0, 1280, 720});
    list.Finish();
    EXPECT_EQ(list.vertices().size(), 4u * 4);  // a box per character
}

}  // namespace
