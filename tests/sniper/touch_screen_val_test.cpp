/*
 * Drives TouchScreenVal with scripted touches, one engine frame at a time, and checks where its
 * areas land and what its press, release, stick and drag queries return. The fixture fixes the
 * screen size before a test builds an area, since the area's rectangle comes from that size and
 * its anchor. Each step then feeds at most one event for finger 0, starts a frame and polls the
 * object, so results depend on both the current phase and what earlier polls left in it. Screen
 * and Input are shared static state, which is why the fixture resets them around every test.
 */
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/Screen.h"
#include "sniper/TouchScreenVal.h"

using namespace engine;

namespace {

// Touches on an odd-sized screen, so integer halving shows; points are given with y from the
// top, as the areas measure them, and handed to the input with y from the bottom.
class TouchScreenValTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 1281;
    static constexpr int kHeight = 721;

    void SetUp() override {
        Screen::SetSize(kWidth, kHeight);
        Input::Reset();
    }
    void TearDown() override {
        Input::Reset();
        // Puts the headless size back so that later tests in the same program don't inherit the
        // odd one.
        Screen::SetSize(Screen::kHeadlessWidth, Screen::kHeadlessHeight);
    }

    // One frame in which the finger does this (or nothing, to rest where it is).
    static void Finger(Vector2 fromTop, TouchPhase phase) {
        // The event goes in before the frame begins, so the polls that follow see this phase. The
        // flip turns y = 100 from the top into 621 from the bottom.
        Input::TouchEvent(0, {fromTop.x, kHeight - fromTop.y}, phase);
        Input::BeginFrame();
    }
    static void Rest() { Input::BeginFrame(); }
};

TEST_F(TouchScreenValTest, AnchorsPlaceTheAreaOnTheScreen) {
    struct Case {
        TouchPosition anchor;
        float x, y;
    };
    // Area (10, 20, 100, 50): half the screen is 640 across and 360 down.
    const Case cases[] = {
        {TouchPosition::Top, 600, 20},           {TouchPosition::Middle, 600, 355},
        {TouchPosition::Bottom, 600, 691},       {TouchPosition::TopLeft, 10, 20},
        {TouchPosition::TopRight, 1191, 20},     {TouchPosition::MiddleLeft, 10, 355},
        {TouchPosition::MiddleRight, 1191, 355}, {TouchPosition::BottomLeft, 10, 691},
        {TouchPosition::BottomRight, 1191, 691},
    };
    for (const Case& c : cases) {
        const TouchScreenVal area(Rect(10, 20, 100, 50), c.anchor);
        EXPECT_EQ(area.AreaTouch, Rect(c.x, c.y, 100, 50)) << static_cast<int>(c.anchor);
        EXPECT_EQ(area.buttonPositionInitial, Vector2(c.x + 50, c.y + 25));
    }
    const TouchScreenVal plain;
    EXPECT_EQ(plain.Position, TouchPosition::Middle);
}

TEST_F(TouchScreenValTest, PressCountsAFingerDownOrRestingOnTheAreaEdgesIncluded) {
    TouchScreenVal button(Rect(0, 0, 100, 100), TouchPosition::TopLeft);
    Finger({100, 100}, TouchPhase::Began);  // the far corner is inside
    EXPECT_TRUE(button.OnTouchPress());
    EXPECT_TRUE(button.IsPressed);
    Rest();
    EXPECT_TRUE(button.OnTouchPress()) << "a finger held still counts every frame";
    // The point is well inside the area, so only the Moved phase can make the press fail.
    Finger({50, 60}, TouchPhase::Moved);
    EXPECT_FALSE(button.OnTouchPress()) << "a moving finger does not";
    EXPECT_FALSE(button.IsPressed);
    Finger({50, 60}, TouchPhase::Ended);
    EXPECT_FALSE(button.OnTouchPress());
    Input::Reset();
    Finger({100.5f, 50}, TouchPhase::Began);
    EXPECT_FALSE(button.OnTouchPress()) << "just beyond the right edge";
}

