/*
 * Carries out what the user asks of the engine between ticks: breaks begun, put off or ended,
 * pauses, stops and new settings. A break is put off by lowering workElapsed_, while the due point
 * stays where settings and carry place it. Work taken off for an ignored smart pause or a breather
 * is remembered in set-aside fields, so that it can be returned; a command that reschedules the
 * break clears them first. Many commands also move lastTick_ to now, because the next tick counts
 * the time since then as work.
 */
#include <algorithm>

#include "PlumiCore/Engine/BreakEngine.hpp"
#include "PlumiCore/Engine/EngineCounters.hpp"

namespace plumi {

namespace {
// How much further a wait for a pause in typing puts the long break.
constexpr double waitForPauseDelay = 300;
}  // namespace

// Works from any phase without a running break; the tick calls it with neither kind nor duration,
// which picks the upcoming break at its configured length.
std::vector<EngineEvent> BreakEngine::startBreak(std::optional<BreakKind> kind, std::optional<double> duration,
                                                 Time now) {
    if (runningBreak()) return {};
    endIgnoringSmartPause();
    breatherAfter_.reset();
    breatherSetAside_ = 0;
    afterThis_.reset();

    ActiveBreak b;
    b.id = makeId_();
    b.kind = kind.value_or(upcomingKind());
    b.startedAt = now;
    b.duration = duration.value_or(settings_.breakDuration(b.kind));
    b.snoozesBefore = snoozesThisBreak_;
    enter(phase::OnBreak{b});
    hold_.reset();
    typingHoldStart_.reset();
    lastTick_ = now;
    return {event::BreakStarted{b}};
}

// Keeps the current phase in beforePreview_ and leaves the work count, hold and snoozes alone, so
// the schedule is unaffected.
std::vector<EngineEvent> BreakEngine::startPreview(double duration, Time now) {
    if (runningBreak()) return {};
    beforePreview_ = phase_;
    ActiveBreak b;
    b.id = makeId_();
    b.kind = BreakKind::custom;
    b.startedAt = now;
    b.duration = duration;
    b.preview = true;
    enter(phase::OnBreak{b});
    lastTick_ = now;
    return {event::BreakStarted{b}};
}

// The order of the checks matters: a preview just closes, and a break whose time is up is recorded
// as completed, before a snooze is counted.
std::vector<EngineEvent> BreakEngine::snooze(double by, Time now) {
    rollDailyCounters(now);
    const ActiveBreak* running = runningBreak();
    if (running && running->isPreview()) return {endPreview(false)};
    if (auto rested = finishedRest(now)) return {finishBreak(*rested, BreakOutcome::completed, now)};
    if (!canSnooze()) return {};

    breatherAfter_.reset();
    breatherSetAside_ = 0;
    afterThis_.reset();
    counters::increment(snoozesThisBreak_);
    counters::increment(snoozesToday_);

    // With the break due at 1500 and a snooze of 300, 1450 worked becomes 1150 (350 left), and
    // 1600 worked becomes 1200 (300 left).
    const double at = due().at;
    const bool fromBreak = running != nullptr;
    if (!fromBreak) {
        // Not clamped: the break falls due `by` seconds of work later than it
        // would have, or `by` seconds from now when it was already due.
        workElapsed_ = std::min(at, workElapsed_) - by;
        // Otherwise stopIgnoringSmartPause would add this work back and undo the snooze.
        ignoreSetAside_ = 0;
    } else {
        // The break is left without a record and falls due again after `by`.
        enter(phase::Working{});
        // A snooze longer than the whole interval stops at 0, so here the wait is never longer
        // than a full interval.
        workElapsed_ = std::max(at - by, 0.0);
    }
    // When the time left is already within the lead, the heads-up counts as sent; a longer snooze
    // lets it come again.
    headsUpSent_ = std::max(at - workElapsed_, 0.0) <= settings_.headsUpLead;
    typingHoldStart_.reset();
    lastTick_ = now;
    return {event::Snoozed{by, fromBreak}};
}

std::vector<EngineEvent> BreakEngine::skip(Time now, bool force) {
    const ActiveBreak* running = runningBreak();
    if (running && running->isPreview()) return {endPreview(false)};
    // A break whose time is up counts as taken, even when skipped.
    if (auto rested = finishedRest(now)) return {finishBreak(*rested, BreakOutcome::completed, now)};
    // A forced skip passes this check and is not counted among the day's advance skips.
    if (!force && !canSkip(now)) return {};
    if (running) {
        const ActiveBreak b = *running;
        return {finishBreak(b, BreakOutcome::skipped, now)};
    }
    if (!std::holds_alternative<phase::Working>(phase_)) return {};

    if (!force) counters::increment(advanceSkipsToday_);
    BreakRecord record;
    record.id = makeId_();
    record.kind = upcomingKind();
    record.outcome = BreakOutcome::skipped;
    // A break skipped in advance has no length of its own, so start and end coincide and only
    // scheduledDuration tells what was planned.
    record.start = now;
    record.end = now;
    record.scheduledDuration = settings_.breakDuration(record.kind);
    record.snoozes = snoozesThisBreak_;
    // Comes after the record is filled, so that kind and snoozes describe the skipped break.
    resetAfterBreak(record.kind, record.scheduledDuration, true);
    return {event::BreakFinished{checked(record)}};
}

std::vector<EngineEvent> BreakEngine::endBreak(Time now) {
    const ActiveBreak* running = runningBreak();
    if (!running || !canEndBreak(now)) return {};
    // A preview counts as completed only if it ran its full length.
    if (running->isPreview()) return {endPreview(now >= running->endsAt())};
    const ActiveBreak b = *running;
    return {finishBreak(b, BreakOutcome::completed, now)};
}

// Moves the break as a snooze does, but uses up no snooze. From then on the tick treats 20 seconds
// without a key as the pause, and lets typing hold the break until at most 900 seconds after
// afterThis_.
std::vector<EngineEvent> BreakEngine::waitForPause(Time now) {
    if (!canWaitForPause()) return {};
    breatherAfter_.reset();
    breatherSetAside_ = 0;
    afterThisUsed_ = true;
    afterThis_ = now;
    const double at = due().at;
    workElapsed_ = std::min(at, workElapsed_) - waitForPauseDelay;
    ignoreSetAside_ = 0;
    headsUpSent_ = std::max(at - workElapsed_, 0.0) <= settings_.headsUpLead;
    typingHoldStart_.reset();
    lastTick_ = now;
    return {event::WaitingForPause{}};
}

void BreakEngine::ignoreSmartPause(Time) {
    if (!canIgnoreSmartPause()) return;
    // A reference into hold_, so it must be read before hold_ is reset below.
    const auto& smart = std::get<hold::Smart>(*hold_);
    // Meetings need their own flag: ignoring a video must not wave through a meeting that starts
    // later.
    if (smart.activity.kind == SmartActivity::Kind::meeting) ignoringMeetings_ = true;
    ignoringSmartPause_ = true;
    smartActivity_.reset();
    hold_.reset();
    // Keep at least the breather's length of work before the break.
    const double amount = std::max(workElapsed_ - (due().at - ignoreBreather()), 0.0);
    // Due at 1500 with a breather of 120 and 1490 worked, the amount is 110 and the count drops to
    // 1380.
    workElapsed_ -= amount;
    ignoreSetAside_ += amount;
    headsUpSent_ = false;
    typingHoldStart_.reset();
}

void BreakEngine::stopIgnoringSmartPause(Time) {
    if (!ignoringSmartPause_) return;
    ignoringSmartPause_ = false;
    ignoringMeetings_ = false;
    // Set here so that the next tick sees no change and reports none if the activity goes on
    // unchanged.
    smartActivity_ = rawSmartActivity_;
    if (rawSmartActivity_) {
        // Still going: the work set back is given back and the break waits again.
        workElapsed_ += ignoreSetAside_ + breatherSetAside_;
        if (std::holds_alternative<phase::Working>(phase_)) hold_ = hold::Smart{*rawSmartActivity_};
        breatherAfter_.reset();
        breatherSetAside_ = 0;
        headsUpSent_ = false;
    }
    // If the activity is over, the work is not given back and the break keeps its later time.
    ignoreSetAside_ = 0;
}

void BreakEngine::pause(std::optional<Time> until, Time now, bool atTimeOfDay) {
    if (runningBreak()) return;
    endIgnoringSmartPause();
    breatherAfter_.reset();
    breatherSetAside_ = 0;
    // Without an end time the tick never ends this pause. The time-of-day flag needs one, and
    // keeps followClockStep from shifting it.
    enter(phase::Paused{pause::Manual{.until = until, .atTimeOfDay = until && atTimeOfDay}});
    hold_.reset();
    lastTick_ = now;
}

// Ends any kind of pause and keeps the work count; outside office hours the next tick pauses
// again.
void BreakEngine::resume(Time now) {
    if (!std::holds_alternative<phase::Paused>(phase_)) return;
    enter(phase::Working{});
    lastTick_ = now;
}

void BreakEngine::stop(Time now) {
    // Forgets the phase saved for a preview, since stopping also cuts a preview short.
    beforePreview_.reset();
    endIgnoringSmartPause();
    enter(phase::Stopped{});
    hold_.reset();
    lastTick_ = now;
}

void BreakEngine::start(Time now) {
    if (!std::holds_alternative<phase::Stopped>(phase_)) return;
    freshSession();
    moveCarry_ = 0;
    moveRetried_ = false;
    enter(phase::Working{});
    lastTick_ = now;
}

// Clears the same state as start, but from work or a pause; during a break or when stopped it does
// nothing.
void BreakEngine::restart(Time now) {
    if (!std::holds_alternative<phase::Paused>(phase_) && !std::holds_alternative<phase::Working>(phase_)) return;
    freshSession();
    moveCarry_ = 0;
    moveRetried_ = false;
    enter(phase::Working{});
    lastTick_ = now;
}

void BreakEngine::update(const PlumiSettings& newSettings) {
    // The old due point must be worked out before the settings are replaced.
    const double oldAt = next(settings_, moveCarry_).at;
    const std::vector<double> oldNudges = settings_.nudgeTimes(oldAt);
    settings_ = newSettings;
    const Due d = due();
    const std::vector<double> newNudges = settings_.nudgeTimes(d.at);
    if (newNudges != oldNudges) {
        // Nudges already passed count as sent.
        nudgesSent_ = std::count_if(newNudges.begin(), newNudges.end(), [&](double t) { return t <= workElapsed_; });
    }
    // A due point that stays or moves later cannot bring the break on sooner, so the work count is
    // left alone.
    if (!(d.at < oldAt)) return;
    if (runningBreak() || std::holds_alternative<phase::Stopped>(phase_)) return;

    // A settings change never brings a break on sooner than the warning time.
    const bool headsUpFor = settings_.headsUp == HeadsUpMode::all ||
                            (settings_.headsUp == HeadsUpMode::longOnly && d.kind == BreakKind::long_);
    const double lead = headsUpFor ? std::max({settings_.headsUpLead, settings_.countdownDuration, 60.0})
                                   : std::max(settings_.countdownDuration, 60.0);
    const double newLeft = d.at - workElapsed_;
    if (newLeft >= lead) return;
    const double oldLeft = oldAt - workElapsed_;
    // Due moves from 1500 to 1200 with a lead of 60: at 1190 worked, 10 would be left, so 60 is
    // kept and the count becomes 1140. At 1470 worked only 30 were left before, so 30 is kept.
    const double kept = std::max(newLeft, std::min(oldLeft, lead));
    workElapsed_ = d.at - kept;
    if (kept != oldLeft) headsUpSent_ = false;
}

}  // namespace plumi
