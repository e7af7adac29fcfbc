#pragma once

// Drives a BreakEngine second by second from scripted signals and collects its
// events stamped with the seconds since the start, so scenarios read as tables.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

#include "PlumiCore/Engine/BreakEngine.hpp"
#include "PlumiCore/Foundation/Calendar.hpp"

namespace plumi::enginetest {

// Predictable ids: the n-th id the engine makes is testId(n).
inline Uuid testId(int n) {
    Uuid id;
    id.bytes[14] = static_cast<std::uint8_t>(n >> 8);
    id.bytes[15] = static_cast<std::uint8_t>(n);
    return id;
}

inline Calendar utcCalendar() { return Calendar("UTC", "en_US", 2); }

// Monday 2 March 2026, 08:00 UTC.
inline Time startTime() { return *utcCalendar().date(2026, 3, 2, 8, 0, 0); }

struct Stamped {
    double at = 0;  // seconds after the driver's start
    EngineEvent event;
    friend bool operator==(const Stamped&, const Stamped&) = default;
};

inline void PrintTo(const Stamped& s, std::ostream* os) { *os << "@" << s.at << " " << describe(s.event); }

class EngineDriver {
public:
    explicit EngineDriver(const PlumiSettings& settings = PlumiSettings::defaults(), Time start = startTime())
        : engine(settings, start, utcCalendar(), [this] { return testId(++idsMade); }), now(start), lastInput_(start) {}

    BreakEngine engine;
    int idsMade = 0;

    // What the next ticks report besides the time and the user's input.
    bool screenLocked = false;
    std::optional<SmartActivity> smartActivity;
    std::optional<SmartActivity> liveShare;
    bool withinOfficeHours = true;
    // Typing means a key press half a second ago; otherwise the last one was long ago.
    bool typing = false;

    // Times in the log and in at() count from startTime(), also for a driver
    // made later (an engine made after a restart).
    Time now;
    double elapsed() const { return now - startTime(); }
    Time at(double seconds) const { return startTime() + seconds; }

    // The user stops touching the computer now; idle time grows from here.
    void goIdle() {
        idle_ = true;
        lastInput_ = now;
    }
    // The user is at the computer again (idle 0 from the next tick).
    void comeBack() { idle_ = false; }

    Signals signalsNow() const {
        Signals s;
        s.now = now;
        s.idleSeconds = idle_ ? now - lastInput_ : 0;
        s.secondsSinceKeyDown = typing ? 0.5 : (idle_ ? now - lastInput_ + 100 : 100);
        s.screenLocked = screenLocked;
        s.smartActivity = smartActivity;
        s.liveShare = liveShare;
        s.withinOfficeHours = withinOfficeHours;
        return s;
    }

    // One tick after `gap` seconds, the wall clock set by `clockStep` more
    // meanwhile (as the shell measures it).
    void tickAfter(double gap, double clockStep = 0) {
        now = now + gap + clockStep;
        if (!idle_) lastInput_ = now;
        Signals s = signalsNow();
        s.clockStep = clockStep;
        for (auto& e : engine.tick(s)) log.push_back({elapsed(), std::move(e)});
    }
    // One tick a second for `seconds` seconds.
    void run(int seconds) {
        for (int i = 0; i < seconds; ++i) tickAfter(1);
    }
    // One tick a second until `seconds` after startTime().
    void runUntil(double seconds) {
        while (elapsed() + 1 <= seconds) tickAfter(1);
    }
    // Logs a command's events at the current time and hands them back.
    std::vector<EngineEvent> record(std::vector<EngineEvent> events) {
        for (const auto& e : events) log.push_back({elapsed(), e});
        return events;
    }

    // The events since the last take.
    std::vector<Stamped> take() {
        std::vector<Stamped> out;
        out.swap(log);
        return out;
    }

    std::vector<Stamped> log;

private:
    bool idle_ = false;
    Time lastInput_;
};

// Expected values, with times as seconds after the driver's start.
inline ActiveBreak breakAt(int id, BreakKind kind, double startedAt, double duration, std::int64_t snoozes = 0,
                           bool awaitingEnd = false) {
    ActiveBreak b;
    b.id = testId(id);
    b.kind = kind;
    b.startedAt = startTime() + startedAt;
    b.duration = duration;
    b.snoozesBefore = snoozes;
    b.awaitingEnd = awaitingEnd;
    return b;
}

inline ActiveBreak previewAt(int id, double startedAt, double duration) {
    ActiveBreak b = breakAt(id, BreakKind::custom, startedAt, duration);
    b.preview = true;
    return b;
}

inline BreakRecord recordOf(int id, BreakKind kind, BreakOutcome outcome, double start, double end, double scheduled,
                            std::int64_t snoozes = 0) {
    BreakRecord r;
    r.id = testId(id);
    r.kind = kind;
    r.outcome = outcome;
    r.start = startTime() + start;
    r.end = startTime() + end;
    r.scheduledDuration = scheduled;
    r.snoozes = snoozes;
    return r;
}

inline EngineEvent started(const ActiveBreak& b) { return event::BreakStarted{b}; }
inline EngineEvent finished(const BreakRecord& r) { return event::BreakFinished{r}; }
inline EngineEvent headsUp(BreakKind kind, double dueIn) { return event::HeadsUp{kind, dueIn}; }
inline EngineEvent nudge(WellnessKind kind) { return event::Wellness{kind}; }
inline EngineEvent wentAway(double since) { return event::WentAway{startTime() + since}; }
inline EngineEvent returned(double awayFor, std::optional<BreakRecord> natural = std::nullopt) {
    return event::Returned{awayFor, natural.has_value(), natural};
}
inline EngineEvent activityChanged(std::optional<SmartActivity> activity) {
    return event::SmartActivityChanged{std::move(activity)};
}

constexpr BreakKind kShort = BreakKind::short_;
constexpr BreakKind kLong = BreakKind::long_;
constexpr BreakKind kCustom = BreakKind::custom;
constexpr BreakKind kNatural = BreakKind::natural;
constexpr BreakOutcome kCompleted = BreakOutcome::completed;
constexpr BreakOutcome kSkipped = BreakOutcome::skipped;

}  // namespace plumi::enginetest
