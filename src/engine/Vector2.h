/*
 * Provides a small 2D float vector passed by value, with arithmetic, length and interpolation. The
 * compound operators are written through the free ones, so each formula stands in one place.
 * Functions that need a square root are inline rather than constexpr.
 */
#pragma once

#include <cmath>
#include <ostream>

#include "engine/Math.h"

namespace engine {

// A 2D point or direction: GUI positions, touch positions, stick input.
struct Vector2 {
    float x = 0;
    float y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 right() { return {1, 0}; }

    // Needs no square root, so it is the cheaper choice for comparing lengths.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit length, or zero for vectors too short to have a direction.
    Vector2 normalized() const;

    constexpr Vector2& operator+=(Vector2 o);
    constexpr Vector2& operator-=(Vector2 o);
    constexpr Vector2& operator*=(float s);
    constexpr Vector2& operator/=(float s);
    // Compares components exactly, with no tolerance for rounding.
    friend constexpr bool operator==(const Vector2&, const Vector2&) = default;

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b);
    // t clamped to 0..1.
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t);
    // Moves current towards target by at most maxDelta (a length); never past it.
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta);
};

constexpr Vector2 operator+(Vector2 a, Vector2 b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(Vector2 a, Vector2 b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vector2 operator-(Vector2 v) {
    return {-v.x, -v.y};
}
constexpr Vector2 operator*(Vector2 v, float s) {
    return {v.x * s, v.y * s};
}
constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}
constexpr Vector2 operator/(Vector2 v, float s) {
    return {v.x / s, v.y / s};
}

constexpr Vector2& Vector2::operator+=(Vector2 o) {
    return *this = *this + o;
}
constexpr Vector2& Vector2::operator-=(Vector2 o) {
    return *this = *this - o;
}
constexpr Vector2& Vector2::operator*=(float s) {
    return *this = *this * s;
}
constexpr Vector2& Vector2::operator/=(float s) {
    return *this = *this / s;
}

// (3, 4) has length 5 and gives (0.6, 0.8). The threshold also keeps a zero vector from being
// divided by 0.
inline Vector2 Vector2::normalized() const {
    const float length = magnitude();
    return length > 1e-5f ? *this / length : zero();
}

inline float Vector2::Distance(Vector2 a, Vector2 b) {
    return (a - b).magnitude();
}

// From (0, 0) to (10, 20), t = 0.25 gives (2.5, 5); t = 3 is clamped to 1 and gives b's position.
constexpr Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
    t = Math::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// From (0, 0) towards (3, 4) the distance is 5, so maxDelta 2.5 gives (1.5, 2) and maxDelta 5 or
// more gives the target itself.
inline Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
    const Vector2 toTarget = target - current;
    const float distance = toTarget.magnitude();
    // The zero test matters when maxDelta is negative: the first test then fails, and equal points
    // would divide by 0 below.
    if (distance <= maxDelta || distance == 0) {
        return target;
    }
    return current + toTarget / distance * maxDelta;
}

inline std::ostream& operator<<(std::ostream& out, Vector2 v) {
    return out << '(' << v.x << ", " << v.y << ')';
}

}  // namespace engine
