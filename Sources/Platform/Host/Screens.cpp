#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "Platform/Host/MonitorList.hpp"
#include "Platform/Host/PanelRoom.hpp"
#include "Platform/Shell/IdleSourceChoice.hpp"
#include "Platform/Host/ScreenSpace.hpp"

namespace plumi::platform {
namespace {

Rect rectOf(const GdkRectangle& r) { return {double(r.x), double(r.y), double(r.width), double(r.height)}; }

std::vector<GdkMonitorShape> gdkMonitors(GdkDisplay* display) {
    std::vector<GdkMonitorShape> out;
    GdkMonitor* primary = gdk_display_get_primary_monitor(display);
    for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
        GdkMonitor* m = gdk_display_get_monitor(display, i);
        GdkRectangle geometry, work;
        gdk_monitor_get_geometry(m, &geometry);
        gdk_monitor_get_workarea(m, &work);
        const char* model = gdk_monitor_get_model(m);
        out.push_back({.geometry = rectOf(geometry),
                       .workArea = rectOf(work),
                       .scale = gdk_monitor_get_scale_factor(m),
                       .name = model ? model : "",
                       .primary = m == primary});
    }
    return out;
}

struct FreeMonitors {
    void operator()(XRRMonitorInfo* m) const { XRRFreeMonitors(m); }
};
struct FreeX {
    void operator()(char* p) const { XFree(p); }
};

// Whether the server lists monitors (RandR 1.5), asked once per connection.
bool listsMonitors(GdkDisplay* display, Display* x) {
    static const char* const key = "tamboro-randr-monitors";
    if (gpointer known = g_object_get_data(G_OBJECT(display), key)) return GPOINTER_TO_INT(known) == 2;
    int event = 0, error = 0, major = 0, minor = 0;
    const bool answer = XRRQueryExtension(x, &event, &error) && XRRQueryVersion(x, &major, &minor) &&
                        (major > 1 || (major == 1 && minor >= 5));
    g_object_set_data(G_OBJECT(display), key, GINT_TO_POINTER(answer ? 2 : 1));
    return answer;
}

// The server's RandR monitor list, those without an output included; empty
// on another backend or an older server, and when it holds no more monitors
// than GDK's (the names would cost a round trip each for nothing).
std::vector<RandrMonitorShape> randrMonitors(GdkDisplay* display, std::size_t gdkCount) {
    std::vector<RandrMonitorShape> out;
    if (!GDK_IS_X11_DISPLAY(display)) return out;
    Display* x = gdk_x11_display_get_xdisplay(display);
    if (!listsMonitors(display, x)) return out;
    int count = 0;
    std::unique_ptr<XRRMonitorInfo, FreeMonitors> list(XRRGetMonitors(x, DefaultRootWindow(x), True, &count));
    if (!list || std::size_t(count) <= gdkCount) return out;
    for (int i = 0; i < count; ++i) {
        const XRRMonitorInfo& m = list.get()[i];
        std::unique_ptr<char, FreeX> name(m.name != None ? XGetAtomName(x, m.name) : nullptr);
        out.push_back({.geometry = {double(m.x), double(m.y), double(m.width), double(m.height)},
                       .name = name ? name.get() : "",
                       .primary = m.primary != 0});
    }
    return out;
}

// A Wayland compositor draws its panels itself; its X server never sees them.
bool waylandSession() { return currentSessionKind() == SessionKind::wayland; }

// A window property of 32-bit items; empty when missing or of another format.
std::vector<long> cardinals(Display* x, Window window, Atom property, Atom type, long most) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* raw = nullptr;
    std::vector<long> out;
    if (XGetWindowProperty(x, window, property, 0, most, False, type, &actual, &format, &count, &after, &raw) ==
            Success &&
        raw && format == 32) {
        const long* items = reinterpret_cast<const long*>(raw);
        out.assign(items, items + count);
    }
    if (raw) XFree(raw);
    return out;
}

// The strut a window keeps, scaled to layout pixels; none when it keeps none.
std::optional<Strut> strutOf(Display* x, Window window, double scale, const DesktopPanels& panels) {
    auto atom = [x](const char* name) { return XInternAtom(x, name, False); };
    std::vector<long> s = cardinals(x, window, atom("_NET_WM_STRUT_PARTIAL"), XA_CARDINAL, 12);
    if (s.size() < 12) {
        // The older strut runs along the whole edge.
        s = cardinals(x, window, atom("_NET_WM_STRUT"), XA_CARDINAL, 4);
        if (s.size() < 4) return std::nullopt;
        const Rect& d = panels.desktop;
        const double w = d.width * scale, h = d.height * scale;
        s.insert(s.end(), {0, long(h), 0, long(h), 0, long(w), 0, long(w)});
    }
    auto band = [&](int size, int start) {
        return Strut::Band{
            .size = double(s[size]) / scale, .start = double(s[start]) / scale, .end = double(s[start + 1]) / scale};
    };
    Strut strut{.left = band(0, 4), .right = band(1, 6), .top = band(2, 8), .bottom = band(3, 10)};
    if (strut.left.size <= 0 && strut.right.size <= 0 && strut.top.size <= 0 && strut.bottom.size <= 0)
        return std::nullopt;
    return strut;
}

