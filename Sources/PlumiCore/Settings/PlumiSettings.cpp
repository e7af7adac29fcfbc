/*
 * Supplies the default lists and the arithmetic that keeps breaks and nudges in step. Long breaks
 * are meant to fall on a multiple of the quick-break interval, and nudges inside the gap between
 * breaks. The fitting methods restore those relations after a change, while `clampToSafeRanges`
 * bounds each value by itself and calls none of them.
 */
#include "PlumiCore/Settings/PlumiSettings.hpp"

#include <algorithm>
#include <cmath>

#include "PlumiCore/Foundation/TextLength.hpp"
#include "PlumiCore/Engine/EngineTypes.hpp"
#include "PlumiCore/History/BreakRecord.hpp"

namespace plumi {

const PlumiSettings& PlumiSettings::defaults() {
    static const PlumiSettings value{};
    return value;
}

std::vector<std::string> PlumiSettings::defaultDictationApps() {
    return {
        "com.anthropic.claudefordesktop", "com.openai.codex", "Wispr Flow", "superwhisper", "MacWhisper", "VoiceInk"};
}

std::vector<std::string> PlumiSettings::defaultVideoExcludedApps() {
    return {"com.apple.FinalCut", "com.blackmagic-design.DaVinciResolve", "com.spotify.client", "com.endel.endel"};
}

std::vector<DaySchedule> PlumiSettings::defaultOfficeHours() {
    std::vector<DaySchedule> week;
    for (std::int64_t weekday = 1; weekday <= 7; ++weekday)
        week.push_back(DaySchedule{weekday, weekday >= 2 && weekday <= 6, 600, 1140});
    return week;
}

std::optional<std::int64_t> PlumiSettings::moveBreakNth() const {
    // Written as !(x > 0) so that NaN is refused along with zero and negatives. The defaults give
    // 3600 / 1200, the 3rd break.
    if (!eyeBreaksEnabled || !longBreaksEnabled || !(workInterval > 0)) return std::nullopt;
    // A hand-edited file can make the ratio too large for an integer: no n-th break then.
    return checkedInt64(std::round(moveInterval / workInterval));
}

void PlumiSettings::setLongBreakEvery(std::optional<std::int64_t> every) {
    if (!every) {
        longBreaksEnabled = false;
        return;
    }
    longBreaksEnabled = true;
    // With quick breaks off there is no rhythm to multiply, so moveInterval keeps its value.
    if (eyeBreaksEnabled) moveInterval = workInterval * static_cast<double>(std::max<std::int64_t>(*every, 1));
}

double PlumiSettings::breakDuration(BreakKind kind) const {
    return kind == BreakKind::long_ ? longBreakDuration : shortBreakDuration;
}

bool PlumiSettings::nudges(WellnessKind kind) const {
    switch (kind) {
        case WellnessKind::blink: return blinkEnabled;
        case WellnessKind::posture: return postureEnabled;
        case WellnessKind::breath: return breathEnabled;
    }
    // Reached only by a value outside the enumerators.
    return false;
}

// With only long breaks on, nudges come at a fixed interval: 1200 in a gap of 3600 gives 1200 and
// 2400, and 3600 is left out because the break starts there. Otherwise the gap is split evenly:
// two nudges in 1200 fall at 400 and 800.
std::vector<double> PlumiSettings::nudgeTimes(double gap) const {
    std::vector<double> times;
    if (nudgesOnly()) {
        if (!(nudgeInterval > 0)) return times;
        // Bounded: a tiny interval from a hand-edited file must not build a huge list.
        for (std::int64_t k = 1; k <= mostNudgesBetween; ++k) {
            const double t = static_cast<double>(k) * nudgeInterval;
            if (!(t < gap)) break;
            times.push_back(t);
        }
        return times;
    }
    const std::int64_t n = std::min(nudgesBetween, mostNudgesBetween);
    if (n < 1) return times;
    for (std::int64_t k = 1; k <= n; ++k) times.push_back(gap * static_cast<double>(k) / static_cast<double>(n + 1));
    return times;
}

// Rounds `move` to a multiple of `eye`, with halves going down. With eye = 1200, a move of 3000 is
// 2.5 intervals and becomes 2400, while 3001 becomes 3600. A move no longer than `eye` becomes
// `eye`; anything above it gets at least two intervals, so 1300 becomes 2400.
double PlumiSettings::fittedMove(double move, double eye) {
    if (!(eye > 0)) return move;
    if (move <= eye) return eye;
    // Kept in doubles: extreme values must not pass through an integer conversion.
    const double highest = std::max(std::floor(longestMoveInterval / eye), 2.0);
    double n = std::ceil(move / eye - 0.5);
    // The negated test also turns a NaN ratio into 2. An infinite one is cut to `highest` below.
    if (!(n >= 2)) n = 2;
    if (n > highest) n = highest;
    return eye * n;
}

std::vector<double> PlumiSettings::moveChoices(double eye) {
    std::vector<double> choices;
    for (const std::int64_t multiple : moveFits) {
        const double move = eye * static_cast<double>(multiple);
        if (move <= longestMoveInterval) choices.push_back(move);
    }
    // Happens when even the double exceeds longestMoveInterval: 6000 still offers 12000, so the
    // list is never empty.
    if (choices.empty()) choices.push_back(2 * eye);
    return choices;
}

// Call it after an edit, with the settings from before as `previous`; without them only the
// rounding at the end applies.
void PlumiSettings::fitMoveToEyeBreaks(const std::optional<PlumiSettings>& previous) {
    if (!eyeBreaksEnabled || !longBreaksEnabled) return;
    if (previous && previous->eyeBreaksEnabled && previous->longBreaksEnabled && previous->workInterval > 0) {
        // Only the quick-break interval changed: keep the long break on the same n-th break.
        const double k = std::round(previous->moveInterval / previous->workInterval);
        // Going from 1200 to 1500 with a long break every 3600 keeps the 3rd break and gives 4500.
        // Rounding alone would give 3000, the 2nd. If moveInterval changed as well, the new value
        // is taken and only rounded.
        if (workInterval != previous->workInterval && moveInterval == previous->moveInterval)
            moveInterval = workInterval * k;
    }
    if (workInterval > 0) moveInterval = fittedMove(moveInterval, workInterval);
}

void PlumiSettings::fitNudgesToMoveBreaks() {
    if (!nudgesOnly()) return;
    if (nudgeInterval < moveInterval) return;
    // Walking the ascending choices backwards finds the longest one that still falls before the
    // long break: with both intervals at 1200, the nudge moves to 900. If none fits, 0 turns
    // nudges off.
    for (auto it = nudgeIntervalChoices.rbegin(); it != nudgeIntervalChoices.rend(); ++it) {
        if (*it < moveInterval) {
            nudgeInterval = *it;
            return;
        }
    }
    nudgeInterval = 0;
}

void PlumiSettings::clampToSafeRanges() {
    const PlumiSettings& fallback = defaults();
    struct Range {
        double PlumiSettings::*field;
        double lowest;
        double highest;
    };
    // What the settings window's controls can set, with a floor of a minute
    // of work between breaks: a hand-edited 0 must not loop empty breaks.
    static constexpr Range ranges[] = {
        {&PlumiSettings::workInterval, shortestWork, 5400},
        {&PlumiSettings::shortBreakDuration, 10, 120},
        {&PlumiSettings::longBreakDuration, 60, longestBreak},
        {&PlumiSettings::moveInterval, shortestWork, longestMoveInterval},
        {&PlumiSettings::headsUpLead, 15, 120},
        {&PlumiSettings::headsUpVisibleFor, 5, 60},
        {&PlumiSettings::countdownDuration, 0, 10},
        {&PlumiSettings::pauseAfterInactivity, 60, 300},
        {&PlumiSettings::smartPauseCooldown, 0, 120},
    };
    for (const Range& range : ranges) {
        double& value = this->*range.field;
        // The finite test must come before the clamp, which would let NaN through and turn
        // infinity into a limit. A workInterval of 0 becomes 60, an infinite one the default 1200.
        value = std::isfinite(value) ? std::clamp(value, range.lowest, range.highest) : fallback.*range.field;
    }
    // 0 or less turns the nudges off and stays; any other interval is one the window offers.
    if (!std::isfinite(nudgeInterval)) nudgeInterval = fallback.nudgeInterval;
    else if (nudgeInterval > 0)
        nudgeInterval = std::clamp(nudgeInterval, nudgeIntervalChoices.front(), nudgeIntervalChoices.back());
    volume = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : fallback.volume;
    // Only the top is bounded: zero and negative counts stay, and `nudgeTimes` answers them with
    // no nudges.
    nudgesBetween = std::min(nudgesBetween, mostNudgesBetween);
    for (auto* titles : {&customShortTitles, &customLongTitles})
        for (std::string& title : *titles) title = cappedCharacters(title, longestTitle);
}

}  // namespace plumi
