#pragma once

#include <algorithm>

#include "engine/Fields.h"
#include "engine/Vector2.h"

namespace engine {

// A screen rectangle in pixels, x to the right and y down from the top left of the screen
// (or of the enclosing GUI group).
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;   // pixels, >= 0 for anything drawn
    float height = 0;  // pixels, >= 0 for anything drawn

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height)
        : x(x), y(y), width(width), height(height) {}

    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // The right and bottom edges are outside, so rectangles side by side share no point.
    constexpr bool Contains(Vector2 point) const {
        return point.x >= x && point.x < xMax() && point.y >= y && point.y < yMax();
    }
    constexpr bool Overlaps(const Rect& other) const {
        return x < other.xMax() && other.x < xMax() && y < other.yMax() && other.y < yMax();
    }
    // The common part; zero-sized where they do not meet.
    static constexpr Rect Intersect(const Rect& a, const Rect& b) {
        const float left = std::max(a.x, b.x);
        const float top = std::max(a.y, b.y);
        return {left, top, std::max(0.0f, std::min(a.xMax(), b.xMax()) - left),
                std::max(0.0f, std::min(a.yMax(), b.yMax()) - top)};
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;

    void Fields(FieldVisitor& visitor) {
        FIELD(x);
        FIELD(y);
        FIELD(width);
        FIELD(height);
    }
};

}  // namespace engine
