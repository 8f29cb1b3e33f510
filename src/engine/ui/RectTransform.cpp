/*
 * Turns anchors, pivot, position and size into a screen rectangle by working down from the
 * parents. Resolve() asks Placed() where the parent's rectangle comes from, resolves that parent
 * first and hands the result to ResolveWithin(), which calls Lay() only when an input differs from
 * its stored copy. screenRect(), parentScale() and size() all read through Resolve(). These const
 * reads write mutable caches, so reads of one object from several threads need a lock outside.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <cstring>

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

namespace {

float TurnOf(const Quaternion& localRotation) {
    return std::cos(Math::Deg2Rad * localRotation.eulerAngles().y);
}

Rect ScreenArea() {
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

}  // namespace

float CardTurn(const Transform& transform) {
    return TurnOf(transform.localRotation());
}

const RectTransform::Placement& RectTransform::Placed() const {
    const Transform* parent = transform()->parent();
    // The stored pointers are reused until the parent or the generation changes, so adding or
    // removing a rectangle or canvas has to change the generation.
    if (!placement_.known || placement_.parentTransform != parent ||
        placement_.generation != UiPart::generation()) {
        placement_.known = true;
        placement_.parentTransform = parent;
        placement_.generation = UiPart::generation();
        // A canvas is a root: its rectangle is the screen.
        placement_.root = gameObject()->GetComponent<Canvas>();
        placement_.parentRect = !placement_.root && parent
                                    ? parent->gameObject()->GetComponent<RectTransform>()
                                    : nullptr;
    }
    return placement_;
}

RectTransform* RectTransform::parentRect() const {
    return Placed().parentRect;
}

Canvas* RectTransform::canvas() const {
    return gameObject()->GetComponentInParent<Canvas>();
}

RectTransform::Resolved RectTransform::Resolve() const {
    const Placement& placed = Placed();
    if (placed.root) {
        const float scale = placed.root->scaleFactor();
        return {ScreenArea(), {scale, scale}, {scale, scale}};
    }
    if (placed.parentRect) {
        return ResolveWithin(placed.parentRect->Resolve());
    }
    // With no rectangle on the direct parent, the screen stands in at one pixel per unit.
    return ResolveWithin({ScreenArea(), Vector2::one(), Vector2::one()});
}

RectTransform::Resolved RectTransform::ResolveUnder(const RectTransform* parent,
                                                    const Resolved& parentResolved) const {
    const Placement& placed = Placed();
    // The caller's result is used only if its parent is the one Placed() found; otherwise the full
    // walk up answers.
    if (!parent || placed.root || placed.parentRect != parent) {
        return Resolve();
    }
    return ResolveWithin(parentResolved);
}

RectTransform::Resolved RectTransform::ResolveWithin(const Resolved& parent) const {
    const Transform& own = *transform();
    const Vector3 offset = own.localPosition();
    const Vector3 stretch = own.localScale();
    const Inputs now{anchorMin,
                     anchorMax,
                     pivot,
                     anchoredPosition,
                     sizeDelta,
                     {offset.x, offset.y},
                     {stretch.x, stretch.y},
                     own.localRotation(),
                     parent.rect,
                     parent.childScale};
    // Bit for bit: a NaN is never taken for an old value, nor -0 for 0.
    static_assert(sizeof(Inputs) == 24 * sizeof(float), "no padding between the inputs");
    // laidOut_ forces the first working-out, when inputs_ holds nothing from an earlier one.
    if (!laidOut_ || std::memcmp(&now, &inputs_, sizeof(Inputs)) != 0) {
        inputs_ = now;
        resolved_ = Lay(now);
        laidOut_ = true;
        ++layoutCount_;
    }
    return resolved_;
}

// Works from its inputs alone, which the cache relies on: anything new that affects the rectangle
// must also go into Inputs, and into the float count asserted above.
RectTransform::Resolved RectTransform::Lay(const Inputs& in) {
    const Rect& box = in.parentRect;
    const Vector2 scale = in.parentScale;
    // The anchors' span in screen pixels; anchor y counts up from the parent's bottom.
    const float left = box.x + in.anchorMin.x * box.width;
    const float right = box.x + in.anchorMax.x * box.width;
    const float bottom = box.yMax() - in.anchorMin.y * box.height;
    const float top = box.yMax() - in.anchorMax.y * box.height;
    const float turn = TurnOf(in.turn);
    const Vector2 localScale{in.stretch.x * std::abs(turn), in.stretch.y};
    // Parent 0 to 200 pixels wide, both x anchors 0.5, position 10, scale 2, no offset or stretch:
    // pivotX is 100 + 20 = 120. A sizeDelta of 100 then gives width 200, and pivot 0.5 puts the
    // left edge at 20.
    const float pivotX =
        left + in.pivot.x * (right - left) + (in.anchoredPosition.x + in.offset.x) * scale.x;
    const float pivotY =
        bottom - in.pivot.y * (bottom - top) - (in.anchoredPosition.y + in.offset.y) * scale.y;
    const float width = ((right - left) + in.sizeDelta.x * scale.x) * localScale.x;
    const float height = ((bottom - top) + in.sizeDelta.y * scale.y) * localScale.y;
    // Pivot y counts from the bottom, so the top edge lies (1 - pivot.y) of the height above the
    // pivot.
    const Rect rect(pivotX - in.pivot.x * width, pivotY - (1 - in.pivot.y) * height, width, height);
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
    // Dividing by childScale takes out the card turn as well as the local scale; a scale of 0
    // gives size 0 instead of a division by zero.
    const auto unscale = [](float pixels, float pixelsPerUnit) {
        return pixelsPerUnit != 0 ? pixels / pixelsPerUnit : 0.0f;
    };
    // childScale is the parents' scale times the transform's own.
    return {unscale(resolved.rect.width, resolved.childScale.x),
            unscale(resolved.rect.height, resolved.childScale.y)};
}

}  // namespace engine
