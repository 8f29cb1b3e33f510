#pragma once

#include <string>

#include "engine/AssetRef.h"
#include "engine/Font.h"
#include "engine/gui/GUIStyle.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A text in a rectangle: score counters, panel texts, labels of buttons.
class Text : public Graphic {
public:
    // Designer fields
    std::string text;                              // UTF-8; '\n' breaks lines
    AssetRef<Font> font;                           // empty: the bundled font
    int fontSize = 14;                             // canvas units, 1..256
    TextAnchor alignment = TextAnchor::UpperLeft;  // where the lines sit in the rectangle
    bool wordWrap = true;                          // break lines at spaces to fit the width
    bool resizeTextForBestFit = false;  // take the largest size between the two that fits
    int resizeTextMinSize = 10;         // canvas units
    int resizeTextMaxSize = 40;         // canvas units

    void Fields(FieldVisitor& visitor) override;

    void Draw(GuiDrawList& list, const Rect& rect, const Rect& clip,
              float pixelsPerUnit) const override;

    // The pixel size the text is set at in a rectangle of that size (best fit applied).
    int PixelSizeFor(const Rect& rect, float pixelsPerUnit) const;
};

}  // namespace engine
