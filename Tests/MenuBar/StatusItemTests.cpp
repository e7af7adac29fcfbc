/*
 * Checks the menu bar item's behaviour without a real panel or window. The title and mood rules
 * are tested as tables; the rest runs a StatusItem on a fake world, with a recording tray and a
 * recording popover in place of the real ones. Input goes in through the tray's activated,
 * toggle(), refresh() or the model, and results are read from what the recorders kept. To see the
 * popover, a test lays out the content callback it was shown with; such a layout holds the
 * controls of that moment, so tests lay out again after a change, except where the countdown is
 * meant to move by itself.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Support/FakesWorld.hpp"
#include "Tamboro/App/Format.hpp"
#include "MenuTesting.hpp"
#include "Tamboro/UI/Design/Surface.hpp"
#include "Tamboro/UI/MenuBar/FittingSize.hpp"
#include "Tamboro/UI/MenuBar/MenuView.hpp"
#include "Tamboro/UI/MenuBar/StatusItem.hpp"
#include "Tamboro/UI/MenuBar/StatusItemRules.hpp"

using namespace plumi;
using MenuBarIcon::Mood;

namespace {

// Only the start and the length are set, which is enough for a time left: start plus duration
// minus now.
ActiveBreak breakFrom(Time start, double duration) {
    ActiveBreak b;
    b.startedAt = start;
    b.duration = duration;
    return b;
}

// Every call is appended, repeated values included, so a vector's size counts the calls and back()
// is what the panel would show now.
struct RecordingTray final : TrayIcon {
    std::vector<std::shared_ptr<const platform::Image>> icons;
    std::vector<std::string> titles, toolTips, labels;
    void setIcon(std::shared_ptr<const platform::Image> icon) override { icons.push_back(std::move(icon)); }
    void setTitle(const std::string& t) override { titles.push_back(t); }
    void setToolTip(const std::string& t) override { toolTips.push_back(t); }
    void setAccessibleLabel(const std::string& t) override { labels.push_back(t); }
};

// Stands in for the window: it keeps the content callback without calling it, counts redraw
// requests and stores menus so that a test can run an item by its index.
struct RecordingPopover final : PopoverWindow {
    bool open = false;
    int shows = 0, invalidations = 0;
    platform::Point anchor;
    std::function<platform::View()> content;
    std::vector<std::vector<platform::MenuItemSpec>> menus;
    void show(std::function<platform::View()> c, platform::Point at) override {
        content = std::move(c);
        anchor = at;
        open = true;
        ++shows;
    }
    void close() override {
        // Closing a closed popover must not report didClose a second time. The flag is cleared
        // before the callback, so a shown() asked from inside it already answers false. didClose
        // is called unchecked and has to be set by then.
        if (!open) return;
        open = false;
        didClose();
    }
    bool shown() const override { return open; }
    void invalidate() override { ++invalidations; }
    void popUpMenu(std::vector<platform::MenuItemSpec> items) override { menus.push_back(std::move(items)); }
};

// Joins a fake world to a StatusItem. tray and popover point into objects the item's parts own, so
// they are good only while the item lives. item is declared last and thus destroyed first, while
// the world it was built on still stands.
struct Rig {
    fakes::World world;
    RecordingTray* tray = nullptr;
    RecordingPopover* popover = nullptr;
    // The process in front as the item sees it; a test changes it and calls refresh() to play an
    // app switch.
    std::optional<long> front = 42;
    std::unique_ptr<StatusItem> item;

    explicit Rig(std::optional<PlumiSettings> settings = std::nullopt) {
        // Settings and the welcomed life are saved before world.make(), so that they are in place
        // when the model is set up.
        if (settings) world.saveSettings(*settings);
        world.saveWelcomedLife();
        world.make();
        StatusItem::Parts parts;
        auto t = std::make_unique<RecordingTray>();
        // The raw pointer has to be taken before the move, which leaves t empty.
        tray = t.get();
        parts.tray = std::move(t);
        auto p = std::make_unique<RecordingPopover>();
        popover = p.get();
        parts.popover = std::move(p);
        // Reads front at each call, so later changes are seen. It holds this, so a Rig must stay
        // where it was built.
        parts.frontApp = [this] { return front; };
        // Any number other than front's 42 will do; a test that sets front to 7 means this app
        // itself.
        parts.ownProcess = 7;
        item = std::make_unique<StatusItem>(*world.model, std::move(parts));
        world.model->statusItem = item.get();
    }
};

// The popover opened from the panel item and laid out once, as its window
// lays it out; its frames are the layout's later steps.
platform::ViewLayout openCardLayout(Rig& rig) {
    // The same call a click in the panel makes, with the point the popover should hang from.
    rig.tray->activated({640, 24});
    EXPECT_TRUE(rig.item->popoverShown());
    // The content is built twice, once to measure it and once to lay it out at that size. The
    // layout starts at the world's clock, so times given to advance() are on that clock too.
    const platform::Size size = fittingSize(rig.popover->content(), menutest::resources());
    return platform::ViewLayout(rig.popover->content(), size, rig.world.clock, menutest::resources());
}

bool showsText(const platform::ViewLayout& layout, const std::string& text) {
    const auto texts = layout.texts();
    // Compares whole texts, so a count such as 9:59 is not found inside 19:59.
    return std::any_of(texts.begin(), texts.end(), [&](const auto& t) { return t.text == text; });
}

}  // namespace

TEST(StatusItemRules, MoodByPhaseAndTimeLeft) {
    const Phase working = phase::Working{};
    // The phase decides first: on a break, paused or stopped, the 100 seconds left play no part.
    // While working, nothing left means due. Otherwise x is the share of the target already used,
    // 1 - left / target, and the level is x × 6 cut to a whole number: 900 of 1200 left gives
    // 0.25, then 1.5, so level 1. A zero or infinite target and more left than the target all come
    // out as level 0.
    const std::tuple<Phase, double, double, Mood> cases[] = {
        {phase::OnBreak{}, 100, 1200, Mood::onBreak()},
        {phase::Paused{pause::Manual{}}, 100, 1200, Mood::paused()},
        {phase::Paused{pause::OffHours{}}, 100, 1200, Mood::paused()},
        {phase::Stopped{}, 100, 1200, Mood::paused()},
        {working, 0, 1200, Mood::due()},
        {working, -3, 1200, Mood::due()},
        {working, 1, 1200, Mood::awake(5)},     // x × 6 = 5.995
        {working, 900, 1200, Mood::awake(1)},   // 1.5
        {working, 1100, 1200, Mood::awake(0)},  // 0.5
        {working, 1500, 1200, Mood::awake(0)},  // more left than the target
        {working, 100, 0, Mood::awake(0)},
        {working, 100, std::numeric_limits<double>::infinity(), Mood::awake(0)},
    };
    for (const auto& [phase, left, target, mood] : cases)
        EXPECT_EQ(StatusItemRules::mood(phase, left, target), mood) << describe(phase) << " " << left;
}

TEST(StatusItemRules, Titles) {
    using In = StatusItemRules::TitleInputs;
    // The breaks in the table are set against this moment. One begun at 900 for 300 seconds ends
    // at 1200, which leaves 200 seconds, or 3:20; one begun at 600 ended at 900 and stays at 0:00.
    const Time now = Time{1000};
    // Kept apart because it fills the sixth field, the word for the activity, which comes back
    // with a capital letter.
    In typing{phase::Working{}, 0, hold::Typing{}, now, true, "dictating"};
    // The fields are phase, seconds left, hold, now and whether the timer is shown. A hold's word
    // appears only once the time has run out: a meeting with 300 seconds left still reads 5m. A
    // cooldown has no word of its own and falls back to the clock. Away and off hours leave the
    // title empty, unlike a manual pause.
    const std::pair<In, std::string> cases[] = {
        {In{phase::OnBreak{breakFrom(Time{900}, 300)}, 0, std::nullopt, now, true}, "3:20"},
        {In{phase::OnBreak{breakFrom(Time{600}, 300)}, 0, std::nullopt, now, true}, "0:00"},  // ended: never negative
        {In{phase::Paused{pause::Manual{}}, 0, std::nullopt, now, true}, "Paused"},
        {In{phase::Paused{pause::Away{now}}, 0, std::nullopt, now, true}, ""},
        {In{phase::Paused{pause::OffHours{}}, 0, std::nullopt, now, true}, ""},
        {In{phase::Stopped{}, 0, std::nullopt, now, true}, "Off"},
        {In{phase::Working{}, 0, hold::Smart{SmartActivity::meeting()}, now, true}, "Call"},
        {In{phase::Working{}, 0, hold::Smart{SmartActivity::screenSharing()}, now, true}, "Sharing"},
        {In{phase::Working{}, 0, hold::Smart{SmartActivity::video()}, now, true}, "Video"},
        {In{phase::Working{}, 0, hold::Smart{SmartActivity::game("G")}, now, true}, "Game"},
        {In{phase::Working{}, 0, hold::Smart{SmartActivity::focusApp("F")}, now, true}, "Focus"},
        {typing, "Dictating"},
        {In{phase::Working{}, 300, hold::Smart{SmartActivity::meeting()}, now, true}, "5m"},  // time still left
        {In{phase::Working{}, 0, hold::Cooldown{now}, now, true}, "0:00"},
        {In{phase::Working{}, 42, std::nullopt, now, true}, "0:42"},
        {In{phase::Working{}, 701, std::nullopt, now, true}, "12m"},
        // The timer off: only the off and paused words.
        {In{phase::Working{}, 701, std::nullopt, now, false}, ""},
        {In{phase::Stopped{}, 0, std::nullopt, now, false}, "Off"},
        {In{phase::Paused{pause::Manual{now + 60}}, 0, std::nullopt, now, false}, "Paused"},
        {In{phase::Paused{pause::Away{now}}, 0, std::nullopt, now, false}, ""},
        {In{phase::Paused{pause::OffHours{}}, 0, std::nullopt, now, false}, ""},
    };
    // The row's index goes into the message, as several rows expect the same text.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(StatusItemRules::title(cases[i].first), cases[i].second) << i;
    EXPECT_EQ(StatusItemRules::toolTip("Next break in 12 min"), "Tamboro \u2014 Next break in 12 min");
    EXPECT_EQ(StatusItemRules::accessibleLabel("Next break in 12 min"), "Tamboro, Next break in 12 min");
}

TEST(StatusItem, RefreshSendsOnlyWhatChanged) {
    Rig rig;
    // Building the item has already sent a first set of values, so later sizes are compared with
    // these counts and not with zero.
    const auto icons = rig.tray->icons.size();
    const auto titles = rig.tray->titles.size();
    const auto labels = rig.tray->labels.size();
    ASSERT_GE(icons, 1u);
    // The first label is the bare name; the status line joins it only in later ones.
    EXPECT_EQ(rig.tray->labels.front(), "Tamboro");
    // Nothing in the world moves between these two refreshes, so any new icon, title or label
    // would be a needless resend.
    rig.item->refresh();
    rig.item->refresh();
    EXPECT_EQ(rig.tray->icons.size(), icons);
    EXPECT_EQ(rig.tray->titles.size(), titles);
    EXPECT_EQ(rig.tray->labels.size(), labels);
    EXPECT_GE(rig.tray->toolTips.size(), 3u);  // the tooltip is set on every refresh
    EXPECT_EQ(rig.tray->toolTips.back(), "Tamboro \u2014 " + rig.world.model->statusLine());
    EXPECT_EQ(rig.item->lastAccessibleLabel(), "Tamboro, " + rig.world.model->statusLine());

    // Turning the engine off changes the icon and the title.
    rig.world.model->toggleRunning();
    // No refresh() is called here: the change in the model has to reach the item by itself.
    EXPECT_EQ(rig.item->lastTitle(), "Off");
    EXPECT_EQ(rig.tray->titles.back(), "Off");
    EXPECT_GT(rig.tray->icons.size(), icons);
}

TEST(StatusItem, AClickOpensAndClosesThePopover) {
    Rig rig;
    rig.tray->activated({640, 24});
    ASSERT_TRUE(rig.item->popoverShown());
    EXPECT_EQ(rig.popover->anchor.x, 640);
    // The content is the menu at its width, drawn from the model, on a
    // sticker whose shadow block adds its lift.
    const auto size = fittingSize(rig.popover->content(), menutest::resources());
    EXPECT_DOUBLE_EQ(size.width, MenuView::width + rawValue(Lift::raised));
    // A bare tick draws nothing again (the card's countdown reads it by
    // itself); a change the popover shows draws it again.
    rig.world.ticks(3);
    EXPECT_EQ(rig.popover->invalidations, 0);
    rig.world.model->toggleRunning();
    // At least one, since how many redraws a single change asks for is left open.
    EXPECT_GE(rig.popover->invalidations, 1);
    rig.tray->activated({640, 24});
    EXPECT_FALSE(rig.item->popoverShown());
}

TEST(StatusItem, TheOpenCardCountsDownByItselfAfterEachTick) {
    Rig rig;
    // This one layout is kept through the ticks below; laying out again would show the new count
    // without proving anything.
    platform::ViewLayout layout = openCardLayout(rig);
    ASSERT_TRUE(rig.item->popoverShown());
    const auto shows = [&](const std::string& text) { return showsText(layout, text); };
    const std::string before = Format::clock(rig.world.model->secondsUntilBreak());
    ASSERT_TRUE(shows(before)) << before;
    rig.world.ticks(2);
    const std::string after = Format::clock(rig.world.model->secondsUntilBreak());
    // Without a changed text the check after the step would pass on the old count as well.
    ASSERT_NE(after, before);
    // The card's next step reads the model again; the window is not laid out anew.
    ASSERT_TRUE(layout.advance(rig.world.clock + 1, {}));
    EXPECT_TRUE(shows(after)) << after;
    // No redraw was asked for, so the new count can only have come from the layout's own step.
    EXPECT_EQ(rig.popover->invalidations, 0);
}

// A mascot's frame that comes after the tick shows the new count: the
// line needs no frame of its own, a fifth of a second later, each second.
TEST(StatusItem, AFrameDrawnAfterTheTickShowsTheNewCount) {
    Rig rig;
    platform::ViewLayout layout = openCardLayout(rig);
    ASSERT_TRUE(rig.item->popoverShown());
    const auto shows = [&](const std::string& text) { return showsText(layout, text); };
    // The steps below are timed from the moment of layout, not from the clock after the tick.
    const Time laidOut = rig.world.clock;
    const std::string before = Format::clock(rig.world.model->secondsUntilBreak());
    ASSERT_TRUE(shows(before)) << before;
    // Before the tick is due a frame keeps the line as it is.
    ASSERT_TRUE(layout.advance(laidOut + 0.5, {}));
    EXPECT_TRUE(shows(before)) << before;
    rig.world.tick();
    const std::string after = Format::clock(rig.world.model->secondsUntilBreak());
    ASSERT_NE(after, before);
    // 1.05 seconds lies after the tick but before the 1.2 at which a frame of the line's own would
    // come, so the new count must come with this frame.
    ASSERT_TRUE(layout.advance(laidOut + 1.05, {}));
    EXPECT_TRUE(shows(after)) << after;
    EXPECT_EQ(rig.popover->invalidations, 0);
}

TEST(StatusItem, AClickOutsideKeepsTheItemFromReopeningAtOnce) {
    Rig rig;
    rig.item->toggle();
    ASSERT_TRUE(rig.item->popoverShown());
    // Goes through the callback the item set on the popover, which closes it and starts the guard
    // against reopening.
    rig.popover->clickedOutside();
    EXPECT_FALSE(rig.item->popoverShown());
    // The guard still holds after 0.5 seconds and is over after 0.6. The refused toggle in between
    // must not start it afresh, or the last one would be refused too.
    rig.world.wait(0.5);
    rig.item->toggle();  // the same click, reaching the item
    EXPECT_FALSE(rig.item->popoverShown());
    rig.world.wait(0.1);
    rig.item->toggle();
    EXPECT_TRUE(rig.item->popoverShown());
}

TEST(StatusItem, AnotherAppComingToTheFrontClosesThePopover) {
    Rig rig;
    // Opening remembers the app in front, 42 by default, and each refresh compares the current one
    // with it.
    rig.item->toggle();
    rig.front = 7;  // this app itself
    rig.item->refresh();
    EXPECT_TRUE(rig.item->popoverShown());
    rig.front = 42;  // the app that was in front
    rig.item->refresh();
    EXPECT_TRUE(rig.item->popoverShown());
    // Neither this app nor the one remembered at opening, so the user has moved on and the popover
    // closes.
    rig.front = 99;
    rig.item->refresh();
    EXPECT_FALSE(rig.item->popoverShown());
    // Closing from another app leaves no reopen guard.
    rig.item->toggle();
    // No time has passed since the closing, so a guard like the one after an outside click would
    // have refused this toggle.
    EXPECT_TRUE(rig.item->popoverShown());
}

TEST(StatusItem, MenuActionsReachTheModel) {
    Rig rig;
    int settingsOpened = 0;
    std::optional<Recap::Period> collage;
    // Other kinds are ignored, so the counter speaks for the settings window alone.
    rig.item->openWindow = [&](AppWindowKind kind) {
        if (kind == AppWindowKind::settings) ++settingsOpened;
    };
    rig.item->openCollage = [&](Recap::Period p, Time) { collage = p; };
    rig.item->toggle();
    auto layout = menutest::layOut(rig.popover->content(), {350, 700});
    // Holds layout by reference, so after each reassignment it finds the new controls. An ASSERT
    // in here leaves only the lambda, not the test. The tap action is called directly, without a
    // pointer or a hit test.
    auto press = [&](const char* id) {
        auto control = layout.control(id);
        ASSERT_TRUE(control.has_value()) << id;
        control->actions->onTap();
    };
    press("menu.settings");
    EXPECT_EQ(settingsOpened, 1);
    EXPECT_FALSE(rig.item->popoverShown());

    // toggle() opens the popover again only because the press before it closed it; the same holds
    // for the one ahead of the break button.
    rig.item->toggle();
    layout = menutest::layOut(rig.popover->content(), {350, 700});
    press("menu.crew");
    EXPECT_EQ(collage, Recap::Period::week);

    // Break now closes the popover before the break screen comes up.
    rig.item->toggle();
    layout = menutest::layOut(rig.popover->content(), {350, 700});
    press("menu.breakNow.main");
    EXPECT_FALSE(rig.item->popoverShown());
    EXPECT_TRUE(rig.world.onBreak());
    // Exactly one show: the break screen must not be asked for twice by one press.
    EXPECT_EQ(rig.world.overlay.shows.size(), 1u);
}

// A window row with a footer button is in the popover under its id, reads as
// its word, and opens its own window after closing the popover.
TEST(StatusItem, EveryWindowRowWithAFooterButtonOpensItsWindow) {
    Rig rig;
    std::vector<AppWindowKind> opened;
    rig.item->openWindow = [&](AppWindowKind kind) { opened.push_back(kind); };
    int listed = 0;
    // The rows come from the app's own table, so a window added there with a footer button is
    // covered without a change here.
    for (const WindowMenuEntry& entry : windowMenus()) {
        if (!entry.inStatusItem()) continue;
        ++listed;
        const std::string id(entry.footerId);
        SCOPED_TRACE(id);
        // Each pass begins with the popover closed by the previous row's tap, so this opens it.
        rig.item->toggle();
        const auto layout = menutest::layOut(rig.popover->content(), {350, 700});
        const auto elements = layout.accessibleElements();
        const auto it = std::find_if(elements.begin(), elements.end(), [&](const auto& e) { return e.id == id; });
        ASSERT_NE(it, elements.end());
        EXPECT_EQ(it->info.label, entry.footerHelp);
        auto control = layout.control(id);
        ASSERT_TRUE(control.has_value());
        control->actions->onTap();
        EXPECT_FALSE(rig.item->popoverShown());
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened.front(), entry.kind);
        // Emptied for the next row, whose check expects exactly one opened window.
        opened.clear();
    }
    // Keeps the test from passing when no row has a footer button and the loop checks nothing.
    EXPECT_GT(listed, 0);
}

TEST(StatusItem, PopUpMenusHoldTheirItems) {
    PlumiSettings settings;
    // These values show up in the menus below: 20 seconds in the quick break's title, and the
    // allowance of 3 in the line for skipping the next break.
    settings.shortBreakDuration = 20;
    settings.allowSkipInAdvance = true;
    settings.advanceSkipsPerDay = Limit::count(3);
    Rig rig(settings);
    rig.world.tick();
    rig.item->toggle();
    auto layout = menutest::layOut(rig.popover->content(), {350, 700});
    layout.control("menu.pause")->actions->onTap();
    ASSERT_EQ(rig.popover->menus.size(), 1u);
    std::vector<std::string> titles;
    // A divider is kept as a dash, so positions in titles match the indexes used to run an item.
    for (const auto& item : rig.popover->menus.back()) titles.push_back(item.separator ? "-" : item.title);
    // Counting the divider, index 3 is the "1 hour" entry, the one run next.
    EXPECT_EQ(titles, (std::vector<std::string>{"Skip the next break · 3 left today", "-", "30 minutes", "1 hour",
                                                "2 hours", "Until tomorrow", "Until I resume"}));
    // Pausing leaves the popover open and shows the new state.
    rig.popover->menus.back()[3].action();
    EXPECT_TRUE(rig.item->popoverShown());
    EXPECT_TRUE(std::holds_alternative<phase::Paused>(rig.world.model->phase()));

    // The pause has changed the card: the resume button pressed further down is looked up in this
    // layout.
    layout = menutest::layOut(rig.popover->content(), {350, 700});
    layout.control("menu.more")->actions->onTap();
    titles.clear();
    for (const auto& item : rig.popover->menus.back()) titles.push_back(item.separator ? "-" : item.title);
    // No restart while paused.
    EXPECT_EQ(titles, (std::vector<std::string>{"Turn Plumi off", "-", "Quit Tamboro"}));

    layout.control("menu.resume")->actions->onTap();
    EXPECT_TRUE(rig.world.working());
    // Working again, so the layout from the pause is out of date and the break choices need a new
    // one.
    layout = menutest::layOut(rig.popover->content(), {350, 700});
    layout.control("menu.breakNow.choices")->actions->onTap();
    titles.clear();
    for (const auto& item : rig.popover->menus.back()) titles.push_back(item.separator ? "-" : item.title);
    EXPECT_EQ(titles,
              (std::vector<std::string>{"Quick break · 20 sec", "Long break · 5 min", "-", "Break · 2 min",
                                        "Break · 5 min", "Break · 10 min", "Break · 15 min", "Break · 30 min"}));
    rig.popover->menus.back()[5].action();  // Break · 10 min
    ASSERT_TRUE(rig.world.onBreak());
    // Ten minutes are 600 seconds. std::get throws for any other phase, which is why the break is
    // asserted first.
    EXPECT_EQ(std::get<phase::OnBreak>(rig.world.model->phase()).activeBreak.duration, 600);
    // A length picked from the list is a custom break, not the quick or the long one offered above
    // it.
    EXPECT_EQ(std::get<phase::OnBreak>(rig.world.model->phase()).activeBreak.kind, BreakKind::custom);
}

TEST(StatusItem, EveryControlOfThePopoverIsNamedAndReachedByTab) {
    struct Case {
        const char* what;
        bool paused;
    };
    // The card has different controls while running and while paused, so both are walked, each
    // with a world of its own.
    for (const Case c : {Case{"running", false}, Case{"paused", true}}) {
        SCOPED_TRACE(c.what);
        Rig rig;
        // No end time: the pause lasts until it is resumed, so the tick below cannot end it.
        if (c.paused) rig.world.model->pause(std::nullopt);
        rig.world.tick();
        rig.item->toggle();
        auto layout = menutest::layOut(rig.popover->content(), {350, 700});
        const auto order = layout.focusableControls();
        int pressable = 0;
        for (const auto& e : layout.accessibleElements()) {
            if (!e.pressable) continue;
            ++pressable;
            EXPECT_FALSE(e.info.label.empty()) << e.id << " has no name";
            // A disabled control still needs a name but may be left out of Tab's order.
            if (e.enabled) {
                EXPECT_NE(std::find(order.begin(), order.end(), e.id), order.end()) << e.id << " is out of Tab's reach";
            }
        }
        // A floor, so that a layout with hardly any controls cannot pass for lack of anything to
        // check.
        EXPECT_GE(pressable, 4);
        // The icon-only buttons read as the word their tooltip shows.
        for (const auto& button : {std::pair{"menu.settings", "Settings"}, std::pair{"menu.more", "More"}}) {
            const std::string id = button.first, name = button.second;
            // Held in a local because the iterator found next points into it.
            const auto elements = layout.accessibleElements();
            auto it = std::find_if(elements.begin(), elements.end(), [&](const auto& e) { return e.id == id; });
            ASSERT_NE(it, elements.end()) << id;
            EXPECT_EQ(it->info.label, name);
        }
    }
}
