#include "engine/Font.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/backend/FreeTypeFont.h"

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr int kMaxAtlasSide = 4096;  // pixels; glyphs of Latin-1 at the largest baked size fit

// Latin-1 and the symbols game text uses beyond it.
std::vector<char32_t> BakedCodepoints() {
    std::vector<char32_t> codepoints;
    auto span = [&](char32_t first, char32_t last) {
        for (char32_t c = first; c <= last; ++c) {
            codepoints.push_back(c);
        }
    };
    span(0x20, 0x7E);
    span(0xA0, 0xFF);
    span(0x2013, 0x2014);  // en and em dash
    span(0x2018, 0x201E);  // quotation marks
    span(0x2020, 0x2022);  // daggers, bullet
    span(0x2026, 0x2026);  // ellipsis
    span(0x20AC, 0x20AC);  // euro
    span(0x2122, 0x2122);  // trade mark
    span(0x2190, 0x2193);  // arrows
    span(0x221E, 0x221E);  // infinity (the knife's ammunition)
    span(kReplacement, kReplacement);
    return codepoints;
}

// Larger font files are refused: DejaVu Sans is 740 KB.
constexpr size_t kMaxFontBytes = 32 << 20;
// A glyph wider or taller than this many ems is not text; it draws as blank.
constexpr int kMaxGlyphEms = 4;
constexpr int kAtlasPadding = 1;  // pixels between glyphs, so filtering never bleeds

std::shared_ptr<Font> LoadFile(std::string_view path, std::string& error) {
    std::string bytes;
    if (!ReadAssetFile(path, kMaxFontBytes, bytes, error)) {
        return nullptr;
    }
    return Font::FromData(std::filesystem::path(path).filename().string(),
                          std::vector<uint8_t>(bytes.begin(), bytes.end()), error);
}

struct Placed {
    int x = 0;
    int y = 0;
    bool fits = false;
};

// Places glyph bitmaps in rows on a square of `side` pixels; true when every one fits.
bool PackRows(const std::vector<GlyphBitmap>& bitmaps, int side, std::vector<Placed>& places) {
    int penX = kAtlasPadding;
    int penY = kAtlasPadding;
    int rowHeight = 0;
    bool all = true;
    for (size_t i = 0; i < bitmaps.size(); ++i) {
        const int width = bitmaps[i].width + kAtlasPadding;
        const int height = bitmaps[i].height + kAtlasPadding;
        if (penX + width > side) {
            penX = kAtlasPadding;
            penY += rowHeight;
            rowHeight = 0;
        }
        places[i] = Placed{penX, penY, penX + width <= side && penY + height <= side};
        if (!places[i].fits) {
            all = false;
            continue;
        }
        penX += width;
        rowHeight = std::max(rowHeight, height);
    }
    return all;
}

// Whole pixels, so lines of text start on whole pixels.
void SetLineMetrics(const FontFace& face, int pixelSize, FontAtlas& atlas) {
    atlas.ascent = std::round(face.Ascent(pixelSize));
    atlas.lineHeight = std::round(face.LineHeight(pixelSize));
}

// The glyphs at one size and the coverage of their atlas, `side` pixels square.
struct BakedGlyphs {
    FontAtlas atlas;
    int side = 0;
    std::vector<uint8_t> alpha;
};

