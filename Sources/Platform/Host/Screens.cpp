#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <X11/extensions/Xrandr.h>

#include <memory>

#include "Platform/Host/MonitorList.hpp"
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

std::vector<MonitorShape> currentMonitors() {
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return {};
    const std::vector<GdkMonitorShape> gdk = gdkMonitors(display);
    return chooseMonitors(gdk, randrMonitors(display, gdk.size()));
}

ScreenSpace spaceOf(const std::vector<MonitorShape>& monitors) {
    return ScreenSpace(monitors.empty() ? Rect{} : monitors.front().geometry);
}

}  // namespace

ScreenSpace currentScreenSpace() { return spaceOf(currentMonitors()); }

std::vector<Screen> currentScreens() {
    const std::vector<MonitorShape> monitors = currentMonitors();
    const ScreenSpace space = spaceOf(monitors);
    std::vector<Screen> out;
    for (const MonitorShape& m : monitors)
        out.push_back({.frame = space.toUp(m.geometry),
                       .workArea = space.toUp(m.workArea),
                       .scale = double(m.scale),
                       .name = m.name});
    return out;
}

}  // namespace plumi::platform
