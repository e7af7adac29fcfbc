/*
 * Insets rectangles and builds, chains and inverts affine transforms. A point maps to x' = a * x +
 * c * y + tx and y' = b * x + d * y + ty, the layout that chaining and inverting both rely on.
 */
#include "Platform/Geometry.hpp"

#include <algorithm>
#include <cmath>

namespace plumi::platform {

Rect Rect::insetBy(double dx, double dy) const {
    Rect r{x + dx, y + dy, width - 2 * dx, height - 2 * dy};
    // Written negated so that a NaN width collapses too. A width of 10 inset by 6 would be -2, and
    // becomes 0 at the old centre.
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

Transform Transform::rotation(double radians) {
    const double cs = std::cos(radians);
    const double sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
}

Transform Transform::then(const Transform& n) const {
    return {
        a * n.a + b * n.c,
        a * n.b + b * n.d,
        c * n.a + d * n.c,
        c * n.b + d * n.d,
        tx * n.a + ty * n.c + n.tx,
        tx * n.b + ty * n.d + n.ty,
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
    // A scale of 1e-3 has a determinant of 1e-6 against a limit of 1e-18, so it passes.
    if (std::fabs(det) <= 1e-12 * scale * scale) return std::nullopt;
    const double ia = d / det;
    const double ib = -b / det;
    const double ic = -c / det;
    const double id = a / det;
    // The new offset is the old one negated and taken through the inverse linear part.
    return Transform{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

}  // namespace plumi::platform
