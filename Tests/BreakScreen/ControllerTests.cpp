// The break screen controller with a fake display: which screens it covers,
// the keys by enforcement level, the hints and their times, rebuilds, the
// exit, the keyboard focus, and overlay.log.

#include <gtest/gtest.h>

#include <fstream>

#include "BreakScreenSupport.hpp"
#include "Tamboro/UI/BreakScreen/OverlayLog.hpp"
#include "Tamboro/App/ModelStaging.hpp"

using namespace plumi;
using breaktest::Stage;

namespace {

// Esc skips unless a test asks for snoozing, so the tests about skipping need to name only the
// level.
void setEnforcement(PlumiSettings& s, Enforcement e, EscapeAction action = EscapeAction::skip) {
    s.enforcement = e;
    s.doubleEscapeAction = action;
}

}  // namespace

TEST(BreakOverlay, CoversThePointersScreenOrEveryScreen) {
    // The fake pointer starts at (2000, 500). The right screen covers x from 1440 to 3360, so it
    // is the one chosen.
    Stage one([](PlumiSettings& s) { s.showBreakOnAllScreens = false; });
    one.startBreak();
    ASSERT_EQ(one.controller->windows().size(), 1u);
    // `made` also counts windows that were dropped again, so this shows that no window was built
    // for the left screen and then thrown away.
    ASSERT_EQ(one.display.made.size(), 1u);
    EXPECT_EQ(one.display.made[0]->screen.name, "Right");
    EXPECT_TRUE(one.display.made[0]->primary);
    EXPECT_TRUE(one.display.made[0]->key);

    Stage all;
    all.display.pointer = platform::Point{-50, -50};  // off every screen: the main screen
    all.startBreak();
    ASSERT_EQ(all.display.made.size(), 2u);
    EXPECT_TRUE(all.display.made[0]->primary);
    EXPECT_FALSE(all.display.made[1]->primary);
    EXPECT_FALSE(all.display.made[1]->key);
    EXPECT_TRUE(all.display.made[1]->shown);
    // Only the pointer's screen shows the whole break; the others stay above
    // the one with the keyboard.
    EXPECT_TRUE(all.display.made[0]->whole);
    EXPECT_FALSE(all.display.made[1]->whole);
    // The order matters: the window with the keyboard must not cover the others, so each other
    // window is tied above it.
    EXPECT_EQ(all.display.made[1]->tiedTo, all.display.made[0]);
}

TEST(BreakOverlay, WhereThePointerCannotBeSeenEveryScreenHoldsTheWholeBreak) {
    // Not knowing the pointer's screen overrides the setting. Even with just the screen in use
    // asked for, both are covered, since covering one could pick the wrong one.
    for (const bool everyScreen : {false, true}) {
        SCOPED_TRACE(everyScreen ? "cover all displays" : "the screen in use");
        Stage s([everyScreen](PlumiSettings& p) { p.showBreakOnAllScreens = everyScreen; });
        s.display.pointerUnknown = true;
        s.startBreak();
        ASSERT_EQ(s.display.made.size(), 2u);
        // The main screen's window takes the keyboard; the others stay above it.
        EXPECT_TRUE(s.display.made[0]->whole);
        EXPECT_TRUE(s.display.made[0]->primary);
        EXPECT_TRUE(s.display.made[0]->key);
        EXPECT_EQ(s.display.made[0]->tiedTo, nullptr);
        EXPECT_TRUE(s.display.made[1]->whole);
        EXPECT_FALSE(s.display.made[1]->primary);
        EXPECT_FALSE(s.display.made[1]->key);
        EXPECT_TRUE(s.display.made[1]->shown);
        EXPECT_EQ(s.display.made[1]->tiedTo, s.display.made[0]);
        // The tie must be made while neither window is up, so that they come up in the right order
        // from the start.
        EXPECT_TRUE(s.display.made[1]->tiedBeforeShown);
        // The visibility check runs 1.5 s after the windows are built and writes overlay.log;
        // tests that read the log wait for it.
        s.world.wait(1.5);
        const std::string log = fakes::readFile(s.world.file("overlay.log"));
        EXPECT_NE(log.find(" break on 2 of 2 screens, pointer on ?\n"), std::string::npos) << log;
        // The key is taken and gives a hint, so the keyboard works even though the pointer's
        // screen is unknown.
        EXPECT_TRUE(s.esc());
        EXPECT_TRUE(s.hint().has_value());
    }
}

