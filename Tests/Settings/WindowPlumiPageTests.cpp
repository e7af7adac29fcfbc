// The Plumi page: the name field starts on the mascot's name and every edit
// renames the mascot through the model.

#include <gtest/gtest.h>

#include "Support/BundledFonts.hpp"
#include "../AppModel/FakesWorld.hpp"
#include "Platform/Resources.hpp"
#include "Platform/View/Views.hpp"
#include "PlumiCore/Storage/Storage.hpp"
#include "Tamboro/UI/Settings/SettingsPageInfo.hpp"
#include "Tamboro/UI/Settings/SettingsWindow.hpp"

namespace plumi {
namespace {

using namespace settingsui;
using namespace platform;
using fakes::World;

ViewResources& resources() {
    testsupport::registerBundledFontsOnce();
    static ViewResources shared;
    return shared;
}

void typeKey(SettingsWindow& window, Time time, KeyEvent key) {
    ViewLayout layout(window.view(), {SettingsWindow::width, 900}, time, resources());
    auto field = layout.control(plumiNameField);
    ASSERT_TRUE(field);
    ASSERT_TRUE(field->actions && field->actions->onKey);
    EXPECT_TRUE(field->actions->onKey(key));
}

TEST(WindowPlumiPage, NameFieldOpensOnTheNameAndEditsRename) {
    World world;
    AppModel& model = world.make();
    model.renamePlumi("Mochi");
    SettingsWindow window{model, SettingsWindowServices{world.scheduler, &resources()}};
    EXPECT_EQ(window.text(plumiNameField), "");  // not on screen yet
    window.setTab(rawValue(SettingsPage::plumi));
    EXPECT_EQ(window.text(plumiNameField), "Mochi");

    typeKey(window, world.clock, KeyEvent{0x73, "s"});
    EXPECT_EQ(model.life().name, "Mochis");
    EXPECT_EQ(world.storage().loadLife().name, "Mochis");  // saved at once

    // Emptying the field names the mascot "Plumi"; the field stays empty.
    for (int i = 0; i < 6; ++i) typeKey(window, world.clock, KeyEvent{0xff08, ""});
    EXPECT_EQ(window.text(plumiNameField), "");
    EXPECT_EQ(model.life().name, "Plumi");

    // A rename elsewhere shows the next time the page comes on screen.
    model.renamePlumi("Bean");
    window.setTab(rawValue(SettingsPage::general));
    window.setTab(rawValue(SettingsPage::plumi));
    EXPECT_EQ(window.text(plumiNameField), "Bean");
}

TEST(WindowPlumiPage, DeepLinkToThePageFillsTheName) {
    World world;
    AppModel& model = world.make();
    model.renamePlumi("Pip");
    model.setSettingsTurn(SettingsTurn{SettingsPage::plumi, std::nullopt, std::nullopt, Uuid::random()});
    SettingsWindow window{model, SettingsWindowServices{world.scheduler, &resources()}};
    EXPECT_EQ(window.text(plumiNameField), "Pip");
}

}  // namespace
}  // namespace plumi
