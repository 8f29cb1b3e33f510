/*
 * Tests the static Random generator, from its raw 32-bit output up to ranges, shapes and
 * rotations. Its state is shared, so the tests call InitState before drawing, which makes the
 * statistical checks repeat exactly from run to run. An extra draw in the middle of a test shifts
 * the values after it.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

#include "engine/Random.h"

using engine::Quaternion;
using engine::Random;
using engine::Vector2;
using engine::Vector3;

TEST(Random, GeneratorMatchesTheReferenceSequence) {
    // Published first outputs of PCG32 for seed 42 on stream 54: a port that differs in any
    // step (seeding, multiplier, output permutation) breaks this on every platform alike.
    Random::InitState(42);
    const std::array<uint32_t, 6> expected = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                              0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (const uint32_t value : expected) {
        EXPECT_EQ(Random::NextUInt(), value);
    }
}

TEST(Random, SameSeedGivesTheSameSequence) {
    // Mixes the kinds of draw, so the whole chain of calls has to repeat, not just the raw output.
    // The floats are compared exactly.
    const auto draw = [](uint32_t seed) {
        Random::InitState(seed);
        std::vector<float> values;
        for (int i = 0; i < 5; ++i) {
            values.push_back(static_cast<float>(Random::Range(-200, 200)));
            values.push_back(Random::Range(-1.0f, 1.0f));
            values.push_back(Random::insideUnitSphere().x);
            values.push_back(Random::rotation().w);
        }
        return values;
    };
    EXPECT_EQ(draw(7), draw(7));
    EXPECT_NE(draw(7), draw(8));
    // Seed 0 has to repeat like the others and may not stand for a varying seed.
    EXPECT_EQ(draw(0), draw(0));
}

TEST(Random, IntegerRangeExcludesItsUpperEnd) {
    Random::InitState(1);
    std::array<int, 3> counts{};
    for (int i = 0; i < 3000; ++i) {
        const int value = Random::Range(-1, 2);
        ASSERT_GE(value, -1);
        ASSERT_LT(value, 2);
        // Shifts the values -1, 0 and 1 to the indexes 0, 1 and 2.
        ++counts[value + 1];
    }
    for (const int count : counts) {
        EXPECT_GT(count, 850);  // about 1000 each
    }
    EXPECT_EQ(Random::Range(5, 6), 5);
    // An empty or reversed integer range gives its first argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, -3), 5);
    for (int i = 0; i < 100; ++i) {
        // The width of this range is 4294967295, too large for an int, so the subtraction must not
        // be done in int.
        const int wide = Random::Range(INT_MIN, INT_MAX);
        EXPECT_NE(wide, INT_MAX);
    }
}

TEST(Random, FloatRangesIncludeBothEnds) {
    EXPECT_EQ(Random::UnitFromBits(0), 0.0f);
    EXPECT_EQ(Random::UnitFromBits(0xffffffffu), 1.0f);
    EXPECT_EQ(Random::UnitFromBits(0x000000ffu), 0.0f);  // only the top 24 bits count
    // The top 24 bits are 0xfffffe here, one step below the value that gives 1.
    EXPECT_LT(Random::UnitFromBits(0xfffffeffu), 1.0f);
    // Seeds whose first draw is the lowest and the highest value the generator can give.
    constexpr uint32_t kLowestFirst = 7926344;
    constexpr uint32_t kHighestFirst = 72881006;
    Random::InitState(kLowestFirst);
    EXPECT_EQ(Random::Range(-1.0f, 0.3f), -1.0f);
    Random::InitState(kHighestFirst);
    EXPECT_EQ(Random::Range(-1.0f, 0.3f), 0.3f);  // min + (max - min) misses it
    // Seeds again because the Range call above used up the first draw.
    Random::InitState(kHighestFirst);
    EXPECT_EQ(Random::value(), 1.0f);
    Random::InitState(3);
    for (int i = 0; i < 1000; ++i) {
        const float unit = Random::value();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
        const float ranged = Random::Range(0.1f, 0.3f);
        ASSERT_GE(ranged, 0.1f);
        ASSERT_LE(ranged, 0.3f);
    }
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
    // Reversed float bounds still give a value between them, unlike the integer version.
    const float reversed = Random::Range(3.0f, 1.0f);
    EXPECT_GE(reversed, 1.0f);
    EXPECT_LE(reversed, 3.0f);
}

TEST(Random, ShapesStayInsideAndSpreadEvenly) {
    Random::InitState(11);
    Vector3 sphereSum;
    Vector3 surfaceSum;
    for (int i = 0; i < 4000; ++i) {
        const Vector3 inside = Random::insideUnitSphere();
        ASSERT_LE(inside.sqrMagnitude(), 1.0f);
        const Vector2 disc = Random::insideUnitCircle();
        ASSERT_LE(disc.sqrMagnitude(), 1.0f);
        const Vector3 surface = Random::onUnitSphere();
        ASSERT_NEAR(surface.magnitude(), 1.0f, 1e-5f);
        const Quaternion turn = Random::rotation();
        // The dot product with itself is the squared length, which is 1 for a valid rotation.
        ASSERT_NEAR(Quaternion::Dot(turn, turn), 1.0f, 1e-5f);
        sphereSum += inside;
        surfaceSum += surface;
    }
    // The sum of 4000 random unit vectors is about 63 long, so the mean is near 0.016. The limit
    // of 0.05 leaves room for chance but catches a lean to one side.
    EXPECT_LT((sphereSum / 4000).magnitude(), 0.05f);
    EXPECT_LT((surfaceSum / 4000).magnitude(), 0.05f);
}
