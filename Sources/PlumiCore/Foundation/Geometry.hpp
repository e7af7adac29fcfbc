#pragma once

#include <optional>

// Points, sizes, rectangles and affine transforms: one set for drawing and
// for the notes' placement rules. The arithmetic holds either way up; which
// way y grows is the user's to say. Drawing uses image coordinates (origin at
// the top-left, y down), which `contains` and `rotation` assume; the notes'
// screen space has y up and tests pointers with its own rule.
namespace plumi::geometry {

struct Point {
    double x = 0;
    double y = 0;

    friend bool operator==(const Point&, const Point&) = default;
    friend Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
    friend Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
    friend Point operator*(Point a, double k) { return {a.x * k, a.y * k}; }
    friend Point operator*(double k, Point a) { return {a.x * k, a.y * k}; }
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

    static Rect of(Point origin, Size size) { return {origin.x, origin.y, size.width, size.height}; }
    static Rect of(Size size) { return {0, 0, size.width, size.height}; }

    double minX() const { return x; }
    double minY() const { return y; }
    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    double midX() const { return x + width / 2; }
    double midY() const { return y + height / 2; }
    Point origin() const { return {x, y}; }
    Point center() const { return {midX(), midY()}; }
    Size size() const { return {width, height}; }
    bool isEmpty() const { return !(width > 0 && height > 0); }
    bool contains(Point p) const { return p.x >= x && p.x < maxX() && p.y >= y && p.y < maxY(); }

    // Moves every edge inwards by dx and dy (outwards when negative). A rect
    // inset past its middle collapses to zero size at its centre.
    Rect insetBy(double dx, double dy) const;
    Rect offsetBy(double dx, double dy) const { return {x + dx, y + dy, width, height}; }

    friend bool operator==(const Rect&, const Rect&) = default;
};

// An affine transform: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct Transform {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    static Transform identity() { return {}; }
    static Transform translation(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }
    static Transform scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Turns by `radians`; with y down a positive angle turns clockwise on screen.
    static Transform rotation(double radians);

    // This transform first, then `next`.
    Transform then(const Transform& next) const;
    // `inner` first, then this transform: how drawing operations such as
    // translate and scale change the current transform.
    Transform preceding(const Transform& inner) const { return inner.then(*this); }

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Applies the linear part only (a distance, not a position).
    Point applyToVector(Point v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    double determinant() const { return a * d - b * c; }
    bool isFinite() const;
    // Nothing when the transform squashes the plane onto a line or a point.
    std::optional<Transform> inverted() const;

    friend bool operator==(const Transform&, const Transform&) = default;
};

// The smallest rectangle holding both.
Rect united(const Rect& a, const Rect& b);
// Where both overlap; an empty rectangle when they do not.
Rect intersection(const Rect& a, const Rect& b);
// The smallest upright rectangle holding `r` carried by `t`.
Rect boundsOf(const Rect& r, const Transform& t);

}  // namespace plumi::geometry
