#pragma once
// Axis-aligned 2D rectangle given by its corner (x, y) and size: screen and UI areas.
// In screen space y grows upward, so (x, y) is the bottom-left corner. A negative width or height
// is allowed (then xMin > xMax); Contains and Overlaps treat such a rectangle as empty unless
// asked to flip it (allowInverse).

#include "engine/math/Vector2.h"

namespace engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    constexpr Rect(const Vector2& position, const Vector2& size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    // The edges at x and x + width (xMin is greater than xMax when the width is negative).
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }

    constexpr void SetPosition(const Vector2& p) {
        x = p.x;
        y = p.y;
    }
    constexpr void SetSize(const Vector2& s) {
        width = s.x;
        height = s.y;
    }
    // Moves the rectangle so its centre is `c`, keeping the size.
    constexpr void SetCenter(const Vector2& c) {
        x = c.x - width / 2.0f;
        y = c.y - height / 2.0f;
    }
    // Edge setters keep the opposite edge where it is.
    constexpr void SetXMin(float value) {
        float oldXMax = x + width;
        x = value;
        width = oldXMax - x;
    }
    constexpr void SetYMin(float value) {
        float oldYMax = y + height;
        y = value;
        height = oldYMax - y;
    }
    constexpr void SetXMax(float value) { width = value - x; }
    constexpr void SetYMax(float value) { height = value - y; }

    // Left and bottom edges are inside, right and top edges are not, so rectangles that tile the
    // screen never both contain a point.
    constexpr bool Contains(const Vector2& point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
    constexpr bool Contains(const Vector2& point, bool allowInverse) const {
        if (!allowInverse) return Contains(point);
        return Normalized().Contains(point);
    }
    // True when the interiors intersect (touching edges do not count).
    constexpr bool Overlaps(const Rect& other) const {
        return other.x + other.width > x && other.x < x + width && other.y + other.height > y &&
               other.y < y + height;
    }
    constexpr bool Overlaps(const Rect& other, bool allowInverse) const {
        if (!allowInverse) return Overlaps(other);
        return Normalized().Overlaps(other.Normalized());
    }
    // The same area with a non-negative width and height.
    constexpr Rect Normalized() const {
        Rect r = *this;
        if (r.width < 0.0f) {
            r.x += r.width;
            r.width = -r.width;
        }
        if (r.height < 0.0f) {
            r.y += r.height;
            r.height = -r.height;
        }
        return r;
    }

    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
