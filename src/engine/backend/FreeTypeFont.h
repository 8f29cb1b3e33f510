#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One glyph drawn at one pixel size: its coverage and where it sits.
struct GlyphBitmap {
    int width = 0;  // pixels
    int height = 0;
    int left = 0;                   // pixels from the pen to the bitmap's left edge
    int top = 0;                    // pixels from the baseline up to the bitmap's top edge
    float advance = 0;              // pixels, unhinted
    std::vector<uint8_t> coverage;  // width x height, rows from the top
};

// A TrueType font opened by FreeType, which is made to read untrusted font files. The bytes
// must outlive the face.
class FontFace {
public:
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    ~FontFace();

    // Null with `error` set when the bytes are not a scalable font with a Unicode map.
    static std::unique_ptr<FontFace> Open(const std::vector<uint8_t>& bytes, std::string& error);

    // Ascent and line height at an em of `pixelSize` pixels, from the font's own metrics.
    float Ascent(int pixelSize) const;
    float LineHeight(int pixelSize) const;
    // False when the font cannot draw it (its glyph is damaged or larger than `maxSide`).
    bool Render(char32_t codepoint, int pixelSize, int maxSide, GlyphBitmap& glyph) const;

private:
    explicit FontFace(void* face) : face_(face) {}

    void* face_;  // FT_Face, kept out of this header
};

}  // namespace engine
