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

#include "Support/StandInTray.hpp"

namespace plumi {
namespace {

using testsupport::pump;
using testsupport::pumpUntil;
using testsupport::StandInTray;

constexpr double deadline = 10;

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

    StandInTray tray(displayName());
    ASSERT_TRUE(tray.running());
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
        StandInTray tray(displayName());
        ASSERT_TRUE(tray.running());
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
