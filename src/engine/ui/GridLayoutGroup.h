#pragma once

#include <array>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Vector2.h"
#include "engine/gui/GUIStyle.h"

namespace engine {

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

template <>
struct EnumNames<GridCorner> {
    static constexpr std::array names{"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"};
};
template <>
struct EnumNames<GridAxis> {
    static constexpr std::array names{"Horizontal", "Vertical"};
};
template <>
struct EnumNames<GridConstraint> {
    static constexpr std::array names{"Flexible", "FixedColumnCount", "FixedRowCount"};
};

// Places the switched-on children of its object in cells of one size, row after row (or
// column after column) from a start corner. Each child's pivot is put at its cell's pivot
// point, by its transform's local position measured from this object's pivot (canvas units,
// y up), and its size becomes the cell size.
class GridLayoutGroup : public Behaviour {
public:
    // Designer fields
    RectOffset padding;          // canvas units inside this object's edges
    Vector2 cellSize{100, 100};  // canvas units
    Vector2 spacing;             // canvas units between neighbouring cells
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;          // which way the cells run first
    TextAnchor childAlignment = TextAnchor::UpperLeft;  // where the cells sit when spare room
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;  // columns or rows for the fixed constraints, >= 1

    void Fields(FieldVisitor& visitor) override;

    void OnEnable() override;
    void Start() override;

    // Places the children now; the UI calls it every frame.
    void SetLayout();

private:
    std::vector<class RectTransform*> cells_;  // kept between frames: placing allocates nothing
};

}  // namespace engine
