#pragma once

#include <array>

#include "engine/AssetRef.h"
#include "engine/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType {
    Simple,  // the whole picture stretched over the rectangle
    Filled,  // only fillAmount of it, from the left edge (loading bars)
};

template <>
struct EnumNames<ImageType> {
    static constexpr std::array names{"Simple", "Filled"};
};

// A picture in a rectangle; without a sprite, a flat fill in its colour.
class Image : public Graphic {
public:
    // Designer fields
    AssetRef<Texture2D> sprite;               // empty: a flat fill
    ImageType imageType = ImageType::Simple;  // named apart from the scene files' "type" key
    float fillAmount = 1;                     // 0..1 of the width shown when Filled; kept within

    void Fields(FieldVisitor& visitor) override;

    void Draw(GuiDrawList& list, const Rect& rect, const Rect& clip,
              float pixelsPerUnit) const override;
};

}  // namespace engine
