#include "Platform/Host/WindowPresenter.hpp"

#include <gtk/gtk.h>

#ifdef GDK_WINDOWING_X11
#include <cairo-xlib.h>
#include <gdk/gdkx.h>
#endif

#include <cmath>
#include <cstdint>

namespace plumi::platform {

namespace {

using Region = UniqueHandle<cairo_region_t, cairo_region_destroy>;

// Whether every pixel of `frame` within `region` (points) covers what lies under it.
bool opaqueWithin(cairo_surface_t* frame, const cairo_region_t* region, double scale) {
    const unsigned char* data = cairo_image_surface_get_data(frame);
    if (data == nullptr || cairo_image_surface_get_format(frame) != CAIRO_FORMAT_ARGB32) return false;
    const int stride = cairo_image_surface_get_stride(frame);
    const int width = cairo_image_surface_get_width(frame);
    const int height = cairo_image_surface_get_height(frame);
    for (int i = 0; i < cairo_region_num_rectangles(region); ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(region, i, &r);
        const int x0 = std::max(0, int(std::floor(r.x * scale)));
        const int y0 = std::max(0, int(std::floor(r.y * scale)));
        const int x1 = std::min(width, int(std::ceil((r.x + r.width) * scale)));
        const int y1 = std::min(height, int(std::ceil((r.y + r.height) * scale)));
        for (int y = y0; y < y1; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
            for (int x = x0; x < x1; ++x) {
                if ((row[x] >> 24) != 0xFF) return false;
            }
        }
    }
    return true;
}

}  // namespace

void WindowPresenter::forget() {
    target_.reset();
    window_ = 0;
    width_ = height_ = 0;
}

#ifdef GDK_WINDOWING_X11

bool WindowPresenter::present(GtkWidget* widget, cairo_surface_t* frame, const std::vector<Rect>& damage, double scale,
                              const Ground& ground) {
    GdkWindow* own = gtk_widget_get_window(widget);
    if (frame == nullptr || own == nullptr || !GDK_IS_X11_WINDOW(own) || !gtk_widget_get_mapped(widget) ||
        !gdk_window_is_viewable(own))
        return false;
    if (damage.empty()) return true;
    // The widget's points in its own window's space (a widget without a
    // window of its own draws into its parent's, at its allocation).
    int x = 0, y = 0;
    if (!gtk_widget_get_has_window(widget)) {
        GtkAllocation allocation;
        gtk_widget_get_allocation(widget, &allocation);
        x = allocation.x;
        y = allocation.y;
    }
    Region region(cairo_region_create());
    for (const Rect& r : damage) {
        const int left = int(std::floor(r.minX())), top = int(std::floor(r.minY()));
        const cairo_rectangle_int_t box{left + x, top + y, int(std::ceil(r.maxX())) - left,
                                        int(std::ceil(r.maxY())) - top};
        cairo_region_union_rectangle(region.get(), &box);
    }
    // Only what this window shows: a toolkit window over it keeps its pixels.
    Region visible(gdk_window_get_visible_region(own));
    if (!visible) return false;
    cairo_region_intersect(region.get(), visible.get());
    if (cairo_region_is_empty(region.get())) return true;
    cairo_region_translate(region.get(), -x, -y);
    if (!ground.clear && !ground.color && !opaqueWithin(frame, region.get(), scale)) return false;

    // The native window under it, and where the widget lies in it.
    GdkWindow* native = own;
    while (!gdk_window_has_native(native)) {
        int wx = 0, wy = 0;
        gdk_window_get_position(native, &wx, &wy);
        x += wx;
        y += wy;
        native = gdk_window_get_parent(native);
        if (native == nullptr) return false;
    }
    GdkDisplay* display = gdk_window_get_display(native);
    const unsigned long xid = gdk_x11_window_get_xid(native);
    const int width = int(std::ceil(gdk_window_get_width(native) * scale));
    const int height = int(std::ceil(gdk_window_get_height(native) * scale));
    if (!target_ || xid != window_) {
        target_.reset(cairo_xlib_surface_create(gdk_x11_display_get_xdisplay(display), xid,
                                                gdk_x11_visual_get_xvisual(gdk_window_get_visual(native)), width,
                                                height));
        if (cairo_surface_status(target_.get()) != CAIRO_STATUS_SUCCESS) {
            forget();
            return false;
        }
        cairo_surface_set_device_scale(target_.get(), scale, scale);
        window_ = xid;
        width_ = width;
        height_ = height;
    } else if (width != width_ || height != height_) {
        cairo_xlib_surface_set_size(target_.get(), width, height);
        width_ = width;
        height_ = height;
    }

    // A window that went away under it is no reason to stop the app.
    gdk_x11_display_error_trap_push(display);
    {
        CairoContext cr(cairo_create(target_.get()));
        cairo_translate(cr.get(), x, y);
        for (int i = 0; i < cairo_region_num_rectangles(region.get()); ++i) {
            cairo_rectangle_int_t r;
            cairo_region_get_rectangle(region.get(), i, &r);
            cairo_rectangle(cr.get(), r.x, r.y, r.width, r.height);
        }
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
    cairo_surface_flush(target_.get());
    gdk_x11_display_error_trap_pop_ignored(display);
    gdk_display_flush(display);
    return true;
}

#else

bool WindowPresenter::present(GtkWidget*, cairo_surface_t*, const std::vector<Rect>&, double, const Ground&) {
    return false;
}

#endif

}  // namespace plumi::platform
