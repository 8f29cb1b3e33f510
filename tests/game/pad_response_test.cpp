/*
 * Checks how a stick's deflection is shaped by a round dead zone and a response curve, turned into
 * degrees for one frame, and read from the left stick for walking.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Input.h"
#include "game/PadResponse.h"

using engine::Vector2;

TEST(PadResponse, StickRestsInsideTheDeadZoneAndCurvesPastIt) {
    struct Case {
        Vector2 stick;
        Vector2 shaped;
    };
    // x and y of a full diagonal push, whose length is exactly 1.
    const float d = std::sqrt(0.5f);
    for (const Case c : {
             // The dead zone ends at 0.2, so 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and squaring gives
             // 0.25.
             Case{{0, 0}, {0, 0}}, Case{{0.19f, 0}, {0, 0}}, Case{{0.1f, 0.1f}, {0, 0}},
             Case{{0, 0.6f}, {0, 0.25f}},  // half-way past the dead zone, squared
             Case{{-1, 0}, {-1, 0}},
             Case{{d, d}, {d, d}},  // a full diagonal runs no faster than straight
             Case{{1, 1}, {d, d}},  // a square gate's corner is cut to the circle
         }) {
        const Vector2 shaped = game::ShapeStick(c.stick);
        EXPECT_NEAR(shaped.x, c.shaped.x, 1e-5) << c.stick;
        EXPECT_NEAR(shaped.y, c.shaped.y, 1e-5) << c.stick;
    }
    EXPECT_GT(game::ShapeStick({0.15f, 0.15f}).magnitude(), 0)
        << "radial: 0.21 out along the diagonal is past the dead zone";
}

TEST(PadResponse, TuningChangesTheShapeAndLookIsDegreesPerSecond) {
    game::PadTuning linear;
    linear.deadZone = 0;
    linear.responseCurve = 1;
    linear.lookSpeed = 90;
    EXPECT_NEAR(game::ShapeStick({0.5f, 0}, linear).x, 0.5f, 1e-6);
    const float seconds = 0.1f;
    EXPECT_NEAR(game::StickLookDegrees({1, 0}, seconds).x, 18, 1e-4) << "180 degrees a second";
    // 90 degrees a second for 0.1 s at half deflection is 4.5. The sign is kept, and a curve of 1
    // leaves the half unsquared.
    EXPECT_NEAR(game::StickLookDegrees({0, -0.5f}, seconds, linear).y, -4.5f, 1e-4);
    // 30 degrees at 15 per unit is 2 units. A divisor of 0 gives 0 instead of infinity.
    EXPECT_EQ(game::PadLookUnits({30, 30}, {15, 0}), Vector2(2, 0)) << "a rig that cannot turn";
}

TEST(PadResponse, WalkTakesTheLeftStickWithOnlyTheDeadZone) {
    engine::Input::Reset();
    engine::Input::SetGamepadAxis(engine::GamepadAxis::LeftY, 0.6f);
    engine::Input::BeginFrame();
    // (0.6 - 0.2) / 0.8 = 0.5, without the squaring used for looking.
    EXPECT_NEAR(game::PadWalkForward(), 0.5f, 1e-5);
    engine::Input::Reset();
}
