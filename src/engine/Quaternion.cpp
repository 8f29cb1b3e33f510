#include "engine/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
namespace {

// Rotations are worked out in double precision and rounded to float once, so composed steps
// (Euler, eulerAngles near the poles, near-opposite FromToRotation) keep full float accuracy.
constexpr double kDegreesToRadians = 3.14159265358979323846 / 180.0;
const glm::dquat kIdentity(1, 0, 0, 0);

glm::dvec3 ToDouble(Vector3 v) {
    return {v.x, v.y, v.z};
}
glm::dquat ToDouble(Quaternion q) {
    return glm::dquat(q.w, glm::dvec3(q.x, q.y, q.z));
}
Quaternion ToFloat(const glm::dquat& q) {
    return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z),
            static_cast<float>(q.w)};
}

glm::dquat UnitOrIdentity(const glm::dquat& q) {
    const double length = glm::length(q);
    return length > 1e-12 ? q / length : kIdentity;
}

glm::dquat AxisRotation(double degrees, glm::dvec3 unitAxis) {
    const double half = degrees * kDegreesToRadians * 0.5;
    return glm::dquat(std::cos(half), unitAxis * std::sin(half));
}

// Degrees in [0, 360) after rounding to float, with no negative zero.
float WrapDegrees(double radians) {
    double degrees = std::fmod(radians / kDegreesToRadians, 360.0);
    if (degrees < 0) {
        degrees += 360.0;
    }
    const float wrapped = static_cast<float>(degrees);
    return wrapped >= 360.0f || wrapped == 0 ? 0.0f : wrapped;
}

// Any unit vector at right angles to the unit vector v, as close to up as possible, so that a
// half turn about it keeps a level view level.
glm::dvec3 PerpendicularNearUp(glm::dvec3 v) {
    glm::dvec3 axis = glm::dvec3(0, 1, 0) - v * v.y;
    if (glm::length(axis) < 1e-6) {
        axis = glm::dvec3(1, 0, 0) - v * v.x;
    }
    return glm::normalize(axis);
}

glm::dquat FromTo(glm::dvec3 from, glm::dvec3 to) {
    const glm::dvec3 axis = glm::cross(from, to);
    const double cosine = glm::dot(from, to);
    if (cosine < 0 && glm::length(axis) < 1e-7) {
        return glm::dquat(0, PerpendicularNearUp(from));
    }
    // The half-way quaternion: (from x to, 1 + from . to) normalised is the rotation by the
    // angle between them about their common perpendicular.
    return glm::normalize(glm::dquat(1 + cosine, axis));
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    return ToFloat(AxisRotation(y, {0, 1, 0}) * AxisRotation(x, {1, 0, 0}) *
                   AxisRotation(z, {0, 0, 1}));
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const glm::dvec3 direction = ToDouble(axis);
    const double length = glm::length(direction);
    if (!(length > 0)) {
        return identity();
    }
    return ToFloat(AxisRotation(degrees, direction / length));
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const double forwardLength = glm::length(ToDouble(forward));
    if (!(forwardLength > 1e-12)) {
        return identity();
    }
    const glm::dvec3 zAxis = ToDouble(forward) / forwardLength;
    const double upLength = glm::length(ToDouble(up));
    const glm::dvec3 side =
        upLength > 0 ? glm::cross(ToDouble(up) / upLength, zAxis) : glm::dvec3(0);
    if (glm::length(side) < 1e-6) {
        // Looking along up (or no up given): no plane to keep level, so take the shortest turn
        // from the forward axis, which keeps the view's up as near the world's as it can.
        return ToFloat(FromTo({0, 0, 1}, zAxis));
    }
    const glm::dvec3 xAxis = glm::normalize(side);
    const glm::dvec3 yAxis = glm::cross(zAxis, xAxis);
    return ToFloat(glm::normalize(glm::quat_cast(glm::dmat3(xAxis, yAxis, zAxis))));
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const double fromLength = glm::length(ToDouble(from));
    const double toLength = glm::length(ToDouble(to));
    if (!(fromLength > 0) || !(toLength > 0)) {
        return identity();
    }
    return ToFloat(FromTo(ToDouble(from) / fromLength, ToDouble(to) / toLength));
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Math::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    const glm::dquat from = UnitOrIdentity(ToDouble(a));
    glm::dquat to = UnitOrIdentity(ToDouble(b));
    double cosine = glm::dot(from, to);
    if (cosine < 0) {  // q and -q are the same rotation; take the nearer one
        to = -to;
        cosine = -cosine;
    }
    if (cosine > 1 - 1e-10) {  // too close for the sine ratio to be accurate
        return ToFloat(UnitOrIdentity(from + (to - from) * static_cast<double>(t)));
    }
    const double angle = std::acos(cosine);
    const double sine = std::sin(angle);
    return ToFloat(UnitOrIdentity(from * (std::sin((1 - t) * angle) / sine) +
                                  to * (std::sin(t * angle) / sine)));
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    const glm::dquat from = ToDouble(a);
    glm::dquat to = ToDouble(b);
    if (glm::dot(from, to) < 0) {
        to = -to;
    }
    const double share = Math::Clamp01(t);
    return ToFloat(UnitOrIdentity(from * (1 - share) + to * share));
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    const glm::dquat between =
        glm::conjugate(UnitOrIdentity(ToDouble(a))) * UnitOrIdentity(ToDouble(b));
    const double sine = glm::length(glm::dvec3(between.x, between.y, between.z));
    return static_cast<float>(2 * std::atan2(sine, std::abs(between.w)) / kDegreesToRadians);
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0 || maxDegrees >= angle) {
        return to;
    }
    return SlerpUnclamped(from, to, maxDegrees / angle);
}

Quaternion Quaternion::normalized() const {
    return ToFloat(UnitOrIdentity(ToDouble(*this)));
}

Vector3 Quaternion::eulerAngles() const {
    const glm::dquat q = UnitOrIdentity(ToDouble(*this));
    // The entries of the rotation matrix R = Ry * Rx * Rz (row, column) that the angles come
    // from: R12 = -sin x, (R02, R22) = cos x (sin y, cos y), (R10, R11) = cos x (sin z, cos z).
    const double r00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    const double r02 = 2 * (q.x * q.z + q.w * q.y);
    const double r10 = 2 * (q.x * q.y + q.w * q.z);
    const double r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    const double r12 = 2 * (q.y * q.z - q.w * q.x);
    const double r20 = 2 * (q.x * q.z - q.w * q.y);
    const double r22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    const double cosX = std::hypot(r10, r11);
    const double x = std::atan2(-r12, cosX);
    if (cosX > 1e-9) {
        return {WrapDegrees(x), WrapDegrees(std::atan2(r02, r22)),
                WrapDegrees(std::atan2(r10, r11))};
    }
    // Looking straight up or down, y and z turn about the same axis; put it all in y.
    // With z = 0, (R00, R20) = (cos y, -sin y).
    return {WrapDegrees(x), WrapDegrees(std::atan2(-r20, r00)), 0.0f};
}

}  // namespace engine
