/*
 * Combines rectangles through their minimum and maximum edges and turns the result back into
 * origin and size. Transforms are chained, checked and inverted from their six coefficients, and
 * boundsOf joins the two by carrying a rectangle's corners through one. Operands stay unchanged.
 */
#include "PlumiCore/Foundation/Geometry.hpp"

#include <algorithm>
#include <cmath>

namespace plumi::geometry {

Rect Rect::insetBy(double dx, double dy) const {
    Rect r{x + dx, y + dy, width - 2 * dx, height - 2 * dy};
    // The negated test also catches a NaN width. A width of 10 inset by 6 gives -2, so the rect
    // becomes zero wide at the original middle, x + 5.
    if (!(r.width >= 0)) {
        r.x = midX();
        r.width = 0;
    }
    if (!(r.height >= 0)) {
        r.y = midY();
        r.height = 0;
    }
    return r;
}

Rect united(const Rect& a, const Rect& b) {
    const double x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
    const double x1 = std::max(a.maxX(), b.maxX()), y1 = std::max(a.maxY(), b.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect intersection(const Rect& a, const Rect& b) {
    const double x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    const double x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    // Rects that only share an edge count as apart.
    if (!(x1 > x0 && y1 > y0)) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect boundsOf(const Rect& r, const Transform& t) {
    // A turn can make any corner the outermost, so all four are carried over.
    const Point corners[] = {t.apply({r.minX(), r.minY()}), t.apply({r.maxX(), r.minY()}),
                             t.apply({r.minX(), r.maxY()}), t.apply({r.maxX(), r.maxY()})};
    double x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Point& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Transform Transform::rotation(double radians) {
    const double cs = std::cos(radians);
    const double sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
}

// This offset also passes through the linear part of `n`, so swapping the operands changes the
// result.
Transform Transform::then(const Transform& n) const {
    return {
        a * n.a + b * n.c, a * n.b + b * n.d,          c * n.a + d * n.c,
        c * n.b + d * n.d, tx * n.a + ty * n.c + n.tx, tx * n.b + ty * n.d + n.ty,
    };
}

bool Transform::isFinite() const {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) && std::isfinite(tx) &&
           std::isfinite(ty);
}

std::optional<Transform> Transform::inverted() const {
    const double det = determinant();
    if (!isFinite() || !std::isfinite(det) || det == 0) return std::nullopt;
    // Relative test so that tiny but regular transforms (a scale of 1e-3)
    // still invert while truly flat ones do not.
    const double scale = std::max({std::fabs(a), std::fabs(b), std::fabs(c), std::fabs(d)});
    // The determinant grows with the square of the coefficients, so the limit does too: a scale of
    // 1e-3 gives 1e-6 against 1e-18.
    if (std::fabs(det) <= 1e-12 * scale * scale) return std::nullopt;
    const double ia = d / det;
    const double ib = -b / det;
    const double ic = -c / det;
    const double id = a / det;
    return Transform{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

}  // namespace plumi::geometry
