// The review's pure pieces and the state it leaves: the work-run counts with
// the default settings, the streak records' spacing across a clock change,
// the work-hours review's settings, and delayed closes that must not reach
// a later scene.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "PlumiCore/Mascot/DayKey.hpp"
#include "Support/TempFolder.hpp"
#include "Tamboro/Tools/Review/ReviewScenes.hpp"
#include "Tamboro/Tools/Review/ReviewStage.hpp"
#include "Tamboro/Tools/Review/StreakRecords.hpp"
#include "Tamboro/Tools/Review/TimeGridSheet.hpp"

namespace fs = std::filesystem;
using namespace plumi;
using PreviewRenderer::workSeconds;

// Each expected count is the setting plus the offset, so the table also pins the defaults: 1200 +
// 5 = 1205 for the work interval and 3600 - 60 = 3540 for the move interval. Changing either
// default means recomputing its rows.
TEST(UxReviewCounts, WorkRunsWithTheDefaultSettings) {
    const PlumiSettings defaults;
    struct Case {
        const char* run;
        double setting;
        // Signed seconds added to the setting; a negative one lands before the interval is over.
        std::int64_t offset;
        std::int64_t seconds;
    };
    for (const Case& c : {
             Case{"meeting before the break", defaults.workInterval, -1200, 0},
             {"typing past the break", defaults.workInterval, 5, 1205},
             {"typing just before", defaults.workInterval, -3, 1197},
             {"heads-up", defaults.workInterval, -60, 1140},
             {"long heads-up", defaults.moveInterval, -60, 3540},
             {"video due", defaults.workInterval, 180, 1380},
             {"sharing due", defaults.workInterval, 240, 1440},
             {"call holding", defaults.workInterval, 360, 1560},
             {"remote capture", defaults.workInterval, -600, 600},
             {"focus app", defaults.workInterval, 60, 1260},
             {"early call", defaults.workInterval, -780, 420},
             {"early game", defaults.workInterval, -720, 480},
         }) {
        EXPECT_EQ(workSeconds(c.setting, c.offset), c.seconds) << c.run;
    }
}

TEST(UxReviewCounts, TruncateTowardZeroAndNeverGoBelowZero) {
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(workSeconds(1154.9, 0), 1154);
    // 44.99 truncates to 44, and 44 - 45 = -1 is raised to 0.
    EXPECT_EQ(workSeconds(44.99, -45), 0) << "a last minute already under way";
    // The setting is truncated before the offset is added: 0 + 30 = 30. Adding first would give
    // 29.5 and so 29.
    EXPECT_EQ(workSeconds(-0.5, 30), 30) << "-0.5 truncates to 0";
    EXPECT_EQ(workSeconds(600, -780), 0) << "a work interval shorter than the offset";
    // A setting that is not finite gives 0 and drops the offset, or the result would be 5.
    // Converting such a value to an integer is undefined in C++, so it has to be caught
    // beforehand.
    EXPECT_EQ(workSeconds(std::nan(""), 5), 0);
    EXPECT_EQ(workSeconds(infinity, 5), 0);
    EXPECT_EQ(workSeconds(-infinity, 5), 0);
    // 1e300 does not fit in 64 bits; it is capped before the conversion.
    EXPECT_EQ(workSeconds(1e300, 0), 1'000'000'000'000) << "huge values convert safely";
}

TEST(UxReviewStreak, RecordsFallOnConsecutiveDaysAtTheSameTimeOfDay) {
    // A named time zone, so the clock changes below do not depend on the machine's own.
    const Calendar berlin("Europe/Berlin", "en_GB");
    struct Case {
        const char* when;
        int year, month, day;
        double spacing;
    };
    // The clocks go forward on 2026-03-29 and back on 2026-10-25.
    for (const Case& c : {Case{"an ordinary day", 2026, 6, 10, 86400},
                          {"after a 23-hour day", 2026, 3, 30, 82800},
                          {"after a 25-hour day", 2026, 10, 26, 90000}}) {
        // Half past midnight on the day after the change is where a flat 86400 seconds goes wrong:
        // from 30 March 00:30 it leads back to 28 March 23:30 and skips the 29th altogether. The
        // calendar day before is only 82800 seconds away.
        const Time now = *berlin.date(c.year, c.month, c.day, 0, 30);
        // The newest record comes first and starts at `now`; the next one lies a day earlier.
        const std::vector<BreakRecord> records = PreviewRenderer::streakRecords(2, now, berlin);
        ASSERT_EQ(records.size(), 2u) << c.when;
        EXPECT_EQ(records[0].start, now) << c.when;
        EXPECT_DOUBLE_EQ(records[0].start.sinceReference - records[1].start.sinceReference, c.spacing) << c.when;
        const std::string today = DayKey::string(records[0].start, berlin);
        const std::string yesterday = DayKey::string(records[1].start, berlin);
        // Steps from one day key to the next through the calendar, not by seconds, so it also
        // holds across the 23-hour and 25-hour days.
        EXPECT_EQ(DayKey::string(*berlin.addingDays(*DayKey::date(yesterday, berlin), 1), berlin), today) << c.when;
        for (const BreakRecord& record : records) {
            EXPECT_EQ(record.kind, BreakKind::short_);
            EXPECT_EQ(record.outcome, BreakOutcome::completed);
            EXPECT_EQ(record.end.sinceReference - record.start.sinceReference, 45);
            EXPECT_EQ(record.scheduledDuration, 45);
        }
    }
    EXPECT_EQ(PreviewRenderer::streakRecords(1, Time{0}, berlin).size(), 1u);
}

