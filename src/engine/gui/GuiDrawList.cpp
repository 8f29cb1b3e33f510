/*
 * Turns images and text into clipped, textured quads, then into vertices grouped in batches.
 * AddImage and AddText both end in AddQuad, which stores the quad and either extends the latest
 * run or opens a new one. Finish sorts the runs by depth, links them into batches through PlaceRun
 * and writes the vertices by following those links, so the order is Clear, the Add calls, Finish,
 * then the output. Measuring and drawing share ForEachLine, so a measured height matches the line
 * breaks that AddText makes for the same width and style.
 */
#include "engine/gui/GuiDrawList.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine {
namespace {

// How many batches back a run may move to join one of its texture. Further back the overlap
// checks cost more than the draw call they would save.
constexpr int kBatchLookback = 16;

// NaN is caught first because converting it to an integer has no defined result. Other values are
// clamped and rounded: 0.5 gives 127.5, which becomes 128.
uint8_t ToByte(float channel) {
    return std::isnan(channel) ? 0
                               : static_cast<uint8_t>(std::lround(Math::Clamp01(channel) * 255));
}

// The smallest rectangle holding both, gaps included: {0, 0, 10, 10} and {20, 5, 10, 10} give {0,
// 0, 30, 15}. An overlap test on such bounds can report a hit where no quad lies, which costs a
// batch but never the drawing order.
Rect Union(const Rect& a, const Rect& b) {
    const float left = std::min(a.x, b.x);
    const float top = std::min(a.y, b.y);
    return {left, top, std::max(a.xMax(), b.xMax()) - left, std::max(a.yMax(), b.yMax()) - top};
}

const Font& FontOf(const TextStyle& style) {
    return style.font ? *style.font : *Font::Default();
}

// Calls emit(begin, end, width) for each line of the text: lines end at '\n' and, with a
// finite maxWidth, at the last space that keeps the line within it. A word wider than
// maxWidth stays whole on its own line.
template <class Emit>
void ForEachLine(std::string_view text, const FontAtlas& atlas, float maxWidth, Emit&& emit) {
    size_t lineBegin = 0;
    size_t index = 0;
    float width = 0;
    size_t breakAt = std::string_view::npos;  // the space where the line may end
    float widthAtBreak = 0;
    char32_t codepoint = 0;
    while (true) {
        const size_t here = index;
        // The last line is emitted even when it is empty, so "" counts as one line and "a\n" as
        // two.
        if (!NextCodepoint(text, index, codepoint)) {
            emit(lineBegin, text.size(), width);
            return;
        }
        if (codepoint == '\n') {
            emit(lineBegin, here, width);
            lineBegin = index;
            width = 0;
            breakAt = std::string_view::npos;
            continue;
        }
        // Kept in its own variable because the measuring loop below overwrites codepoint. With
        // advances of 10 and a maxWidth of 50, "aaa bbb" breaks at its second b (50 + 10 > 50): it
        // emits "aaa" with width 30, measures the first b again as 10 and goes on with 20.
        const float advance = atlas.Find(codepoint).advance;
        if (codepoint == ' ') {
            // The width is saved before the space is added, so the space at a break does not shift
            // centred or right-aligned lines. A space never starts a break itself.
            breakAt = here;
            widthAtBreak = width;
        } else if (width + advance > maxWidth && breakAt != std::string_view::npos) {
            emit(lineBegin, breakAt, widthAtBreak);
            // The next line starts after the space; measure what already follows it.
            lineBegin = breakAt + 1;
            width = 0;
            for (size_t at = lineBegin; NextCodepoint(text.substr(0, here), at, codepoint);) {
                width += atlas.Find(codepoint).advance;
            }
            // breakAt was the latest space, so the new line holds none yet.
            breakAt = std::string_view::npos;
        }
        width += advance;
    }
}

// No width exceeds infinity, so without wrapping only '\n' ends a line.
float WrapWidth(const TextStyle& style, float width) {
    return style.wordWrap ? width : Math::Infinity;
}

// 1 px of shadow for small text, 2 px from 32 px on.
float ShadowOffset(int fontSize) {
    return fontSize >= 32 ? 2.0f : 1.0f;
}

}  // namespace

