#include "menus/gridsnap.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiFocus.h"

using namespace engine;

namespace {

constexpr const char* kTouchDown = "touchDown";
constexpr const char* kTouchUp = "touchUp";
constexpr const char* kStart = "Start";
constexpr const char* kUpdate = "Update";

constexpr float kBlendPerSecond = 15;       // share of the way per second, capped at the whole
constexpr float kFlingSpeed = 800;          // canvas units per second: faster still flies
constexpr float kArrived = 0.001f;          // canvas units from the target counts as there
const Vector3 kMiddleScale{1.4f, 1.4f, 1};  // the cell in the middle
const Vector3 kCellScale{1, 1, 1};

}  // namespace

void gridsnap::Fields(FieldVisitor& visitor) {
    STATE(grid);
    STATE(rect);
    STATE(scrollRect);
    STATE(targetPos);
    STATE(done);
    STATE(t);
}

void gridsnap::Operations(OperationList<gridsnap>& operations) {
    operations.Add(kTouchDown, &gridsnap::touchDown);
    operations.Add(kTouchUp, &gridsnap::touchUp);
}

// The row is two cells wider than its cells need, so the first and last can reach the middle.
void gridsnap::Start() {
    grid = GetComponent<GridLayoutGroup>();
    rect = GetComponent<RectTransform>();
    scrollRect = gameObject()->GetComponentInParent<ScrollRect>();
    if (!HasReferences(kStart)) {
        return;
    }
    const float cells = static_cast<float>(transform()->childCount());
    rect->sizeDelta.x = (cells + 2) * grid->cellSize.x + (cells - 1) * grid->spacing.x;
}

void gridsnap::Update() {
    t = std::min(Time::deltaTime() * kBlendPerSecond, 1.0f);
    if (!HasReferences(kUpdate)) {
        return;
    }
    const float speed = Math::Abs(scrollRect->velocity.x);
    if (speed > kFlingSpeed && !done) {
        touchUp();  // the target follows the flying content
    }
    FollowFocus();
    if (!done && speed < kFlingSpeed) {
        Glide();
    }
    ScaleMiddleCell();
}

// The cell holding the pad's focus glides to the middle, as a swipe onto it would.
void gridsnap::FollowFocus() {
    const GameObject* focused = UiFocus::FocusedObject();
    for (const Transform* cell : transform()->children()) {
        const bool holdsFocus =
            focused && (focused->transform() == cell || focused->transform()->IsChildOf(*cell));
        const Vector2 middle{-cell->localPosition().x, 0};
        if (holdsFocus && middle != targetPos) {
            targetPos = middle;
            done = false;
        }
    }
}

void gridsnap::touchDown() {
    done = true;
}

// The nearest cell (ties to the even one), no further than the row can go to either side.
void gridsnap::touchUp() {
    if (!HasReferences(kTouchUp)) {
        return;
    }
    const float pitch = Pitch();
    const float snapped = Math::Round(transform()->localPosition().x / pitch) * pitch;
    const RectTransform* view = scrollRect->GetComponent<RectTransform>();
    const float viewWidth = view ? view->size().x : 0;
    const float reach = (rect->size().x - viewWidth) * 0.5f;
    targetPos = {Math::Sign(snapped) * std::min(Math::Abs(snapped), reach), 0};
    done = false;
}

bool gridsnap::HasReferences(const char* operation) {
    if (!grid) {
        missing_.Report(*this, operation, "grid (a GridLayoutGroup on its object)");
    }
    if (!rect) {
        missing_.Report(*this, operation, "rect (a RectTransform on its object)");
    }
    if (!scrollRect) {
        missing_.Report(*this, operation, "scrollRect (a ScrollRect above it)");
    }
    if (grid && Pitch() <= 0) {
        missing_.Report(*this, operation, "a positive pitch (cell width plus spacing of grid)");
        return false;
    }
    return grid && rect && scrollRect;
}

float gridsnap::Pitch() const {
    return grid->cellSize.x + grid->spacing.x;
}

void gridsnap::Glide() {
    Transform* content = transform();
    const Vector3 from = content->localPosition();
    const Vector2 at = Vector2::Lerp({from.x, from.y}, targetPos, t);
    if (Vector2::Distance(at, targetPos) < kArrived) {
        content->SetLocalPosition({targetPos.x, targetPos.y, 0});
        done = true;
    } else {
        content->SetLocalPosition({at.x, at.y, 0});
    }
}

// Only a cell standing exactly in the middle grows; the cells sit at multiples of the pitch.
void gridsnap::ScaleMiddleCell() {
    const float pitch = Pitch();
    const float middle = -Math::Round(transform()->localPosition().x / pitch) * pitch;
    for (Transform* cell : transform()->children()) {
        const Vector3 goal = cell->localPosition().x == middle ? kMiddleScale : kCellScale;
        cell->SetLocalScale(Vector3::Lerp(cell->localScale(), goal, t));
    }
}
