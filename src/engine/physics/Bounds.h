#pragma once

#include <algorithm>

#include "engine/Vector3.h"

namespace engine {

// A box aligned with the world axes: the reach of a collider, a query volume.
struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size along each axis, m, >= 0

    constexpr Bounds() = default;
    // From a centre and the full size along each axis.
    constexpr Bounds(Vector3 center, Vector3 size) : center(center), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }

    constexpr bool Contains(Vector3 point) const {
        const Vector3 low = min();
        const Vector3 high = max();
        return point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y &&
               point.z >= low.z && point.z <= high.z;
    }

    // The point of the box nearest to `point`; the point itself when it lies inside.
    constexpr Vector3 ClosestPoint(Vector3 point) const {
        return Vector3::Max(min(), Vector3::Min(max(), point));
    }

    constexpr bool Intersects(const Bounds& other) const {
        const Vector3 low = Vector3::Max(min(), other.min());
        const Vector3 high = Vector3::Min(max(), other.max());
        return low.x <= high.x && low.y <= high.y && low.z <= high.z;
    }

    // Grows the box to take in the point or the other box.
    constexpr void Encapsulate(Vector3 point) {
        SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
    }
    constexpr void Encapsulate(const Bounds& other) {
        SetMinMax(Vector3::Min(min(), other.min()), Vector3::Max(max(), other.max()));
    }

    constexpr void SetMinMax(Vector3 low, Vector3 high) {
        center = (low + high) * 0.5f;
        extents = (high - low) * 0.5f;
    }
};

}  // namespace engine
