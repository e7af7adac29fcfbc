#pragma once

#include <cstddef>
#include <functional>
#include <optional>

#include "Platform/Canvas.hpp"
#include "Platform/Geometry.hpp"
#include "Platform/Handles.hpp"

namespace plumi::platform {

// Where a canvas puts its pixels, as far as a kept picture cares: pixels per
// unit and the fraction of a pixel the origin falls at. A picture drawn for
// one placement shows exactly the same pixels as drawing directly would.
struct PixelPlacement {
    double xx = 0, yy = 0;
    double dx = 0, dy = 0;
    double xy = 0, yx = 0;  // a turned canvas's shear terms (see turnedPlacementOf)
    friend bool operator==(const PixelPlacement&, const PixelPlacement&) = default;
};

// Something drawn once into the canvas's own pixels and placed again on later
// frames: a partial redraw then composites only the clipped part instead of
// tracing the whole drawing anew.
class PixelPicture {
public:
    // The largest picture kept, in pixels; larger ones are drawn directly.
    static constexpr double largestSide = 4096;
    static constexpr double mostPixels = 4096.0 * 2048.0;

    // The canvas's placement, when a picture covering `bounds` (user space)
    // can be placed there pixel for pixel: a canvas that only scales and
    // moves, on whole pixels of its surface, drawing over what is there.
    static std::optional<PixelPlacement> placementOf(const Canvas& canvas, const Rect& bounds);
    // The same on a canvas that may also turn (a tilted tag): the picture is
    // drawn turned, on the same pixel grid. Compositing a picture rounds a
    // little differently from drawing layer on layer, so only frames of a
    // window, never stills, take it where placementOf would not.
    static std::optional<PixelPlacement> turnedPlacementOf(const Canvas& canvas, const Rect& bounds);

    PixelPicture() = default;
    // Draws `content` (everything it draws lies inside `bounds`) for a canvas at `placement`.
    PixelPicture(const PixelPlacement& placement, const Rect& bounds, const std::function<void(Canvas&)>& content);

    explicit operator bool() const { return static_cast<bool>(surface_); }
    // Composites the picture onto a canvas at the placement it was drawn for.
    void place(Canvas& canvas) const;
    std::size_t bytes() const;

private:
    CairoSurface surface_;
    // The picture's top-left pixel, from the pixel the user-space origin falls in.
    int left_ = 0, top_ = 0;
};

}  // namespace plumi::platform
