/*
 * Puts a window full screen on a chosen monitor and judges whether any of it can still be seen.
 * The choice runs from fullScreenOn, which matches an area to one of the server's monitors and
 * keeps its index on the GTK window, to sendMonitors, which reads it back at once, when the window
 * maps and when it is raised. Visibility has two routes that both end in partlyUncovered:
 * seenOnServer walks the X server's stack now, while seenOnKWinLater has KWin run a script and
 * parses its reply. Queries about other clients' windows sit inside a GDK error trap, because such
 * a window can vanish between two requests.
 */
#include "Platform/Shell/WindowStacking.hpp"

#include <cairo.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string_view>

#include "Platform/Shell/KWinScript.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/shape.h>

namespace plumi::platform {

namespace {

// Holds the monitor's index plus one, because absent object data reads back as 0: monitor 0 is
// kept as 1, and 0 means no monitor was chosen.
const char* const monitorKey = "tamboro-fullscreen-monitor";
// Set once the map-event handler is connected, so that repeated calls of fullScreenOn do not stack
// up handlers.
const char* const mapWatchKey = "tamboro-fullscreen-map-watch";

struct FreeMonitors {
    void operator()(XRRMonitorInfo* m) const { XRRFreeMonitors(m); }
};
struct FreeRegion {
    void operator()(cairo_region_t* r) const { cairo_region_destroy(r); }
};

// NaN and infinity become 0. The clamp keeps the cast within int, and also the difference of two
// results, which is at most 2e9.
int pixel(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::clamp(std::round(v), -1e9, 1e9));
}

// Rounds the edges rather than the size, so rectangles that share an edge still meet without a gap
// or an overlap. With x 10.4 and width 10.2 the edges are 10 and 21, giving width 11, and a
// neighbour starting at 20.6 starts at 21 too. A negative size becomes 0.
cairo_rectangle_int_t pixels(const Rect& r) {
    const int x = pixel(r.x), y = pixel(r.y);
    return {x, y, std::max(0, pixel(r.x + r.width) - x), std::max(0, pixel(r.y + r.height) - y)};
}

// Null for a null window, one not realized yet and one on another GDK backend, so callers need a
// single test for all three.
GdkWindow* x11Window(GtkWidget* window) {
    GdkWindow* gdk = window ? gtk_widget_get_window(window) : nullptr;
    return gdk != nullptr && GDK_IS_X11_WINDOW(gdk) ? gdk : nullptr;
}

// The server's active monitors in its Xinerama order (RandR 1.5 builds that
// list from these); empty on an older server.
std::vector<Rect> serverMonitors(Display* x) {
    int event = 0, error = 0, major = 0, minor = 0;
    // XRRGetMonitors needs RandR 1.5 on the server, so 1.4 is turned away here while 1.5 and 2.0
    // pass.
    if (!XRRQueryExtension(x, &event, &error) || !XRRQueryVersion(x, &major, &minor) || (major == 1 && minor < 5) ||
        major < 1)
        return {};
    int count = 0;
    std::unique_ptr<XRRMonitorInfo, FreeMonitors> list(XRRGetMonitors(x, DefaultRootWindow(x), True, &count));
    std::vector<Rect> out;
    for (int i = 0; list && i < count; ++i) {
        const XRRMonitorInfo& m = list.get()[i];
        out.push_back({double(m.x), double(m.y), double(m.width), double(m.height)});
    }
    return out;
}

Atom atom(GdkWindow* gdk, const char* name) {
    return gdk_x11_get_xatom_by_name_for_display(gdk_window_get_display(gdk), name);
}

// Asks the window manager for the chosen monitor; the property stands for
// those that read it when the window maps.
void sendMonitors(GtkWidget* window, bool mapped) {
    GdkWindow* gdk = x11Window(window);
    // Read before anything is sent: a window that never went through fullScreenOn, or matched no
    // monitor there, has 0 here and is left alone.
    const int stored = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(window), monitorKey));
    if (gdk == nullptr || stored <= 0) return;
    const long index = stored - 1;
    Display* x = GDK_WINDOW_XDISPLAY(gdk);
    const Atom monitors = atom(gdk, "_NET_WM_FULLSCREEN_MONITORS");
    // Xlib takes format 32 property data as an array of long, even where long is 64 bits wide, so
    // this must not become an array of 32-bit integers. The same index on all four edges confines
    // the window to one monitor.
    long edges[4] = {index, index, index, index};  // top, bottom, left, right
    XChangeProperty(x, GDK_WINDOW_XID(gdk), monitors, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(edges), 4);
    // An unmapped window gets only the property. The message goes to the root window with the
    // redirect and notify masks, which is how a window manager receives requests from clients.
    if (mapped) {
        XEvent request{};
        request.xclient.type = ClientMessage;
        request.xclient.window = GDK_WINDOW_XID(gdk);
        request.xclient.message_type = monitors;
        request.xclient.format = 32;
        for (int i = 0; i < 4; ++i) request.xclient.data.l[i] = index;
        request.xclient.data.l[4] = 1;  // the source: an application
        XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    }
    XFlush(x);
}