// Where only the compositor knows where the pointer is, the windows come
// with its answer: on the screen it names, or on every screen when it cannot
// say. The loop goes on meanwhile, and a break that ends first gets none.
TEST(BreakOverlay, WhereOnlyTheCompositorSeesThePointerTheWindowsComeWithItsAnswer) {
    struct Case {
        const char* name;
        std::optional<platform::Point> answer;
        std::vector<std::string> covered;
    };
    const Case cases[] = {
        {"on the right screen", platform::Point{2000, 500}, {"Right"}},
        {"on the left screen", platform::Point{100, 100}, {"Left"}},
        {"no answer", std::nullopt, {"Left", "Right"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Covers just the screen in use, so the pointer's place decides which windows are built.
        // With every screen covered, the cases would differ only in the primary window.
        Stage s([](PlumiSettings& p) { p.showBreakOnAllScreens = false; });
        s.display.pointerUnknown = true;
        s.display.compositorAsked = true;
        s.startBreak();
        // The controller must not guess meanwhile: a window built early could land on the wrong
        // screen.
        EXPECT_TRUE(s.display.made.empty()) << "built before the compositor answered";
        ASSERT_TRUE(s.display.owedAnswer);
        s.world.wait(0.3);
        s.display.compositorAnswers(c.answer);
        std::vector<std::string> covered;
        // Reads the controller's own list, because `made` keeps bare pointers that may outlive
        // their windows.
        for (const auto& window : s.controller->windows())
            covered.push_back(static_cast<const breaktest::FakeWindow&>(*window).screen.name);
        EXPECT_EQ(covered, c.covered);
        ASSERT_FALSE(s.display.made.empty());
        EXPECT_TRUE(s.display.made[0]->key);
        EXPECT_TRUE(s.display.made[0]->whole);
        EXPECT_TRUE(s.esc());
    }

    // The break ends before the answer: the question is dropped, no window comes.
    Stage s([](PlumiSettings& p) { p.showBreakOnAllScreens = false; });
    s.display.pointerUnknown = true;
    s.display.compositorAsked = true;
    s.startBreak();
    ASSERT_TRUE(s.display.owedAnswer);
    // Ends the break through the engine while the question is still open, without any window or
    // key being involved.
    s.model().handle(s.model().engine().skip(s.world.clock, true));
    EXPECT_FALSE(s.onBreak());
    // The fake clears the owed answer when the handle it gave out is released. An empty one
    // therefore shows that the controller let go of its question and did not merely ignore the
    // reply.
    EXPECT_FALSE(s.display.owedAnswer) << "the question outlived the break";
    s.display.compositorAnswers(platform::Point{2000, 500});
    EXPECT_TRUE(s.display.made.empty());
}

TEST(BreakOverlay, TheCheckSaysWhenItCannotTellWhetherAWindowIsCovered) {
    Stage s;
    s.startBreak();
    // Both windows hide what covers them, but the second is also seen as not showing. That is
    // certain, so it wins over the doubt: the second is reported as not showing and brought back,
    // while the first gets only the note.
    s.display.made[0]->coverUnknown = true;
    s.display.made[1]->coverUnknown = true;
    s.display.made[1]->hiddenByOthers = true;
    s.world.wait(1.5);
    const std::string log = fakes::readFile(s.world.file("overlay.log"));
    EXPECT_NE(log.find("Z break on 2 of 2 screens, pointer on Right\n"
                       "  Left 0,0 1440x900 alpha 1.0 shown, but whether a Wayland window covers it cannot be "
                       "told\n"
                       "  Right 1440,0 1920x1080 alpha 1.0 NOT showing (visible false, active space true) - "
                       "brought back\n"),
              std::string::npos)
        << log;
}

TEST(BreakOverlay, NoScreensBuildsNothingAndKeysPassThrough) {
    Stage s([](PlumiSettings& p) { p.showBreakOnAllScreens = false; });
    s.display.screens.clear();
    s.startBreak();
    EXPECT_TRUE(s.controller->windows().empty());
    // With no window up the break screen has nothing to act on, so Esc is left to whatever else is
    // listening.
    EXPECT_FALSE(s.esc());
    s.world.wait(2);
    // The check still reports the build: nothing chosen, no pointer screen.
    const std::string log = fakes::readFile(s.world.file("overlay.log"));
    EXPECT_NE(log.find(" break on 0 of 0 screens, pointer on ?\n"), std::string::npos) << log;
}

TEST(BreakOverlay, CasualDoubleEscSkipsWithinTheWindow) {
    Stage s([](PlumiSettings& p) { setEnforcement(p, Enforcement::casual); });
    s.startBreak();
    EXPECT_TRUE(s.esc());
    EXPECT_EQ(s.hint(), "Press Esc once more to skip");
    s.world.wait(2.49);
    EXPECT_EQ(s.hint(), "Press Esc once more to skip");
    s.world.wait(0.02);
    EXPECT_EQ(s.hint(), std::nullopt);  // shown for the 2.5 s window
    // 2.5 s or more apart: a first press again.
    s.esc();
    // Exactly 2.5 s is already too late, as the window leaves out its end. The second press starts
    // a new run, which is why one press is stored below and not two.
    s.world.wait(2.5);
    s.esc();
    EXPECT_TRUE(s.onBreak());
    EXPECT_EQ(s.controller->escPresses().size(), 1u);
    // One second after that press is inside the window, so the next Esc is the second of its run
    // and skips.
    s.world.wait(1);
    s.esc();
    EXPECT_FALSE(s.onBreak());
    ASSERT_EQ(s.model().history().size(), 1u);
    EXPECT_EQ(s.model().history().added()[0].outcome, BreakOutcome::skipped);
}

TEST(BreakOverlay, DoubleEscSnoozesFiveMinutes) {
    Stage s([](PlumiSettings& p) { setEnforcement(p, Enforcement::casual, EscapeAction::snooze); });
    s.startBreak();
    s.esc();
    EXPECT_EQ(s.hint(), "Press Esc once more to snooze 5 min");
    s.esc();
    // Two presses in a row put the break off, and the world is back at work until it returns.
    EXPECT_TRUE(s.world.working());
    EXPECT_TRUE(s.model().history().empty());       // a snooze leaves no record
    EXPECT_FALSE(s.world.a11y->announced.empty());  // answered on the break screen, aloud
}

TEST(BreakOverlay, NoSnoozesLeftIsAHintAndRestartsTheRun) {
    Stage s([](PlumiSettings& p) {
        setEnforcement(p, Enforcement::casual, EscapeAction::snooze);
        p.snoozesPerBreak = Limit::count(0);
    });
    s.startBreak();
    s.esc();
    EXPECT_EQ(s.hint(), "No snoozes left");
    // A press that can lead nowhere is not kept. Otherwise the next Esc would count as the second
    // of a pair and try to snooze.
    EXPECT_TRUE(s.controller->escPresses().empty());
    s.esc();
    EXPECT_TRUE(s.onBreak());
    // No unlock time: the hint stays for the Esc window.
    s.world.wait(2.4);
    EXPECT_EQ(s.hint(), "No snoozes left");
    s.world.wait(0.2);
    EXPECT_EQ(s.hint(), std::nullopt);
}

TEST(BreakOverlay, BalancedSkipWaitsForTheUnlock) {
    Stage s([](PlumiSettings& p) { setEnforcement(p, Enforcement::balanced); });
    s.startBreak();
    // Skipping unlocks after 5 s, so the hint is shown for the 1 s left: still there at 0.99 s and
    // gone at 1.01 s.
    s.world.wait(4);  // one second before skipping unlocks
    s.esc();
    EXPECT_EQ(s.hint(), "Skip shows up in a moment");
    s.world.wait(0.99);
    EXPECT_EQ(s.hint(), "Skip shows up in a moment");  // at least 1 s
    s.world.wait(0.02);
    EXPECT_EQ(s.hint(), std::nullopt);

    // The hint lasts as long as the wait for the unlock, but between 1 and 2.5 s. Here 5 s are
    // left, so it is cut to 2.5.
    Stage early([](PlumiSettings& p) { setEnforcement(p, Enforcement::balanced); });
    early.startBreak();
    early.esc();  // 5 s left: shown for at most the 2.5 s window
    early.world.wait(2.49);
    EXPECT_TRUE(early.hint().has_value());
    early.world.wait(0.02);
    EXPECT_FALSE(early.hint().has_value());
    // By now 5.51 s have passed, beyond the unlock. The press at the start is long out of its
    // window, so two new ones are needed.
    early.world.wait(3);
    early.esc();
    early.esc();
    EXPECT_FALSE(early.onBreak());
}

TEST(BreakOverlay, HardcoreCountsDownToTheEmergencyExit) {
    Stage s([](PlumiSettings& p) { setEnforcement(p, Enforcement::hardcore); });
    // Ten minutes, so that the break cannot run out by itself while the presses are counted.
    s.startBreak(BreakKind::short_, 600);
    const std::vector<std::string> hints{
        "No skipping \u00B7 press Esc 4 more times for an emergency exit",
        "No skipping \u00B7 press Esc 3 more times for an emergency exit",
        "No skipping \u00B7 press Esc 2 more times for an emergency exit",
        "No skipping \u00B7 press Esc once more for an emergency exit",
    };
    // The presses come 2.9 s apart, so the fifth falls 11.6 s after the first. The 3 s window
    // therefore runs from one press to the next and not from the start of the run.
    for (const std::string& expected : hints) {
        s.esc();
        EXPECT_EQ(s.hint(), expected);
        s.world.wait(2.9);  // within the 3.0 s window
    }
    EXPECT_TRUE(s.onBreak());
    s.esc();
    EXPECT_FALSE(s.onBreak());
    // The emergency exit is recorded like any other skip.
    EXPECT_EQ(s.model().history().added().back().outcome, BreakOutcome::skipped);
}

TEST(BreakOverlay, HardcoreRunBreaksAfterThreeSeconds) {
    Stage s([](PlumiSettings& p) { setEnforcement(p, Enforcement::hardcore); });
    s.startBreak(BreakKind::short_, 600);
    for (int i = 0; i < 4; ++i) s.esc();
    // A gap of exactly 3 s breaks the run, so the fifth press counts as a first one and the hint
    // goes back to four more.
    s.world.wait(3.0);
    s.esc();
    EXPECT_TRUE(s.onBreak());
    EXPECT_EQ(s.hint(), "No skipping \u00B7 press Esc 4 more times for an emergency exit");
}

TEST(BreakOverlay, ReturnAndEscEndABreakWhoseTimeIsUp) {
    for (Enforcement e : {Enforcement::casual, Enforcement::balanced, Enforcement::hardcore}) {
        for (bool viaReturn : {true, false}) {
            Stage s([e](PlumiSettings& p) {
                setEnforcement(p, e);
                p.holdUntilEndPressed = true;
            });
            s.startBreak(BreakKind::short_, 20);
            // Return is kept from other windows while the break runs, though it does nothing yet.
            EXPECT_TRUE(s.enter());  // swallowed, but too early to end
            EXPECT_TRUE(s.onBreak());
            s.world.tick(21);
            ASSERT_TRUE(s.onBreak()) << "held until ended";
            // One press of either key is enough at every level. Hardcore holds the user only while
            // the time runs, and the record says completed, not skipped.
            viaReturn ? s.enter() : s.esc();
            EXPECT_FALSE(s.onBreak());
            EXPECT_EQ(s.model().history().added().back().outcome, BreakOutcome::completed);
            EXPECT_TRUE(std::holds_alternative<breakscreen::Celebrating>(*s.model().breakScreen()));
        }
    }
}

TEST(BreakOverlay, PreviewLeavesOnEscAndEndsOnReturn) {
    Stage s;
    s.startPreview();
    // A preview is no real break, so a single Esc ends it and nothing goes into the history.
    s.esc();
    EXPECT_FALSE(s.onBreak());
    EXPECT_TRUE(s.model().history().empty());

    Stage r;
    r.startPreview();
    r.enter();
    EXPECT_FALSE(r.onBreak());
}

TEST(BreakOverlay, KeysOnTheCelebrationCloseTheScreen) {
    for (bool viaReturn : {true, false}) {
        Stage s([](PlumiSettings& p) { p.holdUntilEndPressed = true; });
        s.startBreak();
        s.world.tick(21);
        // Holding keeps the break up past its time, so this key press is what starts the
        // celebration; the next one closes it.
        s.enter();
        ASSERT_TRUE(std::holds_alternative<breakscreen::Celebrating>(*s.model().breakScreen()));
        viaReturn ? s.enter() : s.esc();
        EXPECT_FALSE(s.model().breakScreen().has_value());
        // The controller's list empties at once, although the windows themselves may stay up a
        // little longer for the exit.
        EXPECT_TRUE(s.controller->windows().empty());
    }
}

TEST(BreakOverlay, OtherKeysPassThrough) {
    Stage s;
    s.startBreak();
    EXPECT_FALSE(s.controller->handleKey('a'));
    EXPECT_FALSE(s.controller->handleKey(0xff09));  // Tab
}

TEST(BreakOverlay, ScreenChangeRebuildsWithoutASecondEntrance) {
    Stage s;
    s.startBreak();
    const auto stage = s.controller->stage();
    ASSERT_EQ(s.display.made.size(), 2u);
    s.world.wait(1);
    // Takes the right screen away together with the pointer's place on it. (2000, 500) is now off
    // every screen, so the left one is used and logged as the pointer's.
    s.display.screens.pop_back();
    ASSERT_TRUE(s.display.screensChanged);
    s.display.screensChanged();
    // The stage holds the progress of the entrance. Keeping the same object across the rebuild
    // lets the new window go on from there and not play it again.
    EXPECT_EQ(s.controller->stage(), stage);
    ASSERT_EQ(s.controller->windows().size(), 1u);
    EXPECT_EQ(s.display.orderedOut, 2);  // the old windows went
    s.world.wait(1.0);                   // the first build's check is due now: it writes nothing
    EXPECT_FALSE(std::filesystem::exists(s.world.file("overlay.log")));
    // The rebuild came at 1 s, so its own check is due at 2.5 s. The wait before this ended at 2
    // s, past the first build's check at 1.5 s, and this one ends at 2.6 s.
    s.world.wait(0.6);
    const std::string log = fakes::readFile(s.world.file("overlay.log"));
    // One line for the build and one for its single window: the replaced build added none.
    EXPECT_EQ(fakes::lineCount(s.world.file("overlay.log")), 2u) << log;
    EXPECT_NE(log.find(" break on 1 of 1 screens, pointer on Left\n  Left 0,0 1440x900 alpha 1.0 showing\n"),
              std::string::npos)
        << log;
}

TEST(BreakOverlay, VisibilityCheckBringsBackAHiddenWindow) {
    struct Case {
        const char* name;
        bool hidden;     // another window covers it
        bool elsewhere;  // it is on another workspace than the current one
        const char* verdict;
    };
    const Case cases[] = {
        {"covered", true, false, "NOT showing (visible false, active space true) - brought back"},
        {"on another workspace", false, true, "NOT showing (visible true, active space false) - brought back"},
        {"both", true, true, "NOT showing (visible false, active space false) - brought back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage s;
        s.startBreak();
        s.display.made[1]->hiddenByOthers = c.hidden;
        s.display.made[1]->elsewhere = c.elsewhere;
        // Half faded as well, to show that the log gives the alpha as it was found, before the
        // window is set back to 1.0.
        s.display.made[1]->windowAlpha = 0.5;
        const int fronts = s.display.made[1]->fronts;
        s.world.wait(1.5);
        const std::string log = fakes::readFile(s.world.file("overlay.log"));
        EXPECT_NE(log.find(std::string("Z break on 2 of 2 screens, pointer on Right\n"
                                       "  Left 0,0 1440x900 alpha 1.0 showing\n"
                                       "  Right 1440,0 1920x1080 alpha 0.5 ") +
                           c.verdict + "\n"),
                  std::string::npos)
            << log;
        EXPECT_DOUBLE_EQ(s.display.made[1]->windowAlpha, 1.0);
        // Bringing a window back means showing it once more, not building a new one.
        EXPECT_EQ(s.display.made[1]->fronts, fronts + 1);
    }
}

// A compositor asked where a window stands answers later, on the main loop:
// the report waits for every answer, and one for a build since replaced
// writes nothing.
TEST(BreakOverlay, TheVisibilityReportWaitsForEveryWindowsAnswer) {
    Stage s;
    s.startBreak();
    // Set after the windows are built, as the question is not put to them until the check at 1.5
    // s.
    for (auto* window : s.display.made) window->answersLater = true;
    s.world.wait(1.5);
    ASSERT_TRUE(s.display.made[0]->sightAsked && s.display.made[1]->sightAsked);
    // The second window answers first. One answer writes nothing, and the finished report still
    // lists the windows in screen order.
    s.display.made[1]->answerSight();
    EXPECT_EQ(fakes::readFile(s.world.file("overlay.log")), "");
    s.display.made[0]->answerSight();
    const std::string log = fakes::readFile(s.world.file("overlay.log"));
    EXPECT_NE(log.find("Z break on 2 of 2 screens, pointer on Right\n"
                       "  Left 0,0 1440x900 alpha 1.0 showing\n"
                       "  Right 1440,0 1920x1080 alpha 1.0 showing\n"),
              std::string::npos)
        << log;

    // Asked again after a rebuild; the old build's late answer is dropped.
    Stage late;
    late.startBreak();
    for (auto* window : late.display.made) window->answersLater = true;
    late.world.wait(1.5);
    std::vector<std::function<void(BreakWindowSight)>> stale;
    // The answers are moved out first, because the rebuild below may destroy the windows that hold
    // them.
    for (auto* window : late.display.made) stale.push_back(std::exchange(window->sightAsked, nullptr));
    late.controller->show(*late.controller->shownBreak());
    // Each late answer claims that all is well, so any line in the log would have to come from the
    // old build. The new build's check is not due yet, as no time has passed.
    for (auto& answer : stale) answer({.visible = true, .activeSpace = true, .seen = true, .coverKnown = true});
    EXPECT_EQ(fakes::readFile(late.world.file("overlay.log")), "");
}

TEST(BreakOverlay, ThePrimaryWindowKeepsTheKeyboardFocusUnderEveryEnforcement) {
    const char* const couldNot = "Z break screen could not take the keyboard focus\n";
    struct Case {
        const char* name;
        bool givenFocus;    // the window manager made it active
        bool takingSticks;  // setting the focus back holds
        int takes;          // within the first three seconds
        bool logged;
    };
    // The checks come once a second. In three seconds a focus that never holds is taken back three
    // times; one that holds is taken at the first check and found in place at the next.
    const Case cases[] = {
        {"the window manager made it active: left alone", true, true, 0, false},
        {"kept from it: taken back once, quietly", false, true, 1, false},
        {"handed straight back to another window: the log says so once", false, false, 3, true},
    };
    for (Enforcement level : {Enforcement::casual, Enforcement::balanced, Enforcement::hardcore}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", enforcement " + std::to_string(int(level)));
            Stage s([level](PlumiSettings& p) { setEnforcement(p, level); });
            s.startBreak(BreakKind::short_, 60);
            breaktest::FakeWindow* primary = nullptr;
            for (auto* w : s.display.made)
                if (w->primary) primary = w;
            ASSERT_NE(primary, nullptr);
            // Changed right after the start, before the first check one second later.
            primary->focused = c.givenFocus;
            primary->focusSticks = c.takingSticks;
            s.world.wait(3.0);
            EXPECT_EQ(primary->focusTakes, c.takes);
            for (auto* w : s.display.made) {
                if (w != primary) {
                    EXPECT_EQ(w->focusTakes, 0);
                }
            }
            const std::string log = fakes::readFile(s.world.file("overlay.log"));
            const std::size_t at = log.find(couldNot);
            EXPECT_EQ(at != std::string::npos, c.logged) << log;
            if (c.logged) {
                // Searches on from just past the first match, so a second copy of the line would
                // be found.
                EXPECT_EQ(log.find(couldNot, at + 1), std::string::npos) << "logged twice:\n" << log;
            }
            // The checks end with the break screen (its windows go soon after).
            primary->focused = false;
            primary->focusSticks = false;
            // Compared right after hiding and not after the wait, since the window may be gone by
            // then.
            const int takes = primary->focusTakes;
            s.controller->hide(std::nullopt);
            EXPECT_EQ(primary->focusTakes, takes);
            s.world.wait(3.0);
            // Where nothing was logged `at` is `npos`, so a line written after the end would
            // change the result.
            EXPECT_EQ(fakes::readFile(s.world.file("overlay.log")).find(couldNot), at) << "checked after the end";
        }
    }
}

// Each check asks the X server: while the window holds the focus and says
// when it loses it, none is made.
TEST(BreakOverlay, TheFocusIsCheckedOnlyWhileTheKeyWindowIsNotKnownToHoldIt) {
    // Looks the window up by its flag and not by its place in the list, because the pointer is on
    // the right screen and the first window made is for the left.
    auto primaryOf = [](Stage& s) {
        breaktest::FakeWindow* primary = nullptr;
        for (auto* w : s.display.made)
            if (w->primary) primary = w;
        return primary;
    };
    {
        SCOPED_TRACE("a window that says when it loses the focus");
        Stage s;
        s.startBreak(BreakKind::short_, 60);
        breaktest::FakeWindow* primary = primaryOf(s);
        ASSERT_NE(primary, nullptr);
        EXPECT_TRUE(s.controller->checkingFocus()) << "no first check after the screen shows";
        s.world.wait(1.0);
        // The first check finds the focus held. From then on the window itself reports a loss, so
        // the checks stop and 20 s pass without a question.
        EXPECT_EQ(s.display.focusQueries, 1);
        EXPECT_FALSE(s.controller->checkingFocus());
        s.world.wait(20.0);
        EXPECT_EQ(s.display.focusQueries, 1) << "asked while it held the focus";

        // Another window takes it, twice before the check: one check, which
        // takes it back, and one that finds it held and ends the checks.
        primary->loseFocus();
        primary->loseFocus();
        EXPECT_TRUE(s.controller->checkingFocus());
        s.world.wait(1.0);
        EXPECT_EQ(s.display.focusQueries, 2);
        EXPECT_EQ(primary->focusTakes, 1);
        // Taking the focus back does not prove that it held, so the checks go on until one finds
        // it in place. That is the third question, a second later.
        EXPECT_TRUE(s.controller->checkingFocus());
        s.world.wait(1.0);
        EXPECT_EQ(s.display.focusQueries, 3);
        EXPECT_FALSE(s.controller->checkingFocus());
        s.world.wait(20.0);
        EXPECT_EQ(s.display.focusQueries, 3);
        EXPECT_EQ(primary->focusTakes, 1);

        // Kept from it: checked every second until it holds it, the log saying so once.
        primary->focusSticks = false;
        primary->loseFocus();
        s.world.wait(5.0);
        // Five more checks after the three so far make 8. Each of the five takes the focus back,
        // which with the one before makes 6.
        EXPECT_EQ(s.display.focusQueries, 8);
        EXPECT_EQ(primary->focusTakes, 6);
        const std::string log = fakes::readFile(s.world.file("overlay.log"));
        const std::size_t at = log.find("Z break screen could not take the keyboard focus\n");
        EXPECT_NE(at, std::string::npos) << log;
        // The next check takes the focus and now keeps it, and the one after finds it held and
        // ends the checks, so two seconds are enough.
        primary->focusSticks = true;
        s.world.wait(2.0);
        EXPECT_FALSE(s.controller->checkingFocus());
        const int queries = s.display.focusQueries;

        // Gone with the break screen, before its windows are.
        s.controller->hide(std::nullopt);
        // No time has passed since the hide, so the leaving window still exists and can report a
        // loss. That report must not start the checks again.
        primary->loseFocus();
        EXPECT_FALSE(s.controller->checkingFocus());
        s.world.wait(3.0);
        EXPECT_EQ(s.display.focusQueries, queries) << "checked after the end";
    }
    {
        SCOPED_TRACE("a window that cannot tell: checked every second, as before");
        Stage s;
        // Must be set before the break starts, as each window copies it when it is made.
        s.display.windowsWatchFocus = false;
        s.startBreak(BreakKind::short_, 60);
        breaktest::FakeWindow* primary = primaryOf(s);
        ASSERT_NE(primary, nullptr);
        s.world.wait(5.0);
        // One question a second although the focus is held all along: with no word of a loss,
        // asking is the only way to notice one.
        EXPECT_EQ(s.display.focusQueries, 5);
        EXPECT_TRUE(s.controller->checkingFocus());
    }
}

TEST(BreakOverlay, HideThenShowStartsAFreshStageWhileTheOldWindowsLeave) {
    Stage s;
    s.startBreak();
    auto first = s.controller->stage();
    // A copy, because `made` grows when the second set of windows is built and only the first set
    // is meant here.
    std::vector<breaktest::FakeWindow*> old = s.display.made;
    s.world.wait(1);
    s.model().closeBreakScreen();
    EXPECT_TRUE(first->leftAt().has_value());
    EXPECT_TRUE(std::holds_alternative<breakscreen::Resting>(*first->lastPhase()));
    // The leaving windows are still on screen during the exit, so they must let clicks through to
    // what is below.
    for (auto* w : old) EXPECT_TRUE(w->mouseIgnored);
    // Keys and screen changes are let go at the start of the exit, not at its end, so that leaving
    // windows neither swallow keys nor get rebuilt.
    EXPECT_FALSE(s.controller->keysInstalled());
    EXPECT_FALSE(s.controller->observingScreens());

    // Shows the same break again while the old windows are still leaving. A stage that has left
    // cannot be used again, so the new windows get a fresh one and the old pair finishes on its
    // own.
    s.controller->show(std::get<phase::OnBreak>(s.model().phase()).activeBreak);
    EXPECT_NE(s.controller->stage(), first);
    EXPECT_FALSE(s.controller->stage()->leftAt().has_value());
    EXPECT_EQ(s.controller->windows().size(), 2u);
    for (auto* w : old) EXPECT_TRUE(w->shown);
    s.world.wait(0.36);
    for (auto* w : old) EXPECT_TRUE(w->shown);
    EXPECT_EQ(s.display.orderedOut, 0);
    // 0.36 + 0.02 gives 0.38 s, just past the 0.37 s exit. The count is read from the display, as
    // the old windows may be destroyed by now.
    s.world.wait(0.02);
    EXPECT_EQ(s.display.orderedOut, 2);  // ordered out 0.37 s after the exit began
    // The old exit's timer must take away only its own windows and leave the new pair up.
    EXPECT_EQ(s.controller->windows().size(), 2u);
}

TEST(BreakOverlay, ShowWhileUpKeepsTheStageAndClearsTheRun) {
    Stage s;
    s.startBreak();
    auto stage = s.controller->stage();
    s.esc();
    ASSERT_TRUE(s.hint().has_value());
    s.controller->show(std::get<phase::OnBreak>(s.model().phase()).activeBreak);
    EXPECT_EQ(s.controller->stage(), stage);
    // Showing the break again drops the presses made so far, so an Esc from before cannot complete
    // a pair with a later one.
    EXPECT_TRUE(s.controller->escPresses().empty());
    EXPECT_FALSE(s.hint().has_value());
    // The old hint's timer no longer clears anything it does not own.
    s.esc();
    s.world.wait(2.0);
    EXPECT_TRUE(s.hint().has_value());
}

TEST(BreakOverlay, HideWithNothingUpOnlyLeavesTheStage) {
    Stage s;
    s.controller->hide(std::nullopt);
    EXPECT_TRUE(s.controller->stage()->leftAt().has_value());
    // With no windows there is no exit to wait for and nothing to check, so no timer may be left
    // behind.
    EXPECT_EQ(s.world.scheduler->pending(), 0u);
}

TEST(OverlayLogFile, KeepsTheLastTwoHundredLinesAndStampsTheBatch) {
    std::string old;
    // The empty lines between the entries test that blanks are dropped and do not use up any of
    // the 200.
    for (int i = 1; i <= 250; ++i) old += "line " + std::to_string(i) + "\n\n";
    // The extra 0.7 s must be cut off, not rounded up: the stamp stays at second 02.
    const Time stamp = *parseISO8601("2025-03-04T09:15:02Z") + 0.7;
    const std::string text = OverlayLog::appended(old, stamp, {"first", "  second"});
    EXPECT_EQ(text.rfind("line 51\n", 0), 0u);
    EXPECT_EQ(text.find("line 50\n"), std::string::npos);
    EXPECT_NE(text.find("line 250\n2025-03-04T09:15:02Z first\n  second\n"), std::string::npos);
    std::size_t lines = 0;
    for (char c : text) lines += c == '\n';
    // The 200 are counted before the batch is added, so two new lines make 202. Only the first of
    // them gets the time; the second keeps its indent.
    EXPECT_EQ(lines, 202u);
    EXPECT_EQ(OverlayLog::appended("", stamp, {"only"}), "2025-03-04T09:15:02Z only\n");
}

TEST(OverlayLogFile, UnreadableLogIsRewrittenAndUnwritableFolderIsQuiet) {
    fakes::TempFolder folder;
    // A folder of that name can be neither read nor replaced as a file, so writing has to report
    // failure without throwing.
    std::filesystem::create_directory(folder.path() / "overlay.log");  // a folder where the file should be
    EXPECT_FALSE(OverlayLog::write(folder.path(), Time{0}, {"x"}));
    EXPECT_FALSE(OverlayLog::write(folder.path() / "missing", Time{0}, {"x"}));
    EXPECT_TRUE(OverlayLog::write(folder.path(), Time{0}, {"x"}) == false);
    std::filesystem::remove(folder.path() / "overlay.log");
    EXPECT_TRUE(OverlayLog::write(folder.path(), Time{0}, {"x"}));
    // `Time{0}` is the start of 2001 in UTC, not of 1970.
    EXPECT_EQ(fakes::readFile(folder.path() / "overlay.log"), "2001-01-01T00:00:00Z x\n");
    EXPECT_EQ(OverlayLog::decimal(1.0), "1.0");
    EXPECT_EQ(OverlayLog::decimal(0.5), "0.5");
}

namespace {

// Each window's redraws so far.
std::vector<int> invalidations(const Stage& s) {
    // Kept in the order the windows were made, so two snapshots can be compared index by index as
    // long as no rebuild comes between them.
    std::vector<int> counts;
    for (const auto* window : s.display.made) counts.push_back(window->invalidations);
    return counts;
}

}  // namespace

TEST(BreakOverlay, TheClockTickingRedrawsNoWindowWhatTheyShowChangingRedrawsEvery) {
    // The running page steps through its own timelines; the model's clock
    // moving every second would redraw both screens whole for nothing.
    Stage s([](PlumiSettings& p) { setEnforcement(p, Enforcement::casual); });
    s.startBreak(BreakKind::short_, 120);
    ASSERT_EQ(s.controller->windows().size(), 2u);
    // The first ticks roll the model to the clock's day and greet it.
    s.world.ticks(5);
    // Counted only after the first five ticks, whose redraws are expected and would otherwise
    // spoil the comparison.
    const std::vector<int> running = invalidations(s);
    s.world.ticks(5);
    ASSERT_TRUE(s.onBreak());
    EXPECT_EQ(invalidations(s), running);

    struct Change {
        const char* what;
        std::function<void(Stage&)> make;
    };
    // Each entry changes one thing that the page shows. The world's clock stands still throughout,
    // so a redraw can come only from the change; the last one moves just the model's time, by 24 *
    // 3600 s, a full day.
    const Change changes[] = {
        {"a hint", [](Stage& st) { st.esc(); }},
        {"a setting",
         [](Stage& st) { st.model().update([](PlumiSettings& p) { p.showClockOnBreak = !p.showClockOnBreak; }); }},
        {"the title", [](Stage& st) { ModelStaging(st.model()).setBreakTitle("Look far away"); }},
        // The streak counts days: a new day shows.
        {"the day", [](Stage& st) { st.model().setNow(st.world.clock + 24 * 3600); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // Taken anew for every change, so that redraws from an earlier one are not counted again.
        const std::vector<int> before = invalidations(s);
        change.make(s);
        const std::vector<int> after = invalidations(s);
        // Both windows have to be redrawn, not just the primary. How many times is left open,
        // since one change may touch several things on the page.
        for (std::size_t i = 0; i < after.size(); ++i) EXPECT_GT(after[i], before[i]) << "window " << i;
    }
}
