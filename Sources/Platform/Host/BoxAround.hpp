#pragma once

#include <algorithm>

namespace plumi::platform {

// The smallest box that holds both `a` and `b`: boxes of whole pixels with
// an x, y, width and height (cairo's rectangles, or a frame buffer's own).
template <class Box>
Box boxAround(const Box& a, const Box& b) {
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width), bottom = std::max(a.y + a.height, b.y + b.height);
    return Box{left, top, right - left, bottom - top};
}

}  // namespace plumi::platform
