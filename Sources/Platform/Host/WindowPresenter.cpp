#include "Platform/Host/WindowPresenter.hpp"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#ifdef GDK_WINDOWING_X11
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <cairo-xlib.h>
#include <gdk/gdkx.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include "Platform/Host/BoxAround.hpp"
#include "Platform/Host/JoinedCopies.hpp"
#include "Platform/Host/XRequests.hpp"
#endif

namespace plumi::platform {

namespace {

// Whether every pixel of `frame` within `areas` (points) covers what lies under it.
bool opaqueWithin(cairo_surface_t* frame, const std::vector<cairo_rectangle_int_t>& areas, double scale) {
    const unsigned char* data = cairo_image_surface_get_data(frame);
    if (data == nullptr || cairo_image_surface_get_format(frame) != CAIRO_FORMAT_ARGB32) return false;
    const int stride = cairo_image_surface_get_stride(frame);
    const int width = cairo_image_surface_get_width(frame);
    const int height = cairo_image_surface_get_height(frame);
    for (const cairo_rectangle_int_t& r : areas) {
        const int x0 = std::max(0, int(std::floor(r.x * scale)));
        const int y0 = std::max(0, int(std::floor(r.y * scale)));
        const int x1 = std::min(width, int(std::ceil((r.x + r.width) * scale)));
        const int y1 = std::min(height, int(std::ceil((r.y + r.height) * scale)));
        for (int y = y0; y < y1; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
            // A row's pixels joined, its alphas all full only if each is:
            // a loop without a way out in it runs several pixels a step.
            std::uint32_t joined = 0xFFFFFFFF;
            for (int x = x0; x < x1; ++x) joined &= row[x];
            if ((joined >> 24) != 0xFF) return false;
        }
    }
    return true;
}

// Puts the pixels of `frame` within `areas` (whole points of the widget) on
// `to` as they are, the widget's origin lying at (x, y) points in it: what
// painting them there with the source operator does, row by row, where a
// clip of many thin rectangles would cost more than the pixels themselves.
// False, with nothing put, for pixel layouts it does not know.
bool copyAsTheyAre(cairo_surface_t* frame, cairo_surface_t* to, const std::vector<cairo_rectangle_int_t>& areas, int x,
                   int y, int scale) {
    const cairo_format_t format = cairo_image_surface_get_format(to);
    if (cairo_image_surface_get_format(frame) != CAIRO_FORMAT_ARGB32 ||
        (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24))
        return false;
    cairo_surface_flush(frame);
    cairo_surface_flush(to);
    const unsigned char* from = cairo_image_surface_get_data(frame);
    unsigned char* into = cairo_image_surface_get_data(to);
    if (from == nullptr || into == nullptr) return false;
    const std::ptrdiff_t fromStride = cairo_image_surface_get_stride(frame);
    const std::ptrdiff_t intoStride = cairo_image_surface_get_stride(to);
    const int frameWidth = cairo_image_surface_get_width(frame), frameHeight = cairo_image_surface_get_height(frame);
    const int toWidth = cairo_image_surface_get_width(to), toHeight = cairo_image_surface_get_height(to);
    const int dx = x * scale, dy = y * scale;
    for (const cairo_rectangle_int_t& r : areas) {
        // Within both pictures.
        const int x0 = std::max({r.x * scale, 0, -dx}), y0 = std::max({r.y * scale, 0, -dy});
        const int x1 = std::min({(r.x + r.width) * scale, frameWidth, toWidth - dx});
        const int y1 = std::min({(r.y + r.height) * scale, frameHeight, toHeight - dy});
        if (x1 <= x0) continue;
        for (int row = y0; row < y1; ++row)
            std::memcpy(into + (row + dy) * intoStride + std::ptrdiff_t(x0 + dx) * 4,
                        from + row * fromStride + std::ptrdiff_t(x0) * 4, std::size_t(x1 - x0) * 4);
    }
    cairo_surface_mark_dirty(to);
    return true;
}

// The whole points that cover `r`.
cairo_rectangle_int_t wholePointsCovering(const Rect& r) {
    const int left = int(std::floor(r.minX())), top = int(std::floor(r.minY()));
    return {left, top, int(std::ceil(r.maxX())) - left, int(std::ceil(r.maxY())) - top};
}

}  // namespace

#ifdef GDK_WINDOWING_X11

// A picture of the whole native window in memory the X server shares: a
// pixmap over it takes the changed tiles, which the server then copies to
// the window. Tiles are written only for a later frame than any copy still
// waiting in the server's queue, so a copy that runs late shows newer
// pixels, never torn ones.
struct WindowPresenter::SharedPicture {
    Display* display = nullptr;
    unsigned long window = 0;
    int width = 0;
    int height = 0;
    int depth = 0;
    double scale = 1;
    XShmSegmentInfo segment{};
    Pixmap pixmap = 0;
    GC gc = nullptr;
    CairoSurface surface;  // the same memory, to draw in