Vector2 CalcTextSize(std::string_view text, const TextStyle& style) {
    const FontAtlas& atlas = FontOf(style).Atlas(style.fontSize);
    Vector2 size;
    ForEachLine(text, atlas, Math::Infinity, [&](size_t, size_t, float width) {
        size.x = std::max(size.x, width);
        size.y += atlas.lineHeight;
    });
    return size;
}

float CalcTextHeight(std::string_view text, const TextStyle& style, float width) {
    const FontAtlas& atlas = FontOf(style).Atlas(style.fontSize);
    float height = 0;
    ForEachLine(text, atlas, WrapWidth(style, width),
                [&](size_t, size_t, float) { height += atlas.lineHeight; });
    return height;
}

// order_, batchRuns_ and lines_ are left alone because Finish and AddText reset them before use.
void GuiDrawList::Clear() {
    depth_ = 0;
    quads_.clear();
    runs_.clear();
    vertices_.clear();
    batches_.clear();
    items_.clear();
    text_.clear();
}

void GuiDrawList::AddQuad(const Texture2D& texture, const Rect& rect, const Rect& uv, Color color,
                          const Rect& clip) {
    const Rect shown = Rect::Intersect(rect, clip);
    // This must come before the divisions below: a visible part with positive size means that rect
    // has a positive size too.
    if (shown.width <= 0 || shown.height <= 0 || color.a <= 0) {
        return;
    }
    // Cut the uv in proportion to what the clip took off each side.
    const float uPerPixel = uv.width / rect.width;
    const float vPerPixel = uv.height / rect.height;
    // For a rect 100 px wide at x 0 with uv 0..1, a clip starting at x 25 leaves u from 0.25 with
    // width 0.75.
    const Rect shownUv{uv.x + (shown.x - rect.x) * uPerPixel, uv.y + (shown.y - rect.y) * vPerPixel,
                       shown.width * uPerPixel, shown.height * vPerPixel};
    quads_.push_back(
        Quad{shown, shownUv, {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)}});

    const auto index = static_cast<uint32_t>(quads_.size() - 1);
    // A run is an unbroken range of quads_, which Finish walks by index. Quads with textures A, A,
    // B, A at one depth make three runs; only PlaceRun may bring the last A back to the first.
    if (!runs_.empty() && runs_.back().texture == &texture && runs_.back().depth == depth_ &&
        runs_.back().firstQuad + runs_.back().quadCount == index) {
        runs_.back().quadCount += 1;
        runs_.back().bounds = Union(runs_.back().bounds, shown);
        return;
    }
    runs_.push_back(Run{&texture, depth_, index, 1, shown, -1});
}

void GuiDrawList::AddImage(const Texture2D& texture, const Rect& rect, const RectOffset& border,
                           Color color, const Rect& clip) {
    if (border.horizontal() == 0 && border.vertical() == 0) {
        AddQuad(texture, rect, Rect{0, 0, 1, 1}, color, clip);
        return;
    }
    // Nine parts: the corners keep their pixel size (shrunk evenly when the rectangle is
    // smaller than the borders), the edges stretch one way, the middle both ways.
    const float width = static_cast<float>(texture.width());
    const float height = static_cast<float>(texture.height());
    // A rectangle 10 px wide with borders of 8 and 8 gives 10 / 16 = 0.625, so each corner is 5 px
    // wide and the middle vanishes. The max avoids a division by zero when only the other axis has
    // a border.
    const float shrinkX = std::min(1.0f, rect.width / std::max(1, border.horizontal()));
    const float shrinkY = std::min(1.0f, rect.height / std::max(1, border.vertical()));
    const float xs[4] = {rect.x, rect.x + border.left * shrinkX,
                         rect.xMax() - border.right * shrinkX, rect.xMax()};
    const float ys[4] = {rect.y, rect.y + border.top * shrinkY,
                         rect.yMax() - border.bottom * shrinkY, rect.yMax()};
    // The uv cuts use the full border, not the shrunk one, so a small rectangle shows whole
    // corners squeezed. A left border of 8 in a texture 64 px wide cuts at 0.125.
    const float us[4] = {0, border.left / width, 1 - border.right / width, 1};
    const float vs[4] = {0, border.top / height, 1 - border.bottom / height, 1};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const Rect part{xs[column], ys[row], xs[column + 1] - xs[column],
                            ys[row + 1] - ys[row]};
            const Rect partUv{us[column], vs[row], us[column + 1] - us[column],
                              vs[row + 1] - vs[row]};
            // Parts without area, such as the side columns when only top and bottom have borders,
            // are dropped by AddQuad.
            AddQuad(texture, part, partUv, color, clip);
        }
    }
}

