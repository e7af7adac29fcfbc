// The open settings window draws again as the property rows say the pages
// read each property: at once for what they read whole, only when the
// glance moved for what they read through it, never for what they leave
// unread. Every row is tried, so a property added later is covered by its
// row alone. Then the moment's values as the model really changes them.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Support/SettingsWindowFixture.hpp"
#include "Tamboro/App/ModelProperty.hpp"
#include "Tamboro/UI/Settings/SettingsPageInfo.hpp"
#include "Tamboro/UI/Settings/SettingsWindow.hpp"

namespace plumi {
namespace windowrows {

using namespace settingsui;
using namespace platform;

const Size windowSize{SettingsWindow::width, SettingsWindow::minHeight};
constexpr double day = 24 * 3600;

// The window with its requests to draw again counted.
struct Counted : testsupport::SettingsWindowFixture {
    int redraws = 0;
    Counted() : SettingsWindowFixture([this](Services& services) { services.invalidate = [this] { ++redraws; }; }) {}

    // Whether announcing `property` asked for a new frame.
    bool redrawsOn(ModelProperty property) {
        const int before = redraws;
        model.registrar().announce(property);
        return redraws > before;
    }
    // Whether the page shows `id`, its folds open.
    bool shows(const std::string& id) {
        return layout(windowSize, Environment{}.with(settingsShowsAllKey, true)).find(id).has_value();
    }
};

std::string nameOf(ModelProperty property) { return "property " + std::to_string(static_cast<int>(property)); }

TEST(WindowFollowsTheRows, EachPropertyDrawsTheOpenWindowAgainAsItsRowSays) {
    for (const ModelPropertyRow& row : modelPropertyRows) {
        SCOPED_TRACE(nameOf(row.property));
        Counted f;
        (void)f.layout(windowSize);
        // An announcement that moved nothing the glance shows.
        EXPECT_EQ(f.redrawsOn(row.property), row.settingsPage == SettingsSight::whole);
        if (row.settingsPage != SettingsSight::glanced) continue;
        // The glance moved since the last frame (a new day): the next
        // announcement draws again.
        f.model.setNow(f.model.now() + day);
        EXPECT_TRUE(f.redrawsOn(row.property));
    }
}

TEST(WindowFollowsTheRows, WhatThePagesReadOfTheMomentShowsAtTheNextTick) {
    struct Case {
        const char* name;
        SettingsPage page;
        // Brings the model to the state before the change, a tick at a time.
        std::function<void(Counted&)> before;
        std::function<void(Counted&)> change;
        // What the page shows after the change, not before.
        const char* shows;
    };
    const auto call = [](Counted& f) {
        f.world.detector->answer = SmartActivity::meeting("Zoom");
        ASSERT_TRUE(f.world.tickUntil([&] { return f.model.canIgnoreSmartPause(); }));
    };
    const Case cases[] = {
        {"a call holds the break: the card offers not to wait", SettingsPage::smartPause, {}, call, "dontWait"},
        {"not waiting: the card says so", SettingsPage::smartPause, call,
         [](Counted& f) { f.model.ignoreSmartPause(); }, "notWaiting.tag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Counted f;
        f.window.setTab(rawValue(c.page));
        if (c.before) c.before(f);
        ASSERT_FALSE(f.shows(c.shows));
        const int redraws = f.redraws;
        c.change(f);
        f.world.tick();
        EXPECT_GT(f.redraws, redraws);
        EXPECT_TRUE(f.shows(c.shows));
    }
}

TEST(WindowFollowsTheRows, TheTimeAloneEndingANodDrawsAgainAndBareTicksDoNot) {
    Counted f;
    f.world.detector->answer = SmartActivity::meeting("Zoom");
    ASSERT_TRUE(f.world.tickUntil([&] { return f.model.canIgnoreSmartPause(); }));
    f.model.ignoreSmartPause();
    ASSERT_EQ(f.model.mood(), PlumiMood::nodding);
    (void)f.layout(windowSize);
    // The nod runs out with the time: the tick whose time changes the mood
    // draws again, and every other tick draws nothing.
    bool ended = false;
    for (int i = 0; i < 30 && !ended; ++i) {
        const int redraws = f.redraws;
        f.world.tick();
        ended = f.model.mood() != PlumiMood::nodding;
        EXPECT_EQ(f.redraws > redraws, ended) << "tick " << i;
        (void)f.layout(windowSize);
    }
    EXPECT_TRUE(ended) << "the nod never ended";
}

}  // namespace windowrows
}  // namespace plumi
