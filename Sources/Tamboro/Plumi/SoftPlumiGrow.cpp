#include "Tamboro/Plumi/SoftPlumiGrow.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace plumi::SoftPlumi {

using platform::Path;
using platform::PathVerb;
using platform::Point;

namespace {

double cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }
double dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
double length(Point v) { return std::hypot(v.x, v.y); }

// Appends the cubic's points after its start, in as many even steps as keep
// the flattened line within `tolerance` of the curve.
void flattenCubic(std::vector<Point>& out, Point p0, Point p1, Point p2, Point p3, double tolerance) {
    const double bend = std::max(length(p0 - p1 * 2 + p2), length(p1 - p2 * 2 + p3));
    const int steps = std::clamp(static_cast<int>(std::ceil(std::sqrt(0.75 * bend / tolerance))), 1, 256);
    for (int i = 1; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps, u = 1 - t;
        out.push_back(p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t));
    }
}

// The one closed subpath as a polygon into `distinct` (its points first
// gathered in `points`); false for anything else. Both keep their room.
bool polygon(const Path& path, double tolerance, std::vector<Point>& points, std::vector<Point>& distinct) {
    points.clear();
    distinct.clear();
    bool closed = false;
    for (const auto& e : path.elements()) {
        if (closed) return false;
        switch (e.verb) {
            case PathVerb::move:
                if (!points.empty()) return false;
                points.push_back(e.points[0]);
                break;
            case PathVerb::line:
                if (points.empty()) return false;
                points.push_back(e.points[0]);
                break;
            case PathVerb::quad: {
                if (points.empty()) return false;
                const Point c = points.back(), q = e.points[0], p = e.points[1];
                flattenCubic(points, c, c + (q - c) * (2.0 / 3.0), p + (q - p) * (2.0 / 3.0), p, tolerance);
                break;
            }
            case PathVerb::cubic:
                if (points.empty()) return false;
                flattenCubic(points, points.back(), e.points[0], e.points[1], e.points[2], tolerance);
                break;
            case PathVerb::close: closed = true; break;
        }
    }
    if (!closed) return false;
    // Repeated points make no edge.
    for (const Point& p : points)
        if (distinct.empty() || length(p - distinct.back()) > 1e-9) distinct.push_back(p);
    while (distinct.size() > 1 && length(distinct.front() - distinct.back()) <= 1e-9) distinct.pop_back();
    return distinct.size() >= 3;
}

// A living frame grows the same outlines twice (the dark border, then the
// white one) and both paws from one bean: the last few flattenings are kept
// per thread, in room reused from frame to frame.
const std::vector<Point>* flattened(const Path& path, double tolerance) {
    struct Kept {
        Path path;
        double tolerance = 0;
        bool found = false;
        std::vector<Point> polygon;
    };
    thread_local std::array<Kept, 4> kept;
    thread_local std::vector<Point> points;
    thread_local std::size_t next = 0;
    for (const Kept& k : kept)
        if (k.tolerance == tolerance && k.path == path) return k.found ? &k.polygon : nullptr;
    Kept& k = kept[next];
    next = (next + 1) % kept.size();
    k.path = path;
    k.tolerance = tolerance;
    k.found = polygon(path, tolerance, points, k.polygon);
    return k.found ? &k.polygon : nullptr;
}

}  // namespace

std::optional<Path> grownOutline(const Path& path, double radius, double tolerance) {
    Path out;
    if (!grownOutline(path, radius, tolerance, out)) return std::nullopt;
    return out;
}

bool grownOutline(const Path& path, double radius, double tolerance, Path& out) {
    if (!(radius > 0) || !std::isfinite(radius) || !(tolerance > 0) || !path.isFinite()) return false;
    const std::vector<Point>* found = flattened(path, tolerance);
    if (!found) return false;
    const std::vector<Point>& q = *found;
    const std::size_t n = q.size();

    double area = 0;
    for (std::size_t i = 0; i < n; ++i) area += cross(q[i], q[(i + 1) % n]);
    if (!(std::abs(area) > 0)) return false;
    const double turn = area > 0 ? 1 : -1;

    // Outward unit normals of the edges.
    thread_local std::vector<Point> normals;
    normals.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Point d = q[(i + 1) % n] - q[i];
        const double l = length(d);
        normals[i] = Point{d.y, -d.x} * (turn / l);
    }

    // Each edge moved out by the radius, joined at each corner by the arc
    // from one normal to the next. At an inward corner that arc runs
    // backwards: the outline crosses itself there, and the region it winds
    // around at least once is still exactly the path grown by the radius
    // (the canvas fills by the non-zero rule). Arcs go in steps that stay
    // within the tolerance of the circle; a turn smaller than a step takes
    // the crossing of the two moved edges, which lies closer.
    const double step = 2 * std::acos(std::max(-1.0, 1 - tolerance / radius));
    out.clear();
    bool first = true;
    const auto add = [&](Point p) {
        if (first) out.moveTo(p);
        else out.lineTo(p);
        first = false;
    };
    for (std::size_t i = 0; i < n; ++i) {
        const Point from = normals[(i + n - 1) % n], to = normals[i];
        const double sweep = std::atan2(cross(from, to), dot(from, to));
        if (std::abs(sweep) <= step) {
            add(q[i] + (from + to) * (radius / (1 + dot(from, to))));
            continue;
        }
        const int pieces = static_cast<int>(std::ceil(std::abs(sweep) / step));
        const double start = std::atan2(from.y, from.x);
        for (int k = 0; k <= pieces; ++k) {
            const double a = start + sweep * k / pieces;
            add(q[i] + Point{std::cos(a), std::sin(a)} * radius);
        }
    }
    out.close();
    return true;
}

}  // namespace plumi::SoftPlumi
