// The engine's saved state: its JSON form, and what a restart keeps, drops
// and works out afresh.

#include <gtest/gtest.h>

#include <limits>

#include "EngineDriver.hpp"
#include "PlumiCore/Foundation/JsonCoding.hpp"

namespace plumi::enginetest {
namespace {

// Through the file's text, as a restart reads it.
EngineSnapshot throughText(const EngineSnapshot& s) {
    auto parsed = json::parse(json::dump(s.toJson()));
    // EXPECT and not ASSERT, since the fatal macros need a function that returns void. For the
    // same reason an unreadable snapshot falls back to a default one, and the caller's own checks
    // still run.
    EXPECT_TRUE(parsed.has_value());
    auto back = EngineSnapshot::fromJson(*parsed);
    EXPECT_TRUE(back.has_value());
    return back.value_or(EngineSnapshot{});
}

// A driver whose engine is made at `at` seconds and restored from `saved` at once.
std::unique_ptr<EngineDriver> restartedAt(double at, const EngineSnapshot& saved,
                                          const PlumiSettings& settings = PlumiSettings::defaults()) {
    // The new driver starts at a later clock time, but at(), runUntil() and the event stamps still
    // count from startTime(). Times before and after a restart can therefore be compared directly.
    auto d = std::make_unique<EngineDriver>(settings, startTime() + at);
    d->engine.restore(throughText(saved), d->now);
    return d;
}

// The exact text is fixed on purpose, because a renamed key would make files already on disk
// unreadable. Empty optionals, such as the active break or the end of a pause, are left out and
// not written as null. snoozeDay holds the midnight that began the day, not the moment of saving.
TEST(EngineSnapshotJson, NewEngineWritesEveryCountButNoBreak) {
    EngineDriver d;
    EXPECT_EQ(json::dump(d.engine.snapshot(d.now).toJson()),
              R"({"advanceSkipsToday":0,"manualPause":false,"moveCarry":0,"moveRetried":false,"nudgeTurn":0,)"
              R"("savedAt":"2026-03-02T08:00:00Z","snoozeDay":"2026-03-02T00:00:00Z","snoozesThisBreak":0,)"
              R"("snoozesToday":0,"stopped":false,"workElapsed":0})");
}

TEST(EngineSnapshotJson, RoundTripKeepsEveryField) {
    EngineDriver d;
    d.runUntil(1300);  // one break taken: carry, nudge turn
    // The snooze is taken off the work count, 55 - 120.5 = -65.5. This covers a negative count and
    // a fraction, both of which the file must carry unchanged.
    d.engine.snooze(120.5, d.now);
    d.engine.pause(d.at(2000), d.now);
    const EngineSnapshot s = d.engine.snapshot(d.now);
    EXPECT_TRUE(s.manualPause);
    EXPECT_EQ(s.manualPauseUntil, std::optional<Time>(d.at(2000)));
    EXPECT_EQ(s.workElapsed, -65.5);
    EXPECT_EQ(throughText(s), s);

    d.engine.resume(d.now);
    // From -65.5 at 1300 the count needs 1265.5 s to reach 1200, so the second break starts near
    // 2566 and is still running at 2600.
    d.runUntil(2600);  // on the second break
    const EngineSnapshot onBreak = d.engine.snapshot(d.now);
    ASSERT_TRUE(onBreak.activeBreak.has_value());
    EXPECT_EQ(throughText(onBreak), onBreak);
}

TEST(EngineSnapshotJson, ReadingIsStrictAboutRequiredKeysAndTypes) {
    EngineDriver d;
    // 1210 lies inside the first break, so the good file has an activeBreak for the cases below to
    // damage.
    d.runUntil(1210);
    const json::Json good = d.engine.snapshot(d.now).toJson();
    ASSERT_TRUE(EngineSnapshot::fromJson(good));

    struct Case {
        const char* what;
        std::function<void(json::Json&)> change;
        bool readable;
    };
    const std::vector<Case> cases{
        {"no stopped", [](json::Json& j) { j.erase("stopped"); }, false},
        {"no savedAt", [](json::Json& j) { j.erase("savedAt"); }, false},
        {"workElapsed as text", [](json::Json& j) { j["workElapsed"] = "5"; }, false},
        {"snoozesToday with a fraction", [](json::Json& j) { j["snoozesToday"] = 1.5; }, false},
        {"date with fractions", [](json::Json& j) { j["savedAt"] = "2026-03-02T08:20:10.5Z"; }, false},
        {"break without awaitingEnd", [](json::Json& j) { j["activeBreak"].erase("awaitingEnd"); }, false},
        {"break of an unknown kind", [](json::Json& j) { j["activeBreak"]["kind"] = "Short"; }, false},
        {"optional keys null",
         [](json::Json& j) {
             // A null counts as a missing key for the optional fields, whereas a required key that
             // is missing or of the wrong type makes the whole snapshot unreadable, even when it
             // sits inside the break.
             j["moveCarry"] = nullptr;
             j["activeBreak"] = nullptr;
             j["nudgeTurn"] = nullptr;
         },
         true},
        {"optional keys missing",
         [](json::Json& j) {
             for (const char* k : {"advanceSkipsToday", "activeBreak", "nudgeTurn", "moveCarry", "moveRetried"})
                 j.erase(k);
         },
         true},
        {"unknown keys", [](json::Json& j) { j["somethingNew"] = 3; }, true},
    };
    for (const Case& c : cases) {
        json::Json j = good;
        c.change(j);
        EXPECT_EQ(EngineSnapshot::fromJson(j).has_value(), c.readable) << c.what;
    }
    // Valid JSON that is not an object gives an empty result too, so the caller has one failure to
    // handle.
    EXPECT_FALSE(EngineSnapshot::fromJson(json::Json::array()));
    EXPECT_FALSE(EngineSnapshot::fromJson(json::Json("engine")));
}

// The 12 s preview started at 100 would still be showing at 105. The snapshot holds only the state
// beneath it, so the restart comes back stopped.
TEST(EngineSnapshotJson, PreviewIsNeverSaved) {
    EngineDriver d;
    d.runUntil(100);
    d.engine.stop(d.now);
    d.engine.startPreview(12, d.now);
    const EngineSnapshot s = d.engine.snapshot(d.now);
    EXPECT_TRUE(s.stopped);
    EXPECT_FALSE(s.toJson().contains("activeBreak"));
    auto later = restartedAt(105, s);
    EXPECT_EQ(later->engine.phase(), Phase(phase::Stopped{}));
}

// --- Restore ---

TEST(Restore, ContinuesTheStretchAfterAQuickRestart) {
    EngineDriver before(PlumiSettings::defaults());
    before.runUntil(700);  // the nudge at 600 came
    const EngineSnapshot saved = before.engine.snapshot(before.now);

    auto after = restartedAt(800, saved);
    EXPECT_EQ(after->engine.workElapsed(), 700);
    after->runUntil(1340);
    EXPECT_EQ(after->take(), (std::vector<Stamped>{
                                 // no second nudge: the one at 600 s counts as sent
                                 {1300, started(breakAt(1, kShort, 1300, 45))},
                             }));
}

TEST(Restore, DropsWhatIsNotSaved) {
    PlumiSettings s;
    s.headsUp = HeadsUpMode::all;
    EngineDriver before(s);
    before.smartActivity = SmartActivity::video("mpv");
    before.runUntil(1150);
    before.engine.ignoreSmartPause(before.now);
    before.run(10);
    before.take();
    ASSERT_TRUE(before.engine.ignoringSmartPause());
    const EngineSnapshot saved = before.engine.snapshot(before.now);

    // The heads-up already shown is forgotten: it comes again.
    auto quiet = restartedAt(1170, saved, s);
    EXPECT_FALSE(quiet->engine.ignoringSmartPause());
    EXPECT_EQ(quiet->engine.hold(), std::nullopt);
    // The saved count leaves 50 s to the break, so one tick later the heads-up announces 49.
    quiet->tickAfter(1);
    EXPECT_EQ(quiet->take(), (std::vector<Stamped>{{1171, headsUp(kShort, 49)}}));

    // The video is no longer ignored: it holds the break again.
    auto watching = restartedAt(1170, saved, s);
    watching->smartActivity = SmartActivity::video("mpv");
    watching->tickAfter(1);
    EXPECT_EQ(watching->take(), (std::vector<Stamped>{{1171, activityChanged(SmartActivity::video("mpv"))}}));
    EXPECT_EQ(watching->engine.hold(), std::optional<HoldReason>(hold::Smart{SmartActivity::video("mpv")}));
}

// With short breaks off and moveInterval at 1200, the long break is the next one, due 50 s after
// the request. Neither the request nor the fact that it was used is saved, so the restarted engine
// offers it again.
TEST(Restore, WaitForPauseCanBeAskedAgain) {
    PlumiSettings s;
    s.eyeBreaksEnabled = false;
    s.moveInterval = 1200;
    EngineDriver before(s);
    before.runUntil(1150);
    before.engine.waitForPause(before.now);
    auto after = restartedAt(1160, before.engine.snapshot(before.now), s);
    EXPECT_FALSE(after->engine.waitingForPause());
    EXPECT_TRUE(after->engine.canWaitForPause());
}

// The end is kept as a point in time and not as a remaining length, so the hours while closed
// count towards it. Starting at 08:00, 7 * 3600 s is 15:00: a restart at 14:00 is still paused
// with the same end, and one at 15:30 is working.
TEST(Restore, TimedManualPause) {
    EngineDriver before;
    before.runUntil(100);
    before.engine.pause(before.at(7 * 3600), before.now);  // until 15:00
    const EngineSnapshot saved = before.engine.snapshot(before.now);

    auto atTwo = restartedAt(6 * 3600, saved);  // 14:00
    EXPECT_EQ(atTwo->engine.phase(), Phase(phase::Paused{pause::Manual{atTwo->at(7 * 3600)}}));

    auto atHalfPastThree = restartedAt(7.5 * 3600, saved);
    EXPECT_EQ(atHalfPastThree->engine.phase(), Phase(phase::Working{}));
    atHalfPastThree->tickAfter(1);
    EXPECT_TRUE(atHalfPastThree->take().empty());  // no pauseEnded for a pause that ran out while closed
}

// Whether a pause's end is a time of day survives a restart; files from
// before it was saved read as a pause for a while, as they always did.
TEST(Restore, APauseUntilATimeOfDayStaysOne) {
    EngineDriver before;
    before.runUntil(100);
    before.engine.pause(before.at(16 * 3600), before.now, true);  // until midnight
    const EngineSnapshot saved = before.engine.snapshot(before.now);
    EXPECT_EQ(saved.manualPauseAtTimeOfDay, std::optional<bool>(true));
    const json::Json written = saved.toJson();
    EXPECT_EQ(written.at("manualPauseAtTimeOfDay"), true);
    const auto read = EngineSnapshot::fromJson(written);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, saved);
    EXPECT_EQ(restartedAt(3600, *read)->engine.phase(),
              Phase(phase::Paused{pause::Manual{.until = before.at(16 * 3600), .atTimeOfDay = true}}));

