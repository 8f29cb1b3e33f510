/*
 * Draws a sprite, or a white texture as a flat fill, cutting the area and the u range by the same
 * share so that a partly filled picture is cropped, not squeezed.
 */
#include "engine/ui/Image.h"

#include "engine/Fields.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "engine/gui/GuiDrawList.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::Fields(FieldVisitor& visitor) {
    Graphic::Fields(visitor);
    FIELD(sprite);
    FIELD(imageType);
    FIELD(fillAmount);
}

void Image::Draw(GuiDrawList& list, const Rect& rect, const Rect& clip,
                 float /*pixelsPerUnit*/) const {
    const Texture2D& picture = sprite ? *sprite.get() : *Texture2D::White();
    const float shown = imageType == ImageType::Filled ? Math::Clamp01(fillAmount) : 1.0f;
    const Rect area(rect.x, rect.y, rect.width * shown, rect.height);
    const Color tint = DrawColor();
    // A card turned past edge-on shows its picture from the back: u runs right to left.
    const bool mirrored = CardTurn(*transform()) < 0;
    // At shown 0.25 the mirrored quad starts at u 0.25 and runs back to 0, the same left quarter
    // of the texture.
    const Rect uv = mirrored ? Rect(shown, 0, -shown, 1) : Rect(0, 0, shown, 1);
    if (shown > 0) {
        list.AddQuad(picture, area, uv, tint, clip);
    }
    // Added even at a fill of 0, when no quad is drawn.
    list.AddItem({GuiItemKind::Texture, area, 0, tint, 0, shown, &picture, 0, 0});
}

}  // namespace engine
