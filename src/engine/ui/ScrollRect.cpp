/*
 * Moves a content rectangle through its transform's local position in answer to drags, flings and
 * edges. OnBeginDrag() stores where pointer and content start, OnDrag() places the content from
 * those, and Step() measures a velocity during the drag, then glides or springs back with it once
 * OnEndDrag() clears dragging_. BoundsOffset() is the edge test they share: the correction that
 * brings a proposed position back inside the view. Step() belongs after the frame's pointer
 * events, since it measures how far the content moved since its last call.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/Fields.h"
#include "engine/Math.h"
#include "engine/Transform.h"

namespace engine {

namespace {

// Edges with y up (screen y negated), so both axes read the same way: min left and bottom.
struct Bounds {
    Vector2 min;
    Vector2 max;
    Vector2 size() const { return max - min; }
};

Bounds BoundsOf(const Rect& rect) {
    // A rectangle at y 10 with height 30 becomes min y -40 and max y -10.
    return {{rect.x, -rect.yMax()}, {rect.xMax(), -rect.y}};
}

float Axis(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

void SetAxis(Vector2& v, int axis, float value) {
    (axis == 0 ? v.x : v.y) = value;
}

// How far content dragged past an edge by `overStretch` shows: less the further it goes.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) {
        return 0;
    }
    // A view of 100 and an over-stretch of 100 give (1 - 1 / 1.55) * 100, about 35.5; the result
    // approaches viewSize without passing it.
    return (1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1)) * viewSize *
           Math::Sign(overStretch);
}

}  // namespace

void ScrollRect::Fields(FieldVisitor& visitor) {
    FIELD(content);
    FIELD(viewport);
    FIELD(horizontal);
    FIELD(vertical);
    FIELD(movementType);
    FIELD(elasticity);
    FIELD(inertia);
    FIELD(decelerationRate);
    STATE(velocity);
}

Rect ScrollRect::viewRect() const {
    if (RectTransform* view = viewport.get()) {
        return view->screenRect();
    }
    const RectTransform* own = GetComponent<RectTransform>();
    return own ? own->screenRect() : Rect();
}

Vector2 ScrollRect::PixelsPerUnit() const {
    const Vector2 scale = content ? content->parentScale() : Vector2::one();
    // A scale of 0 becomes 1 because callers divide by this.
    return {scale.x != 0 ? scale.x : 1, scale.y != 0 ? scale.y : 1};
}

Vector2 ScrollRect::ContentPosition() const {
    const Vector3 local = content->transform()->localPosition();
    return {local.x, local.y};
}

void ScrollRect::SetContentPosition(Vector2 position) {
    Transform* moved = content->transform();
    const Vector3 local = moved->localPosition();
    // A switched-off axis keeps its local value whatever the caller passes, and so does z.
    moved->SetLocalPosition(
        {horizontal ? position.x : local.x, vertical ? position.y : local.y, local.z});
}

Vector2 ScrollRect::BoundsOffset(Vector2 position) const {
    if (movementType == MovementType::Unrestricted || !content) {
        return Vector2::zero();
    }
    const Vector2 ppu = PixelsPerUnit();
    // Tests the proposed position without moving anything: the current rectangle is shifted to
    // where it would be.
    const Vector2 shift = position - ContentPosition();
    Bounds area = BoundsOf(content->screenRect());
    area.min += Vector2(shift.x * ppu.x, shift.y * ppu.y);
    area.max += Vector2(shift.x * ppu.x, shift.y * ppu.y);
    const Bounds view = BoundsOf(viewRect());
    const Vector2 contentPivot = content->pivot;
    Vector2 offset;
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) {
            continue;
        }
        float low = Axis(area.min, axis);
        float high = Axis(area.max, axis);
        const float viewLow = Axis(view.min, axis);
        const float viewHigh = Axis(view.max, axis);
        // Content smaller than the view rests where its pivot puts it.
        const float excess = (viewHigh - viewLow) - (high - low);
        // The content's range is widened to the view's: 60 in a view of 100 with pivot 0.5 grows
        // by 20 at both ends, while pivot 1 keeps the high end fixed.
        if (excess > 0) {
            low -= excess * Axis(contentPivot, axis);
            high = low + (viewHigh - viewLow);
        }
        float pixels = 0;
        // The range is now at least as long as the view, so at most one edge can show a gap.
        if (low > viewLow) {
            pixels = viewLow - low;
        } else if (high < viewHigh) {
            pixels = viewHigh - high;
        }
        SetAxis(offset, axis, pixels / Axis(ppu, axis));
    }
    return offset;
}

void ScrollRect::OnBeginDrag(const PointerEvent& event) {
    if (!content) {
        return;
    }
    dragging_ = true;
    velocity = Vector2::zero();
    // Placing from the start of the drag, not from the last event, keeps edge corrections from
    // adding up.
    pointerStart_ = event.position;
    contentStart_ = ContentPosition();
}

void ScrollRect::OnDrag(const PointerEvent& event) {
    if (!dragging_ || !content) {
        return;
    }
    const Vector2 ppu = PixelsPerUnit();
    const Vector2 moved = event.position - pointerStart_;
    Vector2 position = contentStart_ + Vector2(moved.x / ppu.x, -moved.y / ppu.y);
    const Vector2 offset = BoundsOffset(position);
    position += offset;
    if (movementType == MovementType::Elastic) {
        const Bounds view = BoundsOf(viewRect());
        for (int axis = 0; axis < 2; ++axis) {
            if (Axis(offset, axis) != 0) {
                const float viewSize = Axis(view.size(), axis) / Axis(ppu, axis);
                // The position now sits on the edge and the offset points inwards, so subtracting
                // its damped form stretches outwards again: an offset of -100 in a view of 100
                // leaves the content about 35.5 past the edge.
                SetAxis(position, axis,
                        Axis(position, axis) - RubberDelta(Axis(offset, axis), viewSize));
            }
        }
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEvent& /*event*/) {
    dragging_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    // A move made while switched off must not count as drag speed later.
    hasPrevious_ = false;
    velocity = Vector2::zero();
}

