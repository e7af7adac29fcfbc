// The heads-up rule, the smart-pause controls and the pill's looks at typing.

#include <gtest/gtest.h>

#include "Support/FakesWorld.hpp"
#include "Tamboro/App/ModelStaging.hpp"

using namespace plumi;
using namespace plumi::app;
using fakes::World;

namespace {

// Drives the warnings and smart-pause controls by hand, with the timer off, so each second is one
// the test asked for. Most tests run the engine forward with this helper, optionally under a smart
// activity and a live screen share, then call a single model method and read the flags, the fakes'
// counters or the announced text. Engine events that matter are passed to handle() by the test
// itself. The last two tests skip the helper and set the input or detector fakes before the model
// looks at them.
void workSharing(AppModel& m, int seconds, std::optional<SmartActivity> smart = std::nullopt,
                 std::optional<SmartActivity> liveShare = std::nullopt) {
    ModelStaging(m).runForward(seconds, {.smart = std::move(smart), .liveShare = std::move(liveShare)});
}

}  // namespace

TEST(AppModelNotices, TheHeadsUpShowsOnlyWithinItsLead) {
    // Each row puts the model a given number of seconds before a break, and stays says whether a
    // heads-up arriving then may remain. The lead of 15 seconds has one second of slack, so 16
    // passes and 17 doesn't. Where the mode gives no early note, the 5 second countdown takes its
    // place: 6 passes, 7 doesn't.
    struct Case {
        const char* name;
        HeadsUpMode mode;
        bool longNext;
        int left;
        bool stays;
    };
    const Case cases[] = {
        {"all, at the lead and its second", HeadsUpMode::all, false, 16, true},
        {"all, before", HeadsUpMode::all, false, 17, false},
        {"off, the countdown's second", HeadsUpMode::off, false, 6, true},
        {"off, before", HeadsUpMode::off, false, 7, false},
        {"long only, a quick break next", HeadsUpMode::longOnly, false, 7, false},
        {"long only, a long break next", HeadsUpMode::longOnly, true, 16, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        PlumiSettings settings = fakes::quickRhythm();
        settings.headsUp = c.mode;
        if (c.longNext) {
            // With eye breaks off and long breaks on, the next break is the long one, 600 seconds
            // away instead of 60.
            settings.eyeBreaksEnabled = false;
            settings.longBreaksEnabled = true;
            settings.moveInterval = 600;
        }
        AppModel& m = w.startWelcomed(settings, false);
        const int rhythm = c.longNext ? 600 : 60;
        // For the long row this is 600 - 16 = 584 seconds of work, for the first row 60 - 16 = 44.
        workSharing(m, rhythm - c.left);
        ASSERT_DOUBLE_EQ(m.secondsUntilBreak(), c.left);
        m.handle({event::HeadsUp{m.upcomingKind(), double(c.left)}});
        EXPECT_EQ(m.headsUpVisible(), c.stays);
        // A note that may not stay is hidden once in the course of handle(); one that stays sees
        // no hide.
        EXPECT_EQ(w.headsUp.hides, c.stays ? 0 : 1);
    }
}

TEST(AppModelNotices, TheNoteLeavesWhenItsOwnTimeRunsOut) {
    World w;
    AppModel& m = w.startWelcomed(fakes::quickRhythm(), false);
    workSharing(m, 45);
    m.handle({event::HeadsUp{BreakKind::short_, 15}});
    // The note's own time ends it even though the break is still 15 seconds off.
    m.headsUpTimeIsUp();
    EXPECT_FALSE(m.headsUpVisible());
    EXPECT_EQ(w.headsUp.hides, 1);
}

TEST(AppModelNotices, DontWaitThisTime) {
    World w;
    AppModel& m = w.startWelcomed(fakes::quickRhythm(), false);
    // Nothing to ignore: nothing happens.
    w.wait(5);
    m.ignoreSmartPause();
    // The refused call returns before it stamps the time, so the model's clock still lags the five
    // seconds just waited.
    EXPECT_NE(m.now(), w.clock);
    EXPECT_TRUE(w.a11y->announced.empty());

    workSharing(m, 20, SmartActivity::video("Player"));
    ASSERT_TRUE(m.canIgnoreSmartPause());
    m.ignoreSmartPause();
    EXPECT_TRUE(m.ignoringSmartPause());
    // The nod runs for two seconds counted from the clock, since ignoreSmartPause() takes a fresh
    // time before it acts.
    EXPECT_EQ(m.nodUntil(), std::optional<Time>(w.clock + 2.0));
    EXPECT_EQ(m.mood(), PlumiMood::nodding);
    EXPECT_EQ(w.a11y->announced, std::vector<std::string>{"Not waiting until your next break"});

    // The activity is still seen while it is ignored.
    workSharing(m, 1, SmartActivity::video("Player"));
    EXPECT_TRUE(m.notWaitingShown());
    // A prefix check, because the remaining time follows the text.
    EXPECT_EQ(m.statusLine().rfind("Not waiting till your next break \u00B7 quick break in ", 0), 0u);
}

TEST(AppModelNotices, DontWaitThisTimeWithReducedMotionDoesNotNod) {
    World w;
    AppModel& m = w.startWelcomed(fakes::quickRhythm(), false);
    // Reduced motion drops the nod alone; the smart pause is ignored just the same.
    w.a11y->reduced = true;
    workSharing(m, 20, SmartActivity::video("Player"));
    m.ignoreSmartPause();
    EXPECT_TRUE(m.ignoringSmartPause());
    EXPECT_FALSE(m.nodUntil());
}

TEST(AppModelNotices, DontWaitThisTimeThatTheEngineRefusesOnlyStampsTheTime) {
    World w;
    AppModel& m = w.startWelcomed(fakes::quickRhythm(), false);
    workSharing(m, 20, SmartActivity::video("Player"));
    ASSERT_TRUE(m.canIgnoreSmartPause());
    // The engine moved on since the last sync.
    m.engine().pause(std::nullopt, m.now());
    w.wait(3);
    const auto changes = m.registrar().changes();
    m.ignoreSmartPause();
    EXPECT_EQ(m.now(), w.clock);
    // Unlike a call with nothing to ignore, this one gets past the model's own check and stamps
    // the time before the engine turns it down. No nod or announcement may follow, as nothing was
    // changed for the user.
    EXPECT_EQ(m.registrar().changes(), changes + 1);  // `now` alone
    EXPECT_FALSE(m.nodUntil());
    EXPECT_TRUE(w.a11y->announced.empty());
}

TEST(AppModelNotices, ACallWithTheScreenSharedKeepsWaitingAndSaysWhy) {
    World w;
    AppModel& m = w.startWelcomed(fakes::quickRhythm(), false);
    workSharing(m, 20, SmartActivity::meeting("Zoom"), SmartActivity::screenSharing("Zoom"));
    EXPECT_EQ(m.shareKeepsWaitingNote(),
              std::optional<std::string>("You're sharing your screen too, so Plumi keeps waiting"));

    // The fake has to report the capture before the call below, because ignoreCurrentCapture()
    // polls the detector straight away.
    w.detector->seen.screenCaptured = true;
    w.detector->seen.captureApp = "Zoom";
    m.ignoreCurrentCapture();
    EXPECT_TRUE(w.detector->ignoring);
    EXPECT_EQ(w.detector->polls, 1);
    // Ignoring moves the capture from one flag to the other: it no longer counts as captured, yet
    // the model remembers that it is there. That is why the note changes from "You're sharing" to
    // "may be shared".
    EXPECT_TRUE(m.detectorStatus().captureIgnored);
    EXPECT_FALSE(m.detectorStatus().screenCaptured);
    EXPECT_EQ(m.shareKeepsWaitingNote(),
              std::optional<std::string>("Your screen may be shared too, so Plumi keeps waiting"));

    workSharing(m, 1, SmartActivity::video("Player"), SmartActivity::screenSharing("Zoom"));
    // The note belongs to calls. A video with the same live share gives none.
    EXPECT_FALSE(m.shareKeepsWaitingNote());
}

// Rows sit on both sides of each limit: a button held 0.3 s is a click and 0.5 s a drag, a key
// counts at 1 s and no longer at 1.5 s. With holding off disabled, neither flag is set, whatever
// the input says.
TEST(AppModelNotices, ThePillsLookAtTyping) {
    struct Case {
        const char* name;
        bool holdOff;
        std::optional<double> buttonHeld;
        double sinceKey;
        bool dragging, typing;
    };
    const Case cases[] = {
        {"button held 0.3 s, no key", true, 0.3, 2.0, false, false},
        {"button held 0.5 s", true, 0.5, 2.0, true, true},
        {"a key 1 s ago", true, std::nullopt, 1.0, false, true},
        {"a key 1.5 s ago", true, std::nullopt, 1.5, false, false},
        {"holding off is off", false, 0.5, 0.2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        PlumiSettings settings = fakes::quickRhythm();
        settings.holdOffWhileTyping = c.holdOff;
        AppModel& m = w.startWelcomed(settings, false);
        w.input->reading.leftButtonHeldFor = c.buttonHeld;
        w.input->reading.secondsSinceKeyDown = c.sinceKey;
        // Takes the reading without a tick, which is how the model can notice typing between
        // ticks.
        m.noticeTyping();
        EXPECT_EQ(m.dragging(), c.dragging);
        EXPECT_EQ(m.typingNow(), c.typing);
    }
}

TEST(AppModelNotices, ThePillsLookAtDictation) {
    for (bool holdOff : {false, true}) {
        World w;
        PlumiSettings settings = fakes::quickRhythm();
        settings.holdOffWhileTyping = holdOff;
        AppModel& m = w.startWelcomed(settings, false);
        w.detector->dictationSeen = true;
        m.noticeDictation();
        // With holding off disabled the detector isn't even asked, so the refresh count stays at
        // zero.
        EXPECT_EQ(w.detector->dictationRefreshes, holdOff ? 1 : 0);
        EXPECT_EQ(m.detectorStatus().dictating, holdOff);
        EXPECT_EQ(m.typingNow(), holdOff);
        if (!holdOff) continue;
        // Already seen: nothing changes, even after the tick cleared the flag.
        ModelStaging(m).setTypingNow(false);
        // Dictation is still marked as seen from the first call, so this one isn't a change and
        // must not raise the typing flag again.
        m.noticeDictation();
        EXPECT_FALSE(m.typingNow());
    }
}
