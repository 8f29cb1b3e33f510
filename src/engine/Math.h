#pragma once

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>

// Scalar helpers for game code, all in single precision. Angles are in degrees.
namespace engine::Math {

constexpr float PI = 3.14159265358979f;
constexpr float Deg2Rad = PI / 180.0f;
constexpr float Rad2Deg = 180.0f / PI;
constexpr float Infinity = std::numeric_limits<float>::infinity();

constexpr float Abs(float v) {
    return v < 0 ? -v : v;
}

constexpr float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}

constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
constexpr float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

// Where v lies between a and b, 0..1; 0 when a and b are equal.
constexpr float InverseLerp(float a, float b, float v) {
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}

// 1 for zero and positive values, else -1.
constexpr float Sign(float v) {
    return v >= 0 ? 1.0f : -1.0f;
}

// Nearest integer, ties to the even one (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), whatever the
// floating-point rounding mode happens to be.
inline float Round(float v) {
    if (!std::isfinite(v)) {
        return v;
    }
    const float below = std::floor(v);
    const float fraction = v - below;  // exact: below and v share their binary exponent range
    if (fraction > 0.5f || (fraction == 0.5f && std::fmod(below, 2.0f) != 0)) {
        return below + 1.0f;
    }
    return below;
}

// Float to int that saturates at the int range and maps NaN to 0, instead of the undefined
// behaviour of a plain cast.
inline int SaturatedInt(float v) {
    if (std::isnan(v)) {
        return 0;
    }
    if (v >= 2147483648.0f) {
        return INT_MAX;
    }
    if (v < -2147483648.0f) {
        return INT_MIN;
    }
    return static_cast<int>(v);
}

inline int RoundToInt(float v) {
    return SaturatedInt(Round(v));
}
inline int FloorToInt(float v) {
    return SaturatedInt(std::floor(v));
}
inline int CeilToInt(float v) {
    return SaturatedInt(std::ceil(v));
}

// Moves current towards target by at most maxDelta; a negative maxDelta moves away.
constexpr float MoveTowards(float current, float target, float maxDelta) {
    if (Abs(target - current) <= maxDelta) {
        return target;
    }
    return current + Sign(target - current) * maxDelta;
}

// t wrapped into [0, length) for a positive length; 0 when length is not positive.
inline float Repeat(float t, float length) {
    if (!(length > 0)) {
        return 0.0f;
    }
    float wrapped = std::fmod(t, length);
    if (wrapped < 0) {
        wrapped += length;
    }
    // A tiny negative t wraps to length after rounding; the same place on the circle is 0.
    return wrapped >= length ? 0.0f : wrapped;
}

// Goes back and forth between 0 and length as t grows.
inline float PingPong(float t, float length) {
    const float wrapped = Repeat(t, length * 2.0f);
    return length - Abs(wrapped - length);
}

// Shortest signed difference from current to target, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    const float delta = Repeat(target - current, 360.0f);
    return delta > 180.0f ? delta - 360.0f : delta;
}

// Lerp that goes the short way round the circle; t clamped to 0..1.
inline float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

// MoveTowards for angles: takes the short way round and lands exactly on target.
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) {
        return target;
    }
    return MoveTowards(current, current + delta, maxDelta);
}

// Equal within a relative tolerance of 1e-6, and never tighter than a few float ulps near zero.
constexpr bool Approximately(float a, float b) {
    const float largest = Abs(a) > Abs(b) ? Abs(a) : Abs(b);
    const float relative = 1e-6f * largest;
    const float smallest = FLT_EPSILON * 8.0f;
    return Abs(b - a) < (relative > smallest ? relative : smallest);
}

// Critically damped spring towards target that reaches it in about smoothTime seconds, moving
// no faster than maxSpeed (units per second). velocity is the caller's state between frames.
// It never overshoots the target.
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
    smoothTime = smoothTime > 0.0001f ? smoothTime : 0.0001f;
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Cheap, accurate stand-in for exp(-x) over the range a frame can produce.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float reachable = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    const float output = reachable + (change + temp) * decay;
    // Arrived or passed: stop on the target. Also covers current == target, where the
    // velocity is simply at rest (a zero frame time must not divide by zero here).
    if ((target - current > 0) == (output > target)) {
        velocity = 0.0f;
        return target;
    }
    return output;
}

}  // namespace engine::Math