// The top-level window the server stacks for `own`: itself, or the frame a
// window manager put it in.
Window stackedAncestor(Display* x, Window own, Window root) {
    // Climbs until the parent is the root. For a client inside a frame, the first query yields the
    // frame and the second yields the root, so the frame is returned. A failed query or more than
    // 16 levels gives None, which seenOnServer takes as not seen.
    Window at = own;
    for (int depth = 0; depth < 16; ++depth) {
        Window r = None, parent = None, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(x, at, &r, &parent, &children, &count)) return None;
        if (children) XFree(children);
        if (parent == root || parent == None) return at;
        at = parent;
    }
    return None;
}

// A window that takes no input at all: a compositor's overlay, which shows
// what lies below it rather than hiding it.
bool takesNoInput(Display* x, Window w) {
    // Without the Shape extension the answer is false, so the window counts as a cover. A window
    // that never had an input shape set reports its default rectangle, hence a count of 0 means
    // the shape was emptied.
    int event = 0, error = 0;
    if (!XShapeQueryExtension(x, &event, &error)) return false;
    int count = 0, ordering = 0;
    XRectangle* rectangles = XShapeGetRectangles(x, w, ShapeInput, &count, &ordering);
    if (rectangles) XFree(rectangles);
    return count == 0;
}

// The position is relative to the parent, so it is a screen position only for children of the
// root, which is what seenOnServer passes. X leaves the border out of the size: width 100 with
// border 2 covers 104. InputOnly windows draw nothing and so cannot hide anything.
std::optional<Rect> viewableArea(Display* x, Window w) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(x, w, &a) || a.map_state != IsViewable || a.c_class != InputOutput) return std::nullopt;
    const int border = a.border_width;
    return Rect{double(a.x), double(a.y), double(a.width + 2 * border), double(a.height + 2 * border)};
}

// Accepts exactly one value of type WINDOW. Xlib hands format 32 data back as longs, which is why
// it can be read through a Window pointer. The buffer is freed on a mismatch too.
std::optional<::Window> windowProperty(Display* x, ::Window w, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<::Window> out;
    if (XGetWindowProperty(x, w, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
        data && format == 32 && count == 1)
        out = *reinterpret_cast<::Window*>(data);
    if (data) XFree(data);
    return out;
}

}  // namespace

