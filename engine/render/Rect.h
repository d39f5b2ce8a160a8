#pragma once
#include <algorithm>

#include "engine/base/Vector2.h"

namespace engine {

// An axis-aligned rectangle: (x, y) is the minimum corner. Screen rectangles
// are in pixels with the origin at the bottom-left of the screen.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    static constexpr Rect FromMinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    constexpr bool Contains(Vector2 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
    constexpr bool operator==(const Rect&) const = default;

    // The overlap of two rectangles; empty (zero size) when they do not meet.
    static Rect Intersect(const Rect& a, const Rect& b) {
        float minX = std::max(a.x, b.x), minY = std::max(a.y, b.y);
        float maxX = std::min(a.x + a.width, b.x + b.width), maxY = std::min(a.y + a.height, b.y + b.height);
        if (maxX <= minX || maxY <= minY) return {minX, minY, 0, 0};
        return {minX, minY, maxX - minX, maxY - minY};
    }
};

}  // namespace engine
