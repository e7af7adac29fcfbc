// The break screen across two monitors on a private Xvfb server: its one
// wide screen is split in two with RandR monitors, as `xrandr --setmonitor`
// splits an ultrawide screen. GDK lists only the half that keeps the output.
// Each monitor's break window is full screen on that monitor.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtk/gtk.h>

#include "../Shell/ShellTesting.hpp"
#include "BreakScreenSupport.hpp"
#include "LiveBreak.hpp"
#include "Support/AccessibleParts.hpp"
#include "Support/GtkWindows.hpp"
#include "MonitorSplit.hpp"
#include "Platform/Host/HostWindow.hpp"
#include "Platform/Host/ScreenSpace.hpp"

// X11 last: its macros would clash with the headers above.
#include <gdk/gdkx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

using namespace plumi;

namespace twomonitors {

// Where the window sits on the X screen, y down.
platform::Rect placeOf(GtkWindow* window) {
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
    if (!gdk) return {};
    int x = 0, y = 0;
    gdk_window_get_origin(gdk, &x, &y);
    return {double(x), double(y), double(gdk_window_get_width(gdk)), double(gdk_window_get_height(gdk))};
}

// The roles and names of what the window's view offers assistive technology.
std::vector<std::pair<AtkRole, std::string>> accessibleParts(GtkWindow* window) {
    std::vector<std::pair<AtkRole, std::string>> out;
    GtkWidget* view = gtk_bin_get_child(GTK_BIN(window));
    if (!view) return out;
    for (const auto& part : testsupport::accessibleParts(gtk_widget_get_accessible(view)))
        out.emplace_back(part.role, part.name.value_or(""));
    return out;
}

bool hasButton(GtkWindow* window) {
    for (const auto& [role, name] : accessibleParts(window))
        if (role == ATK_ROLE_PUSH_BUTTON) return true;
    return false;
}

std::set<std::string> labels(GtkWindow* window) {
    std::set<std::string> out;
    for (const auto& [role, name] : accessibleParts(window))
        if (role == ATK_ROLE_LABEL) out.insert(name);
    return out;
}

// Whether the window is full screen as the window manager reads it: its
// _NET_WM_STATE holds _NET_WM_STATE_FULLSCREEN. (A window merely moved to
// its monitor's frame is not: a window manager would frame it, and stack
// panels and other apps' full-screen windows over it.)
bool fullScreen(GtkWindow* window) {
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
    if (!gdk) return false;
    Display* x = GDK_WINDOW_XDISPLAY(gdk);
    const Atom full = XInternAtom(x, "_NET_WM_STATE_FULLSCREEN", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* raw = nullptr;
    bool found = false;
    if (XGetWindowProperty(x, GDK_WINDOW_XID(gdk), XInternAtom(x, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM, &type,
                           &format, &count, &after, &raw) == Success &&
        raw != nullptr && format == 32) {
        const auto* atoms = reinterpret_cast<const Atom*>(raw);
        found = std::find(atoms, atoms + count, full) != atoms + count;
    }
    if (raw) XFree(raw);
    return found;
}

std::string describe(GtkWindow* window) {
    std::string out;
    for (const auto& [role, name] : accessibleParts(window))
        out += std::string(atk_role_get_name(role)) + " \"" + name + "\"; ";
    return out;
}

struct Case {
    const char* name;
    int pointerX;
    platform::Rect primaryDown;
    platform::Rect otherDown;
};

}  // namespace twomonitors

TEST(BreakScreenOnTwoMonitors, EachMonitorGetsAWindowAndOnlyThePointersOneTheFullView) {
    using namespace twomonitors;
    SHELL_NEEDS_DISPLAY();
    ASSERT_TRUE(platform::startWindowing());
    const platform::Rect left{0, 0, 640, 800}, right{640, 0, 640, 800};
    const Case cases[] = {
        {"pointer on the left, the monitor with the output", 100, left, right},
        {"pointer on the right, the monitor without an output", 1000, right, left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        breaktest::MonitorSplit split(shelltest::Session::shared().display(), c.pointerX);
        ASSERT_TRUE(split.ready());
        shelltest::spinFor(0.2);  // GDK hears of the new monitors

        // Both halves are screens, the one keeping the output first; frames are y-up from its bottom left.
        const std::vector<platform::Screen> screens = platform::currentScreens();
        ASSERT_EQ(screens.size(), 2u);
        EXPECT_EQ(screens[0].frame, left);
        EXPECT_EQ(screens[1].frame, right);
        EXPECT_EQ(screens[0].name, "TAMBORO-LEFT");
        EXPECT_EQ(screens[1].workArea, right);

        breaktest::LiveBreak b([](PlumiSettings& s) {
            s.showBreakOnAllScreens = true;
            s.enforcement = Enforcement::casual;
        });

        ASSERT_EQ(b.controller->windows().size(), 2u);
        ASSERT_TRUE(shelltest::spinUntil([] {
            return testsupport::mappedWindowWithRole("break-screen") &&
                   testsupport::mappedWindowWithRole("break-screen-other");
        }));
        GtkWindow* primary = testsupport::mappedWindowWithRole("break-screen");
        GtkWindow* other = testsupport::mappedWindowWithRole("break-screen-other");
        // Each full screen, and on its own monitor: its frame is that
        // monitor's.
        EXPECT_TRUE(fullScreen(primary)) << "the break window on the pointer's monitor is not full screen";
        EXPECT_TRUE(fullScreen(other)) << "the break window on the other monitor is not full screen";
        EXPECT_TRUE(shelltest::spinUntil([&] {
            return placeOf(primary) == c.primaryDown && placeOf(other) == c.otherDown;
        })) << "primary at "
            << placeOf(primary).x << "," << placeOf(primary).y << " " << placeOf(primary).width << "x"
            << placeOf(primary).height << ", other at " << placeOf(other).x << "," << placeOf(other).y;
        EXPECT_EQ(b.controller->windows()[0]->frame(), left);
        EXPECT_EQ(b.controller->windows()[1]->frame(), right);

        // The full scene has its words and buttons once they are in; the
        // quiet copy on the other monitor has no buttons and only texts the
        // full scene has too (the countdown and the clock).
        for (int i = 0; i < 4; ++i) {
            b.world.tick();
            shelltest::spinFor(0.3);
        }
        EXPECT_TRUE(shelltest::spinUntil([&] { return hasButton(primary); }, 3)) << describe(primary);
        EXPECT_FALSE(hasButton(other)) << describe(other);
        const std::set<std::string> full = labels(primary), quiet = labels(other);
        EXPECT_FALSE(quiet.empty()) << describe(other);
        EXPECT_TRUE(std::includes(full.begin(), full.end(), quiet.begin(), quiet.end()) && full.size() > quiet.size())
            << "primary: " << describe(primary) << "\nother: " << describe(other);

        b.skip();
        EXPECT_TRUE(shelltest::spinUntil(
            [] {
                return !testsupport::mappedWindowWithRole("break-screen") &&
                       !testsupport::mappedWindowWithRole("break-screen-other");
            },
            3));
    }
}