    ~SharedPicture() {
        surface.reset();
        if (display == nullptr) return;
        // What the server refused to make it refuses to free.
        GdkDisplay* gdkDisplay = gdk_x11_lookup_xdisplay(display);
        if (gdkDisplay != nullptr) gdk_x11_display_error_trap_push(gdkDisplay);
        if (gc != nullptr) XFreeGC(display, gc);
        if (pixmap != 0) XFreePixmap(display, pixmap);
        if (segment.shmaddr != nullptr) {
            XShmDetach(display, &segment);
            // The server lets go of the memory before it goes.
            XSync(display, False);
            shmdt(segment.shmaddr);
        }
        if (gdkDisplay != nullptr) gdk_x11_display_error_trap_pop_ignored(gdkDisplay);
    }

    // Null when this server, window or pixel layout cannot share it.
    static std::unique_ptr<SharedPicture> make(GdkWindow* native, int width, int height, double scale) {
        GdkDisplay* gdkDisplay = gdk_window_get_display(native);
        Display* display = gdk_x11_display_get_xdisplay(gdkDisplay);
        if (!XShmQueryExtension(display) || XShmPixmapFormat(display) != ZPixmap) return nullptr;
        // Four bytes a pixel, blue first, as the frame's own pixels lie.
        GdkVisual* visual = gdk_window_get_visual(native);
        const int depth = gdk_visual_get_depth(visual);
        Visual* xVisual = gdk_x11_visual_get_xvisual(visual);
        if ((depth != 24 && depth != 32) || ImageByteOrder(display) != LSBFirst || xVisual->red_mask != 0xFF0000 ||
            xVisual->green_mask != 0xFF00 || xVisual->blue_mask != 0xFF)
            return nullptr;
        int formats = 0;
        XPixmapFormatValues* listed = XListPixmapFormats(display, &formats);
        bool fourBytes = false;
        for (int i = 0; i < formats; ++i) {
            if (listed[i].depth == depth) fourBytes = listed[i].bits_per_pixel == 32;
        }
        if (listed != nullptr) XFree(listed);
        if (!fourBytes) return nullptr;

        auto picture = std::make_unique<SharedPicture>();
        const std::size_t bytes = std::size_t(width) * 4 * std::size_t(height);
        picture->segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (picture->segment.shmid < 0) return nullptr;
        void* memory = shmat(picture->segment.shmid, nullptr, 0);
        if (memory == reinterpret_cast<void*>(-1)) {
            shmctl(picture->segment.shmid, IPC_RMID, nullptr);
            return nullptr;
        }
        picture->segment.shmaddr = static_cast<char*>(memory);
        // A pixmap over it may be drawn on too: the server must be let write.
        picture->segment.readOnly = False;
        gdk_x11_display_error_trap_push(gdkDisplay);
        XShmAttach(display, &picture->segment);
        const Window window = gdk_x11_window_get_xid(native);
        picture->pixmap = XShmCreatePixmap(display, window, picture->segment.shmaddr, &picture->segment,
                                           unsigned(width), unsigned(height), unsigned(depth));
        picture->gc = XCreateGC(display, picture->pixmap, 0, nullptr);
        // A copy answers with no event: none wakes the app after each frame.
        XSetGraphicsExposures(display, picture->gc, False);
        const bool refused = gdk_x11_display_error_trap_pop(gdkDisplay) != 0;
        // Attached or not, the memory goes once both sides let go of it.
        shmctl(picture->segment.shmid, IPC_RMID, nullptr);
        picture->display = display;
        if (refused) return nullptr;
        picture->window = window;
        picture->width = width;
        picture->height = height;
        picture->depth = depth;
        picture->scale = scale;
        picture->surface.reset(cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(picture->segment.shmaddr),
            depth == 32 ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height, width * 4));
        if (cairo_surface_status(picture->surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
        cairo_surface_set_device_scale(picture->surface.get(), scale, scale);
        return picture;
    }
};

#else

struct WindowPresenter::SharedPicture {};

#endif

CairoRegion wholePointsCovering(const std::vector<Rect>& rects) {
    CairoRegion region(cairo_region_create());
    for (const Rect& r : rects) {
        const int left = int(std::floor(r.minX())), top = int(std::floor(r.minY()));
        const cairo_rectangle_int_t box{left, top, int(std::ceil(r.maxX())) - left, int(std::ceil(r.maxY())) - top};
        cairo_region_union_rectangle(region.get(), &box);
    }
    return region;
}

WindowPresenter::WindowPresenter() = default;
WindowPresenter::~WindowPresenter() = default;

void WindowPresenter::forget() {
    shared_.reset();
    target_.reset();
    window_ = 0;
    width_ = height_ = 0;
}

#ifdef GDK_WINDOWING_X11

struct WindowPresenter::Placement {
    GdkWindow* native = nullptr;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    double scale = 1;
};

namespace {

// Whether the widget shows on an X11 window of its own or its parent's,
// mapped and in sight.
bool shownOnX11(GtkWidget* widget, GdkWindow* own) {
    return own != nullptr && GDK_IS_X11_WINDOW(own) && gtk_widget_get_mapped(widget) && gdk_window_is_viewable(own);
}

// The widget's origin in its own window's space (points): a widget without
// a window of its own draws into its parent's, at its allocation.
void findOriginInOwnWindow(GtkWidget* widget, int& x, int& y) {
    x = y = 0;
    if (gtk_widget_get_has_window(widget)) return;
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    x = allocation.x;
    y = allocation.y;
}

// The native window under `own` and where the widget lies in it; false
// when there is none.
bool findNativeWindow(GdkWindow* own, int& x, int& y, GdkWindow*& native) {
    native = own;
    while (!gdk_window_has_native(native)) {
        int wx = 0, wy = 0;
        gdk_window_get_position(native, &wx, &wy);
        x += wx;
        y += wy;
        native = gdk_window_get_parent(native);
        if (native == nullptr) return false;
    }
    return true;
}

// Draws the frame within `areas` (points of the widget) onto `surface`,
// whose origin is the native window's, over the ground.
void compose(cairo_surface_t* surface, const std::vector<cairo_rectangle_int_t>& areas, cairo_surface_t* frame, int x,
             int y, const WindowPresenter::Ground& ground) {
    CairoContext cr(cairo_create(surface));
    cairo_translate(cr.get(), x, y);
    for (const cairo_rectangle_int_t& r : areas) cairo_rectangle(cr.get(), r.x, r.y, r.width, r.height);
    cairo_clip(cr.get());
    if (ground.color) {
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(cr.get(), ground.color->red, ground.color->green, ground.color->blue, 1);
        cairo_paint(cr.get());
    }
    cairo_set_operator(cr.get(), ground.clear || !ground.color ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(cr.get(), frame, 0, 0);
    cairo_paint(cr.get());
}

}  // namespace

bool WindowPresenter::present(GtkWidget* widget, cairo_surface_t* frame, const std::vector<Rect>& damage, double scale,
                              const Ground& ground) {
    GdkWindow* own = gtk_widget_get_window(widget);
    if (frame == nullptr || !shownOnX11(widget, own)) return false;
    if (damage.empty()) return true;
    int x = 0, y = 0;
    findOriginInOwnWindow(widget, x, y);
    // Only what this window shows: a toolkit window over it keeps its pixels.
    CairoRegion visible(gdk_window_get_visible_region(own));
    if (!visible) return false;
    cairo_rectangle_int_t bounds = copyTheDamage(damage);
    const cairo_rectangle_int_t inWindow{bounds.x + x, bounds.y + y, bounds.width, bounds.height};
    const bool allVisible = cairo_region_contains_rectangle(visible.get(), &inWindow) == CAIRO_REGION_OVERLAP_IN;
    if (!allVisible && !keepWhatTheWindowShows(damage, visible.get(), x, y, bounds)) return true;
    if (!ground.clear && !ground.color && !opaqueWithin(frame, copies_, scale)) return false;
    // Where the window shows them whole and owns what lies under them, the
    // rectangles go joined into few: the frame holds the whole picture, so
    // the unchanged pixels a join takes in go as the window shows them.
    if (allVisible && (ground.clear || ground.color)) joinCopies(copies_, joinScratch_);

    Placement at{.x = x, .y = y, .scale = scale};
    if (!findNativeWindow(own, at.x, at.y, at.native)) return false;
    at.width = int(std::ceil(gdk_window_get_width(at.native) * scale));
    at.height = int(std::ceil(gdk_window_get_height(at.native) * scale));
    GdkDisplay* display = gdk_window_get_display(at.native);
    const bool shared = shareAPicture(at);
    // A window that went away under it is no reason to stop the app.
    gdk_x11_display_error_trap_push(display);
    if (shared) {
        sendThroughSharedPicture(frame, at, ground, bounds, allVisible);
    } else if (!drawOnTheWindow(frame, at, ground)) {
        gdk_x11_display_error_trap_pop_ignored(display);
        forget();
        return false;
    }
    endTrap(display);
    if (!gdk_display_is_closed(display)) sendXRequests(gdk_x11_display_get_xdisplay(display));
    return true;
}

cairo_rectangle_int_t WindowPresenter::copyTheDamage(const std::vector<Rect>& damage) {
    // The damage's own rectangles go as they are: they never overlap, and a
    // region made of them would cost the joining of each to all the others
    // and cut them into bands, one for each row where another starts or ends.
    copies_.clear();
    cairo_rectangle_int_t bounds = wholePointsCovering(damage.front());
    for (const Rect& r : damage) {
        const cairo_rectangle_int_t box = wholePointsCovering(r);
        copies_.push_back(box);
        bounds = boxAround(bounds, box);
    }
    return bounds;
}

bool WindowPresenter::keepWhatTheWindowShows(const std::vector<Rect>& damage, cairo_region_t* visible, int x, int y,
                                             cairo_rectangle_int_t& bounds) {
    // The damage cut to the window's visible region (which lies in its own
    // window's space); false when none of it shows.
    CairoRegion region = wholePointsCovering(damage);
    cairo_region_translate(region.get(), x, y);
    cairo_region_intersect(region.get(), visible);
    if (cairo_region_is_empty(region.get())) return false;
    cairo_region_translate(region.get(), -x, -y);
    cairo_region_get_extents(region.get(), &bounds);
    copies_.clear();
    for (int i = 0; i < cairo_region_num_rectangles(region.get()); ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(region.get(), i, &r);
        copies_.push_back(r);
    }
    return true;
}

bool WindowPresenter::shareAPicture(const Placement& at) {
    // Whole pixels only: a fractional scale goes the plain way.
    if (!sharingFailed_ && at.scale == std::floor(at.scale)) {
        const unsigned long xid = gdk_x11_window_get_xid(at.native);
        if (!shared_ || shared_->window != xid || shared_->width != at.width || shared_->height != at.height ||
            shared_->scale != at.scale) {
            shared_.reset();
            shared_ = SharedPicture::make(at.native, at.width, at.height, at.scale);
            sharingFailed_ = !shared_;
        }
    }
    return shared_ && !sharingFailed_;
}

void WindowPresenter::sendThroughSharedPicture(cairo_surface_t* frame, const Placement& at, const Ground& ground,
                                               const cairo_rectangle_int_t& bounds, bool allVisible) {
    // Pixels that replace what lies under them, or cover it whole, go to the
    // picture as they are. Otherwise, where the window shows it whole, the
    // picture takes the damage's bounds in one piece: pixels there that did
    // not change are the ones the window shows already, and a clip of many
    // small rectangles costs more than the few pixels it leaves out.
    cairo_surface_t* picture = shared_->surface.get();
    const bool asTheyAre = ground.clear || !ground.color || opaqueWithin(frame, copies_, at.scale);
    if (!asTheyAre || !copyAsTheyAre(frame, picture, copies_, at.x, at.y, int(at.scale))) {
        if (allVisible) {
            composeAreas_.assign(1, bounds);
            compose(picture, composeAreas_, frame, at.x, at.y, ground);
        } else {
            compose(picture, copies_, frame, at.x, at.y, ground);
        }
    }
    cairo_surface_flush(picture);
    // A copy a rectangle: one of the bounds clipped to them would be
    // reported (and composited) whole.
    const unsigned long xid = gdk_x11_window_get_xid(at.native);
    for (const cairo_rectangle_int_t& r : copies_) {
        const int left = int((r.x + at.x) * at.scale), top = int((r.y + at.y) * at.scale);
        XCopyArea(shared_->display, shared_->pixmap, xid, shared_->gc, left, top, unsigned(r.width * at.scale),
                  unsigned(r.height * at.scale), left, top);
    }
}

bool WindowPresenter::drawOnTheWindow(cairo_surface_t* frame, const Placement& at, const Ground& ground) {
    // Through a cairo surface on the native window, kept while it lives.
    const unsigned long xid = gdk_x11_window_get_xid(at.native);
    if (!target_ || xid != window_) {
        GdkDisplay* display = gdk_window_get_display(at.native);
        target_.reset(cairo_xlib_surface_create(gdk_x11_display_get_xdisplay(display), xid,
                                                gdk_x11_visual_get_xvisual(gdk_window_get_visual(at.native)), at.width,
                                                at.height));
        if (cairo_surface_status(target_.get()) != CAIRO_STATUS_SUCCESS) return false;
        cairo_surface_set_device_scale(target_.get(), at.scale, at.scale);
        window_ = xid;
        width_ = at.width;
        height_ = at.height;
    } else if (at.width != width_ || at.height != height_) {
        cairo_xlib_surface_set_size(target_.get(), at.width, at.height);
        width_ = at.width;
        height_ = at.height;
    }
    compose(target_.get(), copies_, frame, at.x, at.y, ground);
    cairo_surface_flush(target_.get());
    return true;
}

void WindowPresenter::endTrap(GdkDisplay* display) {
    // GDK keeps a trap until it knows the server handled the requests in
    // it, which only a reply or an event tells; each new trap walks those
    // kept. A window that hears nothing back (no input, copies that answer
    // with no event) would keep every frame's trap for as long as it draws,
    // so after a run of frames with no answer the trap ends with a round
    // trip instead.
    constexpr int framesUnanswered = 60;
    const unsigned long answered = XLastKnownRequestProcessed(gdk_x11_display_get_xdisplay(display));
    if (answered != lastAnswered_) {
        lastAnswered_ = answered;
        unanswered_ = 0;
    }
    if (++unanswered_ < framesUnanswered) {
        gdk_x11_display_error_trap_pop_ignored(display);
        return;
    }
    // Waits for the answer; a window gone meanwhile is no matter.
    [[maybe_unused]] const int refused = gdk_x11_display_error_trap_pop(display);
    unanswered_ = 0;
}

#else

bool WindowPresenter::present(GtkWidget*, cairo_surface_t*, const std::vector<Rect>&, double, const Ground&) {
    return false;
}

#endif

}  // namespace plumi::platform
