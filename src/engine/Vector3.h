#pragma once

#include <cassert>
#include <cmath>
#include <ostream>

#include "engine/Math.h"
#include "engine/Vector2.h"

namespace engine {

// A 3D point, direction or scale in world units. Left-handed: x right, y up, z forward.
struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x, float y, float z = 0) : x(x), y(y), z(z) {}
    // GUI code mixes 2D and 3D points freely; the 2D point lies in the z = 0 plane.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    explicit constexpr operator Vector2() const { return {x, y}; }

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }

    // 0 is x, 1 is y, 2 is z; any other index is a caller's fault (asserted; z in release).
    constexpr float& operator[](int index);
    constexpr float operator[](int index) const;

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit length, or zero for vectors too short to have a direction.
    Vector3 normalized() const;
    void Normalize() { *this = normalized(); }

    constexpr Vector3& operator+=(Vector3 o);
    constexpr Vector3& operator-=(Vector3 o);
    constexpr Vector3& operator*=(float s);
    constexpr Vector3& operator/=(float s);
    friend constexpr bool operator==(const Vector3&, const Vector3&) = default;

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The usual component formula; in this left-handed frame Cross(right, up) is forward.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b);
    static float Distance(Vector3 a, Vector3 b);
    // Unsigned angle between the two directions in degrees, 0..180; 0 if either is zero.
    static float Angle(Vector3 from, Vector3 to);
    // The vector shortened to maxLength if it is longer.
    static Vector3 ClampMagnitude(Vector3 v, float maxLength);
    // Component of v along onNormal; zero when onNormal has no length.
    static constexpr Vector3 Project(Vector3 v, Vector3 onNormal);
    // v with its component along planeNormal removed.
    static constexpr Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
    // Mirrors direction off a surface with the given unit normal.
    static constexpr Vector3 Reflect(Vector3 direction, Vector3 normal);
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static constexpr Vector3 Min(Vector3 a, Vector3 b);
    static constexpr Vector3 Max(Vector3 a, Vector3 b);
    // t clamped to 0..1.
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        return LerpUnclamped(a, b, Math::Clamp01(t));
    }
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t);
    // Moves current towards target by at most maxDelta (a length); never past it.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
};

constexpr Vector3 operator+(Vector3 a, Vector3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(Vector3 a, Vector3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator-(Vector3 v) {
    return {-v.x, -v.y, -v.z};
}
constexpr Vector3 operator*(Vector3 v, float s) {
    return {v.x * s, v.y * s, v.z * s};
}
constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}
constexpr Vector3 operator/(Vector3 v, float s) {
    return {v.x / s, v.y / s, v.z / s};
}

constexpr Vector3& Vector3::operator+=(Vector3 o) {
    return *this = *this + o;
}
constexpr Vector3& Vector3::operator-=(Vector3 o) {
    return *this = *this - o;
}
constexpr Vector3& Vector3::operator*=(float s) {
    return *this = *this * s;
}
constexpr Vector3& Vector3::operator/=(float s) {
    return *this = *this / s;
}

constexpr float& Vector3::operator[](int index) {
    assert(index >= 0 && index <= 2);
    return index == 0 ? x : (index == 1 ? y : z);
}

constexpr float Vector3::operator[](int index) const {
    assert(index >= 0 && index <= 2);
    return index == 0 ? x : (index == 1 ? y : z);
}

inline Vector3 Vector3::normalized() const {
    const float length = magnitude();
    return length > 1e-5f ? *this / length : zero();
}

constexpr Vector3 Vector3::Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline float Vector3::Distance(Vector3 a, Vector3 b) {
    return (a - b).magnitude();
}

inline float Vector3::Angle(Vector3 from, Vector3 to) {
    // atan2 of sine and cosine stays accurate for tiny and near-opposite angles, where acos of
    // the normalised dot product loses most of its digits.
    const float sine = Cross(from, to).magnitude();
    const float cosine = Dot(from, to);
    if (sine == 0 && cosine == 0) {
        return 0.0f;
    }
    return std::atan2(sine, cosine) * Math::Rad2Deg;
}

inline Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    if (v.sqrMagnitude() > maxLength * maxLength) {
        return v.normalized() * maxLength;
    }
    return v;
}

constexpr Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    const float lengthSquared = onNormal.sqrMagnitude();
    if (lengthSquared < 1e-15f) {
        return zero();
    }
    return onNormal * (Dot(v, onNormal) / lengthSquared);
}

constexpr Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    return v - Project(v, planeNormal);
}

constexpr Vector3 Vector3::Reflect(Vector3 direction, Vector3 normal) {
    return direction - 2.0f * Dot(normal, direction) * normal;
}

constexpr Vector3 Vector3::Min(Vector3 a, Vector3 b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
}

constexpr Vector3 Vector3::Max(Vector3 a, Vector3 b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
}

constexpr Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

inline Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    const Vector3 toTarget = target - current;
    const float distance = toTarget.magnitude();
    if (distance <= maxDelta || distance == 0) {
        return target;
    }
    return current + toTarget / distance * maxDelta;
}

inline std::ostream& operator<<(std::ostream& out, Vector3 v) {
    return out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

}  // namespace engine