// The right and bottom edges are exclusive: with two monitors 1920 wide side by side, a centre at
// x 1920 belongs to the second. For mirrored monitors the first in the list wins.
std::optional<int> monitorIndexFor(const std::vector<Rect>& monitors, const Rect& area) {
    const double cx = area.x + area.width / 2, cy = area.y + area.height / 2;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const Rect& m = monitors[i];
        if (cx >= m.x && cx < m.x + m.width && cy >= m.y && cy < m.y + m.height) return int(i);
    }
    // Reached when the centre falls in a gap. With monitors spanning x 0 to 100 and 200 to 300, an
    // area from 50 to 230 has its centre at 140 and overlaps them by 50 and 30, so the first is
    // chosen. Equal overlaps keep the earlier one, and merely touching edges do not count.
    std::optional<int> best;
    double most = 0;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const Rect& m = monitors[i];
        const double w = std::min(m.x + m.width, area.x + area.width) - std::max(m.x, area.x);
        const double h = std::min(m.y + m.height, area.y + area.height) - std::max(m.y, area.y);
        if (w > 0 && h > 0 && w * h > most) {
            most = w * h;
            best = int(i);
        }
    }
    return best;
}

// Subtracting regions copes with covers that overlap each other, where adding up areas would not:
// covers from 0 to 60 and 50 to 100 leave nothing of a box 100 wide. An empty `own` counts as
// covered.
bool partlyUncovered(const Rect& own, const std::vector<Rect>& above) {
    const cairo_rectangle_int_t whole = pixels(own);
    std::unique_ptr<cairo_region_t, FreeRegion> left(cairo_region_create_rectangle(&whole));
    for (const Rect& r : above) {
        const cairo_rectangle_int_t cover = pixels(r);
        cairo_region_subtract_rectangle(left.get(), &cover);
    }
    return !cairo_region_is_empty(left.get());
}

void fullScreenOn(GtkWidget* window, const Rect& area) {
    // Realizing creates the X window without mapping it, so there is an id to put the property on
    // before the window manager first sees the window.
    gtk_widget_realize(window);
    gtk_window_fullscreen(GTK_WINDOW(window));
    GdkWindow* gdk = x11Window(window);
    if (gdk == nullptr) return;
    // GDK lays out in scaled units while RandR reports device pixels: at scale 2 an area at x 960
    // is compared as 1920.
    const int scale = gdk_window_get_scale_factor(gdk);
    const std::optional<int> index = monitorIndexFor(
        serverMonitors(GDK_WINDOW_XDISPLAY(gdk)),
        {area.x * scale, area.y * scale, area.width * scale, area.height * scale});
    // Stored even when nothing matched, so the 0 clears an earlier choice that the map handler
    // would otherwise send again.
    g_object_set_data(G_OBJECT(window), monitorKey, GINT_TO_POINTER(index ? *index + 1 : 0));
    if (!index) return;
    if (g_object_get_data(G_OBJECT(window), mapWatchKey) == nullptr) {
        g_object_set_data(G_OBJECT(window), mapWatchKey, GINT_TO_POINTER(1));
        // A window manager takes the request only from a window it manages.
        g_signal_connect(window, "map-event", G_CALLBACK(+[](GtkWidget* w, GdkEvent*, gpointer) -> gboolean {
                             sendMonitors(w, true);
                             return FALSE;
                         }),
                         nullptr);
    }
    sendMonitors(window, gtk_widget_get_mapped(window));
}

void raiseToTop(GtkWidget* window) {
    GdkWindow* gdk = window ? gtk_widget_get_window(window) : nullptr;
    if (gdk == nullptr) return;
    gdk_window_raise(gdk);
    // Does nothing further when fullScreenOn stored no monitor or the window is not on X11; the
    // raise itself works on any backend.
    sendMonitors(window, gtk_widget_get_mapped(window));
}

