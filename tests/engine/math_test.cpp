/*
 * Pins down the numeric behaviour of the engine's vectors, quaternions, colours and scalar
 * helpers, often through tables of inputs and expected results. Rotations are compared by what
 * they do to a vector or by the angle between them, because q and -q are the same turn with
 * different components. Exact comparison is used where a result must come out exact, such as
 * identity, zero or a clamped end; computed values otherwise get a tolerance. The static_asserts
 * are checked while compiling, so a break there stops the build before a test can run.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <sstream>

#include "engine/Color.h"
#include "engine/Math.h"
#include "engine/Quaternion.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

using engine::Color;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
namespace Math = engine::Math;

namespace {

// The tolerance is absolute and applies to each component by itself, which suits the values here,
// of about 1 to 40. Both whole vectors are printed when one component is off.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << actual << " vs " << expected;
}

// Same rotation (q and -q included), within degrees.
void ExpectSameRotation(Quaternion actual, Quaternion expected, float degrees = 1e-3f) {
    EXPECT_LT(Quaternion::Angle(actual, expected), degrees) << actual << " vs " << expected;
}

void ExpectUnit(Quaternion q) {
    // The dot product of q with itself is its squared length, so 1e-5 here allows an error of
    // about 5e-6 in the length.
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f) << q;
}

// Works for a type that has a stream operator; used to label table rows in SCOPED_TRACE and to
// check the printed form itself.
std::string Printed(const auto& value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

// The small vector operations are meant for compile-time use too.
static_assert(Vector3(1, 2, 3) + Vector3::one() == Vector3(2, 3, 4));
// (0, 1, 0) x (0, 0, 1) = (1*1 - 0*0, 0, 0) = (1, 0, 0). Swapping the operands would give left
// instead.
static_assert(Vector3::Cross(Vector3::up(), Vector3::forward()) == Vector3::right());
static_assert(Vector3::Cross(Vector3::right(), Vector3::up()) == Vector3::forward());
static_assert(2.0f * Vector2(1, 2) == Vector2(2, 4));
static_assert(Vector3(Vector2(1, 2)) == Vector3(1, 2, 0));
static_assert(Math::Clamp(5, 0, 3) == 3 && Math::Clamp01(-1.0f) == 0.0f);

TEST(Quaternion, AngleAxisTurnsTheBasisTheLeftHandedWay) {
    // A quarter turn takes a vector at right angles to the axis to axis x vector: up x forward is
    // right, right x forward is down, forward x up is left.
    ExpectNear(Quaternion::AngleAxis(90, Vector3::up()) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::AngleAxis(90, Vector3::right()) * Vector3::forward(), Vector3::down());
    ExpectNear(Quaternion::AngleAxis(90, Vector3::forward()) * Vector3::up(), Vector3::left());
    // The axis need not be unit length; a zero axis is no rotation.
    ExpectNear(Quaternion::AngleAxis(90, Vector3(0, 5, 0)) * Vector3::forward(), Vector3::right());
    EXPECT_EQ(Quaternion::AngleAxis(90, Vector3::zero()), Quaternion::identity());
}

TEST(Quaternion, ProductAppliesTheRightHandFactorFirst) {
    const Quaternion yaw = Quaternion::AngleAxis(90, Vector3::up());
    const Quaternion pitch = Quaternion::AngleAxis(90, Vector3::right());
    // Pitch first: forward goes down, and a yaw leaves down alone.
    ExpectNear((yaw * pitch) * Vector3::forward(), Vector3::down());
    // Turning the vector in two steps must agree with turning it once by the product.
    ExpectNear(yaw * (pitch * Vector3::forward()), Vector3::down());
    // Yaw first: forward goes right, and pitching about x leaves right alone.
    ExpectNear((pitch * yaw) * Vector3::forward(), Vector3::right());
    ExpectSameRotation(yaw * Quaternion::Inverse(yaw), Quaternion::identity());
}

TEST(Quaternion, EulerRotatesAboutZThenXThenY) {
    struct Case {
        Vector3 angles;
        Vector3 input;
        Vector3 expected;
    };
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},
        {{0, 0, 90}, Vector3::up(), Vector3::left()},
        {{0, 90, 90}, Vector3::up(), Vector3::forward()},  // z takes up to left, y left to forward
        {{90, 90, 0}, Vector3::forward(), Vector3::down()},
        {{90, 0, 90}, Vector3::up(), Vector3::left()},  // z to left; pitch about x keeps left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Printed(c.angles));
        ExpectNear(Quaternion::Euler(c.angles) * c.input, c.expected);
    }
    // These angles are general or outside the usual range (200, 400, -70), so a wrong order or
    // sign cannot hide as it might with quarter turns. The leftmost factor is applied last, hence
    // y * x * z for z first.
    for (const Vector3 angles : {Vector3(10, 20, 30), Vector3(-70, 200, 45), Vector3(400, -5, 1)}) {
        const Quaternion composed = Quaternion::AngleAxis(angles.y, Vector3::up()) *
                                    Quaternion::AngleAxis(angles.x, Vector3::right()) *
                                    Quaternion::AngleAxis(angles.z, Vector3::forward());
        ExpectSameRotation(Quaternion::Euler(angles.x, angles.y, angles.z), composed);
    }
    EXPECT_EQ(Quaternion::Euler(0, 0, 0), Quaternion::identity());
}

TEST(Quaternion, EulerAnglesUndoEulerWithinZeroTo360) {
    struct Case {
        Vector3 angles;
        Vector3 expected;  // canonical form: x within 90 of 0, z = 0 at the poles
    };
    // An x of 100 comes back as 180 - 100 = 80 with y and z each turned by 180. At x = 90 just the
    // difference of y and z counts: 30 - 40 = -10, reported as 350 with z = 0. At x = -90 it is
    // the sum: 30 + 40 = 70.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{45, 180, 270}, {45, 180, 270}},
        {{-80, 359, 1}, {280, 359, 1}},
        {{720, -720, 3600}, {0, 0, 0}},
        {{100, 0, 0}, {80, 180, 180}},  // past the pole: the same rotation, other angles
        {{89, 30, 40}, {89, 30, 40}},
        {{89.9f, 30, 40}, {89.9f, 30, 40}},
        {{-89.9f, 30, 40}, {270.1f, 30, 40}},
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 30, 40}, {90, 350, 0}},  // looking straight down y and z share an axis
        {{-90, 30, 40}, {270, 70, 0}},
        {{270, 10, 0}, {270, 10, 0}},
        {{-0.00001f, 0, -0.00001f}, {0, 0, 0}},  // rounds to 360, reported as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Printed(c.angles));
        const Quaternion rotation = Quaternion::Euler(c.angles);
        const Vector3 found = rotation.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(found[i], 0.0f);
            EXPECT_LT(found[i], 360.0f);
            // Compared as angles on a circle, so that 359.999 counts as close to 0.
            EXPECT_NEAR(Math::DeltaAngle(found[i], c.expected[i]), 0.0f, 0.01f) << found;
        }
        // Checks the result without the table: the angles found must rebuild the same rotation.
        ExpectSameRotation(Quaternion::Euler(found), rotation, 0.01f);
    }
}

TEST(Quaternion, EulerAnglesNearThePolesStillRebuildTheRotation) {
    // Values on and just beside both poles. There y and z can trade against each other, so single
    // angles are not compared, just the rotation they rebuild.
    for (const float x : {89.99f, 89.9999f, 90.0f, 90.0001f, 269.9999f, 270.0f, -89.99999f}) {
        for (const float z : {0.0f, 25.0f, 170.0f}) {
            SCOPED_TRACE(testing::Message() << "x " << x << " z " << z);
            const Quaternion rotation = Quaternion::Euler(x, 123, z);
            ExpectSameRotation(Quaternion::Euler(rotation.eulerAngles()), rotation, 0.01f);
        }
    }
    // An all-zero quaternion is no rotation; it must give plain zeros rather than NaN.
    EXPECT_EQ(Quaternion(0, 0, 0, 0).eulerAngles(), Vector3::zero());
}

TEST(Quaternion, LookRotationPointsForwardAndKeepsUpUpright) {
    // The lengths differ on purpose, as the direction need not be a unit vector. (0, -5, 0.1) is
    // nearly straight down, where the view's up has a y of just 0.1 / 5 = 0.02, still above zero.
    const Vector3 directions[] = {Vector3::forward(), Vector3::back(),      Vector3::right(),
                                  Vector3(1, 2, 3),   Vector3(0, -5, 0.1f), Vector3(-2, 0.5f, -1)};
    for (const Vector3 direction : directions) {
        SCOPED_TRACE(Printed(direction));
        const Quaternion look = Quaternion::LookRotation(direction);
        ExpectUnit(look);
        ExpectNear(look * Vector3::forward(), direction.normalized());
        const Vector3 viewUp = look * Vector3::up();
        EXPECT_GT(viewUp.y, 0.0f);
        EXPECT_NEAR((look * Vector3::right()).y, 0.0f, 1e-5f);  // no roll
    }
    ExpectSameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0));
    // With right as the up hint the view rolls about forward. +90 takes up to left, so -90 is the
    // turn that takes it to right.
    ExpectSameRotation(Quaternion::LookRotation(Vector3::forward(), Vector3::right()),
                       Quaternion::Euler(0, 0, -90));
}

TEST(Quaternion, LookRotationHandlesDegenerateDirections) {
    // A zero direction gives nothing to aim at, so the result is exactly identity.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    // Straight down or up along the up hint: pitched from level, view up toward forward/back.
    const Quaternion down = Quaternion::LookRotation(Vector3::down());
    ExpectUnit(down);
    ExpectNear(down * Vector3::forward(), Vector3::down());
    ExpectNear(down * Vector3::up(), Vector3::forward());
    const Quaternion up = Quaternion::LookRotation(Vector3(0, 3, 0));
    ExpectNear(up * Vector3::forward(), Vector3::up());
    ExpectNear(up * Vector3::up(), Vector3::back());
    // No up hint at all still aims the forward axis.
    ExpectNear(Quaternion::LookRotation(Vector3::right(), Vector3::zero()) * Vector3::forward(),
               Vector3::right());
}

TEST(Quaternion, FromToRotationTakesFromOntoTo) {
    struct Case {
        Vector3 from;
        Vector3 to;
    };
    // The last four pairs are opposite or nearly so. The cross product that would give the axis is
    // then zero or tiny, and another axis at right angles has to be chosen. The final pair is off
    // by just 1e-6.
    const Case cases[] = {
        {Vector3::forward(), Vector3::right()}, {Vector3(1, 2, 3), Vector3(-3, 0.5f, 2)},
        {Vector3::up(), Vector3::up()},         {Vector3(2, 0, 0), Vector3(0, 0, 7)},
        {Vector3::forward(), Vector3::back()},  {Vector3::up(), Vector3::down()},
        {Vector3(1, 1, 0), Vector3(-1, -1, 0)}, {Vector3(1, 0, 0), Vector3(-1, 1e-6f, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Printed(c.from) + " -> " + Printed(c.to));
        const Quaternion turn = Quaternion::FromToRotation(c.from, c.to);
        ExpectUnit(turn);
        ExpectNear(turn * c.from.normalized(), c.to.normalized());
        // The turn must be no larger than the angle between the two vectors, which rules out a
        // rotation that arrives with an extra twist.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), turn), Vector3::Angle(c.from, c.to),
                    1e-3f);
    }
    // Turning round from a level direction is a half turn about up, not a somersault.
    ExpectNear(Quaternion::FromToRotation(Vector3::forward(), Vector3::back()) * Vector3::up(),
               Vector3::up());
    // A zero vector on either side has no direction, so there is nothing to turn.
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity());
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::up(), Vector3::zero()), Quaternion::identity());
}

TEST(Quaternion, SlerpTakesTheShortPathAtConstantSpeed) {
    const Quaternion start = Quaternion::identity();
    const Quaternion end = Quaternion::AngleAxis(90, Vector3::up());
    // The same rotation as end with the opposite sign. Followed as it stands it would be a 270
    // degree turn the other way, 135 degrees at the halfway mark instead of 45.
    const Quaternion negatedEnd{-end.x, -end.y, -end.z, -end.w};
    ExpectSameRotation(Quaternion::Slerp(start, end, 0.5f),
                       Quaternion::AngleAxis(45, Vector3::up()));
    ExpectSameRotation(Quaternion::Slerp(start, negatedEnd, 0.5f),
                       Quaternion::AngleAxis(45, Vector3::up()));
    // Away from the middle, constant speed shows: a normalized straight blend would give about
    // 21.6 degrees here, not 22.5. At 0.5 the two agree, which is why Lerp is checked there.
    ExpectSameRotation(Quaternion::Slerp(start, end, 0.25f),
                       Quaternion::AngleAxis(22.5f, Vector3::up()));
    // Slerp clamps t to 0..1, so 7 gives the end and -1 the start; SlerpUnclamped carries on past
    // the end, 2 * 90 = 180.
    ExpectSameRotation(Quaternion::Slerp(start, end, 7), end);
    ExpectSameRotation(Quaternion::Slerp(start, end, -1), start);
    ExpectSameRotation(Quaternion::SlerpUnclamped(start, end, 2),
                       Quaternion::AngleAxis(180, Vector3::up()));
    ExpectSameRotation(Quaternion::Lerp(start, negatedEnd, 0.5f),
                       Quaternion::AngleAxis(45, Vector3::up()));
    ExpectUnit(Quaternion::Lerp(start, end, 0.3f));
    // Nearly equal rotations take the linear path without dividing by a vanishing sine.
    const Quaternion tiny = Quaternion::AngleAxis(1e-4f, Vector3::right());
    // The true answer is 5e-5 degrees from start, well within the helper's 1e-3, so this catches
    // NaN or a wild result rather than a small error.
    ExpectSameRotation(Quaternion::Slerp(start, tiny, 0.5f), start);
}

TEST(Quaternion, AngleAndRotateTowards) {
    const Quaternion start = Quaternion::Euler(0, 10, 0);
    const Quaternion end = Quaternion::Euler(0, 100, 0);
    EXPECT_NEAR(Quaternion::Angle(start, end), 90.0f, 1e-4f);
    EXPECT_EQ(Quaternion::Angle(end, end), 0.0f);
    // The cosine of half this angle is about 1 - 4e-9, which a float rounds to 1. An arccosine of
    // the dot product would therefore report 0.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0.01f, 0, 0)), 0.01f,
                1e-5f);
    // 270 degrees one way is 90 the other, and Angle gives the smaller.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 270, 0)), 90.0f,
                1e-4f);
    ExpectSameRotation(Quaternion::RotateTowards(start, end, 30), Quaternion::Euler(0, 40, 0));
    // A step longer than the gap returns the target itself, with no rounding.
    EXPECT_EQ(Quaternion::RotateTowards(start, end, 1000), end);
}

TEST(Quaternion, NormalizedAndInverse) {
    // Scaled to unit length this is (0, 0.707, 0, 0.707), the sine and cosine of 45 degrees, which
    // is half of the 90 degree turn.
    ExpectSameRotation(Quaternion(0, 2, 0, 2).normalized(),
                       Quaternion::AngleAxis(90, Vector3::up()));
    EXPECT_EQ(Quaternion(0, 0, 0, 0).normalized(), Quaternion::identity());
    EXPECT_EQ(Quaternion::Inverse(Quaternion(0, 0, 0, 0)), Quaternion::identity());
    const Quaternion q = Quaternion::Euler(30, 60, 90);
    ExpectNear(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), Vector3(1, 2, 3));
    EXPECT_EQ(Printed(Quaternion::identity()), "(0, 0, 0, 1)");
}

TEST(Vector, ArithmeticConversionsAndPrinting) {
    Vector3 v{1, 2, 3};
    v += Vector3::one();
    v *= 2;
    v -= Vector3(1, 1, 1);
    v /= 0.5f;
    // Step by step: (2, 3, 4), (4, 6, 8), (3, 5, 7), and dividing by 0.5 doubles it to (6, 10,
    // 14).
    EXPECT_EQ(v, Vector3(6, 10, 14));
    EXPECT_NE(v, Vector3(6, 10, 15));
    v[1] = 7;
    // The write through v[1] must reach y: 6 + 7 + 14 = 27.
    EXPECT_EQ(v[0] + v[1] + v[2], 27.0f);
    EXPECT_EQ(static_cast<Vector2>(Vector3(4, 5, 6)), Vector2(4, 5));
    EXPECT_EQ(-Vector2(1, -2) / 2, Vector2(-0.5f, 1));
    EXPECT_EQ(Printed(Vector2(1, 2)), "(1, 2)");
    EXPECT_EQ(Printed(Vector3(1, -2.5f, 0)), "(1, -2.5, 0)");
}

TEST(Vector, LengthsAndDirections) {
    EXPECT_FLOAT_EQ(Vector3(3, 4, 12).magnitude(), 13.0f);
    EXPECT_FLOAT_EQ(Vector2::Distance({1, 1}, {4, 5}), 5.0f);
    ExpectNear(Vector3(0, 0, 9).normalized(), Vector3::forward());
    // A vector this short counts as having no direction and becomes zero rather than being scaled
    // up to unit length.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero());
    EXPECT_EQ(Vector2(0, 1e-6f).normalized(), Vector2::zero());
    Vector3 w{0, -3, 4};
    w.Normalize();
    ExpectNear(w, Vector3(0, -0.6f, 0.8f));
    ExpectNear(Vector3::ClampMagnitude({0, 10, 0}, 2), Vector3(0, 2, 0));
    // A vector already within the limit is left as it is, not stretched to it.
    ExpectNear(Vector3::ClampMagnitude({0, 1, 0}, 2), Vector3(0, 1, 0));
}

TEST(Vector, AngleIsAccurateAtEveryScale) {
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::right()), 90.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3(0, 0, -3)), 180.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3(1, 0, 1)), 45.0f, 1e-5f);
    const float tiny = 0.001f * Math::Deg2Rad;
    // 0.001 degrees is about 1.7e-5 radians, whose cosine rounds to 1 in a float, so a method
    // resting on the cosine alone would return 0.
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3(std::sin(tiny), 0, std::cos(tiny))),
                0.001f, 1e-5f);
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0.0f);
    // Negating zero gives components of -0, and atan2(0, -0) is 180 degrees; the answer must still
    // be 0.
    EXPECT_EQ(Vector3::Angle(-Vector3::zero(), Vector3::right()), 0.0f);
}

TEST(Vector, ProjectionsAndReflection) {
    const Vector3 v{2, 3, 4};
    // The vector projected onto need not be unit length: 3*5 / 25 = 0.6, and 0.6 * 5 = 3.
    ExpectNear(Vector3::Project(v, {0, 5, 0}), Vector3(0, 3, 0));
    EXPECT_EQ(Vector3::Project(v, Vector3::zero()), Vector3::zero());
    ExpectNear(Vector3::ProjectOnPlane(v, Vector3::up()), Vector3(2, 0, 4));
    // A zero normal names no plane, so nothing is taken away.
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::zero()), v);
    // v - 2(v.n)n with v.n = -1 gives (1, -1, 0) + (0, 2, 0).
    ExpectNear(Vector3::Reflect({1, -1, 0}, Vector3::up()), Vector3(1, 1, 0));
    EXPECT_EQ(Vector3::Scale({1, 2, 3}, {2, 0, -1}), Vector3(2, 0, -3));
    EXPECT_EQ(Vector3::Min({1, 5, -2}, {3, 0, -1}), Vector3(1, 0, -2));
    EXPECT_EQ(Vector3::Max({1, 5, -2}, {3, 0, -1}), Vector3(3, 5, -1));
}

TEST(Vector, LerpAndMoveTowards) {
    const Vector3 a{0, 0, 0};
    const Vector3 b{10, 20, -10};
    ExpectNear(Vector3::Lerp(a, b, 0.25f), Vector3(2.5f, 5, -2.5f));
    EXPECT_EQ(Vector3::Lerp(a, b, 2), b);
    EXPECT_EQ(Vector3::Lerp(a, b, -1), a);
    ExpectNear(Vector3::LerpUnclamped(a, b, 2), Vector3(20, 40, -20));
    EXPECT_EQ(Vector2::Lerp({0, 0}, {4, 2}, 5), Vector2(4, 2));
    ExpectNear(Vector3::MoveTowards(a, {0, 0, 10}, 3), Vector3(0, 0, 3));
    EXPECT_EQ(Vector3::MoveTowards(a, {0, 0, 10}, 30), Vector3(0, 0, 10));
    // No distance and no step: the direction would be 0 / 0, so the target has to be returned
    // before dividing.
    EXPECT_EQ(Vector3::MoveTowards(b, b, 0), b);
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {0, 3}, 1), Vector2(0, 1));
}

TEST(Color, BlendsAndTints) {
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::Lerp(Color::clear(), Color::red(), 3), Color::red());
    EXPECT_EQ(Color::red() * Color(0.5f, 1, 1, 0.5f), Color(0.5f, 0, 0, 0.5f));
    EXPECT_EQ(0.5f * Color::white(), Color(0.5f, 0.5f, 0.5f, 0.5f));
    // Sums are not clamped, and alpha is added like the other channels: 1 + 1 = 2.
    EXPECT_EQ(Color::red() + Color::green(), Color(1, 1, 0, 2));
    EXPECT_EQ(Color().a, 1.0f);
}

TEST(Math, RoundsHalfwayCasesToEven) {
    struct Case {
        float value;
        float rounded;
    };
    // 0.49999997 is the float just below 0.5; adding 0.5 and rounding down would wrongly give 1.
    // At 8388609 a float has no room for halves, so the same trick would move it to 8388610.
    const Case cases[] = {
        {2.5f, 2},        {3.5f, 4},  {-2.5f, -2}, {-3.5f, -4},        {0.5f, 0},
        {1.5f, 2},        {-0.5f, 0}, {2.4f, 2},   {2.6f, 3},          {-2.6f, -3},
        {0.49999997f, 0}, {7, 7},     {-1.4f, -1}, {8388609, 8388609}, {1e20f, 1e20f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Math::Round(c.value), c.rounded) << c.value;
        // Casting 1e20 to int is undefined in C++, so that row skips the integer check.
        if (std::abs(c.rounded) < 1e9f) {
            EXPECT_EQ(Math::RoundToInt(c.value), static_cast<int>(c.rounded)) << c.value;
        }
    }
    EXPECT_TRUE(std::isinf(Math::Round(Math::Infinity)));
}

TEST(Math, IntegerConversionsSaturateInsteadOfOverflowing) {
    EXPECT_EQ(Math::FloorToInt(-1.5f), -2);
    EXPECT_EQ(Math::CeilToInt(-1.5f), -1);
    EXPECT_EQ(Math::FloorToInt(2.999f), 2);
    EXPECT_EQ(Math::CeilToInt(2.001f), 3);
    EXPECT_EQ(Math::RoundToInt(1e20f), INT_MAX);
    EXPECT_EQ(Math::FloorToInt(-Math::Infinity), INT_MIN);
    // NaN has no nearest integer and no end of the range to saturate to; the conversion gives 0.
    EXPECT_EQ(Math::CeilToInt(std::nanf("")), 0);
}

TEST(Math, AnglesWrapTheShortWayRound) {
    struct Case {
        float current;
        float target;
        float delta;
    };
    // The difference is brought into the range above -180 up to and including 180: 350 - 10 = 340
    // becomes -20, -190 becomes 170, and a half turn stays +180.
    const Case cases[] = {
        {10, 350, -20}, {350, 10, 20},  {0, 180, 180}, {0, 540, 180},
        {-720, 90, 90}, {0, -190, 170}, {45, 45, 0},   {0, 179.5f, 179.5f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Math::DeltaAngle(c.current, c.target), c.delta)
            << c.current << " -> " << c.target;
    }
    // The result is not wrapped: 350 + 0.5 * 20 = 360. With t clamped to 1 the end is 370, not 10.
    EXPECT_FLOAT_EQ(Math::LerpAngle(350, 10, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Math::LerpAngle(350, 10, 3), 370.0f);
    EXPECT_FLOAT_EQ(Math::MoveTowardsAngle(350, 10, 5), 355.0f);
    // Once the step covers the 20 degree gap, the target comes back as it was given, 10 rather
    // than 370.
    EXPECT_FLOAT_EQ(Math::MoveTowardsAngle(350, 10, 30), 10.0f);
}

TEST(Math, RepeatPingPongAndLerps) {
    EXPECT_FLOAT_EQ(Math::Repeat(7.5f, 5), 2.5f);
    EXPECT_FLOAT_EQ(Math::Repeat(-1, 5), 4.0f);
    // -1e-7 + 360 rounds to 360 in a float, which is outside the range from 0 up to but not
    // including the length.
    EXPECT_EQ(Math::Repeat(-1e-7f, 360), 0.0f);  // never returns the length itself
    EXPECT_EQ(Math::Repeat(3, 0), 0.0f);
    EXPECT_FLOAT_EQ(Math::PingPong(3, 2), 1.0f);
    // One full trip there and back is 4 long, so 5 is the same as 1.
    EXPECT_FLOAT_EQ(Math::PingPong(5, 2), 1.0f);
    EXPECT_FLOAT_EQ(Math::PingPong(-0.5f, 2), 0.5f);
    EXPECT_FLOAT_EQ(Math::Lerp(2, 4, 0.5f), 3.0f);
    EXPECT_FLOAT_EQ(Math::Lerp(2, 4, 9), 4.0f);
    EXPECT_FLOAT_EQ(Math::LerpUnclamped(2, 4, -1), 0.0f);
    EXPECT_FLOAT_EQ(Math::InverseLerp(2, 4, 3.5f), 0.75f);
    // (5 - 4) / (2 - 4) = -0.5, clamped to 0. The ends may be given in falling order.
    EXPECT_FLOAT_EQ(Math::InverseLerp(4, 2, 5), 0.0f);
    // Equal ends would divide 0 by 0; the result is 0.
    EXPECT_EQ(Math::InverseLerp(3, 3, 3), 0.0f);
    EXPECT_FLOAT_EQ(Math::MoveTowards(0, 10, 4), 4.0f);
    EXPECT_FLOAT_EQ(Math::MoveTowards(0, -10, 40), -10.0f);
    EXPECT_EQ(Math::Sign(0), 1.0f);
    EXPECT_EQ(Math::Sign(-0.1f), -1.0f);
}

TEST(Math, ApproximatelyIsRelativeWithAFloorNearZero) {
    EXPECT_TRUE(Math::Approximately(1.0f, 1.0f + FLT_EPSILON));
    EXPECT_TRUE(Math::Approximately(0.0f, 1e-7f));
    EXPECT_FALSE(Math::Approximately(0.0f, 1e-5f));
    // The allowed gap grows with the values: at a million it lies between 0.5 and 2, while near
    // zero it lies between 1e-7 and 1e-5.
    EXPECT_TRUE(Math::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Math::Approximately(1e6f, 1e6f + 2.0f));
}

TEST(Math, SmoothDampSettlesOnTheTargetWithoutOvershoot) {
    float position = 0;
    float velocity = 0;
    float highest = 0;
    for (int frame = 0; frame < 300; ++frame) {
        // SmoothDamp keeps its state in velocity, so the same variable must go into each call. 300
        // frames are 5 s, more than sixteen times the 0.3 s smoothing time.
        position = Math::SmoothDamp(position, 10, velocity, 0.3f, Math::Infinity, 1.0f / 60);
        highest = std::max(highest, position);
    }
    EXPECT_NEAR(position, 10.0f, 1e-3f);
    EXPECT_LE(highest, 10.0f);
    // Speed limit: one second at 2 units per second covers at most 2 units.
    position = 0;
    velocity = 0;
    for (int frame = 0; frame < 60; ++frame) {
        position = Math::SmoothDamp(position, 100, velocity, 0.1f, 2, 1.0f / 60);
    }
    EXPECT_LE(position, 2.0f + 1e-3f);
    // Frozen time at rest on the target: the velocity stays a number.
    velocity = 0;
    // No movement over no time is 0 / 0 if the velocity is worked out by dividing.
    EXPECT_EQ(Math::SmoothDamp(5, 5, velocity, 0.3f, Math::Infinity, 0), 5.0f);
    EXPECT_EQ(velocity, 0.0f);
    velocity = 3;
    // Away from the target, a zero time step must leave both position and velocity as they were.
    EXPECT_EQ(Math::SmoothDamp(1, 5, velocity, 0.3f, Math::Infinity, 0), 1.0f);
    EXPECT_EQ(velocity, 3.0f);
}
