// The rule every change of the engine's phase is checked against, and the
// check on every record it makes: a running break ends or stays itself,
// never silently turning into another break or a pause.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "EngineDriver.hpp"

using namespace plumi;
using namespace plumi::enginetest;

namespace {

// The id decides which break this is: the cases below tell "the same break" from "another break"
// by it. Kind stays at its default, and the preview flag is touched only on request.
ActiveBreak runningBreak(int id, bool preview = false) {
    ActiveBreak b;
    b.id = testId(id);
    b.startedAt = startTime();
    b.duration = 20;
    if (preview) b.preview = true;
    return b;
}

}  // namespace

TEST(PhaseChange, ARunningBreakEndsOrStaysItself) {
    const Phase working = phase::Working{};
    const Phase paused = phase::Paused{pause::Manual{}};
    const Phase away = phase::Paused{pause::Away{startTime()}};
    const Phase stopped = phase::Stopped{};
    const Phase onBreak = phase::OnBreak{runningBreak(1)};
    // Same id 1 as onBreak, with only awaitingEnd changed, so going from one to the other is the
    // break staying itself.
    ActiveBreak waiting = runningBreak(1);
    waiting.awaitingEnd = true;
    const Phase awaitingEnd = phase::OnBreak{waiting};
    const Phase another = phase::OnBreak{runningBreak(2)};
    // A preview may give way to the pause it interrupted, while a real break may not turn into a
    // pause; the flag makes that difference.
    const Phase preview = phase::OnBreak{runningBreak(3, true)};
    struct Case {
        const char* name;
        Phase from, to;
        bool allowed;
    };
    const std::vector<Case> cases{
        {"work to a break", working, onBreak, true},
        {"a pause to a break", paused, onBreak, true},
        {"work to a pause", working, away, true},
        {"a stop to work", stopped, working, true},
        {"a break to work (ended or snoozed)", onBreak, working, true},
        {"a break to a stop", onBreak, stopped, true},
        {"a break to waiting for its end", onBreak, awaitingEnd, true},
        {"a preview back to the pause it interrupted", preview, paused, true},
        {"a break to another break", onBreak, another, false},
        {"a break to a preview", onBreak, preview, false},
        {"a preview to a real break", preview, onBreak, false},
        {"a real break to a pause", onBreak, paused, false},
        {"a real break to away", awaitingEnd, away, false},
    };
    for (const Case& c : cases) EXPECT_EQ(allowedPhaseChange(c.from, c.to), c.allowed) << c.name;
}

TEST(PhaseChange, ARecordEndsNoEarlierThanItStarts) {
    BreakRecord record;
    record.start = startTime();
    record.end = startTime() + 20;
    record.scheduledDuration = 20;
    struct Case {
        const char* name;
        std::function<void(BreakRecord&)> change;
        bool sound;
    };
    // Equal start and end are sound, so the bound is inclusive. The last row pins how the
    // comparison is written: ordered comparisons with NaN are false, so refusing end < start lets
    // it through, while demanding end >= start would refuse it.
    const std::vector<Case> cases{
        {"as made", [](BreakRecord&) {}, true},
        {"no time at all (skipped ahead)", [](BreakRecord& r) { r.end = r.start; }, true},
        {"end before start", [](BreakRecord& r) { r.end = r.start - 1; }, false},
        {"a negative planned length", [](BreakRecord& r) { r.scheduledDuration = -1; }, false},
        {"negative snoozes", [](BreakRecord& r) { r.snoozes = -1; }, false},
        {"a clock that gave no number", [](BreakRecord& r) { r.end = Time{std::nan("")}; }, true},
    };
    for (const Case& c : cases) {
        // A fresh copy for the row, so that one row's damage, such as the end moved before the
        // start, can't decide the result of the next.
        BreakRecord changed = record;
        c.change(changed);
        EXPECT_EQ(soundRecord(changed), c.sound) << c.name;
    }
}
