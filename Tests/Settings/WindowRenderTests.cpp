// The settings window drawn off screen: every page in light and dark, and a
// deep link that switches the page, unfolds it, scrolls and flashes the row.

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include "Support/ViewResources.hpp"
#include "Support/SettingsWindowFixture.hpp"
#include "Platform/Fonts.hpp"
#include "Platform/Resources.hpp"
#include "Platform/View/Views.hpp"
#include "Tamboro/UI/Settings/SettingsPageInfo.hpp"
#include "Tamboro/UI/Settings/SettingsWindow.hpp"

namespace plumi {
namespace {

using namespace settingsui;
using namespace platform;
using fakes::World;

// Layout and drawing both go through this accessor, so the checks measure with the same resources
// the pictures are painted with.
ViewResources& renderResources() { return testsupport::sharedViewResources(); }

using Fixture = testsupport::SettingsWindowFixture;

TEST(WindowRender, EveryPageInLightAndDark) {
    Fixture f;
    const Size size{SettingsWindow::width, 900};
    for (SettingsPage page : allSettingsPages) {
        f.window.setTab(rawValue(page));
        for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            // The layout and the picture share this environment, root, size and clock, so the PNG
            // shows exactly what the checks looked at.
            const Environment env = Environment{}.with(colorSchemeKey, scheme).with(settingsShowsAllKey, true);
            View root = f.window.view();
            ViewLayout layout(root, size, f.world.clock, renderResources(), env);
            auto sidebar = layout.find("settings.sidebar");
            // A failed ASSERT leaves the whole test, so the pages and schemes after it are neither
            // checked nor drawn.
            ASSERT_TRUE(sidebar);
            EXPECT_EQ(sidebar->frame.width, SettingsWindow::sidebarWidth);
            auto top = layout.find("settings.top");
            ASSERT_TRUE(top);
            // An equality, not a one-way check: a header missing on another page fails just as an
            // extra one on the plumi page does.
            EXPECT_EQ(layout.find("settings.header.plumi").has_value(), page != SettingsPage::plumi);
            Image image = render(root, size, 1, f.world.clock, env, &renderResources());
            // Title and scheme together make the file name, so two pages with the same title would
            // overwrite each other's picture.
            const std::string name = std::string("SettingsPage-") + pageInfo(page).title +
                                     (scheme == ColorScheme::dark ? "-dark" : "-light") + ".png";
            auto path = testsupport::rendersFolder("SettingsRenders") / name;
            std::string error;
            ASSERT_TRUE(image.writePNG(path, &error)) << error;
            std::cout << "wrote " << path.string() << "\n";
        }
    }
}

TEST(WindowRender, DeepLinkSelectsUnfoldsScrollsAndFlashes) {
    Fixture f;
    // One string serves three times: as the row the turn asks for, as the value the highlight
    // takes, and as the id the layout is searched for.
    const std::string row = "Hide them from screenshots, recordings, and shares";
    f.model.setSettingsTurn(SettingsTurn{SettingsPage::reminders, row, std::nullopt, Uuid::random()});
    // No time has to pass for this part: the page is switched and unfolded and the stored turn is
    // used up before the scheduler moves. Only the highlight waits.
    EXPECT_EQ(f.window.tab(), 1);
    EXPECT_FALSE(f.model.settingsTurn().has_value());
    EXPECT_TRUE(f.window.unfolded().count(SettingsPage::reminders));
    EXPECT_FALSE(f.window.highlight());
    // The flash is on at 0.4 s and over by 0.4 + 1.6 = 2.0 s, so the picture and the layout below
    // must be made between the two steps.
    f.world.scheduler->advance(0.4);
    EXPECT_EQ(f.window.highlight(), row);
    const Size size{SettingsWindow::width, 640};
    Image image = render(f.window.view(), size, 1, f.world.clock, {}, &renderResources());
    std::string error;
    ASSERT_TRUE(image.writePNG(testsupport::rendersFolder("SettingsRenders") / "SettingsDeepLink.png", &error))
        << error;
    ViewLayout layout(f.window.view(), size, f.world.clock, renderResources());
    auto lit = layout.find(row);
    ASSERT_TRUE(lit);
    // Strict at both ends: the row must lie wholly between 0 and 640, so a row cut by either edge
    // fails.
    EXPECT_GT(lit->visualFrame.y, 0);
    EXPECT_LT(lit->visualFrame.y + lit->visualFrame.height, size.height);
    f.world.scheduler->advance(1.6);
    EXPECT_FALSE(f.window.highlight());
}

TEST(WindowRender, TurnStoredBeforeTheWindowIsHandledWhenItIsMade) {
    // Built from a bare World because the fixture already holds a window, and here the turn must
    // be stored before any window exists to hear of it.
    World world;
    AppModel& model = world.make();
    model.setSettingsTurn(SettingsTurn{SettingsPage::general, std::nullopt, std::nullopt, Uuid::random()});
    SettingsWindow window(model, SettingsWindowServices{.scheduler = world.scheduler});
    EXPECT_EQ(window.tab(), 3);
    EXPECT_FALSE(model.settingsTurn().has_value());
}

}  // namespace
}  // namespace plumi
