// The Plumi page: the name field starts on the mascot's name and every edit
// renames the mascot through the model.

#include <gtest/gtest.h>

#include "Support/ViewResources.hpp"
#include "Support/FakesWorld.hpp"
#include "Platform/Resources.hpp"
#include "Platform/View/Views.hpp"
#include "PlumiCore/Mascot/PlumiBase.hpp"
#include "PlumiCore/Storage/Storage.hpp"
#include "Tamboro/UI/Settings/SettingsPageInfo.hpp"
#include "Tamboro/UI/Settings/SettingsWindow.hpp"

namespace plumi {
namespace {

using namespace settingsui;
using namespace platform;
using fakes::World;

ViewResources& plumiPageResources() { return testsupport::sharedViewResources(); }

// Each call lays out a fresh view, so a key acts on the field as the previous key left it. The key
// goes straight to the field's handler, with no focus involved. A failed ASSERT here returns from
// this helper only; the calling test carries on.
void typeKey(SettingsWindow& window, Time time, KeyEvent key) {
    ViewLayout layout(window.view(), {SettingsWindow::width, 900}, time, plumiPageResources());
    auto field = layout.control(plumiNameField);
    ASSERT_TRUE(field);
    ASSERT_TRUE(field->actions && field->actions->onKey);
    EXPECT_TRUE(field->actions->onKey(key));
}

TEST(WindowPlumiPage, NameFieldOpensOnTheNameAndEditsRename) {
    World world;
    AppModel& model = world.make();
    // Named before the window exists, so the name has to come from the model when the page is
    // shown, not from an edit in the field.
    model.renamePlumi("Mochi");
    SettingsWindow window{model, SettingsWindowServices{.scheduler = world.scheduler}};
    EXPECT_EQ(window.text(plumiNameField), "");  // not on screen yet
    window.setTab(rawValue(SettingsPage::plumi));
    EXPECT_EQ(window.text(plumiNameField), "Mochi");

    // The key lands after the existing text: "Mochi" and "s" give "Mochis".
    typeKey(window, world.clock, KeyEvent{0x73, "s"});
    EXPECT_EQ(model.life().name, "Mochis");
    EXPECT_EQ(world.storage().loadLife().name, "Mochis");  // saved at once

    // Emptying the field names the mascot "Plumi"; the field stays empty.
    for (int i = 0; i < 6; ++i) typeKey(window, world.clock, KeyEvent{0xff08, ""});
    // "Mochis" has six letters and the loop sends six keys, each to a new layout, so one key that
    // fails to delete leaves text here.
    EXPECT_EQ(window.text(plumiNameField), "");
    EXPECT_EQ(model.life().name, "Plumi");

    // A rename elsewhere shows the next time the page comes on screen.
    model.renamePlumi("Bean");
    // Plumi is already the current tab, so the test leaves for General first to make the page come
    // on screen anew.
    window.setTab(rawValue(SettingsPage::general));
    window.setTab(rawValue(SettingsPage::plumi));
    EXPECT_EQ(window.text(plumiNameField), "Bean");
}

TEST(WindowPlumiPage, DeepLinkToThePageFillsTheName) {
    World world;
    AppModel& model = world.make();
    model.renamePlumi("Pip");
    // Set before the window is built and with no setTab afterwards: the window must pick up the
    // waiting turn by itself and fill the field as a tab change does.
    model.setSettingsTurn(SettingsTurn{SettingsPage::plumi, std::nullopt, std::nullopt, Uuid::random()});
    SettingsWindow window{model, SettingsWindowServices{.scheduler = world.scheduler}};
    EXPECT_EQ(window.text(plumiNameField), "Pip");
}

TEST(WindowPlumiPage, StripAndFlavorsShowTheMascot) {
    World world;
    AppModel& model = world.make();
    SettingsWindow window{model, SettingsWindowServices{.scheduler = world.scheduler}};
    window.setTab(rawValue(SettingsPage::plumi));
    const Size size{SettingsWindow::width, 1400};
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const Environment env = Environment{}.with(colorSchemeKey, scheme);
        ViewLayout layout(window.view(), size, world.clock, plumiPageResources(), env);
        // The bound is inclusive: stage 0 comes before the first reveal step, so there is one more
        // square than there are steps.
        for (int i = 0; i <= PlumiDay::revealStepCount; ++i) {
            auto stage = layout.find("settings.plumi.stage." + std::to_string(i));
            ASSERT_TRUE(stage) << i;
            EXPECT_EQ(stage->frame.width, 64);
            EXPECT_EQ(stage->frame.height, 64);
        }
        for (PlumiBase base : dailyBases())
            EXPECT_TRUE(layout.find("settings.plumi.flavor." + std::string(rawValue(base)))) << rawValue(base);
        // Something is drawn in the first stage's square: its middle is not the card.
        auto first = layout.find("settings.plumi.stage.0");
        auto later = layout.find("settings.plumi.stage.6");
        // Same view, size, clock and environment as the layout, at scale 1, so the layout's frames
        // serve directly as pixel coordinates in the image.
        Image image = render(window.view(), size, 1, world.clock, env, &plumiPageResources());
        // Four pixels left of the square, at half its height: with a frame at x 100, column 96.
        const Pixel card = image.pixel(static_cast<int>(first->frame.x) - 4, static_cast<int>(first->frame.midY()));
        // Ten pixels below the centre, row 42 of 64. The later stage is sampled at the same
        // offset, so the two colours compare like for like.
        const Pixel mascot = image.pixel(static_cast<int>(first->frame.midX()),
                                         static_cast<int>(first->frame.midY()) + 10);
        const Pixel faded = image.pixel(static_cast<int>(later->frame.midX()),
                                        static_cast<int>(later->frame.midY()) + 10);
        EXPECT_NE(mascot, card);
        EXPECT_NE(faded, card);
        // Two blank squares would match the card, and two equally drawn stages would match each
        // other; the three checks together rule out both.
        EXPECT_NE(faded, mascot);
    }
}

}  // namespace
}  // namespace plumi
