#pragma once

// A view area in a top-level window at the top left of the private X
// server's screen, with the keyboard, for tests that drive it with
// synthetic input.

#include <string>
#include <utility>

#include "Support/Needs.hpp"
#include "GtkTesting.hpp"
#include "Platform/Host/ViewArea.hpp"
#include "Platform/View/ViewResources.hpp"
#include "Support/ViewResources.hpp"
#include "SyntheticInput.hpp"

#include <gdk/gdkx.h>

#ifdef TAMBORO_HAVE_XTEST
namespace shelltest {

using plumi::platform::Point;
using plumi::platform::Rect;
using plumi::platform::Size;
using plumi::platform::ViewArea;
using plumi::platform::ViewResources;

inline ViewResources& viewResources() { return testsupport::sharedViewResources(); }

// A top-level window holding the area at the top left of the screen, with
// the keyboard.
struct ShownView {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    ViewArea& area;
    explicit ShownView(ViewArea& a, Size size) : area(a) {
        area.setSize(size);
        gtk_container_add(GTK_CONTAINER(window), area.widget());
        gtk_window_move(GTK_WINDOW(window), 0, 0);
        gtk_widget_show(window);
        spinUntil([&] { return area.drawCount() > 0; });
        GdkWindow* gdk = gtk_widget_get_window(window);
        XSetInputFocus(GDK_WINDOW_XDISPLAY(gdk), GDK_WINDOW_XID(gdk), RevertToParent, CurrentTime);
        gdk_display_sync(gdk_window_get_display(gdk));
    }
    ~ShownView() { gtk_widget_destroy(window); }

    // A point of the area on the screen.
    std::pair<int, int> screen(Point p) const {
        int x = 0, y = 0;
        gdk_window_get_origin(gtk_widget_get_window(area.widget()), &x, &y);
        return {x + static_cast<int>(p.x), y + static_cast<int>(p.y)};
    }
    Rect frame(const std::string& id) const {
        auto found = area.lastLayout() ? area.lastLayout()->find(id) : std::nullopt;
        return found ? found->frame : Rect{-1, -1, 0, 0};
    }
    // The frame of `id` once it has held still for a tenth of a second: a
    // control that comes in with a transition takes clicks where it ends up,
    // and a loaded machine may show it still on its way.
    Rect settledFrame(const std::string& id) const {
        Rect last = frame(id);
        for (int i = 0; i < 50; ++i) {
            spinFor(0.1);
            const Rect now = frame(id);
            if (now.width > 0 && now == last) return now;
            last = now;
        }
        return last;
    }
    void click(SyntheticInput& user, Point p) const {
        auto [x, y] = screen(p);
        user.click(x, y);
    }
    void hover(SyntheticInput& user, Point p) const {
        auto [x, y] = screen(p);
        user.move(x, y);
    }
};

#define NEEDS_XTEST(user) TESTS_NEED((user).ready(), "XTest on the private X server")

}  // namespace shelltest
#endif
