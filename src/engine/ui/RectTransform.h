#pragma once

#include "engine/Component.h"
#include "engine/Quaternion.h"
#include "engine/Vector2.h"
#include "engine/gui/Rect.h"
#include "engine/ui/UiPart.h"

namespace engine {

class Canvas;
class Transform;

// How much of a widget's face shows as its transform turns about the vertical axis: cos of the
// local y angle; 1 facing the viewer, 0 edge on, below 0 its back (a mirrored picture).
float CardTurn(const Transform& transform);

// Where a widget sits: a rectangle placed inside its parent's rectangle (or the screen) by
// anchors, a pivot, a position and a size. It lives beside the object's Transform, whose local
// position (x, y) moves the rectangle further and whose local scale (x, y) scales it about the
// pivot, so code that moves or scales a widget's transform (scrolling content, growing a cell)
// moves the widget. A turn of the transform about its vertical axis turns the widget as a card:
// its width (and its children's) shrinks by |cos| of the y angle about the pivot, and its
// picture shows mirrored past 90 degrees. Units are canvas units (pixels at the canvas's
// reference resolution), y up.
//
// The rectangle is worked out again only when something it comes from changed: its fields,
// its transform's local position, scale or turn, its parent's rectangle, the screen, or which
// objects carry rectangles and canvases. Fields are plain members that game code, the scene
// loader and scenario `set` steps all write directly, so every read compares those inputs bit
// for bit with the ones of the last working-out (a few floats) instead of trusting setters.
class RectTransform : public Component, private UiPart {
public:
    // Designer fields
    Vector2 anchorMin{0.5f, 0.5f};  // 0..1 of the parent's rectangle, (0, 0) its bottom left
    Vector2 anchorMax{0.5f, 0.5f};  // 0..1; equal to anchorMin: a fixed-size rectangle
    Vector2 pivot{0.5f, 0.5f};      // 0..1 of its own rectangle, (0, 0) its bottom left
    Vector2 anchoredPosition;       // canvas units: the pivot from the anchors' reference point
    Vector2 sizeDelta{100, 100};    // canvas units: the size beyond the anchors' span

    void Fields(FieldVisitor& visitor) override;

    // The rectangle on screen in pixels from the top left, after the parents, the canvas's
    // scale and the transform's offset and scale.
    Rect screenRect() const;
    // Screen pixels per canvas unit along x and y for this rectangle's own offsets (its
    // parents' scale); a child's offsets use this times the transform's local scale.
    Vector2 parentScale() const;
    // Size in canvas units before the transform's scale.
    Vector2 size() const;

    // The rectangle of the nearest parent object that has one; null under a canvas root or
    // the screen.
    RectTransform* parentRect() const;
    Canvas* canvas() const;

    // Both rectangles at once: screen pixels and the pixels per canvas unit of its children.
    struct Resolved {
        Rect rect;
        Vector2 childScale;
        Vector2 ownScale;  // parentScale()
    };
    Resolved Resolve() const;
    // The same, for a walk down the tree that holds its parent's rectangle already: `parent`
    // is the rectangle of the parent object (null when it has none), `parentResolved` its
    // Resolve().
    Resolved ResolveUnder(const RectTransform* parent, const Resolved& parentResolved) const;

    // How many times a rectangle has been worked out again, since the program started.
    static long layoutCount() { return layoutCount_; }

private:
    // Where the rectangle takes its parent's from, found again when the object's parent or the
    // UI parts' generation changes.
    struct Placement {
        const Transform* parentTransform = nullptr;
        unsigned generation = 0;
        bool known = false;
        Canvas* root = nullptr;               // this object's canvas: the rectangle is the screen
        RectTransform* parentRect = nullptr;  // the parent object's rectangle
    };
    // What a rectangle below a parent is worked out from, all floats so it compares bit for bit.
    struct Inputs {
        Vector2 anchorMin;
        Vector2 anchorMax;
        Vector2 pivot;
        Vector2 anchoredPosition;
        Vector2 sizeDelta;
        Vector2 offset;   // the transform's local x, y
        Vector2 stretch;  // the transform's local scale x, y
        Quaternion turn;  // the transform's local rotation
        Rect parentRect;
        Vector2 parentScale;
    };

    const Placement& Placed() const;
    Resolved ResolveWithin(const Resolved& parent) const;
    static Resolved Lay(const Inputs& inputs);

    // Runtime state
    mutable Placement placement_;
    mutable Inputs inputs_;
    mutable Resolved resolved_;
    mutable bool laidOut_ = false;

    // Class-wide
    static inline long layoutCount_ = 0;
};

}  // namespace engine
