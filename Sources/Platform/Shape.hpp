#pragma once

#include "Platform/Path.hpp"

namespace plumi::platform {

// A shape that fills a given rectangle and can be inset: what a border drawn
// inside a shape's edge needs (the shape inset by half the line width, then
// stroked). Insetting a rounded rectangle shrinks its corner radius by the
// same amount (grows it when negative); insets add up.
struct Shape {
    enum class Kind { rectangle, roundedRectangle, capsule, ellipse };

    Kind kind = Kind::rectangle;
    double cornerRadius = 0;
    CornerStyle style = CornerStyle::continuous;
    double insetAmount = 0;

    static Shape rectangle() { return {Kind::rectangle, 0, CornerStyle::circular, 0}; }
    static Shape roundedRectangle(double radius, CornerStyle style = CornerStyle::continuous) {
        return {Kind::roundedRectangle, radius, style, 0};
    }
    static Shape capsule(CornerStyle style = CornerStyle::circular) { return {Kind::capsule, 0, style, 0}; }
    static Shape ellipse() { return {Kind::ellipse, 0, CornerStyle::circular, 0}; }

    Shape inset(double amount) const {
        Shape s = *this;
        s.insetAmount += amount;
        return s;
    }

    Path path(const Rect& r) const;
    // The same path written into `out`, reusing its room.
    void path(const Rect& r, Path& out) const;

    friend bool operator==(const Shape&, const Shape&) = default;
};

}  // namespace plumi::platform
