// The settings window hosted as the app hosts it, driven by pointer and key
// events of the private X server: the Plumi's name is typed into its field
// and lands in plumi.json; the page scrolls no further than its content and
// starts at the top on another page; a timing menu opens under its button.

#include <fstream>
#include <sstream>

#include "Support/SettingsWindowInArea.hpp"
#include "ShownView.hpp"
#include "Tamboro/UI/Settings/SettingsPageInfo.hpp"
#include "Tamboro/UI/Settings/SettingsWindow.hpp"

using namespace plumi;
using namespace plumi::platform;
using namespace plumi::settingsui;
using namespace shelltest;

#ifdef TAMBORO_HAVE_XTEST
namespace {

// The window in an area, with its keys as the app hands them over.
struct HostedSettings : testsupport::SettingsWindowInArea {
    HostedSettings() {
        area->setKeyHandler([this](const KeyEvent& key) { return window.key(key); });
    }
    std::string file(const char* name) const {
        std::ifstream in(world.file(name));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

void wheel(SyntheticInput& user, unsigned button, int notches) {
    for (int i = 0; i < notches; ++i) {
        user.button(button, true);
        user.button(button, false);
    }
}

// Clicks `page`'s tab in the sidebar and waits until the page shows.
void clickTab(HostedSettings& s, ShownView& shown, SyntheticInput& user, SettingsPage page) {
    const Rect tab = shown.frame("settings.sidebar." + std::to_string(rawValue(page)));
    shown.click(user, {tab.midX(), tab.midY()});
    ASSERT_TRUE(spinUntil([&] { return shownPage(s.window.tab()) == page; }));
}

// Opens the "every" timing menu by a click and picks its "custom…", the
// menu's last item, until the stepper's "+" shows. `menu` gets the menu
// button's frame.
void openCustomStepper(HostedSettings& s, ShownView& shown, SyntheticInput& user, Rect& menu) {
    menu = shown.settledFrame("settings.quickEvery");
    shown.click(user, {menu.midX(), menu.midY()});
    ASSERT_TRUE(spinUntil([&] { return s.window.popoverShown() && shown.frame("settings.popover").width > 0; }));
    std::string custom;
    for (const std::string& id : s.area->lastLayout()->identities())
        if (id.rfind("settings.quickEvery.item.", 0) == 0) custom = id;
    ASSERT_FALSE(custom.empty());
    const Rect item = shown.settledFrame(custom);
    shown.click(user, {item.midX(), item.midY()});
    ASSERT_TRUE(spinUntil([&] { return shown.frame("settings.quickEvery.custom.more").width > 0; }));
}

}  // namespace

TEST(SettingsOnXvfb, AClickIntoTheNameFieldAndTypingRenamesThePlumiInItsFile) {
    SHELL_NEEDS_GTK();
    SyntheticInput user;
    NEEDS_XTEST(user);
    HostedSettings s;
    ShownView shown(*s.area, {SettingsWindow::width, SettingsWindow::minHeight});
    ASSERT_NO_FATAL_FAILURE(clickTab(s, shown, user, SettingsPage::plumi));
    // The field lies below the crew: the wheel brings it up.
    shown.hover(user, {500, 300});
    ASSERT_TRUE(spinUntil(
        [&] {
            const Rect f = shown.frame(plumiNameField);
            if (f.width > 0 && f.maxY() < SettingsWindow::minHeight - 20) return true;
            wheel(user, 5, 1);
            spinFor(0.05);
            return false;
        },
        10));
    // Notches still on their way move the page on: click where it rests.
    const Rect field = shown.settledFrame(plumiNameField);
    ASSERT_GT(field.width, 0);
    shown.click(user, {field.midX(), field.midY()});
    ASSERT_TRUE(spinUntil([&] { return s.area->interaction().focused == plumiNameField; }));
    user.key(XK_a, {XK_Control_L});
    user.type("bean");
    ASSERT_TRUE(spinUntil([&] { return s.model.life().name == "bean"; })) << s.model.life().name;
    EXPECT_NE(s.file("plumi.json").find("\"name\":\"bean\""), std::string::npos) << s.file("plumi.json");
}

TEST(SettingsOnXvfb, ThePageScrollsToItsEndAndAnotherPageStartsAtTheTop) {
    SHELL_NEEDS_GTK();
    SyntheticInput user;
    NEEDS_XTEST(user);
    HostedSettings s;
    ShownView shown(*s.area, {SettingsWindow::width, SettingsWindow::minHeight});
    // The Plumi page is taller than the window.
    ASSERT_NO_FATAL_FAILURE(clickTab(s, shown, user, SettingsPage::plumi));
    const std::string column = "settings.column";
    ASSERT_TRUE(spinUntil([&] { return shown.frame(column).height > SettingsWindow::minHeight; }));
    // The new page comes in with a transition: a wheel turned while it runs
    // has no page at rest to move.
    shown.settledFrame(column);
    shown.hover(user, {500, 300});
    wheel(user, 5, 60);
    // The column's end meets the window's bottom and stays there.
    ASSERT_TRUE(spinUntil([&] { return shown.frame(column).maxY() == SettingsWindow::minHeight; }))
        << shown.frame(column).maxY();
    wheel(user, 5, 3);
    // One notch back comes after those on the same connection: the column
    // ends one notch below the window's bottom only if they moved nothing.
    wheel(user, 4, 1);
    EXPECT_TRUE(spinUntil([&] {
        return shown.frame(column).maxY() == SettingsWindow::minHeight + ViewHost::wheelStep;
    })) << shown.frame(column).maxY();
    ASSERT_NO_FATAL_FAILURE(clickTab(s, shown, user, SettingsPage::general));
    EXPECT_TRUE(spinUntil([&] { return shown.frame(column).y == 0; })) << shown.frame(column).y;
}

TEST(SettingsOnXvfb, ATimingMenuOpensUnderItsButton) {
    SHELL_NEEDS_GTK();
    SyntheticInput user;
    NEEDS_XTEST(user);
    HostedSettings s;
    ShownView shown(*s.area, {SettingsWindow::width, SettingsWindow::minHeight});
    // The first pull-down of the first page.
    std::string menu;
    for (const std::string& id : s.area->lastLayout()->identities()) {
        if (menu.empty() && id.rfind("settings.", 0) == 0 && s.area->lastLayout()->control(id) &&
            id.find("Length") != std::string::npos)
            menu = id;
    }
    ASSERT_FALSE(menu.empty());
    const Rect button = shown.frame(menu);
    shown.click(user, {button.midX(), button.midY()});
    ASSERT_TRUE(spinUntil([&] { return s.window.popoverShown() && shown.frame("settings.popover").width > 0; }));
    const Rect box = shown.frame("settings.popover");
    // Lined up with the button, or moved in from the window's trailing edge.
    EXPECT_EQ(box.x, std::min(button.x, SettingsWindow::width - box.width));
    EXPECT_GE(box.y, button.maxY());
    EXPECT_LT(box.y, button.maxY() + 12);
    user.key(XK_Escape);
    EXPECT_TRUE(spinUntil([&] { return !s.window.popoverShown(); }));
}

TEST(SettingsOnXvfb, TheCustomStepperOpensUnderItsMenuAndReturnPressesSet) {
    SHELL_NEEDS_GTK();
    SyntheticInput user;
    NEEDS_XTEST(user);
    HostedSettings s;
    ShownView shown(*s.area, {SettingsWindow::width, SettingsWindow::minHeight});
    const double before = s.model.settings().workInterval;
    Rect menu;
    ASSERT_NO_FATAL_FAILURE(openCustomStepper(s, shown, user, menu));
    const Rect box = shown.frame("settings.popover");
    EXPECT_GE(box.y, menu.maxY());
    const Rect more = shown.settledFrame("settings.quickEvery.custom.more");
    // Return right after the click, before a frame shows the new step: "set"
    // still stores the step.
    shown.click(user, {more.midX(), more.midY()});
    user.key(XK_Return);
    ASSERT_TRUE(spinUntil([&] { return !s.window.popoverShown(); }));
    EXPECT_EQ(s.model.settings().workInterval, before + 60);
}

TEST(SettingsOnXvfb, TheCustomStepperIsReachedByTabNamedAndSteppedBySpace) {
    SHELL_NEEDS_GTK();
    SyntheticInput user;
    NEEDS_XTEST(user);
    HostedSettings s;
    ShownView shown(*s.area, {SettingsWindow::width, SettingsWindow::minHeight});
    const double before = s.model.settings().workInterval;
    Rect menu;
    ASSERT_NO_FATAL_FAILURE(openCustomStepper(s, shown, user, menu));
    const std::string more = "settings.quickEvery.custom.more";
    // Named for a screen reader, though it shows only a symbol.
    bool named = false;
    for (const auto& e : s.area->lastLayout()->accessibleElements())
        if (e.id == more) named = e.pressable && e.focusable && e.info.label == "More";
    EXPECT_TRUE(named) << more << " is not a named, focusable button";
    // One Tab at a time, each seen to land before the next: a second Tab
    // sent while the first is still queued would carry focus past the target.
    const auto tabTo = [&](const std::string& target, int most) {
        for (int i = 0; i < most && s.area->interaction().focused != target; ++i) {
            const auto from = s.area->interaction().focused;
            user.key(XK_Tab);
            if (!spinUntil([&] { return s.area->interaction().focused != from; })) return;
        }
    };
    // Tab reaches it, Space steps, Return sets.
    tabTo(more, 8);
    ASSERT_EQ(s.area->interaction().focused, more);
    user.key(XK_space);
    // Return presses the focused button; "set" is the next Tab stop.
    const std::string set = "settings.quickEvery.custom.set";
    tabTo(set, 4);
    ASSERT_EQ(s.area->interaction().focused, set);
    user.key(XK_Return);
    ASSERT_TRUE(spinUntil([&] { return !s.window.popoverShown(); }));
    EXPECT_EQ(s.model.settings().workInterval, before + 60);
}

#endif
