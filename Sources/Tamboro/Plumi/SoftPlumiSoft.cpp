/*
 * Bends points and whole paths with the body's warp. Soft::move holds the formula for one point;
 * bend sends a path through warpedInto, which passes end and control points through a function
 * given as a plain pointer plus its state. Segments are split first, because moving only their
 * original points would leave a long line straight.
 */
#include "Tamboro/Plumi/SoftPlumiSoft.hpp"

#include <algorithm>
#include <cmath>

namespace plumi::SoftPlumi {

using platform::Path;
using platform::PathVerb;
using platform::Point;

namespace {

// NaN counts as 0.
double clamp01(double x) {
    if (std::isnan(x)) return 0;
    return std::clamp(x, 0.0, 1.0);
}

Point lerp(Point a, Point b, double t) { return a + (b - a) * t; }

constexpr int pieces = 6;

}  // namespace

Point Soft::move(Point p) const {
    double x = p.x;
    double y = p.y;
    if (reach > 0) {
        // The weight w grows from x = 140 to x = 230 and fades above and below y = 182. With a
        // reach of 72 the point (230, 210) gets w = 0.37 and moves to about (256.5, 203.8).
        const double u = clamp01((x - 140) / 90);
        const double g = (y - 182) / 28;
        const double w = u * u * (3 - 2 * u) * std::exp(-(g * g));
        x = x + reach * w;
        y = y + (182 - y) * std::min(reach / 72, 1.0) * 0.6 * w;
    }
    if (sway != 0 || sag != 0) {
        // t is 0 at the base, y = 225, and 1 at y = 75. A sag of 15 moves the point (185, 150),
        // where t = 0.5 and k = 0.13, by 6.5 outwards and 7.5 down.
        const double t = clamp01((225 - y) / 150);
        const double k = (sag / 150) * (3.6 * t * (1 - t) + 0.4);
        x = x + sway * t * t + (x - 135) * k;
        y = y + sag * t;
    }
    return {x, y};
}

Point Soft::shift(Point at) const {
    if (sway == 0 && sag == 0) return {0, 0};
    const double t = clamp01((225 - at.y) / 150);
    // The same formula as in move; change both together, or rigid items drift off the bent body.
    const double k = (sag / 150) * (3.6 * t * (1 - t) + 0.4);
    return {sway * t * t + (at.x - 135) * k, sag * t};
}

Path Soft::bend(const Path& path) const {
    if (isIdentity()) return path;
    Path out;
    bend(path, out);
    return out;
}

void Soft::bend(const Path& path, Path& out) const {
    if (isIdentity()) {
        out = path;
        return;
    }
    const Soft soft = *this;
    const auto move = [soft](Point p) { return soft.move(p); };
    detail::warpedInto(
        path, [](const void* state, Point p) { return (*static_cast<const decltype(move)*>(state))(p); }, &move, out);
}

namespace detail {

Path warpedBy(const Path& path, Point (*f)(const void*, Point), const void* state) {
    Path out;
    warpedInto(path, f, state, out);
    return out;
}

void warpedInto(const Path& path, Point (*f)(const void*, Point), const void* state, Path& out) {
    out.clear();
    // The current point and the start of the subpath, both kept unwarped; only what goes to out is
    // warped.
    Point c;
    Point s;
    auto lineTo = [&](Point p) {
        for (int i = 1; i <= pieces; ++i) out.lineTo(f(state, lerp(c, p, static_cast<double>(i) / pieces)));
        c = p;
    };
    auto cubicTo = [&](Point c1, Point c2, Point p) {
        Point p0 = c;
        // k counts the pieces left: first 1/6 of the curve is cut off, then 1/5 of the remaining
        // five sixths, and so on, so the pieces are equal in parameter.
        for (int k = pieces; k > 1; --k) {
            // Split the rest at 1/k (de Casteljau): the first part is one piece.
            const double t = 1.0 / k;
            const Point a = lerp(p0, c1, t), b = lerp(c1, c2, t), d = lerp(c2, p, t);
            const Point ab = lerp(a, b, t), bd = lerp(b, d, t);
            const Point mid = lerp(ab, bd, t);
            out.cubicTo(f(state, a), f(state, ab), f(state, mid));
            p0 = mid;
            c1 = bd;
            c2 = d;
        }
        out.cubicTo(f(state, c1), f(state, c2), f(state, p));
        c = p;
    };
    for (const auto& e : path.elements()) {
        switch (e.verb) {
            case PathVerb::move:
                out.moveTo(f(state, e.points[0]));
                c = e.points[0];
                s = e.points[0];
                break;
            case PathVerb::line: lineTo(e.points[0]); break;
            case PathVerb::quad: {
                const Point q = e.points[0], p = e.points[1];
                // A quadratic curve equals the cubic whose control points lie two thirds of the
                // way from each end to q.
                cubicTo(c + (q - c) * (2.0 / 3.0), p + (q - p) * (2.0 / 3.0), p);
                break;
            }
            case PathVerb::cubic: cubicTo(e.points[0], e.points[1], e.points[2]); break;
            case PathVerb::close:
                // The closing edge is drawn in pieces so that it bends too; close alone would add
                // one straight line.
                if (!(c == s)) lineTo(s);
                out.close();
                c = s;
                break;
        }
    }
}

}  // namespace detail

}  // namespace plumi::SoftPlumi
