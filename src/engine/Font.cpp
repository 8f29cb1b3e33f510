#include "engine/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/Assets.h"
#include "engine/Log.h"

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr int kMaxAtlasSide = 4096;  // pixels; 256 px glyphs of Latin-1 fit in 4096 x 4096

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

uint32_t ReadBig(const std::vector<uint8_t>& data, size_t at, int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        value = (value << 8) | data[at + i];
    }
    return value;
}

// The table directory must lie inside the file and every table with it, so a truncated or
// damaged file is refused before the rasteriser reads past its end.
bool TablesInside(const std::vector<uint8_t>& data, int offset, std::string& error) {
    const size_t start = static_cast<size_t>(offset);
    if (data.size() < start + 12) {
        error = "the file ends inside its header";
        return false;
    }
    const size_t tables = ReadBig(data, start + 4, 2);
    if (data.size() < start + 12 + tables * 16) {
        error = "the file ends inside its table directory";
        return false;
    }
    for (size_t i = 0; i < tables; ++i) {
        const size_t record = start + 12 + i * 16;
        const uint64_t tableOffset = ReadBig(data, record + 8, 4);
        const uint64_t tableLength = ReadBig(data, record + 12, 4);
        if (tableOffset + tableLength > data.size()) {
            error = "table " + std::to_string(i) + " lies past the end of the file";
            return false;
        }
    }
    return true;
}

bool ReadFile(const std::filesystem::path& file, std::vector<uint8_t>& bytes, std::string& error) {
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(file, ignored)) {
        error = "no such file";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        error = "it cannot be read";
        return false;
    }
    return true;
}

std::shared_ptr<Font> LoadFile(const std::filesystem::path& file, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!ReadFile(file, bytes, error)) {
        return nullptr;
    }
    return Font::FromData(file.filename().string(), std::move(bytes), error);
}

}  // namespace

const Glyph& FontAtlas::Find(char32_t codepoint) const {
    const auto found = std::lower_bound(codepoints.begin(), codepoints.end(), codepoint);
    if (found == codepoints.end() || *found != codepoint) {
        return glyphs[fallbackIndex];
    }
    return glyphs[static_cast<size_t>(found - codepoints.begin())];
}

Font::Font(std::string name, std::vector<uint8_t> data, int fontOffset)
    : name_(std::move(name)), data_(std::move(data)), fontOffset_(fontOffset) {}

std::shared_ptr<Font> Font::FromData(std::string name, std::vector<uint8_t> data,
                                     std::string& error) {
    const int offset = data.size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (offset < 0) {
        error = "not a TrueType font";
        return nullptr;
    }
    if (!TablesInside(data, offset, error)) {
        return nullptr;
    }
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, data.data(), offset)) {
        error = "a table it needs (cmap, head, hhea, hmtx) is missing";
        return nullptr;
    }
    return std::shared_ptr<Font>(new Font(std::move(name), std::move(data), offset));
}

std::shared_ptr<Font> Font::Default() {
    static std::filesystem::path loadedFrom;
    static std::shared_ptr<Font> font;
    const std::filesystem::path file = AssetPath(kDefaultPath);
    if (font && loadedFrom == file) {
        return font;
    }
    std::string error;
    font = LoadFile(file, error);
    loadedFrom = file;
    if (!font) {
        Log::Error("font ", AssetDisplayPath(file), " (the bundled DejaVu Sans): ", error,
                   "; text shows as boxes");
        font = std::shared_ptr<Font>(new Font("boxes", {}, 0));
    }
    return font;
}

std::shared_ptr<Font> Font::LoadAsset(std::string_view path, std::string& /*error*/) {
    const std::filesystem::path file = AssetPath(path);
    if (file == AssetPath(kDefaultPath)) {
        return Default();
    }
    std::string error;
    if (std::shared_ptr<Font> font = LoadFile(file, error)) {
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
        slot = std::make_unique<FontAtlas>(hasOutlines() ? Bake(pixelSize) : BakeBoxes(pixelSize));
    }
    return *slot;
}

FontAtlas Font::Bake(int pixelSize) const {
    stbtt_fontinfo info;
    stbtt_InitFont(&info, data_.data(), fontOffset_);
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);

    FontAtlas atlas;
    atlas.pixelSize = pixelSize;
    atlas.ascent = std::round(ascent * scale);
    atlas.lineHeight = std::round((ascent - descent + lineGap) * scale);
    atlas.codepoints = BakedCodepoints();
    std::vector<int> codepoints(atlas.codepoints.begin(), atlas.codepoints.end());
    std::vector<stbtt_packedchar> packed(codepoints.size());
    stbtt_pack_range range{};
    range.font_size = STBTT_POINT_SIZE(static_cast<float>(pixelSize));
    range.array_of_unicode_codepoints = codepoints.data();
    range.num_chars = static_cast<int>(codepoints.size());
    range.chardata_for_range = packed.data();

    // Start from an estimate of the area the glyphs need and double until they fit.
    const double cell = pixelSize * 1.2 + 2;
    int side = 64;
    while (side < kMaxAtlasSide && double(side) * side < codepoints.size() * cell * cell * 0.6) {
        side *= 2;
    }
    std::vector<uint8_t> coverage;
    for (;; side *= 2) {
        coverage.assign(static_cast<size_t>(side) * side, 0);
        stbtt_pack_context context;
        stbtt_PackBegin(&context, coverage.data(), side, side, 0, 1, nullptr);
        stbtt_PackSetOversampling(&context, 1, 1);
        const bool fits = stbtt_PackFontRanges(&context, data_.data(), 0, &range, 1) != 0;
        stbtt_PackEnd(&context);
        if (fits || side >= kMaxAtlasSide) {
            break;
        }
    }

    std::vector<uint8_t> rgba(coverage.size() * 4, 255);
    for (size_t i = 0; i < coverage.size(); ++i) {
        rgba[i * 4 + 3] = coverage[i];
    }
    atlas.texture = Texture2D::FromPixels(name_ + " " + std::to_string(pixelSize) + "px", side,
                                          side, std::move(rgba));
    const float texel = 1.0f / static_cast<float>(side);
    atlas.glyphs.reserve(packed.size());
    for (const stbtt_packedchar& c : packed) {
        atlas.glyphs.push_back(Glyph{c.xoff, c.yoff, c.xoff2, c.yoff2, c.x0 * texel, c.y0 * texel,
                                     c.x1 * texel, c.y1 * texel, c.xadvance});
    }
    atlas.fallbackIndex = static_cast<size_t>(
        std::lower_bound(atlas.codepoints.begin(), atlas.codepoints.end(), kReplacement) -
        atlas.codepoints.begin());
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
