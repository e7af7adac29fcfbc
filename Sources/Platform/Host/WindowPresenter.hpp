#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/Color.hpp"
#include "Platform/Geometry.hpp"
#include "Platform/Handles.hpp"

typedef struct _GtkWidget GtkWidget;
typedef struct _GdkDisplay GdkDisplay;

namespace plumi::platform {

// Puts the changed rectangles of a frame straight on a widget's X window,
// outside the toolkit's paint cycle. A frame where only a small mascot
// moved then costs one image upload for its few tiles, where a paint
// cycle would wake the frame clock, emit the draw signal down the widget
// tree, draw the window's background into a fresh off-screen pixmap and
// copy that to the window. Where the X server shares memory with the app,
// the tiles go through a shared picture of the window, and the server
// copies them from there without their pixels crossing the socket. Only
// what the widget's own window shows is
// touched: toolkit windows over it (a menu's popover) are left out. Main
// thread only.
// The whole points that cover `rects`: what a frame's damage asks to put
// on the window, presented here or queued for the toolkit's paint.
CairoRegion wholePointsCovering(const std::vector<Rect>& rects);

class WindowPresenter {
public:
    WindowPresenter();
    ~WindowPresenter();
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;

    // What lies under the frame's pixels on the window.
    struct Ground {
        // Cleared (a window with a transparent visual): the frame's pixels
        // replace what was there.
        bool clear = false;
        // A colour painted first; without one, and not cleared, the
        // toolkit's own background: only a frame opaque within `damage`
        // can go without it.
        std::optional<Color> color;
    };

    // Puts `frame` (a picture of the whole widget at `scale` pixels a
    // point) on the widget's window within `damage` (points). False, with
    // nothing drawn, when the toolkit has to paint it instead: no X11
    // window, not mapped, or a frame that lets the toolkit's background
    // show through within `damage`.
    bool present(GtkWidget* widget, cairo_surface_t* frame, const std::vector<Rect>& damage, double scale,
                 const Ground& ground);
    // Lets go of the window (it is going away or was made anew).
    void forget();
    // The rectangles the last frame presented sent, each in one request.
    const std::vector<cairo_rectangle_int_t>& lastCopies() const { return copies_; }

private:
    // Where a frame goes on the display: the native window under the
    // widget, the widget's origin in it (points), its size (pixels).
    struct Placement;
    // The steps of a presentation.
    cairo_rectangle_int_t copyTheDamage(const std::vector<Rect>& damage);
    bool keepWhatTheWindowShows(const std::vector<Rect>& damage, cairo_region_t* visible, int x, int y,
                                cairo_rectangle_int_t& bounds);
    bool shareAPicture(const Placement& at);
    void sendThroughSharedPicture(cairo_surface_t* frame, const Placement& at, const Ground& ground,
                                  const cairo_rectangle_int_t& bounds, bool allVisible);
    bool drawOnTheWindow(cairo_surface_t* frame, const Placement& at, const Ground& ground);
    void endTrap(GdkDisplay* display);

    struct SharedPicture;
    std::unique_ptr<SharedPicture> shared_;
    bool sharingFailed_ = false;  // the server shares no memory with us: not asked again
    CairoSurface target_;         // the native window under the widget
    unsigned long window_ = 0;
    int width_ = 0;
    int height_ = 0;
    // Kept from frame to frame: a steady frame allocates nothing.
    std::vector<cairo_rectangle_int_t> copies_;  // what goes to the window
    std::vector<cairo_rectangle_int_t> composeAreas_;
    std::vector<std::int64_t> joinScratch_;
    // The last request the server was known to have handled, and the
    // frames presented since it last moved.
    unsigned long lastAnswered_ = 0;
    int unanswered_ = 0;
};

}  // namespace plumi::platform
