/*
 * Resolves a shape against a rectangle, either as a path or as a test of whether a point lies
 * inside. A shape is a circle, a custom path function or a plain Shape, and the methods fall back
 * to `shape_` when neither of the first two is set. Circles and custom paths add up their insets
 * and apply them once the rectangle is known, while a Shape takes its inset itself.
 */
#include "Platform/View/ViewShape.hpp"

#include <algorithm>
#include <cmath>

namespace plumi::platform {

ViewShape ViewShape::circle() {
    ViewShape s;
    s.circle_ = true;
    return s;
}

ViewShape ViewShape::custom(PathFunction path) {
    ViewShape s;
    s.custom_ = std::make_shared<const PathFunction>(std::move(path));
    return s;
}

ViewShape ViewShape::inset(double amount) const {
    ViewShape s = *this;
    if (circle_ || custom_) s.extraInset_ += amount;
    else s.shape_ = shape_.inset(amount);
    return s;
}

namespace {
// The largest centred square: 100 by 40 at the origin gives a side of 40 from x = 30.
Rect circleRect(const Rect& r) {
    double d = std::min(r.width, r.height);
    return {r.midX() - d / 2, r.midY() - d / 2, d, d};
}
}  // namespace

Path ViewShape::path(const Rect& r) const {
    if (circle_) return Path::ellipse(circleRect(r.insetBy(extraInset_, extraInset_)));
    if (custom_) return (*custom_)(r.insetBy(extraInset_, extraInset_));
    return shape_.path(r);
}

void ViewShape::path(const Rect& r, Path& out) const {
    if (custom_) {
        out = path(r);
        return;
    }
    if (circle_) {
        out.clear();
        out.addEllipse(circleRect(r.insetBy(extraInset_, extraInset_)));
        return;
    }
    shape_.path(r, out);
}

bool ViewShape::contains(const Rect& r, Point p) const {
    // Tests the path's controlBounds rectangle, not its outline.
    if (custom_) return path(r).controlBounds().contains(p);
    Rect box;
    double radius = 0;
    bool ellipse = false;
    if (circle_) {
        box = circleRect(r.insetBy(extraInset_, extraInset_));
        ellipse = true;
    } else {
        double in = shape_.insetAmount;
        box = r.insetBy(in, in);
        switch (shape_.kind) {
            case Shape::Kind::rectangle: break;
            case Shape::Kind::roundedRectangle:
                radius = std::clamp(shape_.cornerRadius - in, 0.0, std::min(box.width, box.height) / 2);
                break;
            case Shape::Kind::capsule: radius = std::min(box.width, box.height) / 2; break;
            case Shape::Kind::ellipse: ellipse = true; break;
        }
    }
    // Also keeps the divisions below from meeting a zero width or height.
    if (!(box.width > 0 && box.height > 0) || !box.contains(p)) return false;
    if (ellipse) {
        // Scales the ellipse to a unit circle: in a 100 by 40 box at the origin, (80, 20) gives
        // 0.6 and 0, so it is inside.
        double dx = (p.x - box.midX()) / (box.width / 2), dy = (p.y - box.midY()) / (box.height / 2);
        return dx * dx + dy * dy <= 1;
    }
    if (radius <= 0) return true;
    // Outside only in a corner square, beyond the corner's circle.
    double cx = std::clamp(p.x, box.minX() + radius, box.maxX() - radius);
    double cy = std::clamp(p.y, box.minY() + radius, box.maxY() - radius);
    // Away from the corners both differences are not large at once. With radius 10 and a box at
    // the origin, (2, 2) is measured from (10, 10): 64 + 64 exceeds 100, so it is outside.
    double dx = p.x - cx, dy = p.y - cy;
    return dx * dx + dy * dy <= radius * radius;
}

}  // namespace plumi::platform
