// A toast in a real window under a private Xvfb server that the test starts
// itself; skipped when Xvfb is not installed.

#include <gtest/gtest.h>

#include <functional>

#include "Platform/Shell/SystemClock.hpp"
#include "Support/Needs.hpp"
#include "Support/FakesWorld.hpp"
#include "../Shell/ShellTesting.hpp"
#include "Platform/Canvas.hpp"
#include "Platform/Host/HostWindow.hpp"
#include "Platform/Shell/FreedMemory.hpp"
#include "Platform/Shell/WindowShape.hpp"
#include "Tamboro/UI/Notes/GtkNoteDesk.hpp"
#include "Tamboro/UI/Notes/ToastPresenter.hpp"

// X11 last: its macros would clash with the headers above.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>
#undef None
#undef Bool
#undef Status

namespace plumi {
namespace {

GtkWidget* toplevelWithRole(const char* role) {
    GList* all = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* l = all; l; l = l->next) {
        const char* r = gtk_window_get_role(GTK_WINDOW(l->data));
        if (r && std::string(r) == role) found = GTK_WIDGET(l->data);
    }
    g_list_free(all);
    return found;
}

// The app's display answers a round trip once the server has done all it
// asked before; an idle of the lowest priority then runs after the handlers
// of what the server had sent it, and a second round trip sees their asks done.
void appSettled() {
    GdkDisplay* display = gdk_display_get_default();
    gdk_display_sync(display);
    shelltest::idleDrained();
    gdk_display_sync(display);
}

TEST(ToastOnXvfb, ShowsNearTheTopWithoutTakingFocusAndLeavesAfterItsTime) {
    SHELL_NEEDS_DISPLAY();
    ASSERT_TRUE(platform::startWindowing());
    Display* x = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());

    // An ordinary window of another app holds the keyboard.
    Window other = XCreateSimpleWindow(x, DefaultRootWindow(x), 100, 100, 300, 200, 0, 0, 0);
    XMapWindow(x, other);
    XSync(x, False);
    XSetInputFocus(x, other, RevertToParent, CurrentTime);
    XSync(x, False);

    fakes::World world;
    world.saveWelcomedLife();
    world.make();
    world.model->update([](PlumiSettings& s) { s.hideRemindersFromScreenRecordings = false; });
    std::vector<std::string> announced;
    GtkNoteDesk desk(
        {}, [&](const std::string& text) { announced.push_back(text); }, platform::systemClock());
    EXPECT_FALSE(desk.holdsResources()) << "nothing is made for notes before the first";
    const int returnsBefore = platform::freedMemoryReturns();
    {
        ToastPresenter toasts(*world.model, desk);
        Toast toast;
        toast.title = "Plumi's up!";
        toast.subtitle = "Breaks are on.";
        toast.duration = 1.0;
        toasts.show(toast);

        GtkWidget* panel = nullptr;
        ASSERT_TRUE(shelltest::spinUntil([&] {
            panel = toplevelWithRole("toast");
            return panel && gtk_widget_get_mapped(panel);
        }));
        // Held here: the presenter lets its window go once it has left.
        g_object_ref(panel);

        // Near the top, centred across the screen (1280 x 800, no panels):
        // the card's top sits 6 below the screen's top, the window reaches
        // 22 above it. Waited for, as the window gets its place and size
        // after it maps.
        Window child = 0;
        int rootX = 0, rootY = 0;
        shelltest::spinUntil([&] {
            XTranslateCoordinates(x, GDK_WINDOW_XID(gtk_widget_get_window(panel)), DefaultRootWindow(x), 0, 0, &rootX,
                                  &rootY, &child);
            return rootX == (1280 - 448) / 2 && rootY == -22 && gtk_widget_get_allocated_width(panel) == 448 &&
                   gtk_widget_get_allocated_height(panel) == 138;
        });
        // Whatever the app asked of the server by now, and in the handlers
        // of what it had been sent, is done before the focus is read.
        appSettled();
        XSync(x, False);
        EXPECT_EQ(rootX, (1280 - 448) / 2);
        EXPECT_EQ(rootY, -22);
        EXPECT_EQ(gtk_widget_get_allocated_width(panel), 448);
        EXPECT_EQ(gtk_widget_get_allocated_height(panel), 138);

        // The keyboard stayed where it was.
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(x, &focus, &revert);
        EXPECT_EQ(focus, other);
        EXPECT_FALSE(gtk_window_is_active(GTK_WINDOW(panel)));
        EXPECT_FALSE(gtk_window_get_accept_focus(GTK_WINDOW(panel)));
        EXPECT_EQ(announced, std::vector<std::string>{"Plumi's up! Breaks are on."});

        // Its time (1 s) and the leave (0.4 s) later it is gone.
        EXPECT_TRUE(desk.holdsResources());
        EXPECT_TRUE(shelltest::spinUntil([&] { return !gtk_widget_get_mapped(panel); }, 3));
        EXPECT_EQ(toasts.shown(Toast::Placement::top), nullptr);
        g_object_unref(panel);

        // With the last note gone its fonts and texts go, and the memory
        // they held goes back to the system a moment later.
        EXPECT_TRUE(shelltest::spinUntil([&] { return !desk.holdsResources(); }, 3));
        EXPECT_TRUE(shelltest::spinUntil([&] { return platform::freedMemoryReturns() > returnsBefore; }, 3));
    }
    XDestroyWindow(x, other);
    XSync(x, False);
}

