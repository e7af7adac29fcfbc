#include "Platform/Path.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "PlumiCore/Foundation/Time.hpp"

namespace plumi::platform {
namespace {

// Room for `more` elements in one allocation (a shape's elements at once,
// not one growth step each), still growing by doubling.
void roomFor(std::vector<PathElement>& elements, std::size_t more) {
    if (elements.capacity() - elements.size() < more)
        elements.reserve(std::max(elements.size() + more, 2 * elements.capacity()));
}

constexpr double pi = std::numbers::pi;
// Control distance of a cubic quarter circle, per unit radius.
constexpr double kappa = 0.5522847498307936;
// How far continuous corners ease into their edges, as Figma's "corner
// smoothing": 0 is a circular corner; 0.6 is the soft squircle-like corner.
constexpr double smoothing = 0.6;

double radians(double degrees) { return degrees * pi / 180; }

Point perpendicular(Point v) { return {-v.y, v.x}; }
double dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
double length(Point v) { return std::hypot(v.x, v.y); }

// The shape of one continuous corner of radius r that may reach at most
// `budget` along each edge. Distances are measured from the corner point:
// the curve leaves the incoming edge at `reach`, runs a cubic, a circular arc
// of `arcDegrees` on the circle of radius r (the same circle a circular
// corner follows), and a mirrored cubic onto the outgoing edge.
struct ContinuousCorner {
    double reach = 0;
    double a = 0, b = 0, c = 0, d = 0;
    double arcSection = 0;
    double arcDegrees = 90;