void ScrollRect::Step(float deltaTime) {
    if (!content || deltaTime <= 0) {
        return;
    }
    const Vector2 offset = BoundsOffset(ContentPosition());
    if (!dragging_ && (offset != Vector2::zero() || velocity != Vector2::zero())) {
        Vector2 position = ContentPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float speed = Axis(velocity, axis);
            if (!(axis == 0 ? horizontal : vertical)) {
                speed = 0;
            } else if (movementType == MovementType::Elastic && Axis(offset, axis) != 0) {
                const float at = Axis(position, axis);
                SetAxis(position, axis,
                        Math::SmoothDamp(at, at + Axis(offset, axis), speed, elasticity,
                                         std::numeric_limits<float>::infinity(), deltaTime));
            } else if (inertia) {
                // The power of the frame time makes the slowdown independent of frame rate: at
                // 0.135 a speed of 1000 drops to 135 after one second.
                speed *= std::pow(decelerationRate, deltaTime);
                SetAxis(position, axis, Axis(position, axis) + speed * deltaTime);
            } else {
                speed = 0;
            }
            // Snapping slow speeds to 0 ends a glide that would otherwise creep on.
            SetAxis(velocity, axis, std::fabs(speed) < 1 ? 0 : speed);
        }
        if (movementType == MovementType::Clamped) {
            // The glide may have just crossed an edge, so the new position is tested again.
            position += BoundsOffset(position);
        }
        SetContentPosition(position);
    }
    const Vector2 now = ContentPosition();
    if (dragging_ && inertia && hasPrevious_) {
        const Vector2 dragVelocity = (now - previousPosition_) / deltaTime;
        // At 0.01 s a frame this moves a tenth of the way, so one jerky frame does not decide the
        // fling.
        velocity = Vector2::Lerp(velocity, dragVelocity, deltaTime * 10);
    }
    // Recorded outside drags too, so a drag's first step has a place to measure from.
    previousPosition_ = now;
    hasPrevious_ = true;
}

Vector2 ScrollRect::normalizedPosition() const {
    if (!content) {
        return Vector2::zero();
    }
    const Bounds area = BoundsOf(content->screenRect());
    const Bounds view = BoundsOf(viewRect());
    Vector2 normalized;
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = Axis(area.size(), axis) - Axis(view.size(), axis);
        if (hidden > 0) {
            // Content 300 long in a view of 100 hides 200; its low edge 50 below the view's gives
            // 0.25. Stretched content can read outside 0..1.
            SetAxis(normalized, axis, (Axis(view.min, axis) - Axis(area.min, axis)) / hidden);
        }
    }
    return normalized;
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    if (!content) {
        return;
    }
    const Bounds area = BoundsOf(content->screenRect());
    const Bounds view = BoundsOf(viewRect());
    const Vector2 ppu = PixelsPerUnit();
    Vector2 target = ContentPosition();
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = Axis(area.size(), axis) - Axis(view.size(), axis);
        if (hidden <= 0) {
            continue;
        }
        // The inverse of normalizedPosition(): 0.25 with 200 hidden puts the low edge 50 below the
        // view's.
        const float wantedMin = Axis(view.min, axis) - Math::Clamp01(Axis(position, axis)) * hidden;
        SetAxis(target, axis,
                Axis(target, axis) + (wantedMin - Axis(area.min, axis)) / Axis(ppu, axis));
    }
    SetContentPosition(target);
    velocity = Vector2::zero();
}

}  // namespace engine
