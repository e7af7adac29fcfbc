/*
 * Feeds hand-built MenuState values to the pure functions of MenuRules and compares the card, tag,
 * buttons, slot and words they return. No view is laid out and no clock runs: each rule sees only
 * the fields a test has set, with the rest at their defaults. Most tests walk a table of cases,
 * and several place two cases on either side of a threshold, so moving a limit in the rules means
 * moving the pair here. Where rules compete, a state sets more than one field at once to show
 * which wins.
 */
#include <gtest/gtest.h>

#include "Tamboro/UI/MenuBar/MenuState.hpp"

using namespace plumi;
using namespace plumi::MenuRules;

namespace {

// Flags such as canSnooze and dragging keep MenuState's defaults, so a test must set the ones its
// rule reads.
MenuState working(double left, std::optional<HoldReason> hold = std::nullopt) {
    MenuState s;
    s.phase = phase::Working{};
    s.secondsUntilBreak = left;
    s.breakTarget = 1200;
    s.hold = std::move(hold);
    return s;
}

MenuState paused(PauseReason reason) {
    MenuState s;
    s.phase = phase::Paused{std::move(reason)};
    return s;
}

}  // namespace

TEST(MenuRules, TheCardTurnsTheTimeColourInTheLastMinute) {
    // 60.4 still gives the plain card, so the time left is not rounded to the nearest second
    // before it is held against 60. A break overdue by 5 seconds keeps the time colour.
    const std::pair<double, Surface> cases[] = {
        {61, Surface::card},   {60.4, Surface::card}, {60, Surface::time},
        {59.2, Surface::time}, {0, Surface::time},    {-5, Surface::time},
    };
    for (const auto& [left, surface] : cases) EXPECT_EQ(countdownSurface(working(left)), surface) << left;
    // Ten seconds left would turn the card if time alone decided; a paused phase keeps it plain.
    MenuState off = paused(pause::Manual{});
    off.secondsUntilBreak = 10;
    EXPECT_EQ(countdownSurface(off), Surface::card);
}

TEST(MenuRules, ProgressOfTheWorkInterval) {
    // The share already worked: (1200 - 900) / 1200 = 0.25. With 1500 left the sum gives -0.25 and
    // with -10 left about 1.008, so both ends are clamped to 0 and 1.
    EXPECT_DOUBLE_EQ(progress(900, 1200), 0.25);
    EXPECT_DOUBLE_EQ(progress(1500, 1200), 0);
    EXPECT_DOUBLE_EQ(progress(-10, 1200), 1);
    // A zero or infinite interval and a time that is not a number all come out as 0, so the result
    // stays a finite share of the bar.
    EXPECT_DOUBLE_EQ(progress(900, 0), 0);
    EXPECT_DOUBLE_EQ(progress(900, std::numeric_limits<double>::infinity()), 0);
    EXPECT_DOUBLE_EQ(progress(std::nan(""), 1200), 0);
}