TEST_F(TouchScreenValTest, ReleaseCountsAFingerLeavingTheScreenOnTheArea) {
    TouchScreenVal button(Rect(0, 0, 100, 100), TouchPosition::BottomRight);
    // The anchored area spans 1181 to 1281 across and 621 to 721 down, so this is its centre.
    const Vector2 onIt{kWidth - 50.0f, kHeight - 50.0f};
    Finger(onIt, TouchPhase::Began);
    EXPECT_FALSE(button.OnTouchRelease());
    Finger(onIt, TouchPhase::Ended);
    EXPECT_TRUE(button.OnTouchRelease());
    Finger({10, 10}, TouchPhase::Began);
    Finger({10, 10}, TouchPhase::Ended);
    EXPECT_FALSE(button.OnTouchRelease()) << "lifted elsewhere";
}

TEST_F(TouchScreenValTest, TouchDirectionIsAUnitStickFromTheTouchDownPointYUp) {
    TouchScreenVal stick(Rect(0, 0, 300, 300), TouchPosition::TopLeft);
    Finger({100, 100}, TouchPhase::Began);
    EXPECT_EQ(stick.OnTouchDirection(false), Vector2::zero());
    EXPECT_EQ(stick.buttonPosition, Vector2(100, 100));
    // The offset is 30 right and 40 up, 50 long, which normalises to (0.6, 0.8).
    Finger({130, 60}, TouchPhase::Moved);  // right and up the screen
    Vector2 direction = stick.OnTouchDirection(false);
    EXPECT_NEAR(direction.x, 0.6f, 1e-6f);
    EXPECT_NEAR(direction.y, 0.8f, 1e-6f);
    Rest();
    direction = stick.OnTouchDirection(false);
    EXPECT_NEAR(direction.y, 0.8f, 1e-6f) << "held over, the stick stays deflected";
    EXPECT_EQ(stick.buttonPosition, Vector2(130, 60));
    Finger({130, 60}, TouchPhase::Ended);
    // One more frame after Ended leaves no finger down, and the stick springs back to its centre.
    Rest();
    EXPECT_EQ(stick.OnTouchDirection(false), Vector2::zero());
    EXPECT_EQ(stick.buttonPosition, stick.buttonPositionInitial);
}

TEST_F(TouchScreenValTest, DragDirectionIsTheSmoothedPerFrameDragInPixelsYDown) {
    TouchScreenVal pad(Rect(0, 0, 600, 600), TouchPosition::TopLeft);
    Finger({100, 100}, TouchPhase::Began);
    EXPECT_EQ(pad.OnDragDirection(true), Vector2::zero());
    Finger({120, 110}, TouchPhase::Moved);
    // The finger is (20, 10) from the reference, which moves half way to (110, 105); the remaining
    // gap is the result. The next frame halves that gap again.
    EXPECT_EQ(pad.OnDragDirection(true), Vector2(10, 5)) << "the reference chased half way";
    Rest();
    EXPECT_EQ(pad.OnDragDirection(true), Vector2(5, 2.5f)) << "a resting finger fades out";
    // A steady drag of 8 pixels a frame reads as 8 pixels a frame.
    Vector2 at{120, 110};
    Vector2 drag;
    // Each frame turns a gap g into (g + 8) / 2, which settles at 8. Starting from 5, the error of
    // 3 halves 30 times and ends far below the tolerance.
    for (int i = 0; i < 30; ++i) {
        at += Vector2(8, 0);
        Finger(at, TouchPhase::Moved);
        drag = pad.OnDragDirection(true);
    }
    EXPECT_NEAR(drag.x, 8, 1e-3f);
    EXPECT_NEAR(drag.y, 0, 1e-3f);
    // Without the chase the drag is the whole way from the touch-down point.
    TouchScreenVal fixedPad(Rect(0, 0, 600, 600), TouchPosition::TopLeft);
    Input::Reset();
    Finger({100, 100}, TouchPhase::Began);
    // The result is dropped; the poll is there to let the pad see the touch-down at (100, 100).
    fixedPad.OnDragDirection(false);
    Finger({140, 80}, TouchPhase::Moved);
    Rest();
    EXPECT_EQ(fixedPad.OnDragDirection(false), Vector2(40, -20));
}

TEST_F(TouchScreenValTest, TouchesOutsideTheAreaAreIgnored) {
    TouchScreenVal pad(Rect(0, 0, 100, 100), TouchPosition::TopLeft);
    Finger({500, 500}, TouchPhase::Began);
    Finger({560, 500}, TouchPhase::Moved);
    EXPECT_EQ(pad.OnDragDirection(true), Vector2::zero());
    EXPECT_EQ(pad.OnTouchDirection(false), Vector2::zero());
    EXPECT_FALSE(pad.IsPressed);
}

}  // namespace
