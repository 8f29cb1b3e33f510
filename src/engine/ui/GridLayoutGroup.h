#pragma once

#include <array>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Vector2.h"
#include "engine/gui/GUIStyle.h"
#include "engine/ui/UiPart.h"

namespace engine {

class RectTransform;
class Transform;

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
// y up), and its size becomes the cell size. The cells are placed again only when something
// they come from changed: the fields, this object's size or pivot, which children are there
// and switched on, which of them carry rectangles, a cell's pivot, or a cell moved away from
// its place (the grid puts it back, as it always has).
class GridLayoutGroup : public Behaviour, private UiPart {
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

    // Places the children if anything that places them changed; the UI calls it every frame.
    void SetLayout();

    // How many times any grid has placed its cells, since the program started.
    static long layoutCount() { return layoutCount_; }

private:
    // The grid's own values the places come from.
    struct Inputs {
        std::array<int, 4> padding{};  // left, right, top, bottom
        Vector2 cellSize;
        Vector2 spacing;
        GridCorner startCorner = GridCorner::UpperLeft;
        GridAxis startAxis = GridAxis::Horizontal;
        TextAnchor childAlignment = TextAnchor::UpperLeft;
        GridConstraint constraint = GridConstraint::Flexible;
        int constraintCount = 0;
        Vector2 area;        // canvas units
        Vector2 ownPivot;    // 0..1
        unsigned parts = 0;  // UiPart::generation()
        bool operator==(const Inputs&) const = default;
    };
    // One child as it was when the cells were last placed.
    struct Child {
        const Transform* transform = nullptr;
        RectTransform* cell = nullptr;  // null: no rectangle
        bool active = false;
        Vector2 pivot;
        Vector2 placed;  // its transform's local x, y
    };

    Inputs CurrentInputs(const RectTransform& own) const;
    bool Unchanged(const Inputs& now) const;
    void Place(const RectTransform& own);

    // Runtime state
    Inputs inputs_;
    std::vector<Child> children_;  // kept between frames: placing allocates nothing
    bool placed_ = false;

    // Class-wide
    static inline long layoutCount_ = 0;
};

}  // namespace engine
