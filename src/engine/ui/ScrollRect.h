#pragma once

#include <array>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Vector2.h"
#include "engine/gui/Rect.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPart.h"

namespace engine {

// What happens when the content is dragged past the viewport's edges.
enum class MovementType {
    Unrestricted,  // it may go anywhere
    Elastic,       // it stretches past the edge and springs back when let go
    Clamped,       // it stops at the edge
};

template <>
struct EnumNames<MovementType> {
    static constexpr std::array names{"Unrestricted", "Elastic", "Clamped"};
};

// A scroll view: content larger than the viewport, dragged with the mouse or a finger, gliding
// on after a fling and slowing down. The content scrolls by its transform's local position, so
// code that reads or moves the content's transform sees the scrolled place. Content outside
// the viewport is neither drawn nor pressed.
class ScrollRect : public Behaviour, public DragHandler, private UiPart {
public:
    // Designer fields
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // empty: this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;          // seconds the content takes to spring back, > 0
    bool inertia = true;              // glide on after the finger lifts
    float decelerationRate = 0.135f;  // 0..1: the share of speed left after one second

    // Runtime state
    Vector2 velocity;  // canvas units per second, x right and y up

    void Fields(FieldVisitor& visitor) override;

    // 0..1 along each axis: 0 shows the content's left (bottom) end, 1 its right (top) end;
    // 0 when the content fits the viewport.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    void StopMovement() { velocity = Vector2::zero(); }

    bool AcceptsDrag() const override { return isActiveAndEnabled(); }
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

    // Glides, springs back or stops the content for this frame; the UI calls it every frame
    // after the pointers, with the real frame time in seconds.
    void Step(float deltaTime);

    // Screen pixels of the viewport: what content is cut to.
    Rect viewRect() const;
    bool isDragging() const { return dragging_; }

protected:
    void OnDisable() override;

private:
    // How far (canvas units) the content must move along each axis to sit inside the bounds.
    Vector2 BoundsOffset(Vector2 position) const;
    Vector2 ContentPosition() const;
    void SetContentPosition(Vector2 position);
    Vector2 PixelsPerUnit() const;

    bool dragging_ = false;
    Vector2 pointerStart_;  // screen pixels, y down
    Vector2 contentStart_;  // canvas units
    Vector2 previousPosition_;
    bool hasPrevious_ = false;
};

}  // namespace engine
