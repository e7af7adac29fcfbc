// The welcome's "Open Tamboro when I log in" follows whether this copy can be
// registered at all.

#include <gtest/gtest.h>

#include "Support/FakesWorld.hpp"
#include "../MenuBar/MenuTesting.hpp"
#include "Tamboro/System/Login/AutostartLoginItem.hpp"
#include "Tamboro/UI/Welcome/WelcomeView.hpp"

using namespace plumi;

TEST(WelcomeLogin, ACopyThatCannotRegisterKeepsTheSwitchOffAndSaysWhy) {
    menutest::resources();
    for (bool registrable : {true, false}) {
        SCOPED_TRACE(registrable);
        fakes::World world;
        AppModel& model = world.make();
        // Set before the page is built, because the switch's starting position is checked right
        // after construction and has to reflect it.
        world.login->registrable = registrable;
        WelcomeView page(model, false, [](bool) {});
        EXPECT_EQ(page.openAtLogin(), registrable);
        auto layout = menutest::layOut(page.body(), {680, 1100});
        EXPECT_EQ(layout.find("welcome.loginReason").has_value(), !registrable);
        if (!registrable)
            menutest::writePNG(platform::render(page.body(), {680, 900}, 1, menutest::renderTime,
                                                menutest::fixedEnvironment(), &menutest::resources()),
                               "welcome-login-unavailable.png");

        // Tapping the switch cannot turn on what would fail.
        ASSERT_TRUE(layout.control("welcome.login"));
        // When registration is possible this tap turns the switch from on to off; when it is not,
        // the switch was off and stays off. Both passes therefore meet the same expectations
        // below.
        layout.control("welcome.login")->actions->onTap();
        EXPECT_FALSE(page.openAtLogin());
        page.startBreaks();
        EXPECT_TRUE(world.login->sets.empty()) << "off and not registered: nothing to change";
        EXPECT_FALSE(model.loginItemError().has_value());
    }
}

TEST(WelcomeLogin, TheReasonNamesWhatStandsInTheWay) {
    const auto item = [](const char* dataFolder) {
        return AutostartLoginItem("/home/ada/.config/autostart", "/usr/bin/tamboro",
                                  [dataFolder](const char* name) -> const char* {
                                      // Wrapping the name in std::string compares the text; two
                                      // bare C strings would be compared by address.
                                      return std::string(name) == "PLUMI_DATA_DIR" ? dataFolder : nullptr;
                                  });
    };
    EXPECT_EQ(item(nullptr).unavailableReason(), app::LoginItem::notInstalled);
    // The paths are the same as above, so the data folder alone changes the reason, and it wins
    // over notInstalled.
    EXPECT_EQ(item("/tmp/scratch").unavailableReason(), app::LoginItem::ownFolder);
    // A refused registration comes back as text in the optional.
    EXPECT_EQ(item("/tmp/scratch").set(true), std::optional<std::string>(app::LoginItem::refusal));
}
