/*
 * Pins the arithmetic and edge cases of the settings record by building one, changing a few
 * fields, calling a method and comparing the result exactly. The first tests cover defaults,
 * equality, enumerations and limits; the later ones cover values that depend on each other,
 * chiefly the move interval, which is kept at a multiple of the work interval, and the nudges
 * placed between breaks. The last one covers the clamping of stored values. Intervals are in
 * seconds, and a positive move or nudge interval can still be unusable, so extreme and NaN inputs
 * appear beside ordinary ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PlumiCore/Engine/EngineTypes.hpp"
#include "PlumiCore/History/BreakRecord.hpp"
#include "PlumiCore/Settings/PlumiSettings.hpp"

using namespace plumi;

namespace {
using Seconds = std::vector<double>;
}

TEST(SettingsRecord, DefaultsMatchTheShippedChoices) {
    // Must stay a reference: the address check at the end would fail on a copy.
    const PlumiSettings& d = PlumiSettings::defaults();
    EXPECT_EQ(d, PlumiSettings{});
    EXPECT_EQ(d.workInterval, 1200);
    EXPECT_EQ(d.moveInterval, 3600);
    EXPECT_EQ(d.headsUp, HeadsUpMode::longOnly);
    EXPECT_EQ(d.enforcement, Enforcement::balanced);
    EXPECT_EQ(d.snoozesPerBreak, Limit::unlimited());
    EXPECT_EQ(d.advanceSkipsPerDay, Limit::count(1));
    EXPECT_EQ(d.breakScreenStyle, BreakScreenStyle::gradient);
    EXPECT_EQ(d.volume, 0.6);
    EXPECT_EQ(d.dictationApps, (std::vector<std::string>{"com.anthropic.claudefordesktop", "com.openai.codex",
                                                         "Wispr Flow", "superwhisper", "MacWhisper", "VoiceInk"}));
    EXPECT_EQ(d.videoExcludedApps,
              (std::vector<std::string>{"com.apple.FinalCut", "com.blackmagic-design.DaVinciResolve",
                                        "com.spotify.client", "com.endel.endel"}));
    ASSERT_EQ(d.officeHours.size(), 7u);
    // Seven entries numbered 1 to 7, with 2 to 6 enabled. The disabled days carry hours too: 600
    // to 1140 is a nine-hour span.
    for (std::int64_t i = 0; i < 7; ++i) {
        EXPECT_EQ(d.officeHours[i].weekday, i + 1);
        EXPECT_EQ(d.officeHours[i].enabled, i >= 1 && i <= 5);
        EXPECT_EQ(d.officeHours[i].startMinute, 600);
        EXPECT_EQ(d.officeHours[i].endMinute, 1140);
    }
    EXPECT_EQ(&PlumiSettings::defaults(), &d);  // built once and shared
}

TEST(SettingsRecord, EqualityComparesListsAndLimits) {
    PlumiSettings a, b;
    b.focusApps.push_back("Xcode");
    EXPECT_NE(a, b);
    // Resetting to a before each change leaves a single difference to explain the inequality, here
    // one minute inside one list element.
    b = a;
    b.officeHours[3].endMinute = 1139;
    EXPECT_NE(a, b);
    b = a;
    b.snoozesPerDay = Limit::count(0);
    EXPECT_NE(a, b);
    EXPECT_NE(Limit::count(2), Limit::count(3));
}

TEST(SettingsRecord, EnumerationsRawValuesAndTitles) {
    EXPECT_EQ(rawValue(HeadsUpMode::longOnly), "longOnly");
    // Parsing is case-sensitive, and an unknown string gives no value instead of falling back to a
    // default.
    EXPECT_EQ(headsUpModeFrom("LongOnly"), std::nullopt);
    for (auto e : allEnforcements) EXPECT_EQ(enforcementFrom(rawValue(e)), e);
    for (auto e : allAppearances) EXPECT_EQ(appearanceFrom(rawValue(e)), e);
    EXPECT_EQ(title(Enforcement::casual), "Anytime");
    EXPECT_EQ(title(Enforcement::balanced), "After 5 sec");
    EXPECT_EQ(title(Enforcement::hardcore), "Never");
    EXPECT_EQ(title(EscapeAction::snooze), "Snooze 5 minutes");
    EXPECT_EQ(title(BreakScreenStyle::blur), "Blurred desktop");
    EXPECT_EQ(title(Appearance::dark), "Dark");

    EXPECT_FALSE(before(HeadsUpMode::off, BreakKind::long_));
    EXPECT_TRUE(before(HeadsUpMode::all, BreakKind::short_));
    EXPECT_TRUE(before(HeadsUpMode::longOnly, BreakKind::long_));
    EXPECT_FALSE(before(HeadsUpMode::longOnly, BreakKind::custom));
}

TEST(SettingsRecord, LimitAllowanceAndRemaining) {
    // Five used out of three leaves 0, not -2.
    EXPECT_EQ(Limit::count(3).remaining(5), 0);
    EXPECT_EQ(Limit::count(3).remaining(1), 2);
    // The argument is the number already used, so allows(3) asks for a fourth when the limit is
    // three.
    EXPECT_FALSE(Limit::count(3).allows(3));
    EXPECT_TRUE(Limit::count(3).allows(2));
    // Without a limit there is no number to subtract from, so the result is empty, not some large
    // count.
    EXPECT_EQ(Limit::unlimited().remaining(5), std::nullopt);
    EXPECT_TRUE(Limit::unlimited().allows(1'000'000));
    // Counts from a hand-edited file must not overflow.
    constexpr auto lo = std::numeric_limits<std::int64_t>::min(), hi = std::numeric_limits<std::int64_t>::max();
    // A plain subtraction would leave the 64-bit range in both cases, and signed overflow is
    // undefined. The low end gives 0, the high end stays at the maximum.
    EXPECT_EQ(Limit::count(lo).remaining(5), 0);
    EXPECT_EQ(Limit::count(hi).remaining(-5), hi);
}

TEST(SettingsRecord, BreakDurationsAndNudgeSwitches) {
    PlumiSettings s;
    s.shortBreakDuration = 30;
    s.longBreakDuration = 600;
    EXPECT_EQ(s.breakDuration(BreakKind::long_), 600);
    // Only the long kind has its own length; custom and natural breaks take the short one.
    for (auto kind : {BreakKind::short_, BreakKind::custom, BreakKind::natural}) EXPECT_EQ(s.breakDuration(kind), 30);
    s.postureEnabled = false;
    EXPECT_TRUE(s.nudges(WellnessKind::blink));
    EXPECT_FALSE(s.nudges(WellnessKind::posture));
    EXPECT_TRUE(s.nudges(WellnessKind::breath));
}

TEST(SettingsRecord, MoveBreakNth) {
    struct Case {
        double work, move;
        bool eye, longOn;
        std::optional<std::int64_t> nth;
    };
    // The nth break is move divided by work, rounded: 2900 / 1200 is about 2.4, giving 2. There is
    // no nth when work is 0 or either kind of break is off. In the last row the quotient overflows
    // to infinity, which cannot be converted to an integer.
    const Case cases[] = {
        {1200, 3600, true, true, 3},
        {1200, 3000, true, true, 3},  // 2.5 rounds away from zero
        {1200, 2900, true, true, 2},
        {0, 3600, true, true, std::nullopt},
        {1200, 3600, false, true, std::nullopt},
        {1200, 3600, true, false, std::nullopt},
        {1e-300, 1e300, true, true, std::nullopt},  // no integer holds the ratio
    };
    for (const Case& c : cases) {
        PlumiSettings s;
        s.workInterval = c.work;
        s.moveInterval = c.move;
        s.eyeBreaksEnabled = c.eye;
        s.longBreaksEnabled = c.longOn;
        EXPECT_EQ(s.moveBreakNth(), c.nth) << c.work << " " << c.move;
        EXPECT_EQ(s.longBreakEvery(), c.nth);
    }
}

TEST(SettingsRecord, WritingLongBreakEvery) {
    PlumiSettings s;
    // Stored as an interval, not a count: 4 times the default 1200 is 4800.
    s.setLongBreakEvery(4);
    EXPECT_EQ(s.moveInterval, 4800);
    EXPECT_TRUE(s.longBreaksEnabled);
    // Counts below 1 act as 1; multiplying them directly would give a zero or negative interval.
    for (std::int64_t n : {0, -3}) {
        PlumiSettings t;
        t.setLongBreakEvery(n);
        EXPECT_EQ(t.moveInterval, t.workInterval);  // every break is long
    }
    PlumiSettings off;
    // Switching long breaks off keeps the old interval, so it is still there when they return.
    off.setLongBreakEvery(std::nullopt);
    EXPECT_FALSE(off.longBreaksEnabled);
    EXPECT_EQ(off.moveInterval, 3600);
    off.eyeBreaksEnabled = false;
    off.setLongBreakEvery(2);
    EXPECT_TRUE(off.longBreaksEnabled);
    EXPECT_EQ(off.moveInterval, 3600);  // without quick breaks only the flag changes
}

TEST(SettingsRecord, FittedMoveTable) {
    struct Case {
        double move, eye, fitted;
    };
    // The result is a multiple of the eye interval. 3000 / 1200 is 2.5 and gives 2 here, although
    // moveBreakNth gives 3. A move longer than the eye interval gets at least two multiples, so
    // 1300 becomes 2400, while 600 rises to one. The ceiling is 10800, but two multiples win over
    // it: 6000 gives 12000. An eye interval of 0 or less leaves the move as it is.
    const Case cases[] = {
        {3000, 1200, 2400},
        {3100, 1200, 3600},
        {1300, 1200, 2400},
        {1200, 1200, 1200},
        {600, 1200, 1200},
        {7200, 600, 7200},
        {20000, 600, 10800},
        {20000, 6000, 12000},
        {5000, 0, 5000},
        {5000, -1, 5000},
        {1e308, 1e-300, 1e-300 * std::floor(10800 / 1e-300)},
    };
    for (const Case& c : cases) EXPECT_EQ(PlumiSettings::fittedMove(c.move, c.eye), c.fitted) << c.move << " " << c.eye;
    // A NaN move falls back to two eye intervals; a NaN eye interval leaves the move alone.
    EXPECT_EQ(PlumiSettings::fittedMove(NAN, 1200), 2400);
    EXPECT_EQ(PlumiSettings::fittedMove(7, NAN), 7);
}

TEST(SettingsRecord, MoveChoices) {
    // Candidates are 2, 3, 4 and 6 times the interval. Those above 10800 drop out, except the
    // double, which stays so that the list is not empty: 6000 still offers 12000.
    EXPECT_EQ(PlumiSettings::moveChoices(1200), (Seconds{2400, 3600, 4800, 7200}));
    EXPECT_EQ(PlumiSettings::moveChoices(2400), (Seconds{4800, 7200, 9600}));
    EXPECT_EQ(PlumiSettings::moveChoices(6000), (Seconds{12000}));
}

TEST(SettingsRecord, FitMoveToEyeBreaksKeepsTheNthBreak) {
    PlumiSettings before;  // work 1200, move 3600: every 3rd break
    PlumiSettings s = before;
    // The third break stays the third: 3 times 1500 is 4500.
    s.workInterval = 1500;
    s.fitMoveToEyeBreaks(before);
    EXPECT_EQ(s.moveInterval, 4500);

    s = before;  // both changed: only the fit applies
    s.workInterval = 1500;
    // Keeping the third break would give 4500 and discard the edited move; 6100 goes to the
    // nearest multiple, 6000.
    s.moveInterval = 6100;
    s.fitMoveToEyeBreaks(before);
    EXPECT_EQ(s.moveInterval, 6000);

    s = before;
    s.moveInterval = 3000;
    s.fitMoveToEyeBreaks(std::nullopt);
    EXPECT_EQ(s.moveInterval, 2400);

    // With either kind of break off there is no nth to keep, so 3700 stays though it is no
    // multiple of 1500.
    for (bool eyeOff : {true, false}) {
        s = before;
        (eyeOff ? s.eyeBreaksEnabled : s.longBreaksEnabled) = false;
        s.workInterval = 1500;
        s.moveInterval = 3700;
        s.fitMoveToEyeBreaks(before);
        EXPECT_EQ(s.moveInterval, 3700);
    }
}

TEST(SettingsRecord, FitNudgesToMoveBreaks) {
    struct Case {
        bool eye;
        double move, nudges, fitted;
    };
    // Without eye breaks a nudge must come before the move break, so an equal interval shrinks:
    // 1800 becomes 1200, and 7200 becomes 3600. When nothing fits, as with a move of 600, the
    // result is 0, meaning no nudges. With eye breaks on, the interval is left alone.
    const Case cases[] = {
        {false, 1800, 1800, 1200}, {false, 600, 900, 0},     {false, 3600, 2700, 2700},
        {false, 7200, 7200, 3600}, {true, 1800, 1800, 1800},
    };
    for (const Case& c : cases) {
        PlumiSettings s;
        s.eyeBreaksEnabled = c.eye;
        s.moveInterval = c.move;
        s.nudgeInterval = c.nudges;
        s.fitNudgesToMoveBreaks();
        EXPECT_EQ(s.nudgeInterval, c.fitted) << c.move << " " << c.nudges;
    }
}

TEST(SettingsRecord, NudgeTimes) {
    PlumiSettings s;
    // Nudges split the stretch evenly: one lands at 1200 / 2, two at 1200 / 3 and its double.
    EXPECT_EQ(s.nudgeTimes(1200), (Seconds{600}));
    s.nudgesBetween = 2;
    EXPECT_EQ(s.nudgeTimes(1200), (Seconds{400, 800}));
    s.nudgesBetween = 0;
    EXPECT_EQ(s.nudgeTimes(1200), Seconds{});

    s.eyeBreaksEnabled = false;  // only long breaks: a fixed interval
    // nudgesBetween is still 0 and no longer counts. The nudge due at 3600 is left out because the
    // stretch ends there.
    EXPECT_EQ(s.nudgeTimes(3600), (Seconds{1200, 2400}));
    s.nudgeInterval = 0;
    EXPECT_EQ(s.nudgeTimes(3600), Seconds{});
}

TEST(SettingsRecord, NudgeTimesStayBoundedForExtremeValues) {
    PlumiSettings s;
    s.nudgesBetween = std::numeric_limits<std::int64_t>::max();
    const Seconds spread = s.nudgeTimes(1200);
    // An assertion, not an expectation, because back() on an empty list is undefined.
    ASSERT_EQ(spread.size(), std::size_t(PlumiSettings::mostNudgesBetween));
    EXPECT_LT(spread.back(), 1200);

    s.eyeBreaksEnabled = false;
    s.nudgeInterval = 1e-300;
    // The quotient of these two is infinite, so the cap must hold before anything is converted to
    // a count or allocated.
    EXPECT_EQ(s.nudgeTimes(1e300).size(), std::size_t(PlumiSettings::mostNudgesBetween));
    s.nudgeInterval = NAN;
    EXPECT_TRUE(s.nudgeTimes(3600).empty());
}

TEST(SettingsRecord, ClampToSafeRanges) {
    // Each duration stays within what the settings window can set; work
    // between breaks is at least a minute, so a hand-edited 0 or a denormal
    // cannot loop empty breaks.
    struct Case {
        // A pointer to member lets one table drive many fields.
        double PlumiSettings::*field;
        double stored;
        double expected;
    };
    // Finite values move to the nearest bound, while NaN and infinity return to the default: a
    // move of 1e9 becomes 10800, but INFINITY becomes 3600. A tiny positive nudge interval rises
    // to 600, since it would otherwise ask for countless nudges.
    const Case cases[] = {
        {&PlumiSettings::workInterval, 0, 60},
        {&PlumiSettings::workInterval, 4.9e-324, 60},
        {&PlumiSettings::workInterval, -1200, 60},
        {&PlumiSettings::workInterval, 1e300, 5400},
        {&PlumiSettings::workInterval, NAN, 1200},
        {&PlumiSettings::workInterval, 900, 900},
        {&PlumiSettings::moveInterval, INFINITY, 3600},
        {&PlumiSettings::moveInterval, 1e-300, 60},
        {&PlumiSettings::moveInterval, 1e9, 10800},
        {&PlumiSettings::shortBreakDuration, 0, 10},
        {&PlumiSettings::shortBreakDuration, 1e300, 120},
        {&PlumiSettings::longBreakDuration, 0, 60},
        {&PlumiSettings::longBreakDuration, 86400, 1800},
        {&PlumiSettings::headsUpLead, -1, 15},
        {&PlumiSettings::headsUpVisibleFor, 1e6, 60},
        {&PlumiSettings::countdownDuration, -1e300, 0},
        {&PlumiSettings::countdownDuration, 7, 7},
        {&PlumiSettings::pauseAfterInactivity, 1, 60},
        {&PlumiSettings::pauseAfterInactivity, 86400, 300},
        {&PlumiSettings::smartPauseCooldown, -5, 0},
        {&PlumiSettings::nudgeInterval, -5, -5},  // meaningful (no nudges): kept
        {&PlumiSettings::nudgeInterval, 1e-300, 600},
        {&PlumiSettings::nudgeInterval, 1e9, 3600},
        {&PlumiSettings::volume, 3, 1},
        {&PlumiSettings::volume, NAN, 0.6},
    };
    for (const Case& c : cases) {
        PlumiSettings s;
        s.*c.field = c.stored;
        s.clampToSafeRanges();
        EXPECT_EQ(s.*c.field, c.expected) << c.stored;
        // A clamped record must also be writable, whatever was stored before.
        EXPECT_NO_THROW(s.encode());
    }
    PlumiSettings s;
    s.nudgesBetween = 1'000'000;
    s.customShortTitles = {std::string(500, 'a'), "Look at the mango tree"};
    // The cut at 80 falls before the accented letter, which is dropped whole.
    s.customLongTitles = {std::string(100, 'b') + "\u00e9"};
    s.clampToSafeRanges();
    EXPECT_EQ(s.nudgesBetween, PlumiSettings::mostNudgesBetween);
    EXPECT_EQ(s.customShortTitles, (std::vector<std::string>{std::string(80, 'a'), "Look at the mango tree"}));
    EXPECT_EQ(s.customLongTitles, std::vector<std::string>{std::string(80, 'b')});
}
