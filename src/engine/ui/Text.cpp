/*
 * Draws a string inside a rectangle at a size worked out in pixels. Draw asks PixelSizeFor for
 * that size, which either scales the set font size or searches for the largest one that fits, and
 * the same size then goes into both the drawn text and the label item.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/Fields.h"
#include "engine/gui/GuiDrawList.h"

namespace engine {

void Text::Fields(FieldVisitor& visitor) {
    Graphic::Fields(visitor);
    FIELD(text);
    FIELD(font);
    FIELD(fontSize);
    FIELD(alignment);
    FIELD(wordWrap);
    FIELD(resizeTextForBestFit);
    FIELD(resizeTextMinSize);
    FIELD(resizeTextMaxSize);
}

namespace {

// Rounds halves away from zero, then clamps: 15 units at 1.5 pixels per unit give 22.5, so 23.
int ToPixels(int canvasUnits, float pixelsPerUnit) {
    return Font::ClampPixelSize(static_cast<int>(std::lround(canvasUnits * pixelsPerUnit)));
}

// With wrapping the width is an input to the layout, so the height alone decides.
bool Fits(std::string_view text, const TextStyle& style, const Rect& rect) {
    if (style.wordWrap) {
        return CalcTextHeight(text, style, rect.width) <= rect.height;
    }
    const Vector2 size = CalcTextSize(text, style);
    return size.x <= rect.width && size.y <= rect.height;
}

}  // namespace

int Text::PixelSizeFor(const Rect& rect, float pixelsPerUnit) const {
    if (!resizeTextForBestFit) {
        return ToPixels(fontSize, pixelsPerUnit);
    }
    // The min and max here and below let the two limits be set in either order. With 10 and 40 at
    // scale 1, sizes 40 down to 11 are measured and 10 is returned unmeasured.
    const int smallest = ToPixels(std::min(resizeTextMinSize, resizeTextMaxSize), pixelsPerUnit);
    TextStyle style{font.get(), 0, color, Color::clear(), alignment, wordWrap};
    // Largest first; the smallest size is taken even when it does not fit.
    for (int size = ToPixels(std::max(resizeTextMinSize, resizeTextMaxSize), pixelsPerUnit);
         size > smallest; --size) {
        style.fontSize = size;
        if (Fits(text, style, rect)) {
            return size;
        }
    }
    return smallest;
}

void Text::Draw(GuiDrawList& list, const Rect& rect, const Rect& clip, float pixelsPerUnit) const {
    if (text.empty()) {
        return;
    }
    const TextStyle style{font.get(),  PixelSizeFor(rect, pixelsPerUnit),
                          DrawColor(), Color::clear(),
                          alignment,   wordWrap};
    list.AddText(rect, text, style, clip);
    list.AddItem({GuiItemKind::Label, rect, 0, style.color, style.fontSize, 0, nullptr, 0, 0},
                 text);
}

}  // namespace engine