BakedGlyphs BakeGlyphs(const std::vector<uint8_t>& data, int pixelSize) {
    std::string error;
    const std::unique_ptr<FontFace> face = FontFace::Open(data, error);  // read fine before
    FontAtlas atlas;
    atlas.pixelSize = pixelSize;
    SetLineMetrics(*face, pixelSize, atlas);
    atlas.codepoints = BakedCodepoints();
    std::vector<GlyphBitmap> bitmaps(atlas.codepoints.size());
    for (size_t i = 0; i < bitmaps.size(); ++i) {
        if (!face->Render(atlas.codepoints[i], pixelSize, pixelSize * kMaxGlyphEms, bitmaps[i])) {
            bitmaps[i] = GlyphBitmap{};  // a damaged glyph draws as blank
        }
    }

    // Start from an estimate of the area the glyphs need and double until they fit.
    const double cell = pixelSize * 1.2 + 2;
    int side = 64;
    while (side < kMaxAtlasSide && double(side) * side < bitmaps.size() * cell * cell * 0.6) {
        side *= 2;
    }
    std::vector<Placed> places(bitmaps.size());
    while (!PackRows(bitmaps, side, places) && side < kMaxAtlasSide) {
        side *= 2;
    }

    std::vector<uint8_t> alpha(static_cast<size_t>(side) * side, 0);
    const float texel = 1.0f / static_cast<float>(side);
    atlas.glyphs.reserve(bitmaps.size());
    for (size_t i = 0; i < bitmaps.size(); ++i) {
        const GlyphBitmap& bitmap = bitmaps[i];
        const Placed& place = places[i];
        // A glyph that found no room draws as blank.
        const int width = place.fits ? bitmap.width : 0;
        const int height = place.fits ? bitmap.height : 0;
        for (int row = 0; row < height; ++row) {
            const auto from = bitmap.coverage.begin() + static_cast<ptrdiff_t>(row) * width;
            std::copy(from, from + width,
                      alpha.begin() + static_cast<ptrdiff_t>(place.y + row) * side + place.x);
        }
        const float left = static_cast<float>(bitmap.left);
        const float top = -static_cast<float>(bitmap.top);
        atlas.glyphs.push_back(Glyph{left, top, left + width, top + height, place.x * texel,
                                     place.y * texel, (place.x + width) * texel,
                                     (place.y + height) * texel, bitmap.advance});
    }
    atlas.fallbackIndex = static_cast<size_t>(
        std::lower_bound(atlas.codepoints.begin(), atlas.codepoints.end(), kReplacement) -
        atlas.codepoints.begin());
    return BakedGlyphs{std::move(atlas), side, std::move(alpha)};
}

}  // namespace

const Glyph& FontAtlas::Find(char32_t codepoint) const {
    const auto found = std::lower_bound(codepoints.begin(), codepoints.end(), codepoint);
    if (found == codepoints.end() || *found != codepoint) {
        return glyphs[fallbackIndex];
    }
    return glyphs[static_cast<size_t>(found - codepoints.begin())];
}

Font::Font(std::string name, std::vector<uint8_t> data)
    : name_(std::move(name)),
      data_(std::make_shared<const std::vector<uint8_t>>(std::move(data))) {}

std::shared_ptr<Font> Font::FromData(std::string name, std::vector<uint8_t> data,
                                     std::string& error) {
    const std::unique_ptr<FontFace> face = FontFace::Open(data, error);
    if (!face) {
        return nullptr;
    }
    GlyphBitmap probe;
    if (!face->Render(U'A', kDefaultPixelSize, kDefaultPixelSize * kMaxGlyphEms, probe)) {
        error = "its glyphs cannot be drawn";
        return nullptr;
    }
    return std::shared_ptr<Font>(new Font(std::move(name), std::move(data)));
}

std::shared_ptr<Font> Font::Default() {
    static std::filesystem::path loadedFrom;
    static uint64_t loadedAtRootChange = 0;
    static std::shared_ptr<Font> font;
    // Called for every text drawn: the path is built again only when the assets folder changed.
    if (font && loadedAtRootChange == AssetRootChanges()) {
        return font;
    }
    loadedAtRootChange = AssetRootChanges();
    const std::filesystem::path file = AssetPath(kDefaultPath);
    if (font && loadedFrom == file) {
        return font;
    }
    std::string error;
    font = LoadFile(kDefaultPath, error);
    loadedFrom = file;
    if (!font) {
        Log::Error("font ", AssetDisplayPath(file), " (the bundled DejaVu Sans): ", error,
                   "; text shows as boxes");
        font = std::shared_ptr<Font>(new Font("boxes", {}));
    }
    return font;
}

std::shared_ptr<Font> Font::LoadAsset(std::string_view path, std::string& /*error*/) {
    const std::filesystem::path file = AssetPath(path);
    if (file == AssetPath(kDefaultPath)) {
        return Default();
    }
    std::string error;
    if (std::shared_ptr<Font> font = LoadFile(path, error)) {
        return font;
    }
    Log::Warning("font ", AssetDisplayPath(file), ": ", error, "; using the bundled DejaVu Sans");
    return Default();
}

int Font::ClampPixelSize(int pixelSize) {
    return pixelSize < 1 ? kDefaultPixelSize : std::min(pixelSize, kMaxPixelSize);
}

