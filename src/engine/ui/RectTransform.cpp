#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {

void RectTransform::Fields(FieldVisitor& visitor) {
    FIELD(anchorMin);
    FIELD(anchorMax);
    FIELD(pivot);
    FIELD(anchoredPosition);
    FIELD(sizeDelta);
}

float CardTurn(const Transform& transform) {
    return std::cos(Math::Deg2Rad * transform.localEulerAngles().y);
}

RectTransform* RectTransform::parentRect() const {
    if (gameObject()->GetComponent<Canvas>()) {
        return nullptr;  // a canvas is a root: its rectangle is the screen
    }
    Transform* parent = transform()->parent();
    return parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
    return gameObject()->GetComponentInParent<Canvas>();
}

RectTransform::Resolved RectTransform::Resolve() const {
    if (Canvas* root = gameObject()->GetComponent<Canvas>()) {
        const float scale = root->scaleFactor();
        const Rect screen(0, 0, static_cast<float>(Screen::width()),
                          static_cast<float>(Screen::height()));
        return {screen, {scale, scale}, {scale, scale}};
    }
    Resolved parent;
    if (RectTransform* above = parentRect()) {
        parent = above->Resolve();
    } else {
        parent.rect =
            Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
        parent.childScale = Vector2::one();
    }
    const Rect& box = parent.rect;
    const Vector2 scale = parent.childScale;
    // The anchors' span in screen pixels; anchor y counts up from the parent's bottom.
    const float left = box.x + anchorMin.x * box.width;
    const float right = box.x + anchorMax.x * box.width;
    const float bottom = box.yMax() - anchorMin.y * box.height;
    const float top = box.yMax() - anchorMax.y * box.height;
    const Vector3 offset = transform()->localPosition();
    const Vector3 stretch = transform()->localScale();
    const Vector2 localScale{stretch.x * std::abs(CardTurn(*transform())), stretch.y};
    const float pivotX =
        left + pivot.x * (right - left) + (anchoredPosition.x + offset.x) * scale.x;
    const float pivotY =
        bottom - pivot.y * (bottom - top) - (anchoredPosition.y + offset.y) * scale.y;
    const float width = ((right - left) + sizeDelta.x * scale.x) * localScale.x;
    const float height = ((bottom - top) + sizeDelta.y * scale.y) * localScale.y;
    const Rect rect(pivotX - pivot.x * width, pivotY - (1 - pivot.y) * height, width, height);
    return {rect, {scale.x * localScale.x, scale.y * localScale.y}, scale};
}

Rect RectTransform::screenRect() const {
    return Resolve().rect;
}

Vector2 RectTransform::parentScale() const {
    return Resolve().ownScale;
}

Vector2 RectTransform::size() const {
    const Resolved resolved = Resolve();
    const Vector3 stretch = transform()->localScale();
    const Vector2 localScale{stretch.x * std::abs(CardTurn(*transform())), stretch.y};
    const auto unscale = [](float pixels, float pixelsPerUnit) {
        return pixelsPerUnit != 0 ? pixels / pixelsPerUnit : 0.0f;
    };
    return {unscale(resolved.rect.width, resolved.ownScale.x * localScale.x),
            unscale(resolved.rect.height, resolved.ownScale.y * localScale.y)};
}

}  // namespace engine