TEST(MenuRules, StatusCardInEveryState) {
    struct Case {
        const char* name;
        MenuState state;
        std::optional<std::string> label;
        std::string value;
        StatusCard::Value style;
    };
    MenuState onBreak;
    onBreak.phase = phase::OnBreak{};
    onBreak.statusLine = "On a break \u00B7 4:12 left";
    MenuState away = paused(pause::Away{Time{}});
    away.statusLine = "Away since 10:00 AM";
    // The pause ends at 1000 and now is 100, which leaves 900 seconds and reads 15:00. That
    // countdown goes with pauseEndsToday; the pause below, which leaves the flag unset, reads
    // "until tomorrow".
    MenuState today = paused(pause::Manual{Time{1000}});
    today.now = Time{100};
    today.pauseEndsToday = true;
    MenuState tomorrow = paused(pause::Manual{Time{100000}});
    MenuState offHours = paused(pause::OffHours{});
    offHours.backLine = "tomorrow at 9:00\u202FAM";
    MenuState stopped;
    stopped.phase = phase::Stopped{};
    // 12.2 seconds must read 0:13: a part of a second counts as a whole one, so the card does not
    // promise less time than is left.
    MenuState typing = working(0, hold::Typing{});
    typing.typingHoldLeft = 12.2;
    MenuState long_ = working(754);
    long_.upcomingKind = BreakKind::long_;
    // A smart hold takes over the card only once the break is due: at 0 seconds the card names
    // what it waits for, at 300 it still counts down from 5:00. A cooldown never takes it over
    // here and shows 0:00. An absent label means the value stands alone, as on a break or away.
    const Case cases[] = {
        {"on break", onBreak, std::nullopt, onBreak.statusLine, StatusCard::Value::title},
        {"away", away, std::nullopt, away.statusLine, StatusCard::Value::title},
        {"paused today", today, "Paused · resumes in", "15:00", StatusCard::Value::numeral},
        {"paused till tomorrow", tomorrow, "Paused", "until tomorrow", StatusCard::Value::title},
        {"paused till resumed", paused(pause::Manual{}), "Paused", "until you resume", StatusCard::Value::title},
        {"off hours", offHours, "Off hours · back", offHours.backLine, StatusCard::Value::title},
        {"stopped", stopped, "Plumi is off", "No breaks or nudges until you wake Plumi up.",
         StatusCard::Value::mutedCallout},
        {"typing", typing, "Break waits up to", "0:13", StatusCard::Value::numeral},
        {"call due", working(0, hold::Smart{SmartActivity::meeting("Zoom")}), "Break waits", "until your call ends",
         StatusCard::Value::waits},
        {"call with time left", working(300, hold::Smart{SmartActivity::meeting()}), "Quick break in", "5:00",
         StatusCard::Value::numeral},
        {"cooldown", working(0, hold::Cooldown{Time{5}}), "Quick break in", "0:00", StatusCard::Value::numeral},
        {"long break next", long_, "Long break in", "12:34", StatusCard::Value::numeral},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StatusCard card = statusCard(c.state);
        EXPECT_EQ(card.label, c.label);
        EXPECT_EQ(card.value, c.value);
        EXPECT_EQ(card.style, c.style);
    }
    // Waiting for a pause in typing does not replace the countdown; it only adds the mark that the
    // break may come later.
    MenuState waiting = working(300);
    waiting.waitingForPause = true;
    EXPECT_TRUE(statusCard(waiting).laterIfTyping);
    EXPECT_TRUE(statusCard(waiting).countdown);
}

