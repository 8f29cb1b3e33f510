/*
 * Lays out an object's switched-on children in a grid and skips the work while the last result
 * still holds. SetLayout gathers the current inputs, and Unchanged compares them and the children
 * with the record of the last placement. On a difference, Place rebuilds that record while it
 * moves the cells, so a new value that affects placement has to enter the comparison too.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void GridLayoutGroup::Fields(FieldVisitor& visitor) {
    FIELD(padding);
    FIELD(cellSize);
    FIELD(spacing);
    FIELD(startCorner);
    FIELD(startAxis);
    FIELD(childAlignment);
    FIELD(constraint);
    FIELD(constraintCount);
}

// Placed as soon as it is switched on and again before the first frame, so components that
// read the cells' places in their Start or first Update find them laid out.
void GridLayoutGroup::OnEnable() {
    SetLayout();
}

void GridLayoutGroup::Start() {
    SetLayout();
}

namespace {

// Rounds up, so 7 cells at 3 per line take (7 + 2) / 3 = 3 lines.
int CeilDiv(int count, int per) {
    return per > 0 ? (count + per - 1) / per : count;
}

// Cells that fit along one side of `length` canvas units, at least one.
int CellsFitting(float length, int paddingSum, float cell, float gap) {
    const float pitch = cell + gap;
    // A gap that cancels the cell size would make the division below meaningless.
    if (pitch <= 0) {
        return 1;
    }
    // n cells have only n - 1 gaps, so one gap is added first: 320 units without padding, cells of
    // 100 and gaps of 10 give 330 / 110 = 3. The 0.001 keeps rounding error from losing a cell
    // that fits exactly.
    return std::max(1, static_cast<int>(std::floor((length - paddingSum + gap + 0.001f) / pitch)));
}

}  // namespace

GridLayoutGroup::Inputs GridLayoutGroup::CurrentInputs(const RectTransform& own) const {
    return {{padding.left, padding.right, padding.top, padding.bottom},
            cellSize,
            spacing,
            startCorner,
            startAxis,
            childAlignment,
            constraint,
            constraintCount,
            own.size(),
            own.pivot,
            UiPart::generation()};
}

// The same inputs, the same children in the same order and on/off states, and every cell
// still where it was put.
bool GridLayoutGroup::Unchanged(const Inputs& now) const {
    const std::vector<Transform*>& children = transform()->children();
    // Equal sizes are settled here because the loop indexes both lists with the same i.
    if (!placed_ || !(now == inputs_) || children.size() != children_.size()) {
        return false;
    }
    for (size_t i = 0; i < children.size(); ++i) {
        const Child& was = children_[i];
        if (children[i] != was.transform || children[i]->gameObject()->activeSelf() != was.active) {
            return false;
        }
        const RectTransform* cell = was.cell;
        // Place left these children alone, so they have no position to compare.
        if (!cell || !was.active) {
            continue;
        }
        const Vector3 at = cell->transform()->localPosition();
        if (cell->pivot != was.pivot || cell->anchorMin != now.ownPivot ||
            cell->anchorMax != now.ownPivot || cell->anchoredPosition != Vector2::zero() ||
            cell->sizeDelta != cellSize || Vector2(at.x, at.y) != was.placed) {
            return false;
        }
    }
    return true;
}

void GridLayoutGroup::SetLayout() {
    const RectTransform* own = GetComponent<RectTransform>();
    if (!own) {
        return;
    }
    const Inputs now = CurrentInputs(*own);
    if (Unchanged(now)) {
        return;
    }
    // Stored before Place runs, which reads the area from inputs_.
    inputs_ = now;
    placed_ = true;
    ++layoutCount_;
    Place(*own);
}

void GridLayoutGroup::Place(const RectTransform& own) {
    children_.clear();
    int count = 0;
    for (Transform* child : transform()->children()) {
        RectTransform* cell = child->gameObject()->GetComponent<RectTransform>();
        const bool active = child->gameObject()->activeSelf();
        // Skipped children are recorded too, so the record matches the child list index by index
        // and a later switch-on is noticed.
        children_.push_back({child, cell, active, {}, {}});
        count += cell && active ? 1 : 0;
    }
    if (count == 0) {
        return;
    }
    const Vector2 area = inputs_.area;
    // At least 1, since it becomes a divisor below.
    const int fixed = std::max(1, constraintCount);
    int columns = CellsFitting(area.x, padding.horizontal(), cellSize.x, spacing.x);
    int rows = CellsFitting(area.y, padding.vertical(), cellSize.y, spacing.y);
    if (constraint == GridConstraint::FixedColumnCount) {
        columns = fixed;
        rows = CeilDiv(count, columns);
    } else if (constraint == GridConstraint::FixedRowCount) {
        rows = fixed;
        columns = CeilDiv(count, rows);
    }
    const bool rowsFirst = startAxis == GridAxis::Horizontal;
    const int perLine = rowsFirst ? columns : rows;
    // Only lines that hold cells count towards the block: 2 cells with room for 4 columns use 2,
    // so alignment shifts those two and not an empty width.
    const int usedColumns =
        rowsFirst ? std::clamp(columns, 1, count) : std::clamp(columns, 1, CeilDiv(count, perLine));
    const int usedRows =
        rowsFirst ? std::clamp(rows, 1, CeilDiv(count, perLine)) : std::clamp(rows, 1, count);
    const Vector2 needed(usedColumns * cellSize.x + (usedColumns - 1) * spacing.x,
                         usedRows * cellSize.y + (usedRows - 1) * spacing.y);
    // Spare room is shared out by the alignment; x from the left, y down from the top.
    const int anchor = static_cast<int>(childAlignment);
    // The remainder by 3 gives none, half or all of the spare width, and the quotient does the
    // same for the height. A value of 5 takes all of the width (5 % 3 = 2) and half of the height
    // (5 / 3 = 1).
    const float startX = padding.left + (area.x - needed.x - padding.horizontal()) *
                                            static_cast<float>(anchor % 3) * 0.5f;
    const float startY = padding.top + (area.y - needed.y - padding.vertical()) *
                                           static_cast<float>(anchor / 3) * 0.5f;
    const bool fromRight =
        startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
    const bool fromBottom =
        startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
    // Measured from the top left with y down, like the cells, hence 1 - pivot.y.
    const Vector2 ownPivot(own.pivot.x * area.x, (1 - own.pivot.y) * area.y);
    int i = 0;
    for (Child& child : children_) {
        if (!child.cell || !child.active) {
            continue;
        }
        // With 3 per line and rows first, i = 4 lands in column 1, row 1.
        int column = rowsFirst ? i % perLine : i / perLine;
        int row = rowsFirst ? i / perLine : i % perLine;
        // Mirrored within the used columns: of 3, column 0 becomes 2.
        if (fromRight) {
            column = usedColumns - 1 - column;
        }
        if (fromBottom) {
            row = usedRows - 1 - row;
        }
        RectTransform& cell = *child.cell;
        const float left = startX + column * (cellSize.x + spacing.x);
        const float top = startY + row * (cellSize.y + spacing.y);
        const Vector2 cellPivot(left + cell.pivot.x * cellSize.x,
                                top + (1 - cell.pivot.y) * cellSize.y);
        // Unchanged tests for exactly these anchors, position and size, so the two must change
        // together.
        cell.anchorMin = own.pivot;
        cell.anchorMax = own.pivot;
        cell.anchoredPosition = Vector2::zero();
        cell.sizeDelta = cellSize;
        Transform* moved = cell.transform();
        // The y difference is reversed to point up, and z is kept. In a 300 x 200 area with a
        // central pivot, a cell pivot at (50, 50) goes to (-100, 50).
        moved->SetLocalPosition(
            {cellPivot.x - ownPivot.x, ownPivot.y - cellPivot.y, moved->localPosition().z});
        // Read back after the move, because Unchanged compares with what this getter returns.
        const Vector3 at = moved->localPosition();
        child.pivot = cell.pivot;
        child.placed = {at.x, at.y};
        // Counts placed cells only, so skipped children leave no hole.
        ++i;
    }
}

}  // namespace engine