std::string windowManagerName(GdkDisplay* display) {
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return "";
    Display* x = GDK_DISPLAY_XDISPLAY(display);
    const auto atom = [display](const char* name) { return gdk_x11_get_xatom_by_name_for_display(display, name); };
    // The root property can outlive the window it names. Without the trap, the resulting X error
    // would reach GDK's default handler, which ends the program.
    gdk_x11_display_error_trap_push(display);
    std::string name;
    const std::optional<::Window> check = windowProperty(x, DefaultRootWindow(x), atom("_NET_SUPPORTING_WM_CHECK"));
    // The check window names itself only while its manager runs.
    if (check && windowProperty(x, *check, atom("_NET_SUPPORTING_WM_CHECK")) == check) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // The length is counted in 32-bit units, so at most 256 bytes of the name are read, while
        // `count` comes back in bytes because the format is 8.
        if (XGetWindowProperty(x, *check, atom("_NET_WM_NAME"), 0, 64, False, atom("UTF8_STRING"), &type, &format,
                               &count, &after, &data) == Success &&
            data && format == 8)
            name.assign(reinterpret_cast<const char*>(data), count);
        if (data) XFree(data);
    }
    gdk_x11_display_error_trap_pop_ignored(display);
    return name;
}

void keepAboveOnKWin(GtkWidget* window, GtkWidget* keyWindow) {
    // A window must not be made transient for itself.
    if (window == nullptr || keyWindow == nullptr || window == keyWindow) return;
    gtk_widget_realize(window);
    gtk_widget_realize(keyWindow);
    GdkWindow* own = x11Window(window);
    GdkWindow* key = x11Window(keyWindow);
    if (own == nullptr || key == nullptr || windowManagerName(gdk_window_get_display(own)) != "KWin") return;
    // Written straight to the X property, so GTK does not know of the relation.
    XSetTransientForHint(GDK_WINDOW_XDISPLAY(own), GDK_WINDOW_XID(own), GDK_WINDOW_XID(key));
    XFlush(GDK_WINDOW_XDISPLAY(own));
}

bool onXwayland(GdkDisplay* display) {
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return false;
    // Xwayland names each output it shows for the compositor XWAYLAND<n>.
    for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
        GdkMonitor* monitor = gdk_display_get_monitor(display, i);
        const char* model = monitor != nullptr ? gdk_monitor_get_model(monitor) : nullptr;
        if (model != nullptr && std::string_view(model).starts_with("XWAYLAND")) return true;
    }
    return false;
}

bool pointerOverOwnWindow(GdkDisplay* display) {
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return true;
    GdkSeat* seat = gdk_display_get_default_seat(display);
    GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
    GdkWindow* under = pointer != nullptr ? gdk_device_get_window_at_position(pointer, nullptr, nullptr) : nullptr;
    // GDK gives no window when the one under the pointer is not its own, and the root window must
    // be ruled out separately because GDK can report it for the bare desktop.
    return under != nullptr && gdk_window_get_window_type(under) != GDK_WINDOW_ROOT;
}

namespace {

// KWin's answer to the question below: whether some of the first box is
// left uncovered by the others.
std::optional<bool> uncoveredInAnswer(const std::optional<std::string>& answer) {
    // An empty reply is what the script returns when it does not find the window. That stays
    // "unknown" rather than "covered", as does a box that does not parse.
    if (!answer || answer->empty()) return std::nullopt;
    std::vector<Rect> boxes;
    std::istringstream parts(*answer);
    for (std::string part; std::getline(parts, part, ';');) {
        std::istringstream numbers(part);
        Rect r;
        if (!(numbers >> r.x >> r.y >> r.width >> r.height)) return std::nullopt;
        boxes.push_back(r);
    }
    if (boxes.empty()) return std::nullopt;
    // The first box must be the window itself. For "0 0 100 100;0 0 100 60" the lower 40 rows stay
    // free, so the result is true.
    return partlyUncovered(boxes.front(), std::vector<Rect>(boxes.begin() + 1, boxes.end()));
}

}  // namespace