    ContinuousCorner(double r, double budget) {
        double xi = smoothing;
        reach = (1 + xi) * r;
        if (reach > budget) {
            // Too little room: smooth less rather than spill over the
            // neighbouring corner; a capsule ends up circular.
            xi = std::max(0.0, budget / r - 1);
            reach = (1 + xi) * r;
        }
        arcDegrees = 90 * (1 - xi);
        arcSection = std::sin(radians(arcDegrees / 2)) * r * std::numbers::sqrt2;
        const double alpha = (90 - arcDegrees) / 2;
        const double p3ToP4 = r * std::tan(radians(alpha / 2));
        const double beta = 45 * xi;
        c = p3ToP4 * std::cos(radians(beta));
        d = c * std::tan(radians(beta));
        b = (reach - arcSection - c - d) / 3;
        a = 2 * b;
    }
};

}  // namespace

Path Path::rect(const Rect& r) {
    Path p;
    p.addRect(r);
    return p;
}

Path Path::roundedRect(const Rect& r, double radius, CornerStyle style) {
    Path p;
    p.addRoundedRect(r, radius, style);
    return p;
}

Path Path::capsule(const Rect& r, CornerStyle style) {
    Path p;
    p.addCapsule(r, style);
    return p;
}

Path Path::ellipse(const Rect& r) {
    Path p;
    p.addEllipse(r);
    return p;
}

void Path::moveTo(Point p) {
    elements_.push_back({PathVerb::move, {p}});
    current_ = p;
    subpathStart_ = p;
    subpathOpen_ = true;
}

void Path::lineTo(Point p) {
    if (!current_) return moveTo(p);
    elements_.push_back({PathVerb::line, {p}});
    current_ = p;
    subpathOpen_ = true;
}

void Path::quadTo(Point control, Point end) {
    if (!current_) moveTo(control);
    elements_.push_back({PathVerb::quad, {control, end}});
    current_ = end;
    subpathOpen_ = true;
}

void Path::cubicTo(Point control1, Point control2, Point end) {
    if (!current_) moveTo(control1);
    elements_.push_back({PathVerb::cubic, {control1, control2, end}});
    current_ = end;
    subpathOpen_ = true;
}

void Path::close() {
    if (!subpathOpen_) return;
    elements_.push_back({PathVerb::close, {}});
    current_ = subpathStart_;
    subpathOpen_ = false;
}

void Path::clear() {
    elements_.clear();
    current_.reset();
    subpathStart_.reset();
    subpathOpen_ = false;
}

void Path::addRect(const Rect& r) {
    roomFor(elements_, 5);
    moveTo({r.minX(), r.minY()});
    lineTo({r.maxX(), r.minY()});
    lineTo({r.maxX(), r.maxY()});
    lineTo({r.minX(), r.maxY()});
    close();
}

// Draws the corner at k, arriving along direction u and leaving along v (unit
// vectors), starting from the point `reach` before k on the incoming edge.
void Path::corner(Point k, Point u, Point v, double r, double budget, CornerStyle style) {
    // Local coordinates: s back along the incoming edge, t along the outgoing.
    const auto at = [&](double s, double t) { return k - s * u + t * v; };
    if (style == CornerStyle::circular) {
        cubicTo(at(r - kappa * r, 0), at(0, r - kappa * r), at(0, r));
        return;
    }
    const ContinuousCorner cc(r, budget);
    const double e = cc.reach;
    cubicTo(at(e - cc.a, 0), at(e - cc.a - cc.b, 0), at(e - cc.a - cc.b - cc.c, cc.d));
    if (cc.arcDegrees > 0) {
        // The arc on the corner's circle, from (d + arc, d) to (d, d + arc).
        const Point c{r, r};
        const Point p1{cc.d + cc.arcSection, cc.d};
        const Point p2{cc.d, cc.d + cc.arcSection};
        const double h = 4.0 / 3.0 * std::tan(radians(cc.arcDegrees) / 4) * r;
        const Point chord = p2 - p1;
        Point t1 = perpendicular(p1 - c);
        if (dot(t1, chord) < 0) t1 = t1 * -1;
        Point t2 = perpendicular(p2 - c);
        if (dot(t2, chord) < 0) t2 = t2 * -1;
        t1 = t1 * (1 / length(t1));
        t2 = t2 * (1 / length(t2));
        const Point c1 = p1 + h * t1;
        const Point c2 = p2 - h * t2;
        cubicTo(at(c1.x, c1.y), at(c2.x, c2.y), at(p2.x, p2.y));
    }
    cubicTo(at(0, e - cc.a - cc.b), at(0, e - cc.a), at(0, e));
}

void Path::addRoundedRect(const Rect& r, double radius, CornerStyle style) {
    const double budget = std::min(r.width, r.height) / 2;
    if (!(radius > 0) || !(budget > 0) || !std::isfinite(radius)) return addRect(r);
    const double rad = std::min(radius, budget);
    const double reach = style == CornerStyle::circular ? rad : ContinuousCorner(rad, budget).reach;
    // A move, four edges, four corners of up to three curves and a close.
    roomFor(elements_, 18);
    const auto lineIfMoved = [&](Point p) {
        if (current_ && *current_ == p) return;
        lineTo(p);
    };
    moveTo({r.minX() + reach, r.minY()});
    lineIfMoved({r.maxX() - reach, r.minY()});
    corner({r.maxX(), r.minY()}, {1, 0}, {0, 1}, rad, budget, style);
    lineIfMoved({r.maxX(), r.maxY() - reach});
    corner({r.maxX(), r.maxY()}, {0, 1}, {-1, 0}, rad, budget, style);
    lineIfMoved({r.minX() + reach, r.maxY()});
    corner({r.minX(), r.maxY()}, {-1, 0}, {0, -1}, rad, budget, style);
    lineIfMoved({r.minX(), r.minY() + reach});
    corner({r.minX(), r.minY()}, {0, -1}, {1, 0}, rad, budget, style);
    close();
}

void Path::addCapsule(const Rect& r, CornerStyle style) { addRoundedRect(r, std::min(r.width, r.height) / 2, style); }

void Path::addEllipse(const Rect& r) {
    const double rx = r.width / 2;
    const double ry = r.height / 2;
    const double cx = r.midX();
    const double cy = r.midY();
    const double kx = kappa * rx;
    const double ky = kappa * ry;
    roomFor(elements_, 6);
    moveTo({cx + rx, cy});
    cubicTo({cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry});
    cubicTo({cx - kx, cy + ry}, {cx - rx, cy + ky}, {cx - rx, cy});
    cubicTo({cx - rx, cy - ky}, {cx - kx, cy - ry}, {cx, cy - ry});
    cubicTo({cx + kx, cy - ry}, {cx + rx, cy - ky}, {cx + rx, cy});
    close();
}

void Path::arcSegment(Point c, double r, double a0, double a1) {
    const double h = 4.0 / 3.0 * std::tan((a1 - a0) / 4) * r;
    const Point p0{c.x + r * std::cos(a0), c.y + r * std::sin(a0)};
    const Point p3{c.x + r * std::cos(a1), c.y + r * std::sin(a1)};
    const Point c1 = p0 + h * Point{-std::sin(a0), std::cos(a0)};
    const Point c2 = p3 - h * Point{-std::sin(a1), std::cos(a1)};
    cubicTo(c1, c2, p3);
}

void Path::addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(radius) || !(radius >= 0) ||
        !std::isfinite(startAngle) || !std::isfinite(endAngle))
        return;
    const double turn = 2 * pi;
    double sweep = endAngle - startAngle;
    if (clockwise) {
        if (sweep < 0) sweep = std::fmod(sweep, turn) + turn;
        sweep = std::min(sweep, turn);
    } else {
        if (sweep > 0) sweep = std::fmod(sweep, turn) - turn;
        sweep = std::max(sweep, -turn);
    }
    const Point start{center.x + radius * std::cos(startAngle), center.y + radius * std::sin(startAngle)};
    // Its start and up to four quarter turns.
    roomFor(elements_, 5);
    if (subpathOpen_) {
        lineTo(start);
    } else {
        moveTo(start);
    }
    if (sweep == 0 || radius == 0) return;
    // At most a full turn: one to four quarter turns.
    const int quarters = static_cast<int>(
        std::clamp<std::int64_t>(clampedInt64(std::ceil(std::fabs(sweep) / (pi / 2) - 1e-9)), 1, 4));
    const double step = sweep / quarters;
    for (int i = 0; i < quarters; ++i) arcSegment(center, radius, startAngle + i * step, startAngle + (i + 1) * step);
}

