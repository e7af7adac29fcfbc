#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <vector>

#include "PlumiCore/Engine/BreakEngine.hpp"
#include "PlumiCore/Engine/EngineCounters.hpp"

namespace plumi {

namespace {
// Late ticks add at most this much work each.
constexpr double longestStep = 5;
}  // namespace

std::vector<EngineEvent> BreakEngine::tick(const Signals& s) {
    const Time now = s.now;
    if (std::isfinite(s.clockStep) && s.clockStep != 0) followClockStep(s.clockStep);
    const double rawGap = now - lastTick_;
    // A clock that runs backwards (or a NaN) counts nothing.
    const double dt = rawGap > 0 ? std::min(rawGap, longestStep) : 0.0;
    lastTick_ = now;
    rollDailyCounters(now);

    std::vector<EngineEvent> events;
    rawSmartActivity_ = s.smartActivity;
    liveShare_ = s.liveShare;

    const std::optional<SmartActivity> effective = effectiveActivity(s);
    if (effective != smartActivity_) {
        if (!effective) {
            giveBreather(*smartActivity_);
        } else {
            // An activity started again: the breather given earlier is taken back.
            workElapsed_ += breatherSetAside_;
            breatherAfter_.reset();
            breatherSetAside_ = 0;
        }
        smartActivity_ = effective;
        events.emplace_back(event::SmartActivityChanged{effective});
    }

    if (std::holds_alternative<phase::Stopped>(phase_)) {
        hold_.reset();
    } else if (std::holds_alternative<phase::Working>(phase_)) {
        auto working = tickWorking(s, rawGap, dt);
        events.insert(events.end(), working.begin(), working.end());
    } else if (auto paused = std::get_if<phase::Paused>(&phase_)) {
        hold_.reset();
        const PauseReason reason = paused->reason;
        if (auto manual = std::get_if<pause::Manual>(&reason)) {
            if (manual->until && now >= *manual->until) {
                enter(phase::Working{});
                events.emplace_back(event::PauseEnded{});
            }
        } else if (std::holds_alternative<pause::OffHours>(reason)) {
            if (s.withinOfficeHours) {
                freshSession();
                moveCarry_ = 0;
                moveRetried_ = false;
                enter(phase::Working{});
                events.emplace_back(event::OfficeHoursChanged{true});
            }
        } else if (auto away = std::get_if<pause::Away>(&reason)) {
            if (!s.screenLocked && s.idleSeconds < settings_.pauseAfterInactivity) {
                events.push_back(returnFromAway(away->since, now));
                enter(phase::Working{});
            }
        }
    } else if (auto onBreak = std::get_if<phase::OnBreak>(&phase_)) {
        hold_.reset();
        ActiveBreak b = onBreak->activeBreak;
        if (now >= b.endsAt()) {
            if (b.isPreview()) {
                events.push_back(endPreview(true));
            } else if (!settings_.holdUntilEndPressed) {
                // Recorded with its planned end, also when the end passed during sleep.
                events.push_back(finishBreak(b, BreakOutcome::completed, b.startedAt + b.duration));
            } else if (!b.awaitingEnd) {
                b.awaitingEnd = true;
                enter(phase::OnBreak{b});
                events.emplace_back(event::BreakAwaitingEnd{b});
            }
        }
    }
    return events;
}

namespace {

void shift(Time& t, double by) { t = t + by; }
void shift(std::optional<Time>& t, double by) {
    if (t) shift(*t, by);
}

void shift(Phase& phase, double by) {
    if (auto* onBreak = std::get_if<phase::OnBreak>(&phase)) {
        shift(onBreak->activeBreak.startedAt, by);
    } else if (auto* paused = std::get_if<phase::Paused>(&phase)) {
        if (auto* manual = std::get_if<pause::Manual>(&paused->reason)) {
            if (!manual->atTimeOfDay) shift(manual->until, by);
        } else if (auto* away = std::get_if<pause::Away>(&paused->reason)) shift(away->since, by);
    }
}

// A tick's events in the order they happen: the nudge, the heads-up, then
// the break's start. Made in one place, with their room taken once: GCC 12
// at -O3 misreads a vector grown by push_back, emplace_back and insert in
// turn as a write past its end (-Wstringop-overflow).
std::vector<EngineEvent> inOrder(const std::optional<EngineEvent>& nudge, const std::optional<EngineEvent>& headsUp,
                                 std::vector<EngineEvent> started) {
    if (!nudge && !headsUp) return started;
    std::vector<EngineEvent> events;
    events.reserve(started.size() + 2);
    for (const auto* first : {&nudge, &headsUp})
        if (*first) events.push_back(**first);
    std::move(started.begin(), started.end(), std::back_inserter(events));
    return events;
}

}  // namespace

// A running break keeps the time it has left, a pause its length (one until
// a time of day keeps that time by the clock), an absence its start; the
// daily counters follow the calendar day the clock now shows.
void BreakEngine::followClockStep(double by) {
    shift(lastTick_, by);
    shift(phase_, by);
    if (beforePreview_) shift(*beforePreview_, by);
    if (hold_) {
        if (auto* cooldown = std::get_if<hold::Cooldown>(&*hold_)) shift(cooldown->until, by);
    }
    shift(awayNotBefore_, by);
    shift(typingHoldStart_, by);
    shift(afterThis_, by);
}

std::optional<SmartActivity> BreakEngine::effectiveActivity(const Signals& s) const {
    if (!ignoringSmartPause_ || !s.smartActivity) return s.smartActivity;
    switch (s.smartActivity->kind) {
        case SmartActivity::Kind::screenSharing: return s.smartActivity;  // a screen share is never waved through
        case SmartActivity::Kind::meeting: return ignoringMeetings_ ? s.liveShare : s.smartActivity;
        case SmartActivity::Kind::video:
        case SmartActivity::Kind::game:
        case SmartActivity::Kind::focusApp: return s.liveShare;
    }
    return s.smartActivity;
}

std::vector<EngineEvent> BreakEngine::tickWorking(const Signals& s, double rawGap, double dt) {
    const Time now = s.now;

    if (!s.withinOfficeHours) {
        enter(phase::Paused{pause::OffHours{}});
        hold_.reset();
        return {event::OfficeHoursChanged{false}};
    }

    if (rawGap > suspendGap) {
        // The computer slept: away since the previous tick, no work counted.
        const Time since = now - rawGap;
        enter(phase::Paused{pause::Away{since}});
        hold_.reset();
        breatherAfter_.reset();
        breatherSetAside_ = 0;
        std::vector<EngineEvent> events{event::WentAway{since}};
        if (!s.screenLocked && s.idleSeconds < settings_.pauseAfterInactivity) {
            events.push_back(returnFromAway(since, now));
            enter(phase::Working{});
        }
        return events;
    }

    // A detected activity keeps an idle user present, even while it is ignored.
    if (s.screenLocked || (s.idleSeconds >= settings_.pauseAfterInactivity && !rawSmartActivity_)) {
        const double idle = s.idleSeconds > 0 ? s.idleSeconds : 0.0;
        // Take back the idle time already counted as work, without pushing the
        // count below 0 (a count that a snooze left negative stays as it is).
        const double takeBack = std::min(idle, settings_.pauseAfterInactivity + 5);
        workElapsed_ = std::max(workElapsed_ - takeBack, std::min(workElapsed_, 0.0));
        Time since = now - idle;
        if (awayNotBefore_ && *awayNotBefore_ > since) since = *awayNotBefore_;
        enter(phase::Paused{pause::Away{since}});
        hold_.reset();
        breatherAfter_.reset();
        breatherSetAside_ = 0;
        return {event::WentAway{since}};
    }

    const Due d = due();
    const bool typing = afterThis_ ? s.secondsSinceKeyDown < afterThisTypingPause
                                   : settings_.holdOffWhileTyping && s.secondsSinceKeyDown < typingWindow;
    double r = d.at - workElapsed_;
    const bool countdownOn = settings_.countdownDuration > 0 && r > 0 && r <= settings_.countdownDuration;
    bool typingHold = false;
    if (typing && !smartActivity_ && (countdownOn || r - dt <= 0)) {
        if (!typingHoldStart_) typingHoldStart_ = now;
        const bool allowed = afterThis_ ? now + std::max(r - dt, 0.0) < *afterThis_ + afterThisLongest
                                        : now - *typingHoldStart_ < maxTypingHold;
        if (allowed && countdownOn) {
            countdownHeld_ = true;  // the final countdown freezes
            typingHold = true;
        } else {
            workElapsed_ += dt;
            countdownHeld_ = false;
            typingHold = allowed;
        }
    } else if (!typing && countdownOn && countdownHeld_) {
        // Typing stopped inside the countdown: it resumes on the next tick.
        countdownHeld_ = false;
    } else {
        workElapsed_ += dt;
        countdownHeld_ = false;
    }

    longestStretchToday_ = std::max(longestStretchToday_, workElapsed_);

    if (smartActivity_) hold_ = hold::Smart{*smartActivity_};
    else if (typingHold) hold_ = hold::Typing{};
    else hold_.reset();

    r = d.at - workElapsed_;
    if ((!typing && r > settings_.countdownDuration) || smartActivity_) typingHoldStart_.reset();

    const std::optional<EngineEvent> nudge = nudgeIfDue(r);
    std::optional<EngineEvent> headsUp;
    const bool headsUpFor = settings_.headsUp == HeadsUpMode::all ||
                            (settings_.headsUp == HeadsUpMode::longOnly && d.kind == BreakKind::long_);
    if (headsUpFor && !headsUpSent_ && r <= settings_.headsUpLead && !smartActivity_) {
        headsUpSent_ = true;
        headsUp = event::HeadsUp{d.kind, std::max(r, 0.0)};
    }

    std::vector<EngineEvent> started;
    if (r <= 0 && !hold_) started = startBreak(std::nullopt, std::nullopt, now);
    return inOrder(nudge, headsUp, std::move(started));
}

std::optional<EngineEvent> BreakEngine::nudgeIfDue(double r) {
    const bool smartHold = hold_ && std::holds_alternative<hold::Smart>(*hold_);
    if (smartHold && !settings_.remindersDuringSmartPause) return std::nullopt;
    const double at = due().at;
    const std::vector<double> times = settings_.nudgeTimes(at);
    if (nudgesSent_ < 0 || nudgesSent_ >= static_cast<std::int64_t>(times.size())) return std::nullopt;
    const double t = times[static_cast<std::size_t>(nudgesSent_)];
    if (!(t <= workElapsed_)) return std::nullopt;

    // Counted as handled whether or not it is shown.
    counters::increment(nudgesSent_);
    // Quiet right after a break and right before the next one.
    const double q = std::min(0.25 * at, nudgeQuietWindow);
    if (!(t >= q && r >= q)) return std::nullopt;
    const std::int64_t first = counters::cyclePosition(nudgeTurn_, 3);
    for (std::int64_t i = 0; i < 3; ++i) {
        const std::int64_t position = (first + i) % 3;
        const WellnessKind kind = wellnessRotation[static_cast<std::size_t>(position)];
        if (!settings_.nudges(kind)) continue;
        nudgeTurn_ = position + 1;
        return event::Wellness{kind};
    }
    return std::nullopt;
}

void BreakEngine::giveBreather(const SmartActivity& after) {
    if (onRealBreak()) return;
    const double breather = ignoreBreather();
    const double at = due().at;
    if (!(at - workElapsed_ < breather)) return;
    const double setAside = workElapsed_ - (at - breather);
    workElapsed_ = at - breather;
    headsUpSent_ = false;
    if (std::holds_alternative<phase::Working>(phase_)) {
        breatherAfter_ = after;
        breatherSetAside_ = setAside;
    }
}

EngineEvent BreakEngine::returnFromAway(Time since, Time now) {
    const double awayFor = now - since;
    if (awayFor >= PlumiSettings::awayCountsAsMove) {
        BreakRecord record;
        record.id = makeId_();
        record.kind = BreakKind::natural;
        record.outcome = BreakOutcome::completed;
        record.start = since;
        record.end = now;
        record.scheduledDuration = awayFor;
        record.snoozes = 0;
        freshSession();
        moveCarry_ = 0;
        moveRetried_ = false;
        return event::Returned{awayFor, true, checked(record)};
    }
    // After a short absence the heads-up comes again, unless the break is already due.
    headsUpSent_ = due().at - workElapsed_ <= 0;
    return event::Returned{.awayFor = awayFor};
}

}  // namespace plumi
