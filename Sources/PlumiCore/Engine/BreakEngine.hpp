#pragma once

// The break scheduler: a state machine that counts work time from one-second
// ticks of activity signals and decides when breaks fall due, are announced,
// held, started, snoozed, skipped and ended, when nudges fall due and when the
// user counts as away. It never reads the clock: every operation takes the
// time, and operations that move it return the events they caused, in order.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "PlumiCore/Engine/EngineSnapshot.hpp"
#include "PlumiCore/Engine/EngineTypes.hpp"
#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/Foundation/CalendarDay.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Foundation/Uuid.hpp"
#include "PlumiCore/History/BreakRecord.hpp"
#include "PlumiCore/Settings/PlumiSettings.hpp"

namespace plumi {

class BreakEngine {
public:
    // Makes the ids of new breaks and records; tests pass a predictable one.
    using IdSource = std::function<Uuid()>;

    // All in seconds.
    static constexpr double suspendGap = 30;
    static constexpr double maxTypingHold = 60;
    static constexpr double typingWindow = 1.5;
    static constexpr double reminderQuietWindow = 45;
    static constexpr double nudgeQuietWindow = 300;
    static constexpr double longSnooze = 300;
    static constexpr double afterThisLongest = 900;
    static constexpr double afterThisTypingPause = 20;
    static constexpr double foldWindow = 300;

    // The next break: its kind and the work time at which it falls due.
    struct Due {
        BreakKind kind = BreakKind::short_;
        double at = 0;
        friend bool operator==(const Due&, const Due&) = default;
    };

    BreakEngine(const PlumiSettings& settings, Time now, Calendar calendar, IdSource makeId = Uuid::random);

    // The schedule rule for any settings and carry.
    static Due next(const PlumiSettings& settings, double carry);

    // --- The tick ---
    std::vector<EngineEvent> tick(const Signals& signals);

    // --- Commands that report ---
    std::vector<EngineEvent> startBreak(std::optional<BreakKind> kind, std::optional<double> duration, Time now);
    std::vector<EngineEvent> startPreview(double duration, Time now);
    std::vector<EngineEvent> snooze(double by, Time now);
    std::vector<EngineEvent> skip(Time now, bool force = false);
    std::vector<EngineEvent> endBreak(Time now);
    std::vector<EngineEvent> waitForPause(Time now);

    // --- Commands that only change state ---
    void ignoreSmartPause(Time now);
    void stopIgnoringSmartPause(Time now);
    // `atTimeOfDay`: `until` is a time of day the pause ends at (see pause::Manual).
    void pause(std::optional<Time> until, Time now, bool atTimeOfDay = false);
    void resume(Time now);
    void stop(Time now);
    void start(Time now);
    void restart(Time now);
    void update(const PlumiSettings& settings);

    // --- Saved form ---
    EngineSnapshot snapshot(Time now) const;
    // Meant for a newly made engine, right after construction.
    void restore(const EngineSnapshot& snapshot, Time now);

    // --- Readable state ---
    const PlumiSettings& settings() const { return settings_; }
    const Phase& phase() const { return phase_; }
    double workElapsed() const { return workElapsed_; }
    double moveCarry() const { return moveCarry_; }
    std::int64_t snoozesThisBreak() const { return snoozesThisBreak_; }
    std::int64_t snoozesToday() const { return snoozesToday_; }
    std::int64_t advanceSkipsToday() const { return advanceSkipsToday_; }
    const std::optional<HoldReason>& hold() const { return hold_; }
    const std::optional<SmartActivity>& smartActivity() const { return smartActivity_; }
    const std::optional<SmartActivity>& rawSmartActivity() const { return rawSmartActivity_; }
    const std::optional<SmartActivity>& liveShare() const { return liveShare_; }
    bool ignoringSmartPause() const { return ignoringSmartPause_; }
    const std::optional<SmartActivity>& breatherAfter() const { return breatherAfter_; }
    double longestStretchToday() const { return longestStretchToday_; }

    // --- Queries ---
    BreakKind upcomingKind() const { return due().kind; }
    double breakTarget() const { return due().at; }
    double secondsUntilBreak() const;
    double overdue() const;
    double moveElapsed() const { return moveCarry_ + workElapsed_; }
    std::optional<ActiveBreak> activeBreak() const;
    // The least time left before a break once a smart pause ended or was ignored.
    double ignoreBreather() const;
    bool canIgnoreSmartPause() const;
    bool canSnooze() const;
    std::optional<std::int64_t> snoozesRemaining() const;
    bool canSkipInAdvance() const;
    bool canSkip(Time now) const;
    std::optional<double> skipUnlocksIn(Time now) const;
    bool canEndBreak(Time now) const;
    std::optional<Time> typingHoldEnds() const;
    bool typingHoldSpent() const;
    bool canWaitForPause() const;
    bool waitingForPause() const { return afterThis_.has_value(); }

private:
    Due due() const { return next(settings_, moveCarry_); }
    bool onRealBreak() const;
    const ActiveBreak* runningBreak() const;

    // Shared by the tick and the commands.
    // Every change of phase goes through here, so that no break is lost.
    void enter(Phase next);
    // A record about to be reported, checked.
    static const BreakRecord& checked(const BreakRecord& record);
    void rollDailyCounters(Time now);
    void endIgnoringSmartPause();
    void freshSession();
    EngineEvent endPreview(bool completed);
    EngineEvent finishBreak(const ActiveBreak& activeBreak, BreakOutcome outcome, Time end);
    void resetAfterBreak(BreakKind kind, double duration, bool skipped);
    std::optional<ActiveBreak> finishedRest(Time now) const;

    // The tick's own steps.
    // Moves every time the engine keeps by a step of the wall clock, so that
    // the step counts as no time passing: no sleep, no absence, no break.
    void followClockStep(double by);
    std::optional<SmartActivity> effectiveActivity(const Signals& signals) const;
    std::vector<EngineEvent> tickWorking(const Signals& signals, double rawGap, double dt);
    void giveBreather(const SmartActivity& after);
    EngineEvent returnFromAway(Time since, Time now);
    std::optional<EngineEvent> nudgeIfDue(double remaining);

    PlumiSettings settings_;
    Phase phase_ = phase::Working{};
    double workElapsed_ = 0;
    double moveCarry_ = 0;
    bool moveRetried_ = false;
    std::int64_t snoozesThisBreak_ = 0;
    std::int64_t snoozesToday_ = 0;
    std::int64_t advanceSkipsToday_ = 0;
    std::optional<HoldReason> hold_;
    std::optional<SmartActivity> smartActivity_;
    std::optional<SmartActivity> rawSmartActivity_;
    std::optional<SmartActivity> liveShare_;
    bool ignoringSmartPause_ = false;
    std::optional<SmartActivity> breatherAfter_;
    double longestStretchToday_ = 0;
    std::optional<Time> awayNotBefore_;
    Time snoozeDay_;
    std::optional<Time> typingHoldStart_;
    bool countdownHeld_ = false;
    std::optional<Phase> beforePreview_;
    bool headsUpSent_ = false;
    bool ignoringMeetings_ = false;
    double ignoreSetAside_ = 0;
    double breatherSetAside_ = 0;
    std::int64_t nudgesSent_ = 0;
    std::int64_t nudgeTurn_ = 0;
    std::optional<Time> afterThis_;
    bool afterThisUsed_ = false;
    Time lastTick_;
    Calendar calendar_;
    // The tick asks for its day every second; ICU only when the day changes.
    CalendarDay today_;
    IdSource makeId_;
};

}  // namespace plumi
