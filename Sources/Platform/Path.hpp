#pragma once

#include <array>
#include <optional>
#include <vector>

#include "Platform/Geometry.hpp"

namespace plumi::platform {

// How the corners of a rounded rectangle are shaped: `circular` corners are
// quarter circles; `continuous` corners ease into the straight edges (a
// squircle-like curve whose curvature grows gradually), reaching further
// along each edge than a circle of the same radius.
enum class CornerStyle { circular, continuous };

enum class PathVerb { move, line, quad, cubic, close };

// One step of a path. `points` holds, in order: move and line the end point;
// quad the control point and the end; cubic both controls and the end; close
// nothing.
struct PathElement {
    PathVerb verb = PathVerb::move;
    std::array<Point, 3> points{};

    friend bool operator==(const PathElement&, const PathElement&) = default;
};

// A vector outline made of subpaths of lines and Bézier curves. A plain value:
// cheap to copy, no drawing library behind it. Arcs and ellipses are stored
// as cubic curves.
class Path {
public:
    Path() = default;

    static Path rect(const Rect& r);
    static Path roundedRect(const Rect& r, double radius, CornerStyle style = CornerStyle::continuous);
    // Fully rounded ends on the shorter side.
    static Path capsule(const Rect& r, CornerStyle style = CornerStyle::circular);
    static Path ellipse(const Rect& r);

    void moveTo(Point p);
    void lineTo(Point p);
    void quadTo(Point control, Point end);
    void cubicTo(Point control1, Point control2, Point end);
    void close();
    // Empties the path but keeps its room, for a path built again each frame.
    void clear();

    void addRect(const Rect& r);
    void addRoundedRect(const Rect& r, double radius, CornerStyle style = CornerStyle::continuous);
    void addCapsule(const Rect& r, CornerStyle style = CornerStyle::circular);
    void addEllipse(const Rect& r);
    // A circular arc about `center` from `startAngle` to `endAngle` (radians,
    // measured from the +x axis towards +y). `clockwise` means clockwise on
    // screen (y down), that is towards growing angles. With an open subpath a
    // line joins its current point to the arc's start; otherwise the arc
    // begins a new subpath. A sweep of a full turn or more draws a circle.
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
    void addPath(const Path& other);
    void addPath(const Path& other, const Transform& t);

    Path transformed(const Transform& t) const;

    const std::vector<PathElement>& elements() const { return elements_; }
    bool isEmpty() const { return elements_.empty(); }
    // The end of the last element; after a close, the start of that subpath.
    std::optional<Point> currentPoint() const { return current_; }
    // The box of all end and control points (contains the outline).
    Rect controlBounds() const;
    // False when any coordinate is NaN or infinite.
    bool isFinite() const;

    friend bool operator==(const Path& a, const Path& b) { return a.elements_ == b.elements_; }

private:
    void corner(Point k, Point u, Point v, double radius, double budget, CornerStyle style);
    void arcSegment(Point center, double radius, double a0, double a1);

    std::vector<PathElement> elements_;
    std::optional<Point> current_;
    std::optional<Point> subpathStart_;
    bool subpathOpen_ = false;
};

}  // namespace plumi::platform
