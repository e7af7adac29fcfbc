#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "Platform/Geometry.hpp"
#include "Platform/Handles.hpp"
#include "Platform/Image.hpp"

namespace plumi::platform {

// A window's picture kept in client memory. Drawing thousands of small
// shapes straight onto an X11 surface sends each one to the server; drawing
// them here and sending the finished frame once costs a single image upload.
// The frame before is kept too, and only the tiles that differ from it need
// to go to the window: a mascot that breathes on a still page sends its own
// few tiles, not the whole screen. The buffers are kept between frames and
// remade only when the size or scale changes. Main thread only.
class FrameBuffer {
public:
    // Draws a new frame: `draw` gets a context on the buffer in points (y
    // down, scaled by `scale`) that starts fully transparent.
    void render(Size size, double scale, const std::function<void(cairo_t*)>& draw);
    // Where the last frame differs from the one before it, in points, as
    // rectangles of whole pixels that do not overlap; the whole frame after
    // a change of size or scale, nothing when it is the same picture.
    const std::vector<Rect>& damage() const { return damage_; }
    // Puts the last frame on `target`, within its clip: in place of what
    // it showed (a window of its own), or over it (a widget whose window
    // drew its background first).
    enum class Mode { replace, over };
    void present(cairo_t* target, Mode mode = Mode::replace) const;
    // A copy of the last frame as drawn; nothing before the first one.
    std::optional<Image> picture() const;

    // The side of the square tiles compared, in pixels.
    static constexpr int tile = 64;

private:
    void findDamage(bool comparable);

    CairoSurface surfaces_[2];  // the last frame and the one before it
    int current_ = 0;
    int width_ = 0;
    int height_ = 0;
    double scale_ = 1;
    std::vector<Rect> damage_;
};

}  // namespace plumi::platform