TEST(MenuRules, HoldTags) {
    struct Case {
        MenuState state;
        std::optional<HoldTag> tag;
    };
    // Both states carry the same typing hold; the tag's word comes from the verb, and its help
    // changes with it.
    MenuState dragging = working(0, hold::Typing{});
    dragging.dragging = true;
    dragging.typingHoldVerb = "dragging";
    MenuState dictating = working(0, hold::Typing{});
    dictating.typingHoldVerb = "dictating";
    MenuState breather = working(40);
    breather.breatherAfter = SmartActivity::meeting();
    // The cooldown hold is set as well, to show that it does not hide the breather tag.
    MenuState breatherGame = working(40, hold::Cooldown{Time{9}});
    breatherGame.breatherAfter = SmartActivity::game("Celeste");
    // The tag does not wait for the break to be due: sharing shows it with 200 seconds left, while
    // the card is still counting. Forty seconds left with no hold and no breather gives no tag.
    const Case cases[] = {
        {working(0, hold::Smart{SmartActivity::meeting("Zoom")}),
         HoldTag{"call", "On a call in Zoom · the break will wait"}},
        {working(200, hold::Smart{SmartActivity::screenSharing()}),
         HoldTag{"sharing", SmartActivity::screenSharing().title() + " · the break will wait"}},
        {working(0, hold::Smart{SmartActivity::video()}),
         HoldTag{"video", SmartActivity::video().title() + " · the break will wait"}},
        {working(0, hold::Smart{SmartActivity::game("Celeste")}),
         HoldTag{"game", SmartActivity::game("Celeste").title() + " · the break will wait"}},
        {working(0, hold::Smart{SmartActivity::focusApp("Blender")}),
         HoldTag{"focus", SmartActivity::focusApp("Blender").title() + " · the break will wait"}},
        {dragging, HoldTag{"dragging", "The break starts when you let go"}},
        {dictating, HoldTag{"dictating", "The break starts when you pause dictating"}},
        {breather, HoldTag{"call ended", "Call's done · a short breather first"}},
        {breatherGame, HoldTag{"left game", "Out of the game · a short breather first"}},
        {working(40), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(holdTag(c.state), c.tag);
}

TEST(MenuRules, ActionsByPhase) {
    using A = Action;
    MenuState onBreak;
    onBreak.phase = phase::OnBreak{};
    MenuState stopped;
    stopped.phase = phase::Stopped{};
    // Snooze appears below ten minutes: 599 seconds offers it and 600 does not, with canSnooze set
    // in both.
    MenuState snoozable = working(599);
    snoozable.canSnooze = true;
    MenuState early = working(600);
    early.canSnooze = true;
    MenuState held = working(100, hold::Smart{SmartActivity::meeting()});
    held.canSnooze = true;
    // Copied after canSnooze was set, so the answered note is the one thing that takes Snooze
    // away.
    MenuState notWaiting = snoozable;
    notWaiting.notWaitingShown = true;
    MenuState cannot = working(100);
    // Being away is a paused phase, yet it gets the buttons of a working one, unlike a manual
    // pause, which offers only Resume.
    MenuState awaySnooze = paused(pause::Away{Time{}});
    awaySnooze.canSnooze = true;
    awaySnooze.secondsUntilBreak = 100;
    const std::pair<MenuState, std::vector<A>> cases[] = {
        {onBreak, {}},
        {stopped, {A::wake}},
        {paused(pause::Manual{}), {A::resume}},
        {paused(pause::OffHours{}), {A::breakNow}},
        {awaySnooze, {A::breakNow, A::pause, A::snooze}},
        {snoozable, {A::breakNow, A::pause, A::snooze}},
        {early, {A::breakNow, A::pause}},
        {held, {A::breakNow, A::pause}},
        {notWaiting, {A::breakNow, A::pause}},
        {cannot, {A::breakNow, A::pause}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(actionRow(cases[i].first), cases[i].second) << i;
}

TEST(MenuRules, Slot) {
    // The fields are added one by one and none is cleared, so each line shows the newest beating
    // those before it: the offer not to wait comes first, then the answered note, then the sharing
    // note.
    MenuState s = working(100);
    EXPECT_EQ(slot(s), Slot::none);
    s.shareKeepsWaitingNote = "You're sharing your screen too, so Plumi keeps waiting";
    EXPECT_EQ(slot(s), Slot::shareKeepsWaiting);
    s.notWaitingShown = true;
    EXPECT_EQ(slot(s), Slot::notWaiting);
    s.canIgnoreSmartPause = true;
    EXPECT_EQ(slot(s), Slot::dontWait);
}

TEST(MenuRules, WordsOfTheMenu) {
    // What is left is the limit less the skips used, 3 - 1 = 2, and stops at 0: three skips
    // against a limit of one would give -2. Without a limit no count is shown.
    EXPECT_EQ(skipNextTitle(Limit::unlimited(), 4), "Skip the next break");
    EXPECT_EQ(skipNextTitle(Limit::count(3), 1), "Skip the next break · 2 left today");
    EXPECT_EQ(skipNextTitle(Limit::count(3), 2), "Skip the next break · 1 left today");
    EXPECT_EQ(skipNextTitle(Limit::count(1), 3), "Skip the next break · 0 left today");

    EXPECT_EQ(crewHelp(std::nullopt), "This week's Plumis together, with your numbers");
    EXPECT_EQ(crewHelp(Recap::Period::week), "Last week's Plumis together, with your numbers");
    EXPECT_EQ(crewHelp(Recap::Period::month), "Last month's Plumis together, with your numbers");

    // The day starts with 2 rests, which is too few to name the personality; the third rest brings
    // it into the line.
    PlumiDay day("2026-12-14", PlumiBase::blackSesame, std::nullopt, 2, 0, 3);
    day.traits.personality = PlumiPersonality::particular;
    EXPECT_EQ(flavorLine(day), "Black Sesame");
    day.rests = 3;
    EXPECT_EQ(flavorLine(day), "Black Sesame · particular");
}

TEST(MenuRules, TodaysNumbers) {
    // Every summary carries 900 seconds away, so away time leaking into the rest would show: 240 +
    // 900 seconds would read 19 min rather than 4.
    auto summary = [](std::int64_t completed, double rest) {
        DaySummary s("2026-12-14");
        s.completed = completed;
        s.restTime = rest;
        s.awayTime = 900;
        return s;
    };
    // Ten minutes of rest without one completed break still shows nothing at all.
    EXPECT_TRUE(todayStats(summary(0, 600)).empty());
    // 59 seconds is short of a whole minute, so the rested figure is left out and the count stands
    // alone, in the singular.
    auto one = todayStats(summary(1, 59));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].value, "1");
    EXPECT_EQ(one[0].label, "break");
    auto three = todayStats(summary(3, 240));
    ASSERT_EQ(three.size(), 2u);
    EXPECT_EQ(three[0].label, "breaks");
    EXPECT_EQ(three[1].value, "4 min");
    EXPECT_EQ(three[1].label, "rested");
}
