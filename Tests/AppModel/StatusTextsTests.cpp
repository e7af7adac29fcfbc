/*
 * Pins the mood, the status line, the streak and the day's totals that StatusTexts works out from
 * plain values. The mood and line tests start from working(), a moment of work with 12:34 left,
 * and change only the fields a case is about, mostly through with(). The times hang on one fixed
 * now and a UTC, en_US calendar, so the expected texts do not shift with the day or the machine.
 * Tables of cases set neighbouring rules against each other, which makes the order of the rules
 * part of what is checked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Tamboro/App/StatusTexts.hpp"

using namespace plumi;

namespace {

// Must stay above now, which is built from it, as cooldownHold below is built from now: globals of
// one file are initialised in the order they are written.
const Calendar cal("UTC", "en_US");
const Time now = *cal.date(2026, 12, 15, 15, 0);  // a Tuesday afternoon

StatusInputs working() {
    StatusInputs in;
    in.now = now;
    in.phase = phase::Working{};
    in.secondsUntilBreak = 754;  // 12:34
    return in;
}

// Hands back a changed copy of a fresh working(), so no case sees another's edits. The cases pass
// lambdas taking auto&, which the std::function type settles as StatusInputs&.
StatusInputs with(std::function<void(StatusInputs&)> change) {
    StatusInputs in = working();
    change(in);
    return in;
}

// The start is given as seconds before now, so the time left is duration minus startedAgo: 100 of
// 300 leaves 200, shown as 3:20. A preview left unset reads the same as false in the status line;
// only true changes the words.
ActiveBreak activeBreak(double startedAgo, double duration, std::optional<bool> preview = std::nullopt) {
    ActiveBreak b;
    b.id = Uuid::random();
    b.kind = BreakKind::short_;
    b.startedAt = now - startedAgo;
    b.duration = duration;
    b.preview = preview;
    return b;
}

const HoldReason typingHold = hold::Typing{};
const HoldReason callHold = hold::Smart{SmartActivity::meeting("Zoom")};
const HoldReason cooldownHold = hold::Cooldown{now + 60};

}  // namespace

TEST(StatusMood, FirstRuleThatHoldsWins) {
    const Time open = now + 5;
    const Time closed = now;  // a window is open only while now is before it
    struct Case {
        const char* name;
        StatusInputs inputs;
        PlumiMood mood;
    };
    // Read from the top, the order is celebration, then the phase, then nod, okay, typing,
    // heads-up and smart hold. The cases pit neighbours against each other, so moving a rule
    // within mood() turns one of them red.
    const Case cases[] = {
        {"nothing", working(), PlumiMood::idle},
        {"celebration beats the break", with([&](auto& in) {
             in.celebrateUntil = open;
             in.phase = phase::OnBreak{activeBreak(10, 20)};
         }),
         PlumiMood::celebrate},
        {"closed celebration on a break", with([&](auto& in) {
             // The same break as in the case before, so the window's end alone decides between
             // celebrate and resting.
             in.celebrateUntil = closed;
             in.phase = phase::OnBreak{activeBreak(10, 20)};
         }),
         PlumiMood::resting},
        {"paused ignores the windows", with([&](auto& in) {
             in.phase = phase::Paused{pause::Manual{}};
             // Three windows and a typing hold would all give other moods, and the pause still
             // wins. Celebration is not set, so this case says nothing about how it ranks against
             // a pause.
             in.nodUntil = in.okayUntil = in.readingUntil = open;
             in.hold = typingHold;
         }),
         PlumiMood::sleeping},
        {"stopped", with([&](auto& in) {
             in.phase = phase::Stopped{};
             in.nodUntil = open;
         }),
         PlumiMood::sleeping},
        {"nod beats okay", with([&](auto& in) { in.nodUntil = in.okayUntil = open; }), PlumiMood::nodding},
        {"okay beats typing", with([&](auto& in) {
             in.okayUntil = open;
             in.hold = typingHold;
         }),
         PlumiMood::snoozed},
        {"typing beats the heads-up", with([&](auto& in) {
             // Holds do not share one rank: a typing hold goes before the heads-up, while the
             // smart hold in the next case goes after it. Merging the two checks into one would
             // break one of these cases.
             in.hold = typingHold;
             in.headsUpVisible = true;
         }),
         PlumiMood::waiting},
        {"heads-up beats a smart hold", with([&](auto& in) {
             in.hold = callHold;
             in.headsUpVisible = true;
         }),
         PlumiMood::peek},
        {"smart hold", with([&](auto& in) { in.hold = callHold; }), PlumiMood::humming},
        {"reading window", with([&](auto& in) { in.readingUntil = open; }), PlumiMood::humming},
        {"closed reading window", with([&](auto& in) { in.readingUntil = closed; }), PlumiMood::idle},
        {"cooldown falls through to the heads-up", with([&](auto& in) {
             // A cooldown is a hold without a mood of its own. The rules below it must still get
             // their turn, which gives peek here, humming with a reading window, and idle when
             // nothing else is set.
             in.hold = cooldownHold;
             in.headsUpVisible = true;
         }),
         PlumiMood::peek},
        {"cooldown falls through to reading", with([&](auto& in) {
             in.hold = cooldownHold;
             in.readingUntil = open;
         }),
         PlumiMood::humming},
        {"cooldown alone", with([&](auto& in) { in.hold = cooldownHold; }), PlumiMood::idle},
    };
    for (const auto& c : cases) EXPECT_EQ(StatusTexts::mood(c.inputs), c.mood) << c.name;
}

TEST(StatusMood, TypingAlongMoodAndVerb) {
    struct Case {
        bool dragging, dictating;
        PlumiMood mood;
        const char* verb;
    };
    // All four pairs of the two flags. Dragging outranks dictating, so the last case keeps the
    // mood and the verb of dragging alone.
    const Case cases[] = {
        {false, false, PlumiMood::waiting, "typing"},
        {false, true, PlumiMood::talking, "dictating"},
        {true, false, PlumiMood::pulled, "dragging"},
        {true, true, PlumiMood::pulled, "dragging"},
    };
    for (const auto& c : cases) {
        // The lambda's in is its own parameter, the copy being edited, and hides the outer in that
        // is still being initialised.
        const StatusInputs in = with([&](auto& in) {
            in.dragging = c.dragging;
            in.dictating = c.dictating;
            in.hold = typingHold;
        });
        EXPECT_EQ(StatusTexts::typingAlongMood(in), c.mood) << c.verb;
        // Under a typing hold with no earlier rule in force, mood() must pass on what
        // typingAlongMood() picks, so the two cannot drift apart.
        EXPECT_EQ(StatusTexts::mood(in), c.mood) << c.verb;
        EXPECT_EQ(StatusTexts::typingHoldVerb(in), c.verb);
    }
}

TEST(StatusTypingHold, TimeLeftNeverNegative) {
    // No end set gives no value, which differs from an end already passed: that one gives 0, not
    // minus 3. Fractions are kept here; rounding belongs to the status line.
    EXPECT_EQ(StatusTexts::typingHoldLeft(working()), std::nullopt);
    EXPECT_EQ(StatusTexts::typingHoldLeft(with([](auto& in) { in.typingHoldEnds = now + 12.5; })), 12.5);
    EXPECT_EQ(StatusTexts::typingHoldLeft(with([](auto& in) { in.typingHoldEnds = now - 3; })), 0.0);
}

TEST(StatusLine, BreaksPausesAndStop) {
    PlumiSettings settings;
    struct Case {
        StatusInputs inputs;
        const char* line;
    };
    // Countdowns round up and stop at zero: 20 minus 19.6 leaves 0.4 s, shown as 0:01, while a
    // break 5 s past its end shows 0:00. A manual pause without an end names no time; one whose
    // end has passed stays at 0 sec rather than going negative.
    const Case cases[] = {
        {with([](auto& in) { in.phase = phase::OnBreak{activeBreak(10, 20, true)}; }),
         "Previewing a break \u00B7 nothing is counted"},
        {with([](auto& in) { in.phase = phase::OnBreak{activeBreak(100, 300, false)}; }),
         "On a break \u00B7 3:20 left"},
        {with([](auto& in) { in.phase = phase::OnBreak{activeBreak(19.6, 20)}; }), "On a break \u00B7 0:01 left"},
        {with([](auto& in) { in.phase = phase::OnBreak{activeBreak(25, 20)}; }), "On a break \u00B7 0:00 left"},
        {with([](auto& in) { in.phase = phase::Paused{pause::Manual{}}; }), "Paused until you resume"},
        {with([](auto& in) { in.phase = phase::Paused{pause::Manual{now + 1800}}; }),
         "Paused \u00B7 resumes in 30 min"},
        {with([](auto& in) { in.phase = phase::Paused{pause::Manual{now - 5}}; }), "Paused \u00B7 resumes in 0 sec"},
        {with([](auto& in) { in.phase = phase::Stopped{}; }), "Plumi is off"},
        // Work hours off: no start ahead.
        {with([](auto& in) { in.phase = phase::Paused{pause::OffHours{}}; }),
         "Off hours \u00B7 back on your next workday"},
    };
    for (const auto& c : cases) EXPECT_EQ(StatusTexts::statusLine(c.inputs, settings, cal), c.line);
}

TEST(StatusLine, OffHoursNamesTheNextStart) {
    PlumiSettings settings;
    settings.officeHoursEnabled = true;  // weekdays 10:00 to 19:00
    // The next start is reckoned from the snapshot's own now, so each call moves that instead of
    // the shared one.
    const auto offHours = [](Time at) {
        StatusInputs in = working();
        in.now = at;
        in.phase = phase::Paused{pause::OffHours{}};
        return in;
    };
    // Tuesday at 20:00 is past the 19:00 close, so the next start is Wednesday's, worded as
    // tomorrow. The expected texts have U+202F, a narrow no-break space, before AM; a plain space
    // there would not match.
    EXPECT_EQ(StatusTexts::statusLine(offHours(*cal.date(2026, 12, 15, 20, 0)), settings, cal),
              "Off hours \u00B7 back tomorrow at 10:00\u202FAM");
    // Before opening on a workday the start is still to come today, so no day is named.
    EXPECT_EQ(StatusTexts::statusLine(offHours(*cal.date(2026, 12, 15, 7, 0)), settings, cal),
              "Off hours \u00B7 back at 10:00\u202FAM");
    // From Friday evening the search has to pass over Saturday and Sunday. The start is more than
    // a day off, so the weekday is named.
    EXPECT_EQ(StatusTexts::statusLine(offHours(*cal.date(2026, 12, 18, 20, 0)), settings, cal),
              "Off hours \u00B7 back Monday at 10:00\u202FAM");
}

TEST(StatusLine, AwayCountsAsABreakFromFiveMinutes) {
    struct Case {
        double away;
        bool longBreaks;
        const char* line;
    };
    // Both limits are tried one second below and exactly on them. At 299 s the time away does not
    // count yet and the line keeps the 12:34 from working(); at 300 it counts as a break. 14399 s
    // is 3 hr 59 min 59 s with the seconds dropped, and 14400 is the first fresh start. Hours do
    // not roll over into days: 90000 s reads as 25 hr.
    const Case cases[] = {
        {299, true, "Away \u00B7 paused with 12:34 to go"},
        {300, true, "Away 5 min \u00B7 counts as your long break"},
        {300, false, "Away 5 min \u00B7 counts as a break"},
        {14399, true, "Away 3 hr 59 min \u00B7 counts as your long break"},
        {14400, true, "Away 4 hr \u00B7 fresh start when you're back"},
        {90000, false, "Away 25 hr \u00B7 fresh start when you're back"},
    };
    for (const auto& c : cases) {
        PlumiSettings settings;
        settings.longBreaksEnabled = c.longBreaks;
        // Away holds the moment the absence began, not its length, hence the subtraction.
        const StatusInputs in = with([&](auto& in) { in.phase = phase::Paused{pause::Away{now - c.away}}; });
        EXPECT_EQ(StatusTexts::statusLine(in, settings, cal), c.line);
    }
}

TEST(StatusLine, WorkingWithAHold) {
    const PlumiSettings settings;
    struct Case {
        StatusInputs inputs;
        const char* line;
    };
    // A typing hold shows how long it may still last, a smart hold what is going on. While break
    // time is left, a smart hold follows the countdown; at zero it comes first and the overdue
    // time takes the countdown's place.
    const Case cases[] = {
        {with([](auto& in) {
             in.hold = typingHold;
             // 12.2 s rounds up to 0:13.
             in.typingHoldEnds = now + 12.2;
         }),
         "Break waits for you to finish typing \u00B7 up to 0:13"},
        {with([](auto& in) {
             in.hold = typingHold;
             in.dragging = true;
             in.typingHoldEnds = now + 75;
         }),
         "Break waits for you to finish dragging \u00B7 up to 1:15"},
        {with([](auto& in) {
             in.hold = typingHold;
             // No end is set here. typingHoldLeft() has no value in that case, and the line must
             // still print 0:00.
             in.dictating = true;
         }),
         "Break waits for you to finish dictating \u00B7 up to 0:00"},
        {with([](auto& in) {
             in.hold = typingHold;
             in.typingHoldEnds = now - 2;
         }),
         "Break waits for you to finish typing \u00B7 up to 0:00"},
        {with([](auto& in) {
             in.hold = callHold;
             in.secondsUntilBreak = 125;
             in.upcomingKind = BreakKind::long_;
         }),
         "Long break in 2:05 \u00B7 On a call in Zoom"},
        {with([](auto& in) {
             in.hold = hold::Smart{SmartActivity::video()};
             // Rounded up, so 0:00 does not show while a fraction of a second is left.
             in.secondsUntilBreak = 0.2;
         }),
         "Quick break in 0:01 \u00B7 Watching a video"},
        {with([](auto& in) {
             in.hold = callHold;
             in.secondsUntilBreak = 0;
             // Under a minute the wait gets words instead of a number. The 150 s of the next case
             // are cut down to 2 min, not rounded up to 3.
             in.overdue = 59;
         }),
         "On a call in Zoom \u00B7 waiting a moment"},
        {with([](auto& in) {
             in.hold = hold::Smart{SmartActivity::game("Celeste")};
             in.secondsUntilBreak = 0;
             in.overdue = 150;
         }),
         "Playing Celeste \u00B7 waiting 2 min"},
    };
    for (const auto& c : cases) EXPECT_EQ(StatusTexts::statusLine(c.inputs, settings, cal), c.line);
}

TEST(StatusLine, WorkingWithoutAHold) {
    const PlumiSettings settings;
    struct Case {
        StatusInputs inputs;
        const char* line;
    };
    // The prefixes have an order too: not waiting goes before the snooze, and the snooze before
    // the closing words of an ended activity. The kind of break takes a capital only when it opens
    // the line.
    const Case cases[] = {
        {working(), "Quick break in 12:34"},
        {with([](auto& in) { in.upcomingKind = BreakKind::long_; }), "Long break in 12:34"},
        {with([](auto& in) { in.upcomingKind = BreakKind::custom; }), "Custom break in 12:34"},
        {with([](auto& in) { in.secondsUntilBreak = -5; }), "Quick break in 0:00"},
        {with([](auto& in) { in.hold = cooldownHold; }), "Quick break in 12:34"},
        {with([](auto& in) { in.notWaitingShown = true; }),
         "Not waiting till your next break \u00B7 quick break in 12:34"},
        {with([](auto& in) {
             in.notWaitingShown = true;
             in.readingUntil = now + 60;
         }),
         "Not waiting till your next break \u00B7 quick break in 12:34"},
        {with([](auto& in) {
             // Both fields are set, and only the snooze is told; the call's closing words are left
             // out.
             in.readingUntil = now + 60;
             in.breatherAfter = SmartActivity::meeting();
         }),
         "Snoozed \u00B7 quick break in 12:34"},
        {with([](auto& in) {
             in.readingUntil = now;  // closed
             in.upcomingKind = BreakKind::long_;
         }),
         "Long break in 12:34"},
    };
    for (const auto& c : cases) EXPECT_EQ(StatusTexts::statusLine(c.inputs, settings, cal), c.line);
}

TEST(StatusLine, BreatherAfterEndsWithTheClosingWords) {
    const PlumiSettings settings;
    const std::pair<SmartActivity, const char*> cases[] = {
        {SmartActivity::meeting("Zoom"), "Quick break in 12:34 \u00B7 call's done"},
        {SmartActivity::screenSharing(), "Quick break in 12:34 \u00B7 done sharing"},
        {SmartActivity::video("VLC"), "Quick break in 12:34 \u00B7 done watching"},
        {SmartActivity::game("Celeste"), "Quick break in 12:34 \u00B7 out of the game"},
        {SmartActivity::focusApp("Blender"), "Quick break in 12:34 \u00B7 focus is done"},
    };
    for (const auto& [activity, line] : cases) {
        // C++17 does not let a lambda capture a structured binding, so it captures this plain
        // reference instead.
        const SmartActivity& after = activity;
        const StatusInputs in = with([&](auto& in) { in.breatherAfter = after; });
        EXPECT_EQ(StatusTexts::statusLine(in, settings, cal), line);
    }
}

TEST(StatusStreak, WorkHoursDecideWhichSkippedDaysCount) {
    // Sunday 13 December had only skips; Saturday and Monday had rests.
    PlumiLife life;
    const auto put = [&](const char* key, std::int64_t rests, std::int64_t skips) {
        life.days.insert_or_assign(key, PlumiDay(key, PlumiBase::plain, std::nullopt, rests, skips, 3));
    };
    put("2026-12-12", 1, 0);
    put("2026-12-13", 0, 2);
    put("2026-12-14", 2, 0);
    const Time monday = *cal.date(2026, 12, 14, 18, 0);

    PlumiSettings hoursOff;
    // Monday counts 1, then Sunday's skips without a rest end the streak before Saturday is
    // reached.
    EXPECT_EQ(StatusTexts::streak(life, hoursOff, monday, cal), 1);  // every day is a workday

    PlumiSettings weekdays;
    weekdays.officeHoursEnabled = true;
    // Sunday is passed over without ending the streak, and Saturday adds the second day. Saturday
    // is off as well, yet its rest counts: a day off can add to a streak but not break it.
    EXPECT_EQ(StatusTexts::streak(life, weekdays, monday, cal), 2);  // Sunday is off

    PlumiSettings sundayWorks = weekdays;
    // Sunday is a workday again, so its skips end the streak at 1, as with work hours off.
    sundayWorks.officeHours[0].enabled = true;  // weekday 1, Sunday
    EXPECT_EQ(StatusTexts::streak(life, sundayWorks, monday, cal), 1);

    PlumiSettings noSundayEntry = sundayWorks;
    // Takes out Sunday's entry altogether. A weekday without an entry counts as off, so the streak
    // is back to 2.
    noSundayEntry.officeHours.erase(noSundayEntry.officeHours.begin());
    EXPECT_EQ(StatusTexts::streak(life, noSundayEntry, monday, cal), 2);
}

TEST(StatusTodaySummary, LooksUpTodayOrGivesZeros) {
    // Every record spans 20 s whatever its outcome, so the rest time tells which outcomes were
    // added up.
    const auto record = [](BreakOutcome outcome, Time end) {
        BreakRecord r;
        r.id = Uuid::random();
        r.kind = BreakKind::short_;
        r.outcome = outcome;
        r.start = end - 20;
        r.end = end;
        r.scheduledDuration = 20;
        return r;
    };
    const std::vector<BreakRecord> history = {
        record(BreakOutcome::completed, *cal.date(2026, 12, 14, 11, 0)),
        record(BreakOutcome::completed, *cal.date(2026, 12, 15, 10, 0)),
        record(BreakOutcome::skipped, *cal.date(2026, 12, 15, 12, 0)),
        record(BreakOutcome::completed, *cal.date(2026, 12, 15, 14, 0)),
    };
    const PlumiDay today("2026-12-15", PlumiBase::plain, std::nullopt, 2, 1, 3);
    const DaySummary summary = StatusTexts::todaySummary(DaySummary::summaries(history, cal), today);
    EXPECT_EQ(summary.day, "2026-12-15");
    EXPECT_EQ(summary.completed, 2);
    EXPECT_EQ(summary.skipped, 1);
    // Two completed breaks of 20 s. The skipped one spans 20 s too but adds no rest, and the break
    // of the 14th belongs to another day.
    EXPECT_DOUBLE_EQ(summary.restTime, 40);

    const PlumiDay later("2026-12-16", PlumiBase::plain, std::nullopt, 0, 0, 3);
    // A day without records gets a summary that carries its own date and zeros, not the latest day
    // found. An empty list ends the same way.
    EXPECT_EQ(StatusTexts::todaySummary(DaySummary::summaries(history, cal), later), DaySummary("2026-12-16"));
    EXPECT_EQ(StatusTexts::todaySummary({}, later), DaySummary("2026-12-16"));
}
