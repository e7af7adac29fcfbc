// The old-style (XEmbed) tray icon that stands in when the session has no
// StatusNotifier watcher: its label reaches a tray that takes the icon in,
// and nothing is sent while none shows it. Under a private Xvfb that the
// tests start and stop themselves, with a tray of the test's own; skipped
// when Xvfb is not installed.

#include <gtest/gtest.h>

#include "Support/GtkOnPrivateDisplay.hpp"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Image.hpp"
#include "Tamboro/UI/MenuBar/LinuxStatusItem.hpp"

// X11 last: its macros would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace plumi {
namespace {

using testsupport::pump;
using testsupport::pumpUntil;

constexpr double deadline = 10;

// A system tray on a connection of its own, as a panel runs one: it owns the
// screen's tray selection, hears the icons that ask to dock and takes them in.
class FakeTray {
public:
    explicit FakeTray(const std::string& display) : x_(XOpenDisplay(display.c_str())) {}
    ~FakeTray() { stop(); }
    // The tray ends as a panel that crashes does: the server destroys its
    // windows, and with them an icon it took in without keeping it in its
    // save-set (as this one does).
    void stop() {
        if (x_) XCloseDisplay(x_);
        x_ = nullptr;
    }
    FakeTray(const FakeTray&) = delete;
    FakeTray& operator=(const FakeTray&) = delete;

    bool start() {
        if (!x_) return false;
        const ::Window root = DefaultRootWindow(x_);
        manager_ = XCreateSimpleWindow(x_, root, 0, 0, 200, 40, 0, 0, 0);
        XMapWindow(x_, manager_);
        const Atom selection = atom("_NET_SYSTEM_TRAY_S0");
        XSetSelectionOwner(x_, selection, manager_, CurrentTime);
        XEvent notice{};
        notice.xclient.type = ClientMessage;
        notice.xclient.window = root;
        notice.xclient.message_type = atom("MANAGER");
        notice.xclient.format = 32;
        notice.xclient.data.l[0] = CurrentTime;
        notice.xclient.data.l[1] = long(selection);
        notice.xclient.data.l[2] = long(manager_);
        XSendEvent(x_, root, False, StructureNotifyMask, &notice);
        XFlush(x_);
        return true;
    }

    // The window of the icon that asked to dock, once one did.
    std::optional<::Window> dockRequest() {
        XEvent e;
        while (XCheckTypedWindowEvent(x_, manager_, ClientMessage, &e)) {
            if (e.xclient.message_type == atom("_NET_SYSTEM_TRAY_OPCODE") && e.xclient.data.l[1] == 0)
                icon_ = ::Window(e.xclient.data.l[2]);
        }
        return icon_;
    }

    // Takes the icon in as XEmbed says: into the tray's window, then told so.
    void embed(::Window icon) {
        XReparentWindow(x_, icon, manager_, 0, 0);
        XMapWindow(x_, icon);
        XEvent notice{};
        notice.xclient.type = ClientMessage;
        notice.xclient.window = icon;
        notice.xclient.message_type = atom("_XEMBED");
        notice.xclient.format = 32;
        notice.xclient.data.l[0] = CurrentTime;
        notice.xclient.data.l[1] = 0;  // embedded
        notice.xclient.data.l[3] = long(manager_);
        notice.xclient.data.l[4] = 0;  // the protocol's version
        XSendEvent(x_, icon, False, NoEventMask, &notice);
        XFlush(x_);
    }

    // The icon window's title as the tray reads it.
    std::string title(::Window icon) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::string text;
        if (XGetWindowProperty(x_, icon, atom("_NET_WM_NAME"), 0, 1024, False, atom("UTF8_STRING"), &type, &format,
                               &count, &after, &data) == Success &&
            data && format == 8)
            text.assign(reinterpret_cast<const char*>(data), count);
        if (data) XFree(data);
        return text;
    }

private:
    Atom atom(const char* name) { return XInternAtom(x_, name, False); }

    Display* x_;
    ::Window manager_ = 0;
    std::optional<::Window> icon_;
};

