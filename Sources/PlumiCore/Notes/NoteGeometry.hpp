#pragma once

// Points, sizes and rectangles of the notes' placement rules, in the app's
// screen space: origin at the bottom-left corner of the first screen, y up
// (window-list rectangles excepted, where a rule says so).

#include <algorithm>

namespace plumi::notes {

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double minX() const { return x; }
    double minY() const { return y; }
    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    double midX() const { return x + width / 2; }
    double midY() const { return y + height / 2; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The overlap of two rectangles, 0 when they do not meet.
inline double overlapArea(const Rect& a, const Rect& b) {
    const double w = std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX());
    const double h = std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY());
    if (!(w > 0) || !(h > 0)) return 0;
    return w * h;
}

// The pointer-in-screen test of a y-up space: the left and top edges belong
// to the rectangle, the right and bottom edges do not.
inline bool pointerIn(const Point& p, const Rect& r) {
    return p.x >= r.minX() && p.x < r.maxX() && p.y > r.minY() && p.y <= r.maxY();
}

}  // namespace plumi::notes
