/*
 * Decides which break comes due after how much work, what the user may do about it, and how a
 * finished break feeds the next session. Counted work and the carry towards the next long break go
 * into next, which picks the kind and the moment. The queries read the phase, hold, settings and
 * counters without changing them. Phase changes here go through enter, and finishBreak builds the
 * record, resets the session and returns to working, in that order, because each step destroys
 * what the one before it reads.
 */
#include "PlumiCore/Engine/BreakEngine.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "PlumiCore/Engine/EngineCounters.hpp"
#include "PlumiCore/Foundation/Verify.hpp"

namespace plumi {

// snoozeDay_ reads the calendar parameter, so it must be initialised before calendar_ moves from
// it. An empty makeId falls back to random ids.
BreakEngine::BreakEngine(const PlumiSettings& settings, Time now, Calendar calendar, IdSource makeId)
    : settings_(settings), snoozeDay_(calendar.startOfDay(now)), lastTick_(now), calendar_(std::move(calendar)),
      makeId_(makeId ? std::move(makeId) : IdSource(Uuid::random)) {}

// With a work interval of 1200 and a move interval of 3600, a carry of 1200 puts the long break at
// 2400, so the short one wins at 1200. A carry of 2400 puts both at 1200 and the long break
// replaces the short one.
BreakEngine::Due BreakEngine::next(const PlumiSettings& s, double carry) {
    if (!s.longBreaksEnabled) return {BreakKind::short_, s.workInterval};
    // Infinity makes the comparison below fail, so with eye breaks off the long break is chosen.
    const double eyeAt = s.eyeBreaksEnabled ? s.workInterval : std::numeric_limits<double>::infinity();
    const double moveAt = std::max(s.moveInterval - carry, 0.0);
    const double fold = std::min(0.25 * s.workInterval, foldWindow);
    if (eyeAt < moveAt - fold) return {BreakKind::short_, eyeAt};
    return {BreakKind::long_, moveAt};
}

// --- Queries ---

const ActiveBreak* BreakEngine::runningBreak() const {
    // Points into phase_, so it goes stale as soon as enter stores another phase.
    if (auto onBreak = std::get_if<phase::OnBreak>(&phase_)) return &onBreak->activeBreak;
    return nullptr;
}

bool BreakEngine::onRealBreak() const {
    const ActiveBreak* b = runningBreak();
    return b && !b->isPreview();
}

double BreakEngine::secondsUntilBreak() const { return std::max(due().at - workElapsed_, 0.0); }

double BreakEngine::overdue() const { return std::max(workElapsed_ - due().at, 0.0); }

std::optional<ActiveBreak> BreakEngine::activeBreak() const {
    if (const ActiveBreak* b = runningBreak()) return *b;
    return std::nullopt;
}

double BreakEngine::ignoreBreather() const {
    return std::max({settings_.smartPauseCooldown, settings_.headsUpVisibleFor + settings_.countdownDuration,
                     settings_.countdownDuration + 1});
}

bool BreakEngine::canIgnoreSmartPause() const {
    if (!std::holds_alternative<phase::Working>(phase_) || !hold_) return false;
    auto smart = std::get_if<hold::Smart>(&*hold_);
    return smart && smart->activity.canBeIgnored() && !liveShare_;
}

bool BreakEngine::canSnooze() const {
    return settings_.snoozesPerBreak.allows(snoozesThisBreak_) && settings_.snoozesPerDay.allows(snoozesToday_);
}

std::optional<std::int64_t> BreakEngine::snoozesRemaining() const {
    const auto perBreak = settings_.snoozesPerBreak.remaining(snoozesThisBreak_);
    const auto perDay = settings_.snoozesPerDay.remaining(snoozesToday_);
    if (perBreak && perDay) return std::min(*perBreak, *perDay);
    // With one limit set, that one answers; with neither, the result is empty.
    return perBreak ? perBreak : perDay;
}

bool BreakEngine::canSkipInAdvance() const {
    return settings_.enforcement != Enforcement::hardcore && settings_.allowSkipInAdvance &&
           settings_.advanceSkipsPerDay.allows(advanceSkipsToday_);
}

bool BreakEngine::canSkip(Time now) const {
    const ActiveBreak* b = runningBreak();
    // Tested before the enforcement level, so a preview can be skipped even under hardcore.
    if (b && b->isPreview()) return true;
    if (settings_.enforcement == Enforcement::hardcore) return false;
    if (!b) return canSkipInAdvance();
    if (settings_.enforcement == Enforcement::balanced) return now - b->startedAt >= PlumiSettings::skipUnlockDelay;
    return true;
}

std::optional<double> BreakEngine::skipUnlocksIn(Time now) const {
    if (settings_.enforcement != Enforcement::balanced || !onRealBreak()) return std::nullopt;
    const double since = now - runningBreak()->startedAt;
    if (since >= PlumiSettings::skipUnlockDelay) return std::nullopt;
    return PlumiSettings::skipUnlockDelay - since;
}

bool BreakEngine::canEndBreak(Time now) const {
    const ActiveBreak* b = runningBreak();
    if (!b) return false;
    return b->isPreview() || b->awaitingEnd || now >= b->endsAt();
}

std::optional<Time> BreakEngine::typingHoldEnds() const {
    if (!hold_ || !std::holds_alternative<hold::Typing>(*hold_) || !typingHoldStart_) return std::nullopt;
    if (afterThis_) return *afterThis_ + afterThisLongest;
    return *typingHoldStart_ + maxTypingHold + std::max(secondsUntilBreak() - 1, 0.0);
}

// Measured at lastTick_, not at the present moment. Once afterThis_ is set, the work still missing
// counts too: with 30 seconds left until the break, the hold is spent 30 seconds before the limit.
bool BreakEngine::typingHoldSpent() const {
    if (!typingHoldStart_) return false;
    if (!afterThis_) return lastTick_ - *typingHoldStart_ >= maxTypingHold;
    return lastTick_ + secondsUntilBreak() >= *afterThis_ + afterThisLongest;
}

bool BreakEngine::canWaitForPause() const {
    return std::holds_alternative<phase::Working>(phase_) && !afterThisUsed_ && due().kind == BreakKind::long_;
}

// --- Routines shared by the tick and the commands ---

void BreakEngine::enter(Phase next) {
    PLUMI_VERIFY(allowedPhaseChange(phase_, next));
    phase_ = std::move(next);
}

const BreakRecord& BreakEngine::checked(const BreakRecord& record) {
    PLUMI_VERIFY(soundRecord(record));
    return record;
}

void BreakEngine::rollDailyCounters(Time now) {
    const Time day = today_.startOf(now, calendar_);
    // Any change of day resets the counters, also one to an earlier day after the clock is set
    // back.
    if (day == snoozeDay_) return;
    snoozeDay_ = day;
    snoozesToday_ = 0;
    advanceSkipsToday_ = 0;
    // The stretch that runs across midnight counts for the new day in full.
    longestStretchToday_ = workElapsed_;
}

void BreakEngine::endIgnoringSmartPause() {
    if (!ignoringSmartPause_) return;
    ignoringSmartPause_ = false;
    ignoringMeetings_ = false;
    // The time set aside returns to the work count only if the activity is still going on;
    // otherwise it is dropped.
    if (rawSmartActivity_) workElapsed_ += ignoreSetAside_;
    ignoreSetAside_ = 0;
    smartActivity_ = rawSmartActivity_;
}

void BreakEngine::freshSession() {
    // Must come before workElapsed_ is zeroed, since it may add set-aside time that would
    // otherwise leak into the new session.
    endIgnoringSmartPause();
    breatherAfter_.reset();
    breatherSetAside_ = 0;
    workElapsed_ = 0;
    snoozesThisBreak_ = 0;
    headsUpSent_ = false;
    nudgesSent_ = 0;
    afterThis_.reset();
    afterThisUsed_ = false;
    typingHoldStart_.reset();
    hold_.reset();
}

EngineEvent BreakEngine::endPreview(bool completed) {
    PLUMI_VERIFY(runningBreak() && runningBreak()->isPreview());
    enter(beforePreview_.value_or(phase::Working{}));
    beforePreview_.reset();
    return event::PreviewEnded{completed};
}

// `b` may refer into phase_, so everything needed from it is read before enter replaces the phase.
EngineEvent BreakEngine::finishBreak(const ActiveBreak& b, BreakOutcome outcome, Time end) {
    // Only the running real break is recorded, once.
    PLUMI_VERIFY(runningBreak() && runningBreak()->id == b.id && !b.isPreview());
    BreakRecord record;
    record.id = b.id;
    record.kind = b.kind;
    record.outcome = outcome;
    record.start = b.startedAt;
    // An end before the start gives a record of zero length instead of a negative one.
    record.end = end < b.startedAt ? b.startedAt : end;
    record.scheduledDuration = b.duration;
    record.snoozes = b.snoozesBefore;
    resetAfterBreak(b.kind, b.duration, outcome == BreakOutcome::skipped);
    enter(phase::Working{});
    if (end > lastTick_) lastTick_ = end;
    if (!awayNotBefore_ || !(*awayNotBefore_ > end)) awayNotBefore_ = end;
    return event::BreakFinished{checked(record)};
}

void BreakEngine::resetAfterBreak(BreakKind kind, double duration, bool skipped) {
    // Taken before freshSession clears the count, as the carry below needs it.
    const double worked = std::max(workElapsed_, 0.0);
    freshSession();
    switch (kind) {
        case BreakKind::long_:
            // With a move interval of 3600 and a return after 600, the carry becomes 3000, so next
            // places the long break at 600. A second skip starts the full interval again.
            if (skipped && !moveRetried_) {
                // Skipped once: it comes back after a little more work.
                moveCarry_ = std::max(settings_.moveInterval - PlumiSettings::skippedMoveReturns, 0.0);
                moveRetried_ = true;
            } else {
                moveCarry_ = 0;
                moveRetried_ = false;
            }
            break;
        case BreakKind::custom:
            // The duration is the scheduled one, not the time actually spent.
            if (!skipped && duration >= PlumiSettings::awayCountsAsMove) {
                moveCarry_ = 0;
                moveRetried_ = false;
            } else {
                // Two sessions of 1200 add up to a carry of 2400, which next subtracts from the
                // move interval.
                moveCarry_ += worked;
            }
            break;
        case BreakKind::short_:
        case BreakKind::natural: moveCarry_ += worked; break;
    }
}

// Returns a copy, which stays valid after the phase changes.
std::optional<ActiveBreak> BreakEngine::finishedRest(Time now) const {
    const ActiveBreak* b = runningBreak();
    if (!b || b->isPreview()) return std::nullopt;
    if (b->awaitingEnd || now >= b->endsAt()) return *b;
    return std::nullopt;
}

}  // namespace plumi