// The tray icon made while no session bus answers: no StatusNotifier
// watcher, so the old icon stands in. The bus address is as it was after.
std::unique_ptr<TrayIcon> makeTrayIconWithoutWatcher() {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string savedBus = bus ? bus : "";
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tamboro-test-bus", 1);
    std::unique_ptr<TrayIcon> icon = makeTrayIcon();
    if (bus) setenv("DBUS_SESSION_BUS_ADDRESS", savedBus.c_str(), 1);
    else unsetenv("DBUS_SESSION_BUS_ADDRESS");
    return icon;
}

using TrayIconOnXvfb = testsupport::GtkDisplaySuite;

TEST_F(TrayIconOnXvfb, ATrayThatTakesTheIconInGetsItsLabelAndEachChange) {
    // No session bus: no StatusNotifier watcher, so the old icon stands in.
    std::unique_ptr<TrayIcon> icon = makeTrayIconWithoutWatcher();
    ASSERT_FALSE(icon->showsTitle()) << "the old tray icon stands in";
    icon->setAccessibleLabel("Tamboro, Quick break in 19:44");
    icon->setToolTip("Tamboro \u2014 Quick break in 19:44");

    FakeTray tray(displayName());
    ASSERT_TRUE(tray.start());
    std::optional<::Window> docked;
    ASSERT_TRUE(pumpUntil([&] { return (docked = tray.dockRequest()).has_value(); }, deadline))
        << "the icon asks to dock";

    // Asked to dock but not yet taken in: no tray shows it, nothing is sent.
    icon->setAccessibleLabel("Tamboro, Quick break in 19:43");
    pump(0.2);
    EXPECT_NE(tray.title(*docked), "Tamboro, Quick break in 19:43");

    tray.embed(*docked);
    EXPECT_TRUE(pumpUntil([&] { return tray.title(*docked) == "Tamboro, Quick break in 19:43"; }, deadline))
        << "taken in, it shows the label as it is then";
    for (const char* label : {"Tamboro, Quick break in 19:42", "Tamboro, Paused"}) {
        icon->setAccessibleLabel(label);
        EXPECT_TRUE(pumpUntil([&] { return tray.title(*docked) == label; }, deadline)) << label;
    }
    icon.reset();
    pump(0.1);
}

// A panel that crashes or restarts takes the icon's window along (its tray
// did not keep it): the app goes on, the icon is no longer shown, and the
// next tray that comes takes a new icon in, which gets the label.
TEST_F(TrayIconOnXvfb, ATrayThatGoesAwayLeavesTheAppRunningAndTheNextTrayGetsTheIcon) {
    std::unique_ptr<TrayIcon> icon = makeTrayIconWithoutWatcher();
    int changes = 0;
    icon->shownChanged = [&changes] { ++changes; };
    icon->setIcon(std::make_shared<const platform::Image>(22, 22, 1));
    icon->setAccessibleLabel("Tamboro, Quick break in 19:44");

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        FakeTray tray(displayName());
        ASSERT_TRUE(tray.start());
        std::optional<::Window> docked;
        ASSERT_TRUE(pumpUntil([&] { return (docked = tray.dockRequest()).has_value(); }, deadline))
            << "the icon asks to dock";
        tray.embed(*docked);
        ASSERT_TRUE(pumpUntil([&] { return icon->shown(); }, deadline)) << "taken in";
        const std::string label = "Tamboro, Quick break in 19:4" + std::to_string(round);
        icon->setAccessibleLabel(label);
        EXPECT_TRUE(pumpUntil([&] { return tray.title(*docked) == label; }, deadline)) << label;

        const int before = changes;
        tray.stop();
        // Labels and pictures go on changing while the window goes.
        for (int i = 0; i < 20 && icon->shown(); ++i) {
            icon->setAccessibleLabel("Tamboro, Quick break in 19:3" + std::to_string(i % 10));
            icon->setIcon(std::make_shared<const platform::Image>(22, 22, 1));
            pump(0.05);
        }
        EXPECT_TRUE(pumpUntil([&] { return !icon->shown() && changes > before; }, deadline))
            << "the icon still reads as shown";
    }
    icon.reset();
    pump(0.1);
}

}  // namespace
}  // namespace plumi
