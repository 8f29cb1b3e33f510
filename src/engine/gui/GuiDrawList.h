#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"
#include "engine/Font.h"
#include "engine/Texture.h"
#include "engine/gui/GUIStyle.h"
#include "engine/gui/Rect.h"

namespace engine {

// One corner of a screen quad, laid out for a vertex buffer: position in pixels from the top
// left of the screen, uv 0..1 from the texture's top left, colour as RGBA8 with straight
// (not premultiplied) alpha.
struct GuiVertex {
    float x, y;
    float u, v;
    uint8_t r, g, b, a;
};

// Quads drawn with one texture in one draw call: quad i has the vertices 4i..4i+3 (top left,
// top right, bottom right, bottom left), drawn as the triangles (0, 1, 2) and (0, 2, 3).
struct GuiBatch {
    const Texture2D* texture;
    uint32_t firstQuad;
    uint32_t quadCount;
};

// What one control drew, in call order, for tests and for checking a screen by its content.
enum class GuiItemKind { Label, Box, Button, Texture, Slider };

struct GuiItem {
    GuiItemKind kind;
    Rect rect;     // screen pixels, groups already applied
    int depth;     // lower is drawn later, on top
    Color color;   // text colour (text controls) or tint (textures, sliders), tint applied
    int fontSize;  // pixels, text controls; 0 otherwise
    float value;   // sliders: the value shown; 0 otherwise
    const Texture2D* texture;  // textures: the picture; null otherwise
    uint32_t textOffset;       // into the list's text storage, see GuiDrawList::TextOf
    uint32_t textLength;
};

// How text is set: the part of a style that text drawing and measuring need.
struct TextStyle {
    const Font* font = nullptr;  // null: the bundled font
    int fontSize = 0;            // pixels; 0: the default
    Color color = Color::white();
    Color shadowColor = Color::clear();
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
};

// Size of text without wrapping: the widest line and the lines' height, pixels.
Vector2 CalcTextSize(std::string_view text, const TextStyle& style);
// Height of text wrapped to `width` (when the style wraps), pixels.
float CalcTextHeight(std::string_view text, const TextStyle& style, float width);

// The drawing of one frame's screen overlay: quads grouped by depth, then merged into as few
// texture batches as the overlap of what they draw allows. The immediate-mode GUI and the
// menu widgets both draw through it. Clearing keeps the storage, so a steady frame allocates
// nothing.
class GuiDrawList {
public:
    // Building. Depth applies to what is added after it; lower depth ends up on top.
    void Clear();
    void SetDepth(int depth) { depth_ = depth; }
    // A quad cut to `clip`; uv is the texture's part, 0..1 from its top left.
    void AddQuad(const Texture2D& texture, const Rect& rect, const Rect& uv, Color color,
                 const Rect& clip);
    // A picture stretched over the rectangle; with a border its edges keep their pixel size
    // and only the middle stretches.
    void AddImage(const Texture2D& texture, const Rect& rect, const RectOffset& border, Color color,
                  const Rect& clip);
    void AddText(const Rect& rect, std::string_view text, const TextStyle& style, const Rect& clip);
    void AddItem(const GuiItem& item, std::string_view text = {});
    // Orders by depth and merges batches; once, after the last Add.
    void Finish();

    // Output, after Finish.
    const std::vector<GuiVertex>& vertices() const { return vertices_; }
    const std::vector<GuiBatch>& batches() const { return batches_; }
    const std::vector<GuiItem>& items() const { return items_; }
    std::string_view TextOf(const GuiItem& item) const;

private:
    struct Quad {
        Rect rect;
        Rect uv;
        uint8_t rgba[4];
    };
    // Consecutive quads of one texture and depth.
    struct Run {
        const Texture2D* texture;
        int depth;
        uint32_t firstQuad;
        uint32_t quadCount;
        Rect bounds;
        int nextInBatch;  // the run drawn after it in its batch, -1 for the last
    };
    struct BatchRuns {
        int first;
        int last;
    };
    struct Line {
        size_t begin;
        size_t end;
        float width;
    };

    void AddLines(const Rect& rect, std::string_view text, const FontAtlas& atlas,
                  const TextStyle& style, Vector2 offset, Color color, const Rect& clip);
    bool BatchOverlaps(size_t batch, const Rect& bounds) const;
    void PlaceRun(int run);

    int depth_ = 0;
    std::vector<Quad> quads_;
    std::vector<Run> runs_;
    std::vector<int> order_;
    std::vector<BatchRuns> batchRuns_;
    std::vector<Line> lines_;
    std::vector<GuiVertex> vertices_;
    std::vector<GuiBatch> batches_;
    std::vector<GuiItem> items_;
    std::string text_;
};

}  // namespace engine
