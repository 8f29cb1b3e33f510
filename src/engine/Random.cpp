#include "engine/Random.h"

#include <cmath>

namespace engine {
namespace {

// PCG32 (64-bit state, permuted 32-bit output) on one fixed stream. Everything below uses
// only integer steps, comparisons and correctly rounded float operations, so results do not
// depend on the platform's maths library.
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kIncrement = (54ULL << 1) | 1;  // stream 54; must be odd

struct Generator {
    uint64_t state = 0;

    constexpr void Step() { state = state * kMultiplier + kIncrement; }

    constexpr uint32_t Next() {
        const uint64_t old = state;
        Step();
        const auto shuffled = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rotation = static_cast<uint32_t>(old >> 59u);
        return (shuffled >> rotation) | (shuffled << ((32u - rotation) & 31u));
    }

    static constexpr Generator Seeded(uint32_t seed) {
        Generator generator;
        generator.Step();
        generator.state += seed;
        generator.Step();
        return generator;
    }
};

constinit Generator generator = Generator::Seeded(0);

// Evenly distributed in 0..bound-1 (bound > 0), without the bias of a plain modulo.
uint32_t Below(uint32_t bound) {
    uint64_t product = static_cast<uint64_t>(generator.Next()) * bound;
    auto low = static_cast<uint32_t>(product);
    if (low < bound) {
        const uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            product = static_cast<uint64_t>(generator.Next()) * bound;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<uint32_t>(product >> 32u);
}

float Signed() {
    return Random::value() * 2.0f - 1.0f;
}

}  // namespace

void Random::InitState(uint32_t seed) {
    generator = Generator::Seeded(seed);
}

uint32_t Random::NextUInt() {
    return generator.Next();
}

float Random::UnitFromBits(uint32_t bits) {
    // The top 24 bits are exact in a float; dividing by their largest value reaches 1.
    constexpr float kLargest = 16777215.0f;  // 2^24 - 1
    return static_cast<float>(bits >> 8u) / kLargest;
}

float Random::value() {
    return UnitFromBits(generator.Next());
}

int Random::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(static_cast<int64_t>(min) + Below(span));
}

float Random::Range(float min, float max) {
    const float t = value();
    // Weighted ends rather than min + (max - min) * t: exact at t = 0 and t = 1, and no
    // overflow for ranges wider than the float range.
    const float blended = min * (1.0f - t) + max * t;
    const float low = min < max ? min : max;
    const float high = min < max ? max : min;
    return Math::Clamp(blended, low, high);
}

Vector3 Random::insideUnitSphere() {
    // Rejection from the enclosing cube: uniform in the ball, about two draws on average.
    for (;;) {
        const Vector3 point{Signed(), Signed(), Signed()};
        if (point.sqrMagnitude() <= 1.0f) {
            return point;
        }
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        const Vector2 point{Signed(), Signed()};
        if (point.sqrMagnitude() <= 1.0f) {
            return point;
        }
    }
}

Vector3 Random::onUnitSphere() {
    // A uniform point in the ball pushed out to the surface; points near the centre have no
    // reliable direction and are drawn again.
    for (;;) {
        const Vector3 point = insideUnitSphere();
        const float lengthSquared = point.sqrMagnitude();
        if (lengthSquared > 1e-4f) {
            return point / std::sqrt(lengthSquared);
        }
    }
}

Quaternion Random::rotation() {
    // A uniform point on the 4D unit sphere is a uniform rotation; found like onUnitSphere.
    for (;;) {
        const Quaternion q{Signed(), Signed(), Signed(), Signed()};
        const float lengthSquared = Quaternion::Dot(q, q);
        if (lengthSquared <= 1.0f && lengthSquared > 1e-4f) {
            const float length = std::sqrt(lengthSquared);
            return {q.x / length, q.y / length, q.z / length, q.w / length};
        }
    }
}

}  // namespace engine
