// Notes keep out of panels where the desktop publishes no usable area: a
// fake dock on a private Xvfb server, listed among the clients as a window
// manager would list it. Skipped when Xvfb is not installed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "Platform/Shell/SystemClock.hpp"
#include "../Shell/ShellTesting.hpp"
#include "Platform/Host/HostWindow.hpp"
#include "Platform/Host/ScreenSpace.hpp"
#include "Support/FakesWorld.hpp"
#include "Tamboro/UI/Notes/GtkNoteDesk.hpp"
#include "Tamboro/UI/Notes/ToastPresenter.hpp"

// X11 last: its macros would clash with the headers above.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace plumi {
namespace {

// Measures where a toast lands while X properties describe different panels. FakeDesktop writes
// those properties on its own windows and on the root window, the test waits until
// platform::currentScreens() reports the work area they should lead to, and toastTop() then shows
// a real toast, finds its window by role and reads its y from the server. The order matters: a
// toast shown before the work area has settled would be placed by the old one. FakeDesktop's
// destructor takes its properties and windows away, so the next case starts from a bare screen.
GtkWidget* toplevelWithRole(const char* role) {
    GList* all = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* l = all; l; l = l->next) {
        const char* r = gtk_window_get_role(GTK_WINDOW(l->data));
        if (r && std::string(r) == role) found = GTK_WIDGET(l->data);
    }
    // Frees the list's nodes only; the widget returned is borrowed, so a caller that outwaits the
    // toast takes its own reference.
    g_list_free(all);
    return found;
}

// The root-window y of a toast's window as it shows; nothing when none shows.
std::optional<int> toastTop(Display* x) {
    fakes::World world;
    world.saveWelcomedLife();
    world.make();
    world.model->update([](PlumiSettings& s) { s.hideRemindersFromScreenRecordings = false; });
    // Declared after the world and before the presenter: locals are destroyed in reverse, so the
    // presenter goes before the desk and model it was given.
    GtkNoteDesk desk(
        {}, [](const std::string&) {}, platform::systemClock());
    ToastPresenter toasts(*world.model, desk);
    Toast toast;
    toast.title = "Plumi's up!";
    toast.duration = 0.3;
    toasts.show(toast);
    GtkWidget* panel = nullptr;
    // The window is looked up afresh on each pass, as it may not exist yet. Being mapped also
    // means it is realized, so its GdkWindow can be asked for below.
    if (!shelltest::spinUntil([&] {
            panel = toplevelWithRole("toast");
            return panel && gtk_widget_get_mapped(panel);
        }))
        return std::nullopt;
    g_object_ref(panel);
    // Returns once the server has handled the requests sent so far on this connection, so the
    // position read next takes them into account.
    XSync(x, False);
    ::Window child = 0;
    int rootX = 0, rootY = 0;
    XTranslateCoordinates(x, GDK_WINDOW_XID(gtk_widget_get_window(panel)), DefaultRootWindow(x), 0, 0, &rootX, &rootY,
                          &child);
    // Waits out the toast, so that the next call's lookup by role does not meet this window still
    // mapped.
    shelltest::spinUntil([&] { return !gtk_widget_get_mapped(panel); }, 3);
    g_object_unref(panel);
    return rootY;
}

// A panel of another client, listed as a window manager lists its clients.
struct FakeDesktop {
    Display* x;
    ::Window root;
    std::vector<::Window> clients;

    explicit FakeDesktop(Display* display) : x(display), root(DefaultRootWindow(display)) {}
    ~FakeDesktop() {
        // Properties on the root window would outlive this object. Deleting one that was never set
        // does nothing, so cases without a published area need no check.
        XDeleteProperty(x, root, atom("_NET_CLIENT_LIST"));
        XDeleteProperty(x, root, atom("_NET_WORKAREA"));
        for (::Window w : clients) XDestroyWindow(x, w);
        XSync(x, False);
    }
    Atom atom(const char* name) const { return XInternAtom(x, name, False); }

