#pragma once

#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/MissingReference.h"
#include "engine/Object.h"
#include "engine/Vector2.h"

namespace engine {
class GridLayoutGroup;
class RectTransform;
class ScrollRect;
}  // namespace engine

// On the content row of a horizontally scrolling list of cells: sizes the row so the first and
// last cell can reach the middle, lets a released swipe glide onto the nearest cell and
// enlarges the cell standing in the middle; the cell that takes the gamepad's focus glides
// there. The pitch is the cell width plus the spacing.
class gridsnap : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;
    static void Operations(engine::OperationList<gridsnap>& operations);

    // Callbacks
    void Start() override;
    void Update() override;

    // Pointer down and up on the scroll area (EventTrigger).
    void touchDown();
    void touchUp();

    // Runtime state, found or set by the code
    engine::Ref<engine::GridLayoutGroup> grid;   // on its own object: cell width and spacing
    engine::Ref<engine::RectTransform> rect;     // its own rectangle, the scrolled content
    engine::Ref<engine::ScrollRect> scrollRect;  // nearest among the object and its parents
    engine::Vector2 targetPos;                   // canvas units: where the content glides to
    bool done = false;  // not gliding: a finger is down or the target is reached
    float t = 0;        // 0..1: the blend factor of this frame

private:
    bool HasReferences(const char* operation);
    float Pitch() const;
    void FollowFocus();
    void Glide();
    void ScaleMiddleCell();

    engine::MissingReference missing_{"gridsnap"};
};
