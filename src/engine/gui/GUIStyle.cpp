/*
 * Supplies the look of the GUI controls: the built-in panel image, the default style of each
 * control, the font fallback and the padding arithmetic. The default styles other than the label's
 * go through PanelStyle, which fetches one shared white image and tints it, so they differ in
 * colours, sizes and padding rather than in pixels. GUI.cpp reads the finished styles when it
 * measures and draws. The Fields methods list the members of styles and skins for a visitor.
 */
#include "engine/gui/GUIStyle.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr int kPanelSide = 32;    // pixels
constexpr int kPanelRadius = 10;  // pixels of corner rounding
// As wide as the rounding, so the curved corner pixels lie wholly within the border.
constexpr RectOffset kPanelBorder{kPanelRadius, kPanelRadius, kPanelRadius, kPanelRadius};

// A white rounded rectangle with soft edges, for boxes, buttons and the slider; designers
// may name it as "gui/panel" (and a flat fill as "gui/white").
std::shared_ptr<Texture2D> MakePanel() {
    std::vector<uint8_t> rgba(kPanelSide * kPanelSide * 4, 255);
    const float inner = kPanelRadius - 0.5f;
    for (int y = 0; y < kPanelSide; ++y) {
        for (int x = 0; x < kPanelSide; ++x) {
            // Distance past the rounded corner's circle, 0 inside the straight parts.
            const float cx =
                std::clamp(x + 0.5f, float(kPanelRadius), float(kPanelSide - kPanelRadius));
            const float cy =
                std::clamp(y + 0.5f, float(kPanelRadius), float(kPanelSide - kPanelRadius));
            const float distance = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            // Distance runs from the corner circle's centre, and alpha falls from 1 to 0 between
            // 9.5 and 10.5 pixels. Pixel (2, 3) is about 9.92 away and gets alpha 147; pixel (0,
            // 0), at 13.4, gets 0. The middle of a straight edge is exactly 9.5 away and stays
            // opaque.
            const float coverage = std::clamp(inner + 1.0f - distance, 0.0f, 1.0f);
            // Only alpha is written; red, green and blue keep their initial 255, so soft edges
            // stay white under a tint.
            rgba[(static_cast<size_t>(y) * kPanelSide + x) * 4 + 3] =
                static_cast<uint8_t>(std::lround(coverage * 255));
        }
    }
    return Texture2D::FromPixels("gui/panel", kPanelSide, kPanelSide, std::move(rgba));
}

AssetRef<Texture2D> BuiltIn(const char* path, const std::shared_ptr<Texture2D>& texture) {
    AssetCache::Register(path, texture);  // again after a cache clear, so files can name it
    return AssetRef<Texture2D>(path, texture);
}

AssetRef<Texture2D> Panel() {
    // Built on the first call and held from then on, so registering it again needs no redrawing.
    static const std::shared_ptr<Texture2D> panel = MakePanel();
    BuiltIn("gui/white", Texture2D::White());
    return BuiltIn("gui/panel", panel);
}

GUIStyle PanelStyle(Color fill) {
    GUIStyle style;
    style.background = Panel();
    style.backgroundColor = fill;
    // Pressing changes nothing visible unless the caller overrides this, as the button and thumb
    // styles do.
    style.pressedBackgroundColor = fill;
    style.border = kPanelBorder;
    return style;
}

}  // namespace

// Offsets larger than the rectangle leave a size of 0, never a negative one, though the corner
// still moves by the full left and top.
Rect RectOffset::Remove(const Rect& rect) const {
    return {rect.x + left, rect.y + top, std::max(0.0f, rect.width - horizontal()),
            std::max(0.0f, rect.height - vertical())};
}

void GUIStyle::Fields(FieldVisitor& visitor) {
    FIELD(font);
    FIELD(fontSize);
    FIELD(textColor);
    FIELD(shadowColor);
    FIELD(alignment);
    FIELD(wordWrap);
    FIELD(background);
    FIELD(backgroundColor);
    FIELD(pressedBackgroundColor);
    FIELD(border);
    FIELD(padding);
    FIELD(fixedWidth);
    FIELD(fixedHeight);
    FIELD(stretchWidth);
}

void GUISkin::Fields(FieldVisitor& visitor) {
    FIELD(font);
    FIELD(label);
    FIELD(box);
    FIELD(button);
    FIELD(verticalSlider);
    FIELD(verticalSliderThumb);
}

// The style's own font wins, then the skin's. TextStyleOf keeps the result's address, so it must
// refer to a font that outlives this call.
const Font& GUISkin::FontOf(const GUIStyle& style) const {
    if (style.font) {
        return *style.font.get();
    }
    if (font) {
        return *font.get();
    }
    return *Font::Default();  // it keeps the bundled font loaded
}

GUIStyle GUISkin::DefaultLabelStyle() {
    GUIStyle style;
    style.fontSize = 18;
    style.textColor = Color::white();
    style.shadowColor = Color(0, 0, 0, 0.75f);
    style.wordWrap = true;
    style.padding = {2, 2, 2, 2};
    return style;
}

GUIStyle GUISkin::DefaultBoxStyle() {
    GUIStyle style = PanelStyle(Color(0.06f, 0.07f, 0.09f, 0.62f));
    style.fontSize = 18;
    style.textColor = Color::white();
    style.shadowColor = Color(0, 0, 0, 0.5f);
    style.alignment = TextAnchor::MiddleCenter;
    style.padding = {8, 8, 4, 4};
    return style;
}

GUIStyle GUISkin::DefaultButtonStyle() {
    GUIStyle style = PanelStyle(Color(0.12f, 0.13f, 0.16f, 0.82f));
    style.pressedBackgroundColor = Color(0.95f, 0.62f, 0.15f, 0.95f);
    style.fontSize = 20;
    style.textColor = Color::white();
    style.shadowColor = Color(0, 0, 0, 0.5f);
    style.alignment = TextAnchor::MiddleCenter;
    style.padding = {12, 12, 6, 6};
    return style;
}

GUIStyle GUISkin::DefaultVerticalSliderStyle() {
    GUIStyle style = PanelStyle(Color(0.05f, 0.05f, 0.07f, 0.55f));
    style.fixedWidth = 20;
    return style;
}

GUIStyle GUISkin::DefaultVerticalSliderThumbStyle() {
    GUIStyle style = PanelStyle(Color(0.92f, 0.93f, 0.95f, 0.95f));
    style.pressedBackgroundColor = Color(1.0f, 0.7f, 0.2f, 1.0f);
    style.fixedWidth = 52;
    // Sets the thumb's travel in VerticalSlider: a 200 pixel track leaves 170.
    style.fixedHeight = 30;
    return style;
}

}  // namespace engine