const FontAtlas& Font::Atlas(int pixelSize) const {
    pixelSize = ClampPixelSize(pixelSize);
    std::unique_ptr<FontAtlas>& slot = atlases_[pixelSize];
    if (!slot) {
        slot = std::make_unique<FontAtlas>(!hasOutlines() ? BakeBoxes(pixelSize)
                                           : pixelSize > kMaxBakedPixelSize
                                               ? Scaled(Atlas(kMaxBakedPixelSize), pixelSize)
                                               : Bake(pixelSize));
    }
    return *slot;
}

// Title sizes share the largest baked atlas, its glyphs drawn larger: a bake of its own would
// be up to four times the memory for text few screens show.
FontAtlas Font::Bake(int pixelSize) const {
    BakedGlyphs baked = BakeGlyphs(*data_, pixelSize);
    // Baked again the same way when the pixels are needed after the renderer let them go.
    baked.atlas.texture = Texture2D::FromAlpha(
        name_ + " " + std::to_string(pixelSize) + "px", baked.side, baked.side,
        std::move(baked.alpha),
        [data = data_, pixelSize] { return BakeGlyphs(*data, pixelSize).alpha; });
    return std::move(baked.atlas);
}

FontAtlas Font::Scaled(const FontAtlas& baked, int pixelSize) const {
    std::string error;
    const std::unique_ptr<FontFace> face = FontFace::Open(*data_, error);  // read fine before
    const float scale = static_cast<float>(pixelSize) / static_cast<float>(baked.pixelSize);
    FontAtlas atlas = baked;
    atlas.pixelSize = pixelSize;
    SetLineMetrics(*face, pixelSize, atlas);
    for (Glyph& glyph : atlas.glyphs) {
        glyph.left *= scale;
        glyph.top *= scale;
        glyph.right *= scale;
        glyph.bottom *= scale;
        glyph.advance *= scale;
    }
    return atlas;
}

// The stand-in: every character a box of white, spaces empty.
FontAtlas Font::BakeBoxes(int pixelSize) const {
    const float em = static_cast<float>(pixelSize);
    FontAtlas atlas;
    atlas.pixelSize = pixelSize;
    atlas.ascent = std::round(em * 0.8f);
    atlas.lineHeight = std::round(em * 1.2f);
    atlas.texture = Texture2D::White();
    atlas.codepoints = {U' ', kReplacement};
    atlas.glyphs = {Glyph{0, 0, 0, 0, 0, 0, 0, 0, em * 0.6f},
                    Glyph{em * 0.05f, -em * 0.7f, em * 0.5f, 0, 0, 0, 1, 1, em * 0.6f}};
    atlas.fallbackIndex = 1;
    return atlas;
}

float Font::MeasureLine(std::string_view utf8, int pixelSize) const {
    const FontAtlas& atlas = Atlas(pixelSize);
    float width = 0;
    size_t index = 0;
    char32_t codepoint = 0;
    while (NextCodepoint(utf8, index, codepoint)) {
        width += atlas.Find(codepoint).advance;
    }
    return width;
}

float Font::MeasureWidth(std::string_view utf8, int pixelSize) const {
    float widest = 0;
    size_t start = 0;
    while (start <= utf8.size()) {
        const size_t end = std::min(utf8.find('\n', start), utf8.size());
        widest = std::max(widest, MeasureLine(utf8.substr(start, end - start), pixelSize));
        start = end + 1;
    }
    return widest;
}

bool NextCodepoint(std::string_view utf8, size_t& index, char32_t& codepoint) {
    if (index >= utf8.size()) {
        return false;
    }
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(utf8[at]); };
    const unsigned char lead = byte(index);
    int length = 1;
    char32_t value = lead;
    if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else if (lead >= 0xE0) {
        length = lead <= 0xEF ? 3 : 0;
        value = lead & 0x0F;
    } else if (lead >= 0xC2) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0x80) {
        length = 0;  // a continuation byte or an overlong lead
    }
    bool valid = length > 0 && index + length <= utf8.size();
    for (int i = 1; valid && i < length; ++i) {
        const unsigned char next = byte(index + i);
        valid = (next & 0xC0) == 0x80;
        value = (value << 6) | (next & 0x3F);
    }
    // Overlong three- and four-byte forms, surrogates and values past U+10FFFF are broken too.
    valid = valid && !(length == 3 && value < 0x800) && !(length == 4 && value < 0x10000) &&
            !(value >= 0xD800 && value <= 0xDFFF) && value <= 0x10FFFF;
    if (!valid) {
        codepoint = kReplacement;
        index += 1;
        return true;
    }
    codepoint = value;
    index += static_cast<size_t>(length);
    return true;
}

}  // namespace engine