void GuiDrawList::AddText(const Rect& rect, std::string_view text, const TextStyle& style,
                          const Rect& clip) {
    if (text.empty()) {
        return;
    }
    const FontAtlas& atlas = FontOf(style).Atlas(style.fontSize);
    // Lines are collected before drawing because vertical alignment needs their count, and the
    // shadow and the text both use them.
    lines_.clear();
    ForEachLine(text, atlas, WrapWidth(style, rect.width),
                [&](size_t begin, size_t end, float width) {
                    lines_.push_back(Line{begin, end, width});
                });
    // The shadow goes first so the text covers it. Both use the same atlas and depth, so they can
    // share a run.
    if (style.shadowColor.a > 0) {
        // Uses the atlas's pixel size because style.fontSize may be 0 for the default.
        const float offset = ShadowOffset(atlas.pixelSize);
        AddLines(rect, text, atlas, style, Vector2(offset, offset), style.shadowColor, clip);
    }
    AddLines(rect, text, atlas, style, Vector2(), style.color, clip);
}

void GuiDrawList::AddLines(const Rect& rect, std::string_view text, const FontAtlas& atlas,
                           const TextStyle& style, Vector2 offset, Color color, const Rect& clip) {
    // Relies on TextAnchor listing three columns per row, top row first: LowerCenter is 7, giving
    // column 1 and row 2. Reordering the enum would misplace text.
    const int anchor = static_cast<int>(style.alignment);
    const int column = anchor % 3;  // 0 left, 1 centre, 2 right
    const int row = anchor / 3;     // 0 upper, 1 middle, 2 lower
    const float blockHeight = atlas.lineHeight * static_cast<float>(lines_.size());
    // The spare height is multiplied by 0, 0.5 or 1. A 40 px block in a 100 px rectangle starts 0,
    // 30 or 60 px down; a block taller than the rectangle gets a negative share and sticks out
    // above it unless upper-aligned.
    const float top = rect.y + (rect.height - blockHeight) * 0.5f * static_cast<float>(row);
    // Whole pixels, so glyphs land on the atlas texels they were baked for.
    float baseline = std::round(top + offset.y) + atlas.ascent;
    for (const Line& line : lines_) {
        float pen = std::round(
            rect.x + (rect.width - line.width) * 0.5f * static_cast<float>(column) + offset.x);
        size_t index = line.begin;
        char32_t codepoint = 0;
        // Cut only at the end, so index stays an offset into the whole text.
        const std::string_view part = text.substr(0, line.end);
        while (NextCodepoint(part, index, codepoint)) {
            const Glyph& glyph = atlas.Find(codepoint);
            // Glyphs without width add no quad but still move the pen.
            if (glyph.right > glyph.left) {
                AddQuad(*atlas.texture,
                        Rect{pen + glyph.left, baseline + glyph.top, glyph.right - glyph.left,
                             glyph.bottom - glyph.top},
                        Rect{glyph.u0, glyph.v0, glyph.u1 - glyph.u0, glyph.v1 - glyph.v0}, color,
                        clip);
            }
            pen += glyph.advance;
        }
        baseline += atlas.lineHeight;
    }
}

void GuiDrawList::AddItem(const GuiItem& item, std::string_view text) {
    GuiItem stored = item;
    // An offset is stored rather than a pointer, since text_ may move as it grows. It must be read
    // before the append.
    stored.textOffset = static_cast<uint32_t>(text_.size());
    stored.textLength = static_cast<uint32_t>(text.size());
    text_.append(text);
    items_.push_back(stored);
}

