#include <algorithm>
#include <cmath>

#include "PlumiCore/Engine/BreakEngine.hpp"

namespace plumi {

namespace {
// A saved state at least this old starts a fresh work stretch, as an absence would.
constexpr double staleAfter = PlumiSettings::awayCountsAsMove;

// Counts read back from a file: never negative.
std::int64_t savedCount(std::int64_t value) { return std::max<std::int64_t>(value, 0); }

// Seconds read back from a file: a non-finite value would poison every later sum.
double savedSeconds(double value) { return std::isfinite(value) ? value : 0.0; }

// Work read back from a file: from none to the point where the next break
// falls due. A hand-edited -86000 would put the break a day away, a huge one
// would leave it overdue for ever.
double savedWork(double value, double dueAt) { return std::clamp(savedSeconds(value), 0.0, std::max(dueAt, 0.0)); }

// How far a saved time may lie ahead of now: a clock set back a little, or a
// pause until tomorrow across a time-zone change.
constexpr double futureSlack = 2 * 86400.0;
// More work, carry or counting than any day of use gives.
constexpr double mostSavedSeconds = 86400.0;
constexpr std::int64_t mostSavedCount = 100000;

bool nearOrBefore(Time t, Time now) { return std::isfinite(t.sinceReference) && t - now <= futureSlack; }
// A snooze leaves the work count below 0 for its length.
bool sensibleSeconds(double s) { return std::isfinite(s) && std::abs(s) <= mostSavedSeconds; }
bool sensibleCount(std::int64_t n) { return n >= 0 && n <= mostSavedCount; }
}  // namespace

bool isPlausible(const EngineSnapshot& s, Time now) {
    if (!nearOrBefore(s.savedAt, now) || !nearOrBefore(s.snoozeDay, now)) return false;
    if (!sensibleSeconds(s.workElapsed) || !sensibleSeconds(s.moveCarry.value_or(0))) return false;
    for (std::int64_t count : {s.snoozesThisBreak, s.snoozesToday, s.breaksInCycle.value_or(0),
                               s.advanceSkipsToday.value_or(0), s.nudgeTurn.value_or(0)})
        if (!sensibleCount(count)) return false;
    if (s.manualPauseUntil && !nearOrBefore(*s.manualPauseUntil, now)) return false;
    if (const auto& b = s.activeBreak) {
        if (!nearOrBefore(b->startedAt, now) || !sensibleCount(b->snoozesBefore)) return false;
        if (!std::isfinite(b->duration) || b->duration <= 0 || b->duration > PlumiSettings::longestBreak) return false;
    }
    return true;
}

EngineSnapshot BreakEngine::snapshot(Time now) const {
    // A preview is never saved: the phase before it is.
    Phase saved = phase_;
    if (const ActiveBreak* b = runningBreak(); b && b->isPreview()) saved = beforePreview_.value_or(phase::Working{});

    EngineSnapshot s;
    s.savedAt = now;
    s.workElapsed = workElapsed_;
    s.snoozesThisBreak = snoozesThisBreak_;
    s.snoozesToday = snoozesToday_;
    s.snoozeDay = snoozeDay_;
    s.advanceSkipsToday = advanceSkipsToday_;
    s.nudgeTurn = nudgeTurn_;
    s.moveCarry = moveCarry_;
    s.moveRetried = moveRetried_;
    s.stopped = std::holds_alternative<phase::Stopped>(saved);
    if (auto paused = std::get_if<phase::Paused>(&saved)) {
        if (auto manual = std::get_if<pause::Manual>(&paused->reason)) {
            s.manualPause = true;
            s.manualPauseUntil = manual->until;
            if (manual->atTimeOfDay) s.manualPauseAtTimeOfDay = true;
        }
    }
    if (auto onBreak = std::get_if<phase::OnBreak>(&saved)) s.activeBreak = onBreak->activeBreak;
    return s;
}

void BreakEngine::restore(const EngineSnapshot& s, Time now) {
    lastTick_ = now;
    // A hand-edited file with absurd values: the engine starts afresh.
    if (!isPlausible(s, now)) return;
    if (s.moveCarry) {
        moveCarry_ = savedSeconds(*s.moveCarry);
    } else {
        // Older files counted short breaks towards the long one.
        moveCarry_ = savedSeconds(static_cast<double>(savedCount(s.breaksInCycle.value_or(0))) *
                                  settings_.workInterval);
    }
    moveRetried_ = s.moveRetried.value_or(false);
    nudgeTurn_ = s.nudgeTurn.value_or(0);

    if (calendar_.isSameDay(s.snoozeDay, now)) {
        snoozesToday_ = savedCount(s.snoozesToday);
        advanceSkipsToday_ = savedCount(s.advanceSkipsToday.value_or(0));
        snoozeDay_ = calendar_.startOfDay(s.snoozeDay);
    }

    if (now - s.savedAt >= staleAfter) {
        freshSession();
        moveCarry_ = 0;
        moveRetried_ = false;
    } else {
        workElapsed_ = savedWork(s.workElapsed, due().at);
        snoozesThisBreak_ = savedCount(s.snoozesThisBreak);
        const std::vector<double> times = settings_.nudgeTimes(due().at);
        nudgesSent_ = std::count_if(times.begin(), times.end(), [&](double t) { return t <= workElapsed_; });
    }

    if (s.stopped) {
        phase_ = phase::Stopped{};
    } else if (s.manualPause && (!s.manualPauseUntil || *s.manualPauseUntil > now)) {
        phase_ = phase::Paused{
            pause::Manual{.until = s.manualPauseUntil,
                          .atTimeOfDay = s.manualPauseUntil && s.manualPauseAtTimeOfDay.value_or(false)}};
    } else if (s.activeBreak) {
        const ActiveBreak& b = *s.activeBreak;
        if (now < b.endsAt() || b.awaitingEnd) {
            // Kept so that the carry after the break is right.
            workElapsed_ = savedWork(s.workElapsed, due().at);
            phase_ = phase::OnBreak{b};
        } else {
            // It ran out while the app was closed: nothing recorded, nothing reported.
            resetAfterBreak(b.kind, b.duration, false);
            phase_ = phase::Working{};
        }
    } else {
        phase_ = phase::Working{};
    }
}

}  // namespace plumi
