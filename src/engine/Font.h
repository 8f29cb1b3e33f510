#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Texture.h"

namespace engine {

// Where one glyph sits in its atlas and how far it moves the pen.
struct Glyph {
    // Pixels from the pen position on the baseline, y growing downwards.
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    // The glyph's part of the atlas texture, 0..1 from its top left.
    float u0 = 0;
    float v0 = 0;
    float u1 = 0;
    float v1 = 0;
    float advance = 0;  // pixels
};

// One font at one pixel size: its glyphs baked into a one-channel texture of coverage.
struct FontAtlas {
    int pixelSize = 0;     // em size in pixels
    float ascent = 0;      // pixels above the baseline
    float lineHeight = 0;  // pixels from one baseline to the next
    std::shared_ptr<Texture2D> texture;
    std::vector<char32_t> codepoints;  // sorted; glyphs[i] draws codepoints[i]
    std::vector<Glyph> glyphs;
    size_t fallbackIndex = 0;  // the glyph drawn for characters the atlas does not hold

    const Glyph& Find(char32_t codepoint) const;
};

// A TrueType font. Atlases are baked per pixel size on first use and kept; they hold
// Latin-1 and the few symbols the game writes (dashes, quotes, arrows, infinity).
class Font {
public:
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Sizes: values below 1 mean the default; larger than kMaxPixelSize are drawn at it.
    static constexpr int kDefaultPixelSize = 16;
    static constexpr int kMaxPixelSize = 256;
    // Larger sizes draw the glyphs baked at this size, scaled: its atlas still fits 2048 x 2048.
    static constexpr int kMaxBakedPixelSize = 144;
    static constexpr std::string_view kDefaultPath = "fonts/DejaVuSans.ttf";

    // A .ttf under the assets folder. A missing or broken file logs one line naming it and
    // gives the default font, so this never returns null.
    static std::shared_ptr<Font> LoadAsset(std::string_view path, std::string& error);
    // The bundled DejaVu Sans. When even that cannot be read (one log line), a stand-in
    // whose characters show as boxes, so text stays visible and measurable.
    static std::shared_ptr<Font> Default();
    // A font from its file's bytes; null with `error` set when they are not a usable font.
    static std::shared_ptr<Font> FromData(std::string name, std::vector<uint8_t> data,
                                          std::string& error);

    const std::string& name() const { return name_; }
    // False for the stand-in that draws boxes.
    bool hasOutlines() const { return !data_->empty(); }

    const FontAtlas& Atlas(int pixelSize) const;
    // Width of the widest line (lines split at '\n'), pixels.
    float MeasureWidth(std::string_view utf8, int pixelSize) const;
    // Width of one line without line breaks, pixels.
    float MeasureLine(std::string_view utf8, int pixelSize) const;

    static int ClampPixelSize(int pixelSize);

private:
    Font(std::string name, std::vector<uint8_t> data);
    FontAtlas Bake(int pixelSize) const;
    FontAtlas BakeBoxes(int pixelSize) const;
    FontAtlas Scaled(const FontAtlas& baked, int pixelSize) const;

    std::string name_;
    // The whole file, empty for the stand-in; shared with the atlases that bake again from it.
    std::shared_ptr<const std::vector<uint8_t>> data_;
    mutable std::map<int, std::unique_ptr<FontAtlas>> atlases_;
};

// Reads the next character of UTF-8 text at `index` and moves past it; a broken sequence
// reads as U+FFFD and skips one byte. False at the end of the text.
bool NextCodepoint(std::string_view utf8, size_t& index, char32_t& codepoint);

}  // namespace engine
