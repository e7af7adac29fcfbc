#include <gtk/gtk.h>

#include "Platform/Host/ScreenSpace.hpp"

namespace plumi::platform {
namespace {

GdkMonitor* primaryMonitor(GdkDisplay* display) {
    GdkMonitor* m = gdk_display_get_primary_monitor(display);
    if (!m && gdk_display_get_n_monitors(display) > 0) m = gdk_display_get_monitor(display, 0);
    return m;
}

Rect rectOf(const GdkRectangle& r) { return {double(r.x), double(r.y), double(r.width), double(r.height)}; }

}  // namespace

ScreenSpace currentScreenSpace() {
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* primary = display ? primaryMonitor(display) : nullptr;
    if (!primary) return ScreenSpace(Rect{});
    GdkRectangle g;
    gdk_monitor_get_geometry(primary, &g);
    return ScreenSpace(rectOf(g));
}

std::vector<Screen> currentScreens() {
    std::vector<Screen> out;
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return out;
    GdkMonitor* primary = primaryMonitor(display);
    ScreenSpace space = currentScreenSpace();
    auto add = [&](GdkMonitor* m) {
        GdkRectangle geometry, work;
        gdk_monitor_get_geometry(m, &geometry);
        gdk_monitor_get_workarea(m, &work);
        Screen s;
        s.frame = space.toUp(rectOf(geometry));
        s.workArea = space.toUp(rectOf(work));
        s.scale = gdk_monitor_get_scale_factor(m);
        const char* model = gdk_monitor_get_model(m);
        s.name = model ? model : "";
        out.push_back(s);
    };
    if (primary) add(primary);
    for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
        GdkMonitor* m = gdk_display_get_monitor(display, i);
        if (m != primary) add(m);
    }
    return out;
}

}  // namespace plumi::platform
