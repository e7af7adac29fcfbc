// The menu-bar time where the panel cannot show it: an old-style tray
// (XEmbed) shows only the icon, and the General page's row says so.

#include <gtest/gtest.h>

#include "Support/SettingsWindowFixture.hpp"
#include "Tamboro/UI/MenuBar/StatusItem.hpp"
#include "Tamboro/UI/Settings/SettingsPageInfo.hpp"

using namespace plumi;

namespace {

// Lays out the General settings page against a fake tray that either shows titles or only an icon,
// and looks for the note about the missing time. The status item owns the tray and the model's
// sync brings the title to it, while the page's texts are searched for the exact sentence.
struct Tray final : TrayIcon {
    bool titles = true;
    std::string title;
    void setIcon(std::shared_ptr<const platform::Image>) override {}
    void setTitle(const std::string& t) override { title = t; }
    void setToolTip(const std::string&) override {}
    void setAccessibleLabel(const std::string&) override {}
    bool showsTitle() const override { return titles; }
};

}  // namespace

TEST(MenuBarTimeRow, SaysSoWhereThePanelShowsOnlyTheIcon) {
    const std::string note = "This panel shows only the icon. Point at it for the time.";
    for (const bool titles : {true, false}) {
        SCOPED_TRACE(titles ? "a panel that shows the time" : "an XEmbed tray");
        testsupport::SettingsWindowFixture page;
        auto tray = std::make_unique<Tray>();
        tray->titles = titles;
        // Kept because the item takes ownership below; valid only while the item lives.
        Tray* shown = tray.get();
        StatusItem item(page.model, StatusItem::Parts{.tray = std::move(tray)});
        page.model.statusItem = &item;
        page.model.sync();
        // Expected for both trays: the title is set even where the panel cannot show it.
        EXPECT_FALSE(shown->title.empty()) << "the timer is on by default";

        page.window.setTab(settingsui::rawValue(SettingsPage::general));
        bool found = false;
        for (const auto& t : page.layout({settingsui::SettingsWindow::width, 4000}).texts())
            found = found || t.text == note;
        EXPECT_EQ(found, !titles);
        // The item is destroyed before the page and its model, so the model is detached while the
        // item still exists.
        page.model.detachPresenters();
    }
}