namespace {

// A stage writing into a private folder, and its report.
struct StageFixture {
    // The order of these members matters, since they are built from top to bottom: the output
    // points at the two streams, and the stage takes the folder's path and the output. Destruction
    // runs the other way, so the stage goes first.
    testsupport::TempFolder root;
    std::ostringstream out, err;
    StillOutput output{&out, &err};
    PreviewRenderer::ReviewStage stage{root.path() / "out", platform::Environment{}, output, Time{820000000}, {}};
    // Runs after the stage has been given this path, and still before any scene writes a still
    // into it.
    StageFixture() { fs::create_directories(root.path() / "out"); }
};

}  // namespace

TEST(UxReviewTimeGrid, LeavesWorkHoursOffWithTheDefaultDaysAndOtherSettingsAlone) {
    StageFixture f;
    const auto model = f.stage.model(f.root.path() / "data");
    // Moves three settings away from their defaults: the review must put back the first two and
    // keep the third.
    model->update([](PlumiSettings& s) {
        s.officeHoursEnabled = true;
        s.officeHours[4].startMinute = 420;
        s.workInterval = 1500;
    });
    // Copied after the update, so the interval of 1500 stays part of what is expected and any
    // other setting the review changed would show.
    PlumiSettings expected = model->settings();
    expected.officeHoursEnabled = false;
    expected.officeHours = PlumiSettings{}.officeHours;

    PreviewRenderer::timeGridReview(*model, f.stage);

    EXPECT_EQ(model->settings(), expected);
    // A second Storage on the same folder reads what was really saved, independently of the model
    // in memory.
    EXPECT_EQ(Storage(f.root.path() / "data").loadSettings(), expected) << "saved as the model holds them";
    EXPECT_EQ(f.out.str(),
              "wrote 17-time-grid-settings\nwrote 17b-time-grid-settings-same\nwrote 17c-time-grid-open\n");
    EXPECT_EQ(f.err.str(), "");
}

TEST(UxReviewTimeGrid, TheEditMovesMondayAndTuesdayOffTheQuarterHour) {
    PlumiSettings settings;
    PreviewRenderer::editWorkHoursForReview(settings);
    EXPECT_TRUE(settings.officeHoursEnabled);
    // Minutes after midnight: 540 is 9:00, 1050 is 17:30 and 547 is 9:07.
    EXPECT_EQ(settings.officeHours[1].startMinute, 540);
    EXPECT_EQ(settings.officeHours[1].endMinute, 1050);
    EXPECT_EQ(settings.officeHours[2].startMinute, 547);
    EXPECT_EQ(settings.officeHours[2].endMinute, PlumiSettings{}.officeHours[2].endMinute);
    EXPECT_FALSE(settings.workdaysShareHours());
    // Gives the workdays one set of hours again, which undoes the difference the edit has made.
    settings.shareFirstWorkdayHours();
    EXPECT_TRUE(settings.workdaysShareHours());

    PlumiSettings cut;
    // Leaves indices 0 and 1 only, while the edit writes to index 2.
    cut.officeHours.resize(2);
    PreviewRenderer::editWorkHoursForReview(cut);
    ASSERT_EQ(cut.officeHours.size(), 7u) << "a short list is filled first";
    EXPECT_EQ(cut.officeHours[2].startMinute, 547);
}

TEST(UxReviewStage, OneSceneClosingItsBreakLaterLeavesTheNextBreakOnScreen) {
    StageFixture f;
    const auto model = f.stage.model(f.root.path() / "data");
    // Brings the model to the stage's time before each engine call, then lets it handle what the
    // engine returns. Within this test the model's clock moves only here, not when the scheduler
    // advances.
    auto call = [&](auto engineCall) {
        model->setNow(f.stage.now());
        model->handle(engineCall(model->engine(), model->now()));
    };
    // A finished one-second break celebrates and schedules its close.
    call([](BreakEngine& e, Time now) { return e.startBreak(BreakKind::short_, 1.0, now); });
    // Two seconds outlast the one-second break, so it is ended after running its full length.
    f.stage.scheduler()->advance(2);
    call([](BreakEngine& e, Time now) { return e.endBreak(now); });
    ASSERT_TRUE(model->breakScreen());
    // Without a close still waiting, the rest of the test would pass without proving anything.
    ASSERT_GT(f.stage.scheduler()->pending(), 0u);
    model->closeBreakScreen();
    // The next scene's break is on screen when that close falls due.
    call([](BreakEngine& e, Time now) { return e.startBreak(BreakKind::short_, std::nullopt, now); });
    // One second past the delay, so the first break's close has fallen due by now.
    f.stage.scheduler()->advance(AppModel::closeAfterReveal + 1);
    ASSERT_TRUE(model->breakScreen());
    EXPECT_TRUE(std::holds_alternative<breakscreen::Resting>(*model->breakScreen()));
    EXPECT_EQ(f.stage.now(), Time{820000000} + 2 + AppModel::closeAfterReveal + 1) << "the stage's virtual clock";
    // Last set when the second break started, at +2; the advance after that moved the stage's
    // clock alone.
    EXPECT_EQ(model->now(), Time{820000000} + 2) << "the model read the review's clock";
}
