/*
 * Answers touch queries for one rectangle anchored to the screen. Initial turns the anchor and the
 * designer's offset into screen pixels, and the queries test the frame's touches against that
 * result: press and release go through TouchOnArea with a phase filter, stick and drag through
 * Track. The two controller points survive from one call to the next, so with fixdrag on, a second
 * stick or drag query in the same frame moves the reference point again.
 */
#include "sniper/TouchScreenVal.h"

#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/gui/GUI.h"

using namespace engine;

namespace {

// Touches arrive with y from the bottom; the areas measure y from the top.
Vector2 FromTop(Vector2 point) {
    // On a screen 720 pixels high, a touch at y 700 becomes y 20.
    return {point.x, static_cast<float>(Screen::height()) - point.y};
}

bool PressPhase(TouchPhase phase) {
    return phase == TouchPhase::Began || phase == TouchPhase::Stationary;
}

bool ReleasePhase(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

}  // namespace

TouchScreenVal::TouchScreenVal() {
    Initial();
}

TouchScreenVal::TouchScreenVal(Rect area, TouchPosition position)
    : Position(position), ButtonArea(area) {
    Initial();
}

void TouchScreenVal::Fields(FieldVisitor& visitor) {
    FIELD(Position);
    FIELD(ButtonArea);
    STATE(AreaTouch);
    STATE(controllerPositionTemp);
    STATE(controllerPositionNext);
    FIELD(ImgBG);
    FIELD(ImgButton);
    STATE(IsPressed);
    STATE(buttonPosition);
    STATE(buttonPositionInitial);
}

// On a 1280 by 720 screen, BottomRight with ButtonArea (-200, -150, 100, 100) gives left 1180 and
// top 620, so AreaTouch starts at (980, 470). Changes to Position, ButtonArea or the screen size
// show only after this has run again.
void TouchScreenVal::Initial() {
    const int screenWidth = Screen::width();
    const int screenHeight = Screen::height();
    const float width = ButtonArea.width;
    const float height = ButtonArea.height;
    float left = 0;
    switch (Position) {
        case TouchPosition::Top:
        case TouchPosition::Middle:
        case TouchPosition::Bottom:
            // The integer division keeps the middle on a whole pixel: a width of 1281 gives 640.
            left = static_cast<float>(screenWidth / 2) - width / 2;
            break;
        case TouchPosition::TopRight:
        case TouchPosition::MiddleRight:
        case TouchPosition::BottomRight:
            left = static_cast<float>(screenWidth) - width;
            break;
        default:
            break;
    }
    float top = 0;
    switch (Position) {
        case TouchPosition::Middle:
        case TouchPosition::MiddleLeft:
        case TouchPosition::MiddleRight:
            top = static_cast<float>(screenHeight / 2) - height / 2;
            break;
        case TouchPosition::Bottom:
        case TouchPosition::BottomLeft:
        case TouchPosition::BottomRight:
            top = static_cast<float>(screenHeight) - height;
            break;
        default:
            break;
    }
    AreaTouch = Rect(ButtonArea.x + left, ButtonArea.y + top, width, height);
    buttonPositionInitial = AreaTouch.center();
}

bool TouchScreenVal::OnTouchPress() {
    buttonPosition = buttonPositionInitial;
    return TouchOnArea(PressPhase);
}

bool TouchScreenVal::OnTouchRelease() {
    buttonPosition = buttonPositionInitial;
    return TouchOnArea(ReleasePhase);
}

Vector2 TouchScreenVal::OnTouchDirection(bool fixdrag) {
    Vector2 stick;
    Vector2 drag;
    Track(fixdrag, stick, drag);
    // Only the direction survives: a summed move of (30, 40) comes out as (0.6, 0.8).
    return stick.normalized();
}

Vector2 TouchScreenVal::OnDragDirection(bool fixdrag) {
    Vector2 stick;
    Vector2 drag;
    Track(fixdrag, stick, drag);
    return drag;
}

void TouchScreenVal::Refresh() {
    for (const Touch& touch : Input::touches()) {
        if (ReleasePhase(touch.phase)) {
            IsPressed = false;
        }
    }
    Initial();
}

void TouchScreenVal::Draw() {
    Refresh();
    buttonPositionInitial =
        Vector2::Lerp(buttonPositionInitial, AreaTouch.center(), Time::deltaTime() * 3);
    GUI::DrawTexture(AreaTouch, ImgBG.get());
    // The knob grows under a finger: for an area 100 wide it is drawn 50 wide at rest and 75 when
    // pressed.
    const float side = IsPressed ? ButtonArea.width * 0.75f : ButtonArea.width / 2;
    GUI::DrawTexture(Rect(buttonPosition.x - side / 2, buttonPosition.y - side / 2, side, side),
                     ImgButton.get());
}

// Edges count as inside, unlike a GUI rectangle's right and bottom edges.
bool TouchScreenVal::Inside(Vector2 point) const {
    return point.x >= AreaTouch.x && point.x <= AreaTouch.xMax() && point.y >= AreaTouch.y &&
           point.y <= AreaTouch.yMax();
}

bool TouchScreenVal::TouchOnArea(bool (*counts)(TouchPhase phase)) {
    for (const Touch& touch : Input::touches()) {
        if (counts(touch.phase)) {
            if (Inside(FromTop(touch.position))) {
                IsPressed = true;
                return true;
            }
        } else {
            IsPressed = false;
        }
    }
    return false;
}

void TouchScreenVal::Track(bool fixdrag, Vector2& stick, Vector2& drag) {
    buttonPosition = buttonPositionInitial;
    stick = drag = Vector2::zero();
    for (const Touch& touch : Input::touches()) {
        const Vector2 point = FromTop(touch.position);
        // A finger that slides off the area is skipped, and the controller points keep their last
        // values until a touch is inside again.
        if (!Inside(point)) {
            continue;
        }
        if (touch.phase == TouchPhase::Began) {
            // Equal points make the first frame of a touch give no stick move and no drag.
            controllerPositionTemp = controllerPositionNext = point;
        } else {
            controllerPositionNext = point;
            stick.x += controllerPositionNext.x - controllerPositionTemp.x;
            stick.y -= controllerPositionNext.y - controllerPositionTemp.y;
            if (fixdrag) {
                // The reference moves halfway to the finger before the drag is taken. With the
                // reference at x 100 and the finger at 140, the stick gets 40, the reference
                // becomes 120 and the drag is 20; if the finger then rests, the next call gives
                // 10.
                controllerPositionTemp = (controllerPositionTemp + controllerPositionNext) * 0.5f;
            }
        }
        drag = controllerPositionNext - controllerPositionTemp;
        IsPressed = true;
        buttonPosition = controllerPositionNext;
    }
}