bool isDock(Display* x, Window window) {
    const Atom dock = XInternAtom(x, "_NET_WM_WINDOW_TYPE_DOCK", False);
    for (long type : cardinals(x, window, XInternAtom(x, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 16))
        if (Atom(type) == dock) return true;
    return false;
}

// What the desktop says of its panels, asked only when some monitor's work
// area is its whole frame. Without a published usable area the panels among
// the window manager's clients say what they keep; a Wayland compositor's
// panels are not among them.
DesktopPanels readPanels(GdkDisplay* display, const std::vector<MonitorShape>& monitors) {
    DesktopPanels panels;
    if (!GDK_IS_X11_DISPLAY(display)) return panels;
    if (std::none_of(monitors.begin(), monitors.end(), [](const MonitorShape& m) { return m.workArea == m.geometry; }))
        return panels;
    Display* x = gdk_x11_display_get_xdisplay(display);
    const Window root = DefaultRootWindow(x);
    if (!cardinals(x, root, XInternAtom(x, "_NET_WORKAREA", False), XA_CARDINAL, 4).empty()) return panels;
    panels.workAreaPublished = false;
    const double scale = std::max(1, monitors.front().scale);
    for (const MonitorShape& m : monitors) {
        const Rect& d = panels.desktop;
        const double x0 = std::min(d.minX(), m.geometry.minX()), y0 = std::min(d.minY(), m.geometry.minY());
        const double x1 = std::max(d.maxX(), m.geometry.maxX()), y1 = std::max(d.maxY(), m.geometry.maxY());
        panels.desktop = {x0, y0, x1 - x0, y1 - y0};
    }
    // Clients may go while they are read.
    gdk_x11_display_error_trap_push(display);
    for (long client : cardinals(x, root, XInternAtom(x, "_NET_CLIENT_LIST", False), XA_WINDOW, 4096)) {
        if (auto strut = strutOf(x, Window(client), scale, panels)) panels.struts.push_back(*strut);
        else if (isDock(x, Window(client))) panels.panelUnseen = true;
    }
    gdk_x11_display_error_trap_pop_ignored(display);
    // The X server of a Wayland session runs with the compositor's window
    // manager; a bare X server (a test's) has none and no panels.
    if (waylandSession() &&
        !cardinals(x, root, XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False), XA_WINDOW, 1).empty())
        panels.panelUnseen = true;
    return panels;
}

// `panelsFromClients` tells whether the work areas came from the window
// manager's clients, whose list then counts as a change of the screens.
std::vector<MonitorShape> readMonitors(GdkDisplay* display, bool& panelsFromClients) {
    const std::vector<GdkMonitorShape> gdk = gdkMonitors(display);
    std::vector<MonitorShape> monitors = chooseMonitors(gdk, randrMonitors(display, gdk.size()));
    const DesktopPanels panels = readPanels(display, monitors);
    panelsFromClients = !panels.workAreaPublished;
    return keepClearOfPanels(std::move(monitors), panels);
}

// The default display's monitors as last read, kept until the display says
// they changed. Reading them costs about ten trips to the X server (the work
// areas, the RandR monitor list), and windows ask often (a mascot following
// the pointer, every frame), so the events that change them are watched
// instead: GDK's monitor and size changes, RandR's notices and a new work
// area or desktop on the root window. Main thread only.
class ScreenWatch {
public:
    const std::vector<MonitorShape>& monitors() {
        GdkDisplay* display = gdk_display_get_default();
        if (display != display_) watch(display);
        if (!display_) return monitors_;
        catchUp();
        if (!known_) {
            monitors_ = readMonitors(display_, panelsFromClients_);
            known_ = true;
        }
        return monitors_;
    }

