#pragma once

#include <array>

#include "engine/AssetRef.h"
#include "engine/Color.h"
#include "engine/Fields.h"
#include "engine/Font.h"
#include "engine/Texture.h"
#include "engine/gui/Rect.h"

namespace engine {

// Where text sits inside its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

template <>
struct EnumNames<TextAnchor> {
    static constexpr std::array names{"UpperLeft",  "UpperCenter",  "UpperRight",
                                      "MiddleLeft", "MiddleCenter", "MiddleRight",
                                      "LowerLeft",  "LowerCenter",  "LowerRight"};
};

// Pixels taken off each edge of a rectangle.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    // The rectangle shrunk by the offsets, never below zero size.
    Rect Remove(const Rect& rect) const;

    void Fields(FieldVisitor& visitor) {
        FIELD(left);
        FIELD(right);
        FIELD(top);
        FIELD(bottom);
    }
};

// How one kind of control looks. A style made in code starts blank: black text at the
// default size, no background.
struct GUIStyle {
    AssetRef<Font> font;  // empty: the skin's font
    int fontSize = 0;     // em size in pixels, 1..256; 0: 16
    Color textColor = Color::black();
    Color shadowColor = Color::clear();  // drawn 1 px (2 px from 32 px text) down-right
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;                          // break lines at spaces to fit the width
    AssetRef<Texture2D> background;                 // stretched over the rectangle; empty: none
    Color backgroundColor = Color::white();         // tints the background
    Color pressedBackgroundColor = Color::white();  // tint while a finger holds the control
    RectOffset border;         // background pixels kept unstretched at each edge
    RectOffset padding;        // pixels between the rectangle's edge and the text
    float fixedWidth = 0;      // pixels; 0: the width of the rectangle or layout slot
    float fixedHeight = 0;     // pixels; 0: the height of the rectangle or layout slot
    bool stretchWidth = true;  // in GUILayout, take a share of the spare width

    void Fields(FieldVisitor& visitor);
};

// The looks of every control, set per component by designers. A skin made without data is
// the default: white shadowed labels and translucent dark rounded boxes, readable over a 3D
// view.
struct GUISkin {
    AssetRef<Font> font;  // empty: the bundled DejaVu Sans
    GUIStyle label = DefaultLabelStyle();
    GUIStyle box = DefaultBoxStyle();
    GUIStyle button = DefaultButtonStyle();
    GUIStyle verticalSlider = DefaultVerticalSliderStyle();
    GUIStyle verticalSliderThumb = DefaultVerticalSliderThumbStyle();

    void Fields(FieldVisitor& visitor);

    // The font a style draws with: its own, else the skin's, else the bundled one.
    const Font& FontOf(const GUIStyle& style) const;

    static GUIStyle DefaultLabelStyle();
    static GUIStyle DefaultBoxStyle();
    static GUIStyle DefaultButtonStyle();
    static GUIStyle DefaultVerticalSliderStyle();
    static GUIStyle DefaultVerticalSliderThumbStyle();
};

}  // namespace engine
