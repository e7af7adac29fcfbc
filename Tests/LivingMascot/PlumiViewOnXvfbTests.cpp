// The living mascot in a real window, under a private Xvfb server that the
// tests start and stop themselves; skipped when Xvfb is not installed.

#include <gtest/gtest.h>

#include "Support/GtkOnPrivateDisplay.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "LivingMascotSupport.hpp"
#include "Platform/Host/HostWindow.hpp"
#include "Platform/Host/ScreenSpace.hpp"
#include "Tamboro/Plumi/PlumiView.hpp"
#include "Tamboro/Plumi/WindowSightGtk.hpp"

// X11 last: its macros would clash with the headers above.
#include <gtk/gtk.h>
#include <X11/Xlib.h>
#ifdef TAMBORO_HAVE_XTEST
#include <X11/extensions/XTest.h>
#endif
#undef None
#undef Bool
#undef Status

namespace plumi {
namespace {

using namespace plumi::testing;
using platform::HostWindow;
using platform::HostWindowOptions;
using testsupport::pump;
using testsupport::pumpUntil;

// How the mascot learns its window: handed the top-level window by hand, or
// lent its own view widget inside the window, as every host of the app is.
enum class Lending { byHand, byTheApp };

class PlumiViewOnXvfb : public testsupport::GtkDisplaySuite, public ::testing::WithParamInterface<Lending> {
protected:
    void SetUp() override {
        testsupport::GtkDisplaySuite::SetUp();
        if (GetParam() == Lending::byTheApp) lendHostWindowsToMascots();
    }
    void TearDown() override { platform::ViewHost::setWindowValuesMaker(nullptr); }

    // A window showing an idle, pokable Plumi that knows its window.
    struct MascotWindow {
        std::shared_ptr<PlumiViewState> state = std::make_shared<PlumiViewState>();
        HostWindow host;
        MascotWindow(platform::Point origin, Lending lending)
            : host(
                  HostWindowOptions{.size = {160, 160}},
                  [state = state] {
                      return PlumiView(PlumiViewInputs{.day = sampleDay(), .mood = PlumiMood::idle, .pokable = true},
                                       state);
                  },
                  sharedResources()) {
            if (lending == Lending::byHand)
                host.setEnvironment(platform::Environment{}.with(viewWindowKey, gtkViewWindow(host.widget())));
            host.setFrameOrigin(origin);
        }
    };
};

INSTANTIATE_TEST_SUITE_P(Lendings, PlumiViewOnXvfb, ::testing::Values(Lending::byHand, Lending::byTheApp),
                         [](const ::testing::TestParamInfo<Lending>& info) {
                             return info.param == Lending::byHand ? "ByHand" : "ByTheApp";
                         });

TEST_P(PlumiViewOnXvfb, RedrawsWhileShownAndStopsWhenHidden) {
    MascotWindow w({200, 200}, GetParam());
    w.host.show();
    // About 30 frames a second; a loaded machine gets there later, not never.
    EXPECT_TRUE(pumpUntil([&] { return w.host.drawCount() > 6u; }, 10));
    EXPECT_TRUE(w.state->inSight());
    EXPECT_TRUE(w.host.frameClockRunning());

    w.host.hide();
    pump(0.2);
    EXPECT_FALSE(w.state->inSight());
    const std::uint64_t hidden = w.host.drawCount();
    pump(2.0);
    EXPECT_EQ(w.host.drawCount(), hidden);  // no redraws for two seconds
    EXPECT_FALSE(w.host.frameClockRunning());

    w.host.show();
    EXPECT_TRUE(pumpUntil([&] { return w.host.drawCount() > hidden + 5; }, 10));
    EXPECT_TRUE(w.state->inSight());
    w.host.hide();
}

TEST_P(PlumiViewOnXvfb, StopsWhileFullyCoveredAndGoesOnWhenUncovered) {
    MascotWindow w({200, 200}, GetParam());
    w.host.show();
    pump(0.4);
    ASSERT_TRUE(w.state->inSight());

    // A bigger window on top of it, covering it entirely.
    HostWindow cover(
        HostWindowOptions{.size = {300, 300}, .transparent = false},
        [] { return platform::Fill(platform::ShapeStyle::foreground()); }, sharedResources());
    cover.setFrameOrigin({150, 150});
    cover.show();
    pump(0.4);
    EXPECT_FALSE(w.state->inSight());
    const std::uint64_t covered = w.host.drawCount();
    pump(2.0);
    EXPECT_EQ(w.host.drawCount(), covered);
    EXPECT_FALSE(w.host.frameClockRunning());

    cover.hide();
    EXPECT_TRUE(pumpUntil([&] { return w.state->inSight() && w.host.drawCount() > covered + 5; }, 10));
    w.host.hide();
}

TEST_P(PlumiViewOnXvfb, LooksTowardThePointer) {
    MascotWindow w({200, 200}, GetParam());
    w.host.show();
    pump(0.3);
    const std::shared_ptr<ViewWindow> window = w.state->sight().window();
    ASSERT_TRUE(window);
    // The window counts the pointer's moves, so the mascot need not look on its own.
    const std::optional<std::uint64_t> movesBefore = window->pointerMoves();
    ASSERT_TRUE(movesBefore);
    Display* x = XOpenDisplay(displayName().c_str());
    ASSERT_NE(x, nullptr);
    // Far to the right of the window, at its height (y down on the display),
    // moved as a user's device moves it (a warp, followed more slowly,
    // where XTest is missing).
#ifdef TAMBORO_HAVE_XTEST
    XTestFakeMotionEvent(x, -1, 1200, 800 - 280, 0);
#else
    XWarpPointer(x, 0, DefaultRootWindow(x), 0, 0, 0, 0, 1200, 800 - 280);
#endif
    XFlush(x);
    XCloseDisplay(x);
#ifdef TAMBORO_HAVE_XTEST
    EXPECT_TRUE(pumpUntil([&] { return window->pointerMoves() > movesBefore; }, 10));
#endif
    const platform::Point there = platform::currentScreenSpace().pointToUp({1200, 800 - 280});
    ASSERT_TRUE(pumpUntil([&] { return window->pointerOnScreen() == there; }, 10));
    const PlumiPose pose = plumiViewPose(
        PlumiViewInputs{.day = sampleDay(), .mood = PlumiMood::idle, .pokable = true, .calm = true}, *w.state,
        platform::Environment{}, Time{1000});
    EXPECT_GT(pose.look, 0.9);
    EXPECT_NEAR(pose.lookY, 0, 0.05);
    w.host.hide();
}

}  // namespace
}  // namespace plumi
