#include "Platform/Shape.hpp"

#include <algorithm>

namespace plumi::platform {

Path Shape::path(const Rect& r) const {
    const Rect box = r.insetBy(insetAmount, insetAmount);
    switch (kind) {
        case Kind::rectangle: return Path::rect(box);
        case Kind::roundedRectangle: return Path::roundedRect(box, std::max(0.0, cornerRadius - insetAmount), style);
        case Kind::capsule: return Path::capsule(box, style);
        case Kind::ellipse: return Path::ellipse(box);
    }
    return Path::rect(box);
}

}  // namespace plumi::platform
