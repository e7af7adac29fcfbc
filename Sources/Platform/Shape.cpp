/*
 * Builds a shape's outline in a rectangle: the rectangle is shrunk by the inset, then the outline
 * for the shape's kind goes into the cleared path.
 */
#include "Platform/Shape.hpp"

#include <algorithm>

namespace plumi::platform {

Path Shape::path(const Rect& r) const {
    Path p;
    path(r, p);
    return p;
}

void Shape::path(const Rect& r, Path& out) const {
    out.clear();
    const Rect box = r.insetBy(insetAmount, insetAmount);
    switch (kind) {
        case Kind::rectangle: out.addRect(box); return;
        // A radius of 8 inset by 3 leaves 5; inset by 10 it stops at 0.
        case Kind::roundedRectangle: out.addRoundedRect(box, std::max(0.0, cornerRadius - insetAmount), style); return;
        case Kind::capsule: out.addCapsule(box, style); return;
        case Kind::ellipse: out.addEllipse(box); return;
    }
    out.addRect(box);
}

}  // namespace plumi::platform
