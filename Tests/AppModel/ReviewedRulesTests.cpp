// Rules of the answers and of a break screen's opening that the other suites
// do not reach: where an answer goes when the place it was asked from is gone
// or hidden, and what a break screen takes away when it opens.

#include <gtest/gtest.h>

#include "Support/FakesWorld.hpp"
#include "Tamboro/App/ModelStaging.hpp"

using namespace plumi;
using namespace plumi::app;
using fakes::World;

namespace {

// Work counted without the dispatcher seeing its events.
void runFor(AppModel& m, int seconds) { ModelStaging(m).runForward(seconds); }

}  // namespace

TEST(ReviewedRules, AnAnswerWhoseNoteIsGoneOrHiddenFallsBackToTheGuardedToast) {
    struct Case {
        const char* name;
        AppModel::Asked from;
        bool hidden;  // reminders hidden from a captured screen
        std::vector<std::string> toasts;
    };
    const Case cases[] = {
        {"asked in the note, the note gone", AppModel::Asked::headsUp, false, {"Snoozed for 5 min"}},
        {"asked in the note, the note gone, hidden", AppModel::Asked::headsUp, true, {}},
        {"asked in the closed menu, hidden", AppModel::Asked::menu, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        PlumiSettings settings = fakes::quickRhythm();
        settings.hideRemindersFromScreenRecordings = true;
        AppModel& m = w.startWelcomed(settings, false);
        w.detector->seen.screenCaptured = c.hidden;
        w.tick();  // the first tick polls the detector
        runFor(m, 40);
        const int hidesBefore = w.headsUp.hides;

        m.snooze(300, c.from);
        EXPECT_TRUE(w.headsUp.answers.empty());
        EXPECT_TRUE(w.a11y->announced.empty());
        EXPECT_EQ(w.toasts.titles(), c.toasts);
        // A dropped toast is not remembered as shown.
        EXPECT_EQ(m.lastToast().has_value(), !c.toasts.empty());
        EXPECT_GT(w.headsUp.hides, hidesBefore);
    }
}

TEST(ReviewedRules, ABreakScreenOpeningDropsThePendingNoteClosesTheMenuAndEndsTheMoods) {
    World w;
    AppModel& m = w.startWelcomed(fakes::quickRhythm(), false);
    runFor(m, 44);
    w.statusItem.popover = true;
    m.handle({event::HeadsUp{BreakKind::short_, 16}});
    ASSERT_TRUE(m.headsUpPending());
    m.snooze(60, AppModel::Asked::menu);
    ASSERT_TRUE(m.okayUntil());
    ASSERT_TRUE(m.readingUntil());

    m.setNow(w.clock);
    m.handle(m.engine().startBreak(BreakKind::short_, 20.0, w.clock));
    EXPECT_FALSE(m.headsUpPending());
    EXPECT_EQ(w.statusItem.closes, 1);
    EXPECT_FALSE(m.okayUntil());
    EXPECT_FALSE(m.readingUntil());
    EXPECT_FALSE(m.nodUntil());

    // The popover's close comes back as popoverDidClose: the dropped heads-up stays dropped.
    m.popoverDidClose();
    EXPECT_FALSE(m.headsUpVisible());
    EXPECT_EQ(w.headsUp.shows, 0);
}