void Path::addPath(const Path& other) { addPath(other, Transform::identity()); }

void Path::addPath(const Path& other, const Transform& t) {
    for (const PathElement& e : other.elements_) {
        switch (e.verb) {
            case PathVerb::move: moveTo(t.apply(e.points[0])); break;
            case PathVerb::line: lineTo(t.apply(e.points[0])); break;
            case PathVerb::quad: quadTo(t.apply(e.points[0]), t.apply(e.points[1])); break;
            case PathVerb::cubic: cubicTo(t.apply(e.points[0]), t.apply(e.points[1]), t.apply(e.points[2])); break;
            case PathVerb::close: close(); break;
        }
    }
}

Path Path::transformed(const Transform& t) const {
    Path out;
    out.addPath(*this, t);
    return out;
}

namespace {
int pointCount(PathVerb verb) {
    switch (verb) {
        case PathVerb::move:
        case PathVerb::line: return 1;
        case PathVerb::quad: return 2;
        case PathVerb::cubic: return 3;
        case PathVerb::close: return 0;
    }
    return 0;
}
}  // namespace

Rect Path::controlBounds() const {
    bool any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const PathElement& e : elements_) {
        for (int i = 0; i < pointCount(e.verb); ++i) {
            const Point p = e.points[static_cast<std::size_t>(i)];
            if (!any) {
                x0 = x1 = p.x;
                y0 = y1 = p.y;
                any = true;
            } else {
                x0 = std::min(x0, p.x);
                y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x);
                y1 = std::max(y1, p.y);
            }
        }
    }
    return any ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

bool Path::isFinite() const {
    for (const PathElement& e : elements_) {
        for (int i = 0; i < pointCount(e.verb); ++i) {
            const Point p = e.points[static_cast<std::size_t>(i)];
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        }
    }
    return true;
}

}  // namespace plumi::platform