    std::uint64_t changes() const { return changes_; }

private:
    void watch(GdkDisplay* display) {
        leave();
        if (!display) return;
        display_ = display;
        g_object_add_weak_pointer(G_OBJECT(display_), reinterpret_cast<gpointer*>(&display_));
        GdkScreen* screen = gdk_display_get_default_screen(display_);
        auto onChange = G_CALLBACK(+[](GdkScreen*, gpointer self) { static_cast<ScreenWatch*>(self)->changed(); });
        handlers_[0] = g_signal_connect(screen, "monitors-changed", onChange, this);
        handlers_[1] = g_signal_connect(screen, "size-changed", onChange, this);
        if (GDK_IS_X11_DISPLAY(display_)) {
            x_ = gdk_x11_display_get_xdisplay(display_);
            root_ = DefaultRootWindow(x_);
            int error = 0;
            if (!XRRQueryExtension(x_, &randrEvent_, &error)) randrEvent_ = -1;
            workArea_ = gdk_x11_get_xatom_by_name_for_display(display_, "_NET_WORKAREA");
            currentDesktop_ = gdk_x11_get_xatom_by_name_for_display(display_, "_NET_CURRENT_DESKTOP");
            clientList_ = gdk_x11_get_xatom_by_name_for_display(display_, "_NET_CLIENT_LIST");
            // GDK listens to the root window for RandR and its size, not for
            // its properties; the mask is added to what the connection asks.
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(x_, root_, &attributes) && !(attributes.your_event_mask & PropertyChangeMask))
                XSelectInput(x_, root_, attributes.your_event_mask | PropertyChangeMask);
            gdk_window_add_filter(nullptr, &ScreenWatch::filter, this);
        }
        changed();
    }

    void leave() {
        // The filter is GDK's, kept even when the display went first.
        if (x_) gdk_window_remove_filter(nullptr, &ScreenWatch::filter, this);
        if (display_) {
            GdkScreen* screen = gdk_display_get_default_screen(display_);
            for (gulong id : handlers_) g_signal_handler_disconnect(screen, id);
            g_object_remove_weak_pointer(G_OBJECT(display_), reinterpret_cast<gpointer*>(&display_));
        }
        display_ = nullptr;
        x_ = nullptr;
        changed();
    }

    void changed() {
        monitors_.clear();
        known_ = false;
        ++changes_;
    }

    // Whether an event from the X server may change the monitors or their
    // work areas. `askNames` says whether the name of an unknown atom may be asked for;
    // where it may not, a property that could be a work area counts.
    bool changesScreens(const XEvent& e, bool askNames) const {
        if (e.type == GenericEvent || e.xany.window != root_) return false;
        if (e.type == ConfigureNotify) return true;
        if (randrEvent_ >= 0 && (e.type == randrEvent_ + RRScreenChangeNotify || e.type == randrEvent_ + RRNotify))
            return true;
        if (e.type != PropertyNotify) return false;
        const Atom atom = e.xproperty.atom;
        if (atom == workArea_ || atom == currentDesktop_) return true;
        // A panel that comes or goes, where panels give the work areas.
        if (atom == clientList_) return panelsFromClients_;
        // GTK's own per-desktop work areas: _GTK_WORKAREAS_D0 and on. The
        // name of an atom is asked once; GDK keeps it.
        if (!askNames) return true;
        const char* name = gdk_x11_get_xatom_name_for_display(display_, atom);
        return name && std::strncmp(name, "_GTK_WORKAREAS", 14) == 0;
    }

    static GdkFilterReturn filter(GdkXEvent* raw, GdkEvent*, gpointer self) {
        auto* watch = static_cast<ScreenWatch*>(self);
        if (watch->display_ && watch->changesScreens(*static_cast<const XEvent*>(raw), true)) watch->changed();
        return GDK_FILTER_CONTINUE;
    }

    // Events that came in but wait for the main loop still count: one
    // that asks right after the screens changed sees the change. This reads
    // what is waiting without asking the server anything.
    void catchUp() {
        if (!x_) return;
        XEvent unused;
        XCheckIfEvent(
            x_, &unused,
            +[](Display*, XEvent* e, XPointer self) -> Bool {
                auto* watch = reinterpret_cast<ScreenWatch*>(self);
                // Xlib is locked here: no questions to the server.
                if (watch->changesScreens(*e, false)) watch->changed();
                return False;
            },
            reinterpret_cast<XPointer>(this));
    }

    GdkDisplay* display_ = nullptr;
    Display* x_ = nullptr;
    Window root_ = 0;
    int randrEvent_ = -1;
    Atom workArea_ = 0, currentDesktop_ = 0, clientList_ = 0;
    gulong handlers_[2] = {};
    std::vector<MonitorShape> monitors_;
    bool known_ = false;
    bool panelsFromClients_ = false;
    std::uint64_t changes_ = 0;
};

ScreenWatch& screenWatch() {
    static ScreenWatch watch;
    return watch;
}

const std::vector<MonitorShape>& currentMonitors() { return screenWatch().monitors(); }

ScreenSpace spaceOf(const std::vector<MonitorShape>& monitors) {
    return ScreenSpace(monitors.empty() ? Rect{} : monitors.front().geometry);
}

}  // namespace

ScreenSpace currentScreenSpace() { return spaceOf(currentMonitors()); }

std::vector<Screen> currentScreens() {
    const std::vector<MonitorShape>& monitors = currentMonitors();
    const ScreenSpace space = spaceOf(monitors);
    std::vector<Screen> out;
    for (const MonitorShape& m : monitors)
        out.push_back({.frame = space.toUp(m.geometry),
                       .workArea = space.toUp(m.workArea),
                       .scale = double(m.scale),
                       .name = m.name});
    return out;
}

std::uint64_t screenChanges() { return screenWatch().changes(); }

}  // namespace plumi::platform