    json::Json older = written;
    older.erase("manualPauseAtTimeOfDay");
    const auto old = EngineSnapshot::fromJson(older);
    ASSERT_TRUE(old);
    EXPECT_EQ(restartedAt(3600, *old)->engine.phase(),
              Phase(phase::Paused{pause::Manual{.until = before.at(16 * 3600)}}));

    // A pause for a while writes nothing new.
    EngineDriver other;
    other.engine.pause(other.at(600), other.now);
    EXPECT_FALSE(other.engine.snapshot(other.now).toJson().contains("manualPauseAtTimeOfDay"));
}

// 90000 s is 25 h, far past the age at which a work stretch is dropped. A pause without an end and
// a stop both outlast it, since only the user ends them. Stopping while paused saves the stop.
TEST(Restore, OpenManualPauseAndStop) {
    EngineDriver d;
    d.engine.pause(std::nullopt, d.now);
    EXPECT_EQ(restartedAt(90000, d.engine.snapshot(d.now))->engine.phase(), Phase(phase::Paused{pause::Manual{}}));
    d.engine.stop(d.now);
    EXPECT_EQ(restartedAt(90000, d.engine.snapshot(d.now))->engine.phase(), Phase(phase::Stopped{}));
}

TEST(Restore, AwayAndOffHoursAreSavedAsWorking) {
    EngineDriver d;
    d.runUntil(100);
    d.screenLocked = true;
    d.tickAfter(1);
    ASSERT_TRUE(std::holds_alternative<phase::Paused>(d.engine.phase()));
    // A locked screen and off hours are conditions the driver feeds in from outside, so they are
    // not written as a manual pause. Were they saved as one, the engine would stay paused after a
    // restart although the screen is unlocked.
    const EngineSnapshot away = d.engine.snapshot(d.now);
    EXPECT_FALSE(away.manualPause);
    EXPECT_FALSE(away.stopped);
    EXPECT_EQ(restartedAt(110, away)->engine.phase(), Phase(phase::Working{}));

    d.screenLocked = false;
    d.withinOfficeHours = false;
    d.run(2);
    ASSERT_EQ(d.engine.phase(), Phase(phase::Paused{pause::OffHours{}}));
    EXPECT_EQ(restartedAt(110, d.engine.snapshot(d.now))->engine.phase(), Phase(phase::Working{}));
}

// The limit is 300 s between saving and restoring: a gap of 299 continues the stretch, and 300
// starts a new one. Work, carry and the snoozes of this break go together, while snoozesToday
// stays because the day is the same.
TEST(Restore, StaleSnapshotStartsAFreshStretchButKeepsTheDaysCounts) {
    struct Case {
        double gap;
        double expectWork;
        std::int64_t expectSnoozesThisBreak;
        double expectCarry;
    };
    for (const Case& c : {Case{100, 1140, 1, 1200}, Case{299, 1140, 1, 1200}, Case{300, 0, 0, 0}}) {
        EngineDriver before;
        before.runUntil(2400);  // one short break taken, 1155 s into the next stretch
        before.engine.snooze(60, before.now);
        const EngineSnapshot saved = before.engine.snapshot(before.now);
        // After the break ended at 1245, 1155 s of work had passed by 2400. That is below the due
        // 1200, so the snooze gives 1155 - 60 = 1095.
        ASSERT_EQ(saved.workElapsed, 1140 - 45);  // min(due, work) - 60, due at 1200

        auto after = restartedAt(2400 + c.gap, saved);
        EXPECT_EQ(after->engine.workElapsed(), c.gap < 300 ? saved.workElapsed : c.expectWork) << c.gap;
        EXPECT_EQ(after->engine.snoozesThisBreak(), c.expectSnoozesThisBreak) << c.gap;
        EXPECT_EQ(after->engine.moveCarry(), c.expectCarry) << c.gap;
        EXPECT_EQ(after->engine.snoozesToday(), 1) << c.gap;
    }
}

TEST(Restore, SnapshotFromYesterdayClearsTheDailyCounts) {
    PlumiSettings s;
    s.allowSkipInAdvance = true;
    EngineDriver before(s);
    before.runUntil(100);
    before.engine.snooze(60, before.now);
    before.engine.skip(before.now);
    const EngineSnapshot saved = before.engine.snapshot(before.now);
    ASSERT_EQ(saved.snoozesToday, 1);
    ASSERT_EQ(saved.advanceSkipsToday, std::optional<std::int64_t>(1));

    // An hour is too long for the stretch to go on, yet the counts of the same day hold. The one
    // skip in advance stays used up, so restarting does not win another.
    auto sameDay = restartedAt(3600, saved, s);
    EXPECT_EQ(sameDay->engine.snoozesToday(), 1);
    EXPECT_EQ(sameDay->engine.advanceSkipsToday(), 1);
    EXPECT_FALSE(sameDay->engine.canSkipInAdvance());

    auto nextDay = restartedAt(86400, saved, s);
    EXPECT_EQ(nextDay->engine.snoozesToday(), 0);
    EXPECT_EQ(nextDay->engine.advanceSkipsToday(), 0);
    // The restored engine also moves its day on to March 3. With the old day kept, later counts
    // would be measured against the wrong date.
    EXPECT_EQ(nextDay->engine.snapshot(nextDay->now).snoozeDay, *utcCalendar().date(2026, 3, 3));
}

// A break runs by the clock, also while the app is closed. Started at 1200 with 20 s, it still
// ends at 1220 after a restart at 1215. A restart at 1265 finds it over: the stretch begins at 0
// and the carry gains the 1200 s worked, but no event is sent.
TEST(Restore, RunningBreakComesBackOrIsSettledAsTaken) {
    PlumiSettings s;
    s.shortBreakDuration = 20;
    EngineDriver before(s);
    before.runUntil(1205);  // 5 s into a 20 s short break
    const EngineSnapshot saved = before.engine.snapshot(before.now);
    ASSERT_TRUE(saved.activeBreak.has_value());

    auto soon = restartedAt(1215, saved, s);
    EXPECT_EQ(soon->engine.phase(), Phase(phase::OnBreak{breakAt(1, kShort, 1200, 20)}));
    soon->runUntil(1230);
    EXPECT_EQ(soon->take(), (std::vector<Stamped>{
                                {1220, finished(recordOf(1, kShort, kCompleted, 1200, 1220, 20))},
                            }));
    EXPECT_EQ(soon->engine.moveCarry(), 1200);

    auto late = restartedAt(1265, saved, s);
    EXPECT_EQ(late->engine.phase(), Phase(phase::Working{}));
    EXPECT_EQ(late->engine.workElapsed(), 0);
    EXPECT_EQ(late->engine.moveCarry(), 1200);  // as after a taken short break
    late->tickAfter(1);
    EXPECT_TRUE(late->take().empty());  // nothing recorded or reported
}

// Short breaks at 1200 and 2445 bring the carry to 2400, and the long break starts at 3690. The
// saved carry is still 2400 because it is cleared only when that break is over. Restarting at 3995
// leaves a gap of 295 s, below the 300 s limit, so the zero comes from the settled break and not
// from staleness.
TEST(Restore, LongBreakThatRanOutClearsTheCarry) {
    EngineDriver before;
    before.runUntil(3700);  // 10 s into the long break
    const EngineSnapshot saved = before.engine.snapshot(before.now);
    ASSERT_EQ(saved.activeBreak->kind, kLong);
    ASSERT_EQ(saved.moveCarry, std::optional<double>(2400));
    auto late = restartedAt(3995, saved);  // ran out at 3990, a fresh snapshot otherwise
    EXPECT_EQ(late->engine.phase(), Phase(phase::Working{}));
    EXPECT_EQ(late->engine.moveCarry(), 0);
}

// The break's time was up at 1245, but it waits for the user. It is therefore neither settled as
// taken nor dropped for its age, even more than two days later.
TEST(Restore, BreakAwaitingItsEndWaitsHoweverLate) {
    PlumiSettings s;
    s.holdUntilEndPressed = true;
    EngineDriver before(s);
    before.runUntil(1250);
    const EngineSnapshot saved = before.engine.snapshot(before.now);
    auto late = restartedAt(200000, saved, s);
    EXPECT_EQ(late->engine.phase(), Phase(phase::OnBreak{breakAt(1, kShort, 1200, 45, 0, true)}));
    late->tickAfter(1);
    EXPECT_TRUE(late->take().empty());
}

// A file without moveCarry has its carry worked out as breaksInCycle times workInterval, 2 * 1200
// = 2400. That leaves 1200 s to the long break, which makes it the next one.
TEST(Restore, OlderFileCountsBreaksInCycleAsCarry) {
    EngineDriver d;
    json::Json j = d.engine.snapshot(d.now).toJson();
    j.erase("moveCarry");
    j["breaksInCycle"] = 2;
    auto snapshot = EngineSnapshot::fromJson(j);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->breaksInCycle, std::optional<std::int64_t>(2));
    auto after = restartedAt(10, *snapshot);
    EXPECT_EQ(after->engine.moveCarry(), 2400);
    EXPECT_EQ(after->engine.upcomingKind(), kLong);
}