// How many rectangles make the window's bounding shape: 1 for a plain box.
int boundingRectangles(Display* x, Window w) {
    int count = 0, ordering = 0;
    XRectangle* rects = XShapeGetRectangles(x, w, ShapeBounding, &count, &ordering);
    if (rects) XFree(rects);
    return count;
}

// Shows a toast and answers its window's bounding shape and whether it is
// see-through (an ARGB visual), once `expected` holds for them or at the
// deadline; the toast leaves before this returns.
std::pair<int, bool> toastShape(Display* x, const std::function<bool(std::pair<int, bool>)>& expected) {
    fakes::World world;
    world.saveWelcomedLife();
    world.make();
    world.model->update([](PlumiSettings& s) { s.hideRemindersFromScreenRecordings = false; });
    GtkNoteDesk desk(
        {}, [](const std::string&) {}, platform::systemClock());
    ToastPresenter toasts(*world.model, desk);
    Toast toast;
    toast.title = "Plumi's up!";
    toast.duration = 0.5;
    toasts.show(toast);
    GtkWidget* panel = nullptr;
    if (!shelltest::spinUntil([&] {
            panel = toplevelWithRole("toast");
            return panel && gtk_widget_get_mapped(panel);
        }))
        return {0, false};
    g_object_ref(panel);
    // The shape follows the note's frames as it comes in: wait for the one
    // the caller expects, then answer the last reading.
    GdkWindow* gdk = gtk_widget_get_window(panel);
    std::pair<int, bool> result;
    shelltest::spinUntil([&] {
        result = {boundingRectangles(x, GDK_WINDOW_XID(gdk)), gdk_visual_get_depth(gdk_window_get_visual(gdk)) == 32};
        return expected(result);
    });
    shelltest::spinUntil([&] { return !gtk_widget_get_mapped(panel); }, 3);
    g_object_unref(panel);
    return result;
}

// A card of `width` by 60 with rounded corners, in `color`.
platform::Image card(double width, platform::Color color) {
    platform::Image picture(200, 60);
    platform::Canvas canvas(picture);
    canvas.fill(platform::Path::roundedRect({0, 0, width, 60}, 16), color);
    return picture;
}