// The view points into text_, so a later AddItem or Clear can invalidate it.
std::string_view GuiDrawList::TextOf(const GuiItem& item) const {
    return std::string_view(text_).substr(item.textOffset, item.textLength);
}

// Tests each run rather than one rectangle around the batch, which would also cover the gaps
// between distant runs.
bool GuiDrawList::BatchOverlaps(size_t batch, const Rect& bounds) const {
    for (int run = batchRuns_[batch].first; run >= 0; run = runs_[run].nextInBatch) {
        if (runs_[run].bounds.Overlaps(bounds)) {
            return true;
        }
    }
    return false;
}

// Appends the run to the latest batch of its texture that nothing drawn since overlaps, so
// moving it earlier cannot change what ends on top; else it opens a batch of its own.
void GuiDrawList::PlaceRun(int run) {
    const Run& placed = runs_[run];
    const int newest = static_cast<int>(batches_.size()) - 1;
    for (int batch = newest; batch >= 0 && batch > newest - kBatchLookback; --batch) {
        // Texture is tested before overlap because a joining run is drawn after the batch's own
        // runs, so overlapping those is harmless. For runs A, B, A, the last joins the first
        // unless it overlaps B, where moving it would put it underneath.
        if (batches_[batch].texture == placed.texture) {
            runs_[batchRuns_[batch].last].nextInBatch = run;
            batchRuns_[batch].last = run;
            batches_[batch].quadCount += placed.quadCount;
            return;
        }
        if (BatchOverlaps(static_cast<size_t>(batch), placed.bounds)) {
            break;
        }
    }
    // firstQuad stays 0 until Finish, because later runs can still enlarge earlier batches.
    batches_.push_back(GuiBatch{placed.texture, 0, placed.quadCount});
    batchRuns_.push_back(BatchRuns{run, run});
}

void GuiDrawList::Finish() {
    // Higher depth first; equal depths keep the order they were drawn in.
    order_.resize(runs_.size());
    std::iota(order_.begin(), order_.end(), 0);
    // std::sort is not stable, so the index breaks ties. Depths 0, 5, 0 give the order 1, 0, 2.
    std::sort(order_.begin(), order_.end(), [&](int a, int b) {
        return runs_[a].depth != runs_[b].depth ? runs_[a].depth > runs_[b].depth : a < b;
    });
    batches_.clear();
    batchRuns_.clear();
    // PlaceRun expects each nextInBatch to be -1, as AddQuad leaves it; links from an earlier
    // Finish would corrupt the chains.
    for (const int run : order_) {
        PlaceRun(run);
    }
    vertices_.clear();
    uint32_t quadIndex = 0;
    for (size_t batch = 0; batch < batches_.size(); ++batch) {
        // Vertices are written in this same order, so the count so far is the batch's first quad.
        // Batches of 3 and 2 quads start at quads 0 and 3, the second at vertex 12.
        batches_[batch].firstQuad = quadIndex;
        for (int run = batchRuns_[batch].first; run >= 0; run = runs_[run].nextInBatch) {
            for (uint32_t i = 0; i < runs_[run].quadCount; ++i) {
                const Quad& quad = quads_[runs_[run].firstQuad + i];
                const Rect& r = quad.rect;
                const Rect& t = quad.uv;
                const uint8_t* c = quad.rgba;
                vertices_.push_back({r.x, r.y, t.x, t.y, c[0], c[1], c[2], c[3]});
                vertices_.push_back({r.xMax(), r.y, t.xMax(), t.y, c[0], c[1], c[2], c[3]});
                vertices_.push_back(
                    {r.xMax(), r.yMax(), t.xMax(), t.yMax(), c[0], c[1], c[2], c[3]});
                vertices_.push_back({r.x, r.yMax(), t.x, t.yMax(), c[0], c[1], c[2], c[3]});
            }
            quadIndex += runs_[run].quadCount;
        }
    }
}

}  // namespace engine