// A hand-edited file with values this app could never have saved restores
// nothing: the engine starts as a new one would.
TEST(Restore, AbsurdValuesStartAfresh) {
    EngineDriver d;
    // The second break runs from 2445 to 2490, so both the save at 2460 and the restart at 2470
    // fall inside it.
    d.runUntil(2460);  // on the second break, with a nudge turn
    const EngineSnapshot saved = d.engine.snapshot(d.now);
    ASSERT_TRUE(saved.activeBreak.has_value());
    const double at = 2470;

    // The file as saved, and within the bounds: restored.
    auto kept = restartedAt(at, saved);
    EXPECT_TRUE(std::holds_alternative<phase::OnBreak>(kept->engine.phase()));

    constexpr auto most = std::numeric_limits<std::int64_t>::max();
    const Time year9999 = *parseISO8601("9999-01-01T00:00:00Z");
    struct Case {
        const char* what;
        std::function<void(EngineSnapshot&)> change;
    };
    const std::vector<Case> cases{
        {"a break of 1e308 s", [](EngineSnapshot& s) { s.activeBreak->duration = 1e308; }},
        {"a break of no length", [](EngineSnapshot& s) { s.activeBreak->duration = 0; }},
        {"a break longer than any setting", [](EngineSnapshot& s) { s.activeBreak->duration = 7200; }},
        {"a break starting in 9999", [&](EngineSnapshot& s) { s.activeBreak->startedAt = year9999; }},
        {"saved in 9999", [&](EngineSnapshot& s) { s.savedAt = year9999; }},
        {"a day in 9999", [&](EngineSnapshot& s) { s.snoozeDay = year9999; }},
        {"paused until 9999",
         [&](EngineSnapshot& s) {
             s.manualPause = true;
             s.manualPauseUntil = year9999;
         }},
        {"a work count of -1e308", [](EngineSnapshot& s) { s.workElapsed = -1e308; }},
        {"a work count of 1e308", [](EngineSnapshot& s) { s.workElapsed = 1e308; }},
        {"a carry of 1e308", [](EngineSnapshot& s) { s.moveCarry = 1e308; }},
        {"snoozes beyond counting", [&](EngineSnapshot& s) { s.snoozesThisBreak = most; }},
        {"negative snoozes today", [](EngineSnapshot& s) { s.snoozesToday = -1; }},
        {"negative skips", [](EngineSnapshot& s) { s.advanceSkipsToday = -5; }},
        {"an old count beyond counting",
         [&](EngineSnapshot& s) {
             s.breaksInCycle = most;
             // The carry is cleared so that the old count is what the carry must come from.
             // Multiplying this count by the interval would go far beyond any real amount of work.
             s.moveCarry.reset();
         }},
        {"negative snoozes before the break", [](EngineSnapshot& s) { s.activeBreak->snoozesBefore = -1; }},
    };
    // The yardstick is an engine made at the same instant, because snapshots contain the time of
    // saving and would differ otherwise.
    const EngineDriver fresh(PlumiSettings::defaults(), startTime() + at);
    for (const Case& c : cases) {
        EngineSnapshot s = saved;
        c.change(s);
        auto after = std::make_unique<EngineDriver>(PlumiSettings::defaults(), startTime() + at);
        // The changed snapshot goes straight to restore, without the JSON text, so it is restore
        // itself that must refuse it. One bad value discards everything, including the sound carry
        // and counts beside it.
        after->engine.restore(s, after->now);
        EXPECT_EQ(after->engine.snapshot(after->now), fresh.engine.snapshot(fresh.now)) << c.what;
    }
}

}  // namespace
}  // namespace plumi::enginetest
