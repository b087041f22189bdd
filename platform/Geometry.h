#pragma once
#include <algorithm>
#include <cmath>

namespace vo {

// Plain geometry in points. Unless a name says otherwise, rectangles are in global screen coordinates with the
// origin at the bottom left of the primary screen and y growing upwards.
struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
    bool isFinite() const { return std::isfinite(x) && std::isfinite(y); }
};

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool operator==(const Rect&) const = default;

    double minX() const { return x; }
    double minY() const { return y; }
    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    double midX() const { return x + width / 2; }
    double midY() const { return y + height / 2; }
    Point origin() const { return {x, y}; }
    Size size() const { return {width, height}; }
    Point center() const { return {midX(), midY()}; }
    double area() const { return std::max(width, 0.0) * std::max(height, 0.0); }
    bool isEmpty() const { return !(width > 0) || !(height > 0); }

    // Half-open on the far sides, like the window system's own point-in-rectangle test.
    bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }

    Rect insetBy(double dx, double dy) const { return {x + dx, y + dy, width - 2 * dx, height - 2 * dy}; }

    // The overlap of two rectangles; an empty rectangle (zero size) when they do not overlap.
    Rect intersected(const Rect& o) const {
        double l = std::max(minX(), o.minX()), r = std::min(maxX(), o.maxX());
        double b = std::max(minY(), o.minY()), t = std::min(maxY(), o.maxY());
        if (!(r > l) || !(t > b)) return {};
        return {l, b, r - l, t - b};
    }
};

// Turns a rectangle between the window system's top-left coordinates and our bottom-left ones (the map is its own
// inverse): y' = H - y - h, H being the primary screen's height.
inline Rect flipVertically(const Rect& r, double primaryHeight) {
    return {r.x, primaryHeight - r.y - r.height, r.width, r.height};
}

} // namespace vo
