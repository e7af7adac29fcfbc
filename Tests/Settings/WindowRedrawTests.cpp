// When the settings window draws again: a bare tick of the model lays
// nothing out again (the sidebar's status line reads the model by itself),
// while a switch the user flips, or a change of the moment the window
// shows (a pause, Plumi turned off), draws it at once. Off screen, and in a
// real window on a private X server.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "Support/SettingsWindowFixture.hpp"
#include "Support/SettingsWindowInArea.hpp"
#include "Support/ViewResources.hpp"
#include "Platform/Host/ViewArea.hpp"
#include "Platform/View/Views.hpp"
#include "Tamboro/UI/Settings/SettingsPageInfo.hpp"
#include "Tamboro/UI/Settings/SettingsWindow.hpp"

// Last: X11's names would clash with the headers above.
#include "Support/GtkOnPrivateDisplay.hpp"

namespace plumi {
namespace {

using namespace settingsui;
using namespace platform;

const Size windowSize{SettingsWindow::width, SettingsWindow::minHeight};
const std::string meetingsSwitch = "settings.sp.meetings";

bool showsText(const ViewLayout& layout, const std::string& text) {
    const auto texts = layout.texts();
    return std::any_of(texts.begin(), texts.end(), [&](const InspectedText& t) { return t.text == text; });
}

// The window with its requests to draw again counted.
struct Counted : testsupport::SettingsWindowFixture {
    int redraws = 0;
    Counted()
        : SettingsWindowFixture([this](Services& services) { services.invalidate = [this] { ++redraws; }; }) {}
};

TEST(WindowRedraw, BareTicksDrawNothingAgainAndTheStatusLineReadsThemItself) {
    Counted f;
    ViewLayout layout = f.layout(windowSize);
    const std::string before = f.model.statusLine();
    ASSERT_TRUE(showsText(layout, before)) << before;
    const int redraws = f.redraws;
    f.world.ticks(5);
    EXPECT_EQ(f.redraws, redraws);
    const std::string after = f.model.statusLine();
    ASSERT_NE(after, before);
    // The line's next step shows the new time without a new layout.
    ASSERT_TRUE(layout.advance(f.world.clock + 1, {}));
    EXPECT_TRUE(showsText(layout, after)) << after;
    EXPECT_FALSE(showsText(layout, before));
}

TEST(WindowRedraw, AFlippedSwitchDrawsAgainAtOnce) {
    Counted f;
    f.window.setTab(rawValue(SettingsPage::smartPause));
    const ViewLayout layout = f.layout(windowSize);
    const int redraws = f.redraws;
    const bool was = f.model.settings().smartPauseMeetings;
    testsupport::clickThroughHitTest(layout, meetingsSwitch);
    EXPECT_NE(f.model.settings().smartPauseMeetings, was);
    EXPECT_GT(f.redraws, redraws);
}

TEST(WindowRedraw, AChangeOfTheMomentThatShowsDrawsAgain) {
    struct Case {
        const char* name;
        std::function<void(AppModel&)> change;
        // A control the window shows after it, if one tells.
        const char* shows;
    };
    const Case cases[] = {
        {"a pause puts the sidebar's Plumi to sleep", [](AppModel& m) { m.pause(std::nullopt); }, nullptr},
        {"Plumi turned off", [](AppModel& m) { m.toggleRunning(); }, "settings.wake"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Counted f;
        (void)f.layout(windowSize);
        const int redraws = f.redraws;
        c.change(f.model);
        f.world.tick();
        EXPECT_GT(f.redraws, redraws);
        if (c.shows) {
            EXPECT_TRUE(f.layout(windowSize).control(c.shows));
        }
    }
}

// The window hosted as the app hosts it, in a top-level window.
class WindowRedrawOnXvfb : public testsupport::GtkDisplaySuite {
protected:
    struct Hosted : testsupport::SettingsWindowInArea {
        GtkWidget* top = gtk_window_new(GTK_WINDOW_TOPLEVEL);

        Hosted() {
            area->setSize(windowSize);
            gtk_container_add(GTK_CONTAINER(top), area->widget());
            gtk_widget_show_all(top);
        }
        ~Hosted() {
            gtk_widget_destroy(top);
            testsupport::pump(0.05);
        }
        // Frames that laid the whole window out again.
        std::uint64_t wholeDraws() const { return area->drawCount() - area->partialDrawCount(); }
        Point middleOf(const std::string& id) const {
            const auto control = area->lastLayout()->control(id);
            return control ? control->frame.center() : Point{-1, -1};
        }
    };
};

TEST_F(WindowRedrawOnXvfb, TicksDrawOnlyTheStatusLineAndAClickDrawsTheWindow) {
    Hosted h;
    h.window.setTab(rawValue(SettingsPage::smartPause));
    ASSERT_TRUE(testsupport::pumpUntil([&] { return h.area->lastLayout() && h.area->lastLayout()->control(meetingsSwitch); }, 20));
    // The first frames settle (the mascots learn their window and size):
    // half a second passes without a whole frame.
    std::uint64_t whole = h.wholeDraws();
    for (int i = 0; i < 20; ++i) {
        testsupport::pump(0.5);
        if (h.wholeDraws() == whole) break;
        whole = h.wholeDraws();
    }
    for (int i = 0; i < 3; ++i) {
        h.world.tick();
        const std::string line = h.model.statusLine();
        EXPECT_TRUE(testsupport::pumpUntil([&] { return showsText(*h.area->lastLayout(), line); }, 10)) << line;
    }
    EXPECT_EQ(h.wholeDraws(), whole);

    const bool was = h.model.settings().smartPauseMeetings;
    const Point at = h.middleOf(meetingsSwitch);
    h.area->pointerMoved(at);
    h.area->pointerPressed(at);
    h.area->pointerReleased(at);
    EXPECT_NE(h.model.settings().smartPauseMeetings, was);
    EXPECT_TRUE(testsupport::pumpUntil([&] { return h.wholeDraws() > whole; }, 10));
}

}  // namespace
}  // namespace plumi