std::shared_ptr<void> seenOnKWinLater(GtkWidget* window, std::function<void(std::optional<bool>)> seen) {
    if (window == nullptr || !gtk_widget_get_visible(window)) return nullptr;
    GdkWindow* gdk = x11Window(window);
    if (gdk == nullptr || windowManagerName(gdk_window_get_display(gdk)) != "KWin") return nullptr;
    // The window's frame, then those of every shown window KWin stacks
    // above it, as "x y width height" joined by ";".
    const std::string xid = std::to_string(GDK_WINDOW_XID(gdk));
    // The script first looks for the window by its X id, then compares stacking orders in a second
    // pass, so the list's own order does not matter. Minimized windows are skipped since they hide
    // nothing.
    return askKWinLater(
        "(function () { var all = workspace.clientList(), own = null, out = [];"
        " for (var i = 0; i < all.length; ++i) if (all[i].windowId == " +
            xid +
            ") own = all[i];"
            " if (own === null) return '';"
            " var box = function (c) { var g = c.frameGeometry; return g.x + ' ' + g.y + ' ' + g.width + ' ' + "
            "g.height; };"
            " out.push(box(own));"
            " for (var i = 0; i < all.length; ++i) if (all[i] !== own && !all[i].minimized &&"
            " all[i].stackingOrder > own.stackingOrder) out.push(box(all[i]));"
            " return out.join(';'); })()",
        [seen = std::move(seen)](const std::optional<std::string>& answer) { seen(uncoveredInAnswer(answer)); });
}

unsigned long x11WindowId(GtkWidget* window) {
    GdkWindow* gdk = x11Window(window);
    return gdk != nullptr ? GDK_WINDOW_XID(gdk) : 0;
}

bool onCurrentWorkspace(GtkWidget* window) {
    GdkWindow* gdk = x11Window(window);
    if (gdk == nullptr) return true;
    GdkScreen* screen = gdk_window_get_screen(gdk);
    // Without both hints there is no workspace to compare, so the window counts as being on the
    // current one.
    if (!gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string("_NET_CURRENT_DESKTOP")) ||
        !gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string("_NET_WM_DESKTOP")))
        return true;
    const guint32 desktop = gdk_x11_window_get_desktop(gdk);
    // On every desktop.
    if (desktop == 0xFFFFFFFFu) return true;
    return desktop == gdk_x11_screen_get_current_desktop(screen);
}

bool seenOnServer(GtkWidget* window) {
    if (window == nullptr || !gtk_widget_get_visible(window)) return false;
    GdkWindow* gdk = x11Window(window);
    if (gdk == nullptr) return true;
    Display* x = GDK_WINDOW_XDISPLAY(gdk);
    const Window root = DefaultRootWindow(x);
    GdkDisplay* display = gdk_window_get_display(gdk);
    gdk_x11_display_error_trap_push(display);
    bool seen = false;
    // The root's children are frames rather than the clients inside them, so the search below
    // needs the ancestor and not the window's own id.
    const Window own = stackedAncestor(x, GDK_WINDOW_XID(gdk), root);
    Window r = None, parent = None, *children = nullptr;
    unsigned count = 0;
    if (own != None && XQueryTree(x, root, &r, &parent, &children, &count)) {
        // Bottom to top: what comes after the window is stacked above it.
        const Window* end = children + count;
        const Window* at = std::find(static_cast<const Window*>(children), end, own);
        // If the window left the root's list between the two queries, or is not viewable, it
        // counts as unseen. Windows above it that have vanished or are unmapped yield no area and
        // drop out, and the input shape is asked only for those that remain.
        if (std::optional<Rect> area = at != end ? viewableArea(x, own) : std::nullopt) {
            std::vector<Rect> above;
            for (const Window* w = at + 1; w < end; ++w)
                if (std::optional<Rect> cover = viewableArea(x, *w); cover && !takesNoInput(x, *w))
                    above.push_back(*cover);
            seen = partlyUncovered(*area, above);
        }
    }
    if (children) XFree(children);
    gdk_x11_display_error_trap_pop_ignored(display);
    return seen;
}

}  // namespace plumi::platform
