// Where no panel shows the app's item, the settings say what is true there:
// no time beside an icon nobody sees, no "menu bar" in the General page's
// line, and the way to the pause menu. Where a panel shows it, the texts stay.

#include <gtest/gtest.h>

#include "Support/SettingsWindowFixture.hpp"
#include "Tamboro/UI/MenuBar/StatusItem.hpp"
#include "Tamboro/UI/Settings/SettingsEnvironment.hpp"
#include "Tamboro/UI/Settings/SettingsPageInfo.hpp"

using namespace plumi;

namespace {

struct SwitchedTray final : TrayIcon {
    bool visible = true;
    void setIcon(std::shared_ptr<const platform::Image>) override {}
    void setTitle(const std::string&) override {}
    void setToolTip(const std::string&) override {}
    void setAccessibleLabel(const std::string&) override {}
    bool shown() const override { return visible; }
};

bool pageSays(testsupport::SettingsWindowFixture& page, SettingsPage tab, const std::string& text) {
    page.window.setTab(settingsui::rawValue(tab));
    // Every fold open: the Breaks page keeps its skipping rows under one.
    const platform::Environment all = platform::Environment().with(settingsui::settingsShowsAllKey, true);
    for (const auto& t : page.layout({settingsui::SettingsWindow::width, 6000}, all).texts())
        if (t.text == text) return true;
    return false;
}

}  // namespace

TEST(NoTrayTexts, TheSettingsSayWhatIsTrueWithAndWithoutATray) {
    struct Case {
        SettingsPage page;
        std::string withTray;
        std::optional<std::string> without;  // none: the same
    };
    const Case cases[] = {
        {SettingsPage::general, "Starting up, the menu bar, sounds, and work hours.",
         "Starting up, sounds, and work hours."},
        {SettingsPage::general, "Show time until the break in the menu bar", std::nullopt},
        {SettingsPage::general, "", "This desktop has no tray to show it in."},
        {SettingsPage::breaks, "From the pause menu, a few times a day.",
         "From the pause menu (start Tamboro again to open it), a few times a day."},
    };
    testsupport::SettingsWindowFixture page;
    auto owned = std::make_unique<SwitchedTray>();
    SwitchedTray* tray = owned.get();
    StatusItem item(page.model, StatusItem::Parts{.tray = std::move(owned)});
    page.model.statusItem = &item;
    page.model.sync();
    // The panel goes and comes while the window is open: the texts follow.
    for (const bool shown : {true, false, true}) {
        SCOPED_TRACE(shown ? "a panel shows the item" : "no tray");
        tray->visible = shown;
        tray->shownChanged();
        for (const Case& c : cases) {
            const std::string expected = shown ? c.withTray : c.without.value_or(c.withTray);
            const std::string other = shown ? c.without.value_or(c.withTray) : c.withTray;
            SCOPED_TRACE(expected.empty() ? other : expected);
            if (!expected.empty()) {
                EXPECT_TRUE(pageSays(page, c.page, expected));
            }
            if (!other.empty() && other != expected) {
                EXPECT_FALSE(pageSays(page, c.page, other));
            }
        }
    }
    page.model.detachPresenters();
}
