// The sidebar's selection pill: a click on another page slides it there on
// the navigation spring, frame by frame; with Reduce Motion it moves at once.

#include <gtest/gtest.h>

#include "Support/ViewResources.hpp"
#include "Support/SettingsWindowFixture.hpp"
#include "Platform/View/Views.hpp"
#include "PlumiCore/Motion/MotionSpring.hpp"
#include "Tamboro/UI/Settings/SettingsPageInfo.hpp"
#include "Tamboro/UI/Settings/SettingsWindow.hpp"

namespace plumi {
namespace {

using namespace settingsui;
using namespace platform;

ViewResources& resources() { return testsupport::sharedViewResources(); }

// Frames one after another with the view state a host keeps between them.
struct Frames : testsupport::SettingsWindowFixture {
    ViewStateStore store;
    bool reduceMotion = false;

    ViewLayout at(Time t) {
        const Environment env = rootEnvironment(
            Environment{}.with(viewStateKey, &store).with(reduceMotionKey, reduceMotion), t, 1);
        ViewLayout layout(window.view(), {SettingsWindow::width, SettingsWindow::minHeight}, t, resources(), env);
        store.endFrame();
        return layout;
    }
    static double pillY(const ViewLayout& layout) { return layout.find("settings.sidebar.pill")->visualFrame.y; }
    static double rowY(const ViewLayout& layout, SettingsPage page) {
        return layout.find("settings.sidebar." + std::to_string(rawValue(page)))->frame.y;
    }
    // A click in the middle of a row, found by hit-testing.
    static void click(const ViewLayout& layout, SettingsPage page) {
        testsupport::clickThroughHitTest(layout, "settings.sidebar." + std::to_string(rawValue(page)));
    }
};

TEST(SidebarMotion, ThePillSlidesToTheClickedPageOnTheSpring) {
    Frames f;
    const Time t0 = f.world.clock;
    ViewLayout first = f.at(t0);
    const double from = Frames::rowY(first, SettingsPage::breaks);
    const double to = Frames::rowY(first, SettingsPage::general);
    EXPECT_DOUBLE_EQ(Frames::pillY(first), from);

    Frames::click(first, SettingsPage::general);
    const Motion::Spring spring{0.3, 0.86};
    for (double t : {0.0, 0.04, 0.1, 0.2, 0.35}) {
        ViewLayout frame = f.at(t0 + t);
        EXPECT_NEAR(Frames::pillY(frame), from + (to - from) * spring.value(t), 1e-3) << "at " << t;
        EXPECT_TRUE(frame.frameInterval()) << "the host draws frames while it moves, at " << t;
    }
    ViewLayout rest = f.at(t0 + spring.settleTime() + 0.01);
    EXPECT_DOUBLE_EQ(Frames::pillY(rest), to);
}

TEST(SidebarMotion, WithReduceMotionThePillMovesAtOnce) {
    Frames f;
    f.reduceMotion = true;
    const Time t0 = f.world.clock;
    ViewLayout first = f.at(t0);
    Frames::click(first, SettingsPage::plumi);
    ViewLayout next = f.at(t0 + 0.02);
    EXPECT_DOUBLE_EQ(Frames::pillY(next), Frames::rowY(next, SettingsPage::plumi));
}

}  // namespace
}  // namespace plumi
