#pragma once

// The notes' placement rules use the core's points, sizes and rectangles in
// the app's screen space: origin at the bottom-left corner of the first
// screen, y up (window-list rectangles excepted, where a rule says so). With
// y up, `Rect::contains` counts the wrong horizontal edges: test pointers
// with `pointerIn`.

#include <algorithm>

#include "PlumiCore/Foundation/Geometry.hpp"

namespace plumi::notes {

using geometry::Point;
using geometry::Rect;
using geometry::Size;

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
