/*
 * Opens TrueType bytes through FreeType and turns code points into 8-bit coverage bitmaps with
 * their placement. Open makes and checks the face once, so the metric and drawing methods can rely
 * on a scalable font with a Unicode map. Render sets the pixel size on the shared face each time,
 * so calls on one face must not overlap.
 */
#include "engine/backend/FreeTypeFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>

namespace engine {
namespace {

// One library for the process, made on first use and kept.
FT_Library Library() {
    // Initialised once, even if several threads arrive together; a failed start is kept as null,
    // so later calls do not retry.
    static FT_Library library = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    return library;
}

FT_Face Face(void* face) {
    return static_cast<FT_Face>(face);
}

// Open refuses a zero units_per_EM, so this can divide. Example: 1900 units at 32 pixels in a
// 2048-unit em give 1900 * 32 / 2048 = 29.6875 pixels.
float Scaled(FT_Face face, FT_Short units, int pixelSize) {
    return static_cast<float>(units) * static_cast<float>(pixelSize) /
           static_cast<float>(face->units_per_EM);
}

}  // namespace

FontFace::~FontFace() {
    FT_Done_Face(Face(face_));
}

std::unique_ptr<FontFace> FontFace::Open(const std::vector<uint8_t>& bytes, std::string& error) {
    FT_Library library = Library();
    if (!library) {
        error = "the font library did not start";
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face) !=
        0) {
        error = "not a TrueType font";
        return nullptr;
    }
    // Owns the face before the checks below, so their early returns close it.
    std::unique_ptr<FontFace> opened(new FontFace(face));
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        error = "not a scalable font";
        return nullptr;
    }
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        error = "it has no Unicode character map";
        return nullptr;
    }
    return opened;
}

float FontFace::Ascent(int pixelSize) const {
    return Scaled(Face(face_), Face(face_)->ascender, pixelSize);
}

float FontFace::LineHeight(int pixelSize) const {
    return Scaled(Face(face_), Face(face_)->height, pixelSize);
}

bool FontFace::Render(char32_t codepoint, int pixelSize, int maxSide, GlyphBitmap& glyph) const {
    FT_Face face = Face(face_);
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        return false;
    }
    // Unhinted, so that advances scale with the size as the layout expects.
    const FT_UInt index = FT_Get_Char_Index(face, codepoint);
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) {
        return false;
    }
    // These metrics are in 1/64 pixel: 640 >> 6 is 10. Checking before rendering keeps an
    // oversized outline from being rasterised.
    const FT_Pos width = face->glyph->metrics.width >> 6;
    const FT_Pos height = face->glyph->metrics.height >> 6;
    if (width > maxSide || height > maxSide ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        return false;
    }
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    // Rendering covers partly touched pixels, so the bitmap can be larger than the metrics
    // suggested.
    if (bitmap.width > static_cast<unsigned>(maxSide) ||
        bitmap.rows > static_cast<unsigned>(maxSide)) {
        return false;
    }
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.left = face->glyph->bitmap_left;
    glyph.top = face->glyph->bitmap_top;
    // 16.16 fixed point: 786432 becomes 12 pixels.
    glyph.advance = static_cast<float>(face->glyph->linearHoriAdvance) / 65536.0f;
    glyph.coverage.assign(static_cast<size_t>(glyph.width) * glyph.height, 0);
    // An empty bitmap (a space, or a damaged outline) has no pixels to copy and may have no buffer.
    if (glyph.coverage.empty() || !bitmap.buffer || bitmap.pitch < glyph.width) {
        return glyph.coverage.empty();
    }
    for (int row = 0; row < glyph.height; ++row) {
        // Source rows may be padded, so they step by pitch; coverage rows are packed.
        const unsigned char* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        std::memcpy(glyph.coverage.data() + static_cast<size_t>(row) * glyph.width, source,
                    static_cast<size_t>(glyph.width));
    }
    return true;
}

}  // namespace engine