TEST(ToastOnXvfb, AWindowIsReshapedOnlyWhenItsPicturesOpacityChanges) {
    SHELL_NEEDS_DISPLAY();
    ASSERT_TRUE(platform::startWindowing());
    GtkWidget* window = gtk_window_new(GTK_WINDOW_POPUP);
    gtk_window_set_default_size(GTK_WINDOW(window), 200, 60);
    gtk_widget_show(window);
    ASSERT_TRUE(shelltest::spinUntil([&] { return gtk_widget_get_mapped(window); }));
    // The shape changes as the X server reports them, on a connection of our own.
    Display* watcher = XOpenDisplay(nullptr);
    ASSERT_NE(watcher, nullptr);
    const Window xid = GDK_WINDOW_XID(gtk_widget_get_window(window));
    XShapeSelectInput(watcher, xid, ShapeNotifyMask);
    XSync(watcher, False);
    int shapeEvent = 0, shapeError = 0;
    ASSERT_TRUE(XShapeQueryExtension(watcher, &shapeEvent, &shapeError));
    // The toolkit may hand a shape to the server a little later: wait for it.
    const auto reshapes = [&] {
        gtk_widget_queue_draw(window);
        int count = 0;
        shelltest::spinUntil(
            [&] {
                gdk_display_sync(gdk_display_get_default());
                XSync(watcher, False);
                XEvent event;
                while (XCheckTypedWindowEvent(watcher, xid, shapeEvent + ShapeNotify, &event)) ++count;
                return false;
            },
            0.3);
        return count;
    };
    Display* x = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());

    platform::shapeToPicture(window, card(200, platform::Color::white()), false);
    EXPECT_GT(reshapes(), 0);
    EXPECT_GT(boundingRectangles(x, xid), 1) << "the rounded corners are cut out";
    // Other colours, the same opacity (a mascot moving inside its card): the shape stays.
    platform::shapeToPicture(window, card(200, platform::Color::black()), false);
    EXPECT_EQ(reshapes(), 0);
    // A narrower card: a new shape.
    platform::shapeToPicture(window, card(120, platform::Color::white()), false);
    EXPECT_GT(reshapes(), 0);
    // The same opacity, now taking the mouse too: the input shape is given.
    platform::shapeToPicture(window, card(120, platform::Color::white()), true);
    int count = 0, ordering = 0;
    XRectangle* input = XShapeGetRectangles(x, xid, ShapeInput, &count, &ordering);
    if (input) XFree(input);
    EXPECT_GT(count, 1);
    // Back to the whole rectangle, then the first card again: cut anew.
    platform::clearShape(window);
    EXPECT_GT(reshapes(), 0);
    EXPECT_EQ(boundingRectangles(x, xid), 1);
    platform::shapeToPicture(window, card(200, platform::Color::white()), false);
    EXPECT_GT(reshapes(), 0);
    EXPECT_GT(boundingRectangles(x, xid), 1);

    XCloseDisplay(watcher);
    gtk_widget_destroy(window);
}

TEST(ToastOnXvfb, WithoutACompositorTheNoteIsCutToItsCardAndWithOneItIsSeeThrough) {
    SHELL_NEEDS_DISPLAY();
    ASSERT_TRUE(platform::startWindowing());
    Display* x = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    ASSERT_FALSE(gdk_screen_is_composited(gdk_screen_get_default()));

    // No compositor: no box around the card, its rounded corners cut out.
    const auto [plain, plainClear] = toastShape(x, [](auto shape) { return shape.first > 1 && !shape.second; });
    EXPECT_GT(plain, 1) << "the note sits in a rectangular box";
    EXPECT_FALSE(plainClear);

    const auto xcompmgr = shelltest::findProgram("xcompmgr");
    TESTS_NEED(xcompmgr, "xcompmgr (Debian package xcompmgr)");
    shelltest::Child manager({*xcompmgr}, shelltest::environmentWith({}), true);
    ASSERT_TRUE(shelltest::spinUntil([] { return gdk_screen_is_composited(gdk_screen_get_default()); }, 5))
        << "the compositing manager did not start";
    // A compositor: a see-through window, not cut.
    const auto [composited, clear] = toastShape(x, [](auto shape) { return shape.first == 1 && shape.second; });
    EXPECT_TRUE(clear);
    EXPECT_EQ(composited, 1);
    manager.signal(SIGTERM);
    manager.wait(5);
    shelltest::spinUntil([] { return !gdk_screen_is_composited(gdk_screen_get_default()); }, 5);
}

}  // namespace
}  // namespace plumi
