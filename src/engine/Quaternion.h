#pragma once

#include <ostream>

#include "engine/Vector3.h"

namespace engine {

// A rotation as a unit quaternion: (axis * sin(angle / 2), cos(angle / 2)), rotating a vector
// by q v q^-1. Angles are in degrees; positive angles follow the left-hand rule (thumb along
// the axis), so AngleAxis(90, up) turns forward into right.
struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    // Rotates about z, then x, then y: AngleAxis(y, up) * AngleAxis(x, right) *
    // AngleAxis(z, forward). The usual roll, pitch, yaw of a camera.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 angles) { return Euler(angles.x, angles.y, angles.z); }
    // Identity for a zero axis; the axis need not be unit length.
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // Turns forward onto the given direction with the up axis as close to up as it can be.
    // A zero direction gives identity; a direction along up still gives a valid rotation.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    // Shortest rotation taking from onto to; opposite vectors turn half round about an axis
    // as close to up as possible. Identity when either is zero.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    // Spherical interpolation along the shortest path; t clamped to 0..1.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Normalised linear blend along the shortest path; t clamped to 0..1. Cheaper than Slerp.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static constexpr Quaternion Inverse(Quaternion q);
    // Angle in degrees (0..180) of the rotation that takes a to b.
    static float Angle(Quaternion a, Quaternion b);
    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Turns from towards to by at most maxDegrees; lands exactly on to.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);

    // Unit length; identity for a quaternion too short to have a direction.
    Quaternion normalized() const;
    // The x, y, z angles that Euler turns back into this rotation, each in [0, 360). x is
    // kept within 90 of 0 (so 0..90 or 270..360); at x = 90 or 270 z is 0.
    Vector3 eulerAngles() const;

    friend constexpr bool operator==(const Quaternion&, const Quaternion&) = default;
};

// Applies b first, then a.
constexpr Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v: q v q^-1 written out for a unit q.
constexpr Vector3 operator*(Quaternion q, Vector3 v) {
    const Vector3 axis{q.x, q.y, q.z};
    const Vector3 twiceCross = 2.0f * Vector3::Cross(axis, v);
    return v + q.w * twiceCross + Vector3::Cross(axis, twiceCross);
}

constexpr Quaternion Quaternion::Inverse(Quaternion q) {
    const float lengthSquared = Dot(q, q);
    if (lengthSquared == 0) {
        return identity();
    }
    return {-q.x / lengthSquared, -q.y / lengthSquared, -q.z / lengthSquared, q.w / lengthSquared};
}

inline std::ostream& operator<<(std::ostream& out, Quaternion q) {
    return out << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

}  // namespace engine
