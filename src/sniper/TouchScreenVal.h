#pragma once

#include <array>

#include "engine/AssetRef.h"
#include "engine/Fields.h"
#include "engine/Input.h"
#include "engine/Texture.h"
#include "engine/Vector2.h"
#include "engine/gui/Rect.h"

// The screen corner or edge a touch area is anchored to.
enum class TouchPosition {
    Top = 0,
    Middle = 1,
    Bottom = 2,
    TopLeft = 3,
    TopRight = 4,
    MiddleLeft = 5,
    MiddleRight = 6,
    BottomLeft = 7,
    BottomRight = 8,
};

template <>
struct engine::EnumNames<TouchPosition> {
    static constexpr std::array names{"Top",         "Middle",     "Bottom",
                                      "TopLeft",     "TopRight",   "MiddleLeft",
                                      "MiddleRight", "BottomLeft", "BottomRight"};
};

// One on-screen touch area of the mobile input driver (a stick, a drag pad or a button): a
// rectangle anchored to a screen edge that answers press, release, stick and drag queries
// from this frame's touches. Points are screen pixels with y from the top.
class TouchScreenVal {
public:
    TouchScreenVal();
    TouchScreenVal(engine::Rect area, TouchPosition position);

    void Fields(engine::FieldVisitor& visitor);

    // Designer fields
    TouchPosition Position = TouchPosition::Middle;
    engine::Rect ButtonArea;                        // pixels relative to the anchor (y down)
    engine::AssetRef<engine::Texture2D> ImgBG;      // background, for Draw
    engine::AssetRef<engine::Texture2D> ImgButton;  // knob, for Draw

    // Runtime state
    engine::Rect AreaTouch;                  // ButtonArea placed on the screen by Initial
    engine::Vector2 controllerPositionTemp;  // touch-down point, or the smoothed drag point
    engine::Vector2 controllerPositionNext;  // latest point of the touch
    bool IsPressed = false;                  // a touch is on the area
    engine::Vector2 buttonPosition;          // knob position for drawing
    engine::Vector2 buttonPositionInitial;   // centre of AreaTouch

    // Places the area on the screen by its anchor.
    void Initial();
    // A finger touched down or rests still on the area this frame.
    bool OnTouchPress();
    // A finger left the screen on the area this frame.
    bool OnTouchRelease();
    // A virtual stick: unit vector from the touch-down point to the finger, y up; zero at rest.
    engine::Vector2 OnTouchDirection(bool fixdrag);
    // This frame's drag in pixels, y down; with fixdrag the reference point chases the finger.
    engine::Vector2 OnDragDirection(bool fixdrag);
    // Releases ended fingers and places the area again.
    void Refresh();
    // Draws the background and the knob; nothing in the game calls it.
    void Draw();

private:
    bool Inside(engine::Vector2 point) const;
    // Follows every touch on the area; gives the summed stick moves (y up) and the last
    // touch's drag (y down).
    void Track(bool fixdrag, engine::Vector2& stick, engine::Vector2& drag);
    // True when a touch in one of the counted phases is on the area; any touch in another
    // phase lets go of the area.
    bool TouchOnArea(bool (*counts)(engine::TouchPhase phase));
};