    ::Window panel(std::optional<std::vector<long>> strut, bool partial, bool dockType) {
        const ::Window w = XCreateSimpleWindow(x, root, 0, 0, 1280, 40, 0, 0, 0);
        // Xlib takes format 32 data as an array of long, even where long has 64 bits. The values
        // run left, right, top, bottom; the partial form adds a start and end for each edge,
        // twelve in all.
        if (strut)
            XChangeProperty(x, w, atom(partial ? "_NET_WM_STRUT_PARTIAL" : "_NET_WM_STRUT"), XA_CARDINAL, 32,
                            PropModeReplace, reinterpret_cast<unsigned char*>(strut->data()), int(strut->size()));
        if (dockType) {
            long type = long(atom("_NET_WM_WINDOW_TYPE_DOCK"));
            XChangeProperty(x, w, atom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(&type), 1);
        }
        XMapWindow(x, w);
        clients.push_back(w);
        // The whole list is written again each time, so a second panel would be listed beside the
        // first.
        std::vector<long> list(clients.begin(), clients.end());
        XChangeProperty(x, root, atom("_NET_CLIENT_LIST"), XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(list.data()), int(list.size()));
        XSync(x, False);
        return w;
    }
    void publishWorkArea(long x0, long y0, long w, long h) {
        long area[4] = {x0, y0, w, h};
        XChangeProperty(x, root, atom("_NET_WORKAREA"), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(area), 4);
        XSync(x, False);
    }
};

TEST(NotesOutOfPanelsOnXvfb, NotesKeepClearOfADockWhenTheDesktopPublishesNoUsableArea) {
    SHELL_NEEDS_DISPLAY();
    ASSERT_TRUE(platform::startWindowing());
    Display* x = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    // The toast's card sits 6 below the usable top, its window 22 above that.
    const int clearTop = -22;
    ASSERT_EQ(toastTop(x), clearTop) << "no panel: the whole screen is usable";

    struct Case {
        const char* name;
        std::optional<std::vector<long>> strut;
        bool partial;
        bool dockType;
        bool published;
        platform::Rect workArea;  // y up, as the notes see it
        int toastTop;
    };
    // The work areas count y from the bottom of an 800 high screen. A top strut of 40 leaves y 0
    // and height 760, and the toast's window moves to 40 - 22 = 18; a bottom strut of 48 gives y
    // 48 and leaves the toast at -22. The dock without a strut costs 32 at each end, 800 - 64 =
    // 736, although its window is 40 high.
    const Case cases[] = {
        {"a top panel's partial strut",
         std::vector<long>{0, 0, 40, 0, 0, 0, 0, 0, 0, 1279, 0, 0},
         true,
         true,
         false,
         {0, 0, 1280, 760},
         40 + clearTop},
        {"a bottom panel's older strut",
         std::vector<long>{0, 0, 0, 48},
         false,
         false,
         false,
         {0, 48, 1280, 752},
         clearTop},
        {"a dock that names no strut: a panel's height off the top and bottom",
         std::nullopt,
         false,
         true,
         false,
         {0, 32, 1280, 736},
         32 + clearTop},
        {"the desktop's published area stands",
         std::vector<long>{0, 0, 40, 0, 0, 0, 0, 0, 0, 1279, 0, 0},
         true,
         true,
         true,
         {0, 0, 1280, 800},
         clearTop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // Lives in its own block so that the panel is gone before the check for the whole
            // screen that follows.
            FakeDesktop desktop(x);
            desktop.panel(c.strut, c.partial, c.dockType);
            if (c.published) desktop.publishWorkArea(0, 0, 1280, 800);
            ASSERT_TRUE(
                shelltest::spinUntil([&] { return platform::currentScreens().front().workArea == c.workArea; }, 3))
                << "work area " << platform::currentScreens().front().workArea.y << " "
                << platform::currentScreens().front().workArea.height;
            EXPECT_EQ(toastTop(x), c.toastTop);
        }
        // The panel gone, the whole screen is usable again.
        EXPECT_TRUE(shelltest::spinUntil(
            [] {
                return platform::currentScreens().front().workArea == platform::Rect{0, 0, 1280, 800};
            },
            3));
    }
}

}  // namespace
}  // namespace plumi
