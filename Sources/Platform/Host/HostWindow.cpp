/*
 * Builds a borderless GTK window around the widget that ViewHost supplies, and keeps its
 * placement, opacity and input shape. The input shape, and the opacity of a composited window, act
 * on the GdkWindow, which exists only once the window is realized. So the setters store the wanted
 * value and call an apply method, and the realize handler calls the same methods again. Positions
 * pass through currentScreenSpace() in both directions, because callers count y upwards and GTK
 * counts it downwards.
 */
#include "Platform/Host/HostWindow.hpp"

#include <gtk/gtk.h>

#include <cmath>

#include "Platform/Host/FrameSync.hpp"
#include "Platform/Host/ScreenSpace.hpp"
#include "Platform/Shell/LeakCheckPause.hpp"

namespace plumi::platform {

bool startWindowing() {
    // The initialiser runs on the first call and its result is kept, so a failed start is not
    // tried again. The pause ends as soon as gtk_init_check returns.
    static const bool started = [] {
        const LeakCheckPause start;
        return gtk_init_check(nullptr, nullptr) != FALSE;
    }();
    return started;
}

namespace {

GdkWindowTypeHint hintFor(const HostWindowOptions& o) {
    // Only a panel takes its hint from the level; a top-level window stays normal, though the
    // constructor still keeps it above others for any level but normal.
    if (!o.panel) return GDK_WINDOW_TYPE_HINT_NORMAL;
    switch (o.level) {
        case WindowLevel::normal: return GDK_WINDOW_TYPE_HINT_UTILITY;
        case WindowLevel::floating: return GDK_WINDOW_TYPE_HINT_UTILITY;
        case WindowLevel::status: return GDK_WINDOW_TYPE_HINT_NOTIFICATION;
        case WindowLevel::screenSaver: return GDK_WINDOW_TYPE_HINT_SPLASHSCREEN;
    }
    return GDK_WINDOW_TYPE_HINT_NORMAL;
}

}  // namespace

HostWindow::HostWindow(HostWindowOptions options, std::function<View()> content, ViewResources& resources)
    : ViewHost(std::move(content), resources), options_(std::move(options)) {
    window_ = gtk_window_new(options_.panel ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL);
    // GTK holds the first reference to a window made this way. This one is our own, so window_
    // stays a valid pointer even if GTK destroys the window, until the destructor releases it.
    g_object_ref_sink(window_);
    GtkWindow* w = GTK_WINDOW(window_);
    gtk_window_set_decorated(w, FALSE);
    gtk_window_set_resizable(w, FALSE);
    gtk_window_set_type_hint(w, hintFor(options_));
    gtk_window_set_skip_taskbar_hint(w, options_.panel);
    gtk_window_set_skip_pager_hint(w, options_.panel);
    gtk_window_set_accept_focus(w, options_.panel ? FALSE : options_.acceptsFocus);
    gtk_window_set_focus_on_map(w, options_.panel ? FALSE : options_.acceptsFocus);
    if (options_.level != WindowLevel::normal) gtk_window_set_keep_above(w, TRUE);
    if (options_.allWorkspaces) gtk_window_stick(w);
    if (!options_.identifier.empty()) gtk_window_set_role(w, options_.identifier.c_str());
    if (!options_.title.empty()) setTitle(options_.title);
    gtk_widget_set_app_paintable(window_, TRUE);
    GdkScreen* screen = gtk_widget_get_screen(window_);
    GdkVisual* rgba = screen ? gdk_screen_get_rgba_visual(screen) : nullptr;
    composited_ = options_.transparent && rgba && gdk_screen_is_composited(screen);
    // The visual must be set before the window is realized, since its GdkWindow is created with
    // it. composited_ is settled here once, so a compositor that starts or stops later does not
    // change the way the window is faded.
    if (composited_) gtk_widget_set_visual(window_, rgba);
    setGround(Ground{composited_ ? Ground::Kind::clear : Ground::Kind::color, options_.opaqueBackground});
    const int width = widgetLength(options_.size.width);
    const int height = widgetLength(options_.size.height);
    gtk_widget_set_size_request(window_, width, height);
    gtk_window_resize(w, width, height);
    if (options_.fullscreen) gtk_window_fullscreen(w);
    gtk_container_add(GTK_CONTAINER(window_), viewWidget());
    // An input shape or opacity set before realization takes effect here.
    g_signal_connect(window_, "realize", G_CALLBACK(+[](GtkWidget* window, gpointer self) {
                         syncFramesOnlyWithManager(window);
                         static_cast<HostWindow*>(self)->applyInputShape();
                         static_cast<HostWindow*>(self)->applyAlpha();
                     }),
                     this);
}

HostWindow::~HostWindow() {
    // The realize handler holds a bare pointer to this object, so it is cut off before the window
    // is taken apart.
    g_signal_handlers_disconnect_by_data(window_, this);
    // The host's widget leaves first: the host releases it itself.
    gtk_container_remove(GTK_CONTAINER(window_), viewWidget());
    gtk_widget_destroy(window_);
    g_object_unref(window_);
}

void HostWindow::setTitle(const std::string& title) {
    GtkWindow* w = GTK_WINDOW(window_);
    gtk_window_set_title(w, title.c_str());
    // A pop-up window has no title of its own to a screen reader.
    atk_object_set_name(gtk_widget_get_accessible(window_), title.c_str());
}

void HostWindow::setFrameOrigin(Point origin) {
    Rect f = frame();
    setFrame({origin.x, origin.y, f.width, f.height});
}

void HostWindow::setFrame(const Rect& frame) {
    // The frame's origin is its bottom-left corner while gtk_window_move takes the top-left one,
    // so the whole rectangle is converted, not just the point.
    Rect down = currentScreenSpace().toDown(frame);
    const int w = widgetLength(frame.width);
    const int h = widgetLength(frame.height);
    options_.size = {double(w), double(h)};
    // GTK sizes a window that is not resizable by its size request, so the request has to change
    // along with the resize.
    gtk_widget_set_size_request(window_, w, h);
    gtk_window_resize(GTK_WINDOW(window_), w, h);
    gtk_window_move(GTK_WINDOW(window_), static_cast<int>(clampedInt64(std::round(down.x))),
                    static_cast<int>(clampedInt64(std::round(down.y))));
}

// The position is asked of GTK, but the size is the one last set through the options or setFrame,
// in whole pixels after setFrame.
Rect HostWindow::frame() const {
    int x = 0, y = 0;
    gtk_window_get_position(GTK_WINDOW(window_), &x, &y);
    return currentScreenSpace().toUp({double(x), double(y), options_.size.width, options_.size.height});
}

void HostWindow::setAlpha(double alpha) {
    // In 255ths, as the toolkit keeps it.
    alpha_ = std::round(std::clamp(std::isnan(alpha) ? 1.0 : alpha, 0.0, 1.0) * 255) / 255;
    applyAlpha();
}

double HostWindow::alpha() const { return alpha_; }

void HostWindow::applyAlpha() {
    // The toolkit fades a see-through window by painting all of it again at
    // each change, through a copy at that opacity, where a compositor asked
    // would blend the window's pixels the same way without a new picture.
    // Other windows it fades through the compositor already.
    if (!composited_) {
        gtk_widget_set_opacity(window_, alpha_);
        return;
    }
    // With no GdkWindow yet, alpha_ just waits for the realize handler.
    if (GdkWindow* gdk = gtk_widget_get_window(window_)) gdk_window_set_opacity(gdk, alpha_);
}

void HostWindow::setClickThrough(bool on) {
    options_.clickThrough = on;
    applyInputShape();
}

void HostWindow::setInputRegion(std::optional<Rect> region) {
    inputRegion_ = region;
    applyInputShape();
}

void HostWindow::applyInputShape() {
    GdkWindow* gdk = gtk_widget_get_window(window_);
    if (!gdk) return;  // applied again once realised
    if (options_.clickThrough || inputRegion_) {
        // Click-through wins over an input region: the rectangle then stays 0 by 0, and a shape
        // without pixels lets every click pass.
        cairo_rectangle_int_t r{0, 0, 0, 0};
        if (!options_.clickThrough && inputRegion_) {
            r = {static_cast<int>(clampedInt64(std::floor(inputRegion_->x))),
                 static_cast<int>(clampedInt64(std::floor(inputRegion_->y))),
                 static_cast<int>(clampedInt64(std::ceil(inputRegion_->width))),
                 static_cast<int>(clampedInt64(std::ceil(inputRegion_->height)))};
        }
        cairo_region_t* shape = cairo_region_create_rectangle(&r);
        gdk_window_input_shape_combine_region(gdk, shape, 0, 0);
        cairo_region_destroy(shape);
    } else {
        // A null region removes the shape, so the whole window takes the mouse again; an empty
        // region would do the opposite.
        gdk_window_input_shape_combine_region(gdk, nullptr, 0, 0);
    }
}

void HostWindow::show() {
    gtk_widget_show(window_);
    // Presenting a window asks for the focus, so a panel is only mapped.
    if (!options_.panel && options_.acceptsFocus) gtk_window_present(GTK_WINDOW(window_));
    applyInputShape();
    invalidate();
}

void HostWindow::hide() { gtk_widget_hide(window_); }

bool HostWindow::isVisible() const { return gtk_widget_get_visible(window_); }

}  // namespace plumi::platform
