/*
 * Turns a snapshot of the app's state into the one-line status and the mascot's mood. statusLine()
 * picks a line builder by phase, and the working line then looks at the hold and the open time
 * windows. mood() walks a list of rules in which the first match wins. Nothing here reads a clock
 * or keeps state: the time comes in with the inputs, so equal arguments give equal answers.
 */
#include "Tamboro/App/StatusTexts.hpp"

#include <algorithm>
#include <type_traits>
#include <variant>

#include "Tamboro/App/Format.hpp"
#include "Tamboro/App/MenuLines.hpp"

namespace plumi::StatusTexts {

namespace {

constexpr double awayCountsAsBreak = 300;  // the engine's shortest natural break
// Four hours. It must stay above awayCountsAsBreak, or the middle text of the away line could
// never show.
constexpr double awayIsFreshStart = 14400;

// A plain pointer, so a std::string has to stand beside it in a sum; two pointers cannot be added.
const char* const dot = " \u00B7 ";

// The end is exclusive: a window until 100 is open at 99.9 and closed at 100. An unset one is
// closed.
bool isOpen(const std::optional<Time>& until, Time now) { return until && now < *until; }

template <class T>
bool holds(const std::optional<HoldReason>& hold) {
    return hold && std::holds_alternative<T>(*hold);
}

// Only ASCII letters change; every text passed here is ASCII at its ends.
std::string lowercased(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string capitalized(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

std::string breakLine(const phase::OnBreak& onBreak, Time now) {
    const ActiveBreak& active = onBreak.activeBreak;
    if (active.isPreview()) return std::string("Previewing a break") + dot + "nothing is counted";
    // A break may run past its end before the phase changes: 20 s started at 100 and read at 125
    // gives -5, shown as 0.
    const double left = std::max(0.0, (active.startedAt + active.duration) - now);
    return std::string("On a break") + dot + Format::clock(left) + " left";
}

std::string pausedLine(const PauseReason& reason, const StatusInputs& in, const PlumiSettings& settings,
                       const Calendar& calendar) {
    return std::visit(
        [&](const auto& r) -> std::string {
            using R = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<R, pause::Manual>) {
                if (!r.until) return "Paused until you resume";
                return std::string("Paused") + dot + "resumes in " + Format::duration(*r.until - in.now);
            } else if constexpr (std::is_same_v<R, pause::OffHours>) {
                return std::string("Off hours") + dot + "back " +
                       MenuLines::backLine(settings.nextOfficeHoursStart(in.now, calendar), in.now, calendar);
            } else {
                // 299 s away still shows the paused countdown, 300 s counts as a break, and 14400
                // s is a fresh start. This branch takes every reason not named above, and each of
                // those needs a `since`.
                const double away = in.now - r.since;
                if (away < awayCountsAsBreak)
                    return std::string("Away") + dot + "paused with " + Format::clock(in.secondsUntilBreak) + " to go";
                if (away < awayIsFreshStart)
                    return "Away " + Format::duration(away) + dot + "counts as " +
                           (settings.longBreaksEnabled ? "your long break" : "a break");
                return "Away " + Format::duration(away) + dot + "fresh start when you're back";
            }
        },
        reason);
}

std::string workingLine(const StatusInputs& in) {
    if (holds<hold::Typing>(in.hold)) {
        return "Break waits for you to finish " + typingHoldVerb(in) + dot + "up to " +
               Format::clock(typingHoldLeft(in).value_or(0));
    }
    if (holds<hold::Smart>(in.hold)) {
        const SmartActivity& activity = std::get<hold::Smart>(*in.hold).activity;
        // While the countdown runs, the activity is only a note behind it. At zero the break is
        // due and held, so the line turns to how long it has waited.
        if (in.secondsUntilBreak > 0)
            return std::string(title(in.upcomingKind)) + " in " + Format::clock(in.secondsUntilBreak) + dot +
                   activity.title();
        return activity.title() + dot + "waiting " + Format::waited(in.overdue);
    }
    // No hold, or a cooldown.
    const std::string base = lowercased(title(in.upcomingKind)) + " in " + Format::clock(in.secondsUntilBreak);
    // The order is a priority: "Not waiting" hides "Snoozed", and either one hides the closing
    // words of an ended smart pause.
    if (in.notWaitingShown) return "Not waiting till your next break" + std::string(dot) + base;
    if (isOpen(in.readingUntil, in.now)) return "Snoozed" + std::string(dot) + base;
    std::string line = capitalized(base);
    if (in.breatherAfter) line += dot + lowercased(closingWords(in.breatherAfter->kind));
    return line;
}

}  // namespace

PlumiMood mood(const StatusInputs& in) {
    // Checked before the phase, so a celebration still shows during a break or a pause.
    if (isOpen(in.celebrateUntil, in.now)) return PlumiMood::celebrate;
    if (std::holds_alternative<phase::OnBreak>(in.phase)) return PlumiMood::resting;
    if (std::holds_alternative<phase::Paused>(in.phase) || std::holds_alternative<phase::Stopped>(in.phase))
        return PlumiMood::sleeping;
    // From here on no break, pause or stop is in effect. The short reactions come before the
    // holds, so a nod is seen even while typing holds the break.
    if (isOpen(in.nodUntil, in.now)) return PlumiMood::nodding;
    if (isOpen(in.okayUntil, in.now)) return PlumiMood::snoozed;
    if (holds<hold::Typing>(in.hold)) return typingAlongMood(in);
    if (in.headsUpVisible) return PlumiMood::peek;
    if (holds<hold::Smart>(in.hold)) return PlumiMood::humming;
    if (isOpen(in.readingUntil, in.now)) return PlumiMood::humming;
    return PlumiMood::idle;
}

PlumiMood typingAlongMood(const StatusInputs& in) {
    // Dragging wins over dictating when both are set. typingHoldVerb() uses the same order, and
    // the two must agree or the mood and the text would tell different stories.
    if (in.dragging) return PlumiMood::pulled;
    if (in.dictating) return PlumiMood::talking;
    return PlumiMood::waiting;
}

std::string typingHoldVerb(const StatusInputs& in) {
    if (in.dragging) return "dragging";
    if (in.dictating) return "dictating";
    return "typing";
}

std::optional<double> typingHoldLeft(const StatusInputs& in) {
    if (!in.typingHoldEnds) return std::nullopt;
    // A hold past its end gives 0, while no end at all gives nothing; workingLine() shows both as
    // zero.
    return std::max(0.0, *in.typingHoldEnds - in.now);
}

std::string statusLine(const StatusInputs& in, const PlumiSettings& settings, const Calendar& calendar) {
    return std::visit(
        [&](const auto& p) -> std::string {
            using P = std::decay_t<decltype(p)>;
            // The tests run at compile time, one instance for each phase type; whatever is not
            // named falls through to the working line.
            if constexpr (std::is_same_v<P, phase::OnBreak>) return breakLine(p, in.now);
            else if constexpr (std::is_same_v<P, phase::Paused>) return pausedLine(p.reason, in, settings, calendar);
            else if constexpr (std::is_same_v<P, phase::Stopped>) return "Plumi is off";
            else return workingLine(in);
        },
        in.phase);
}

std::int64_t streak(const PlumiLife& life, const PlumiSettings& settings, Time now, const Calendar& calendar) {
    // Without work hours no day filter is passed, so the streak follows the life's own default
    // rule.
    if (!settings.officeHoursEnabled) return life.currentStreak(now, calendar);
    // The filter is asked about a day and looks up that day's weekday. A missing entry counts as a
    // day off, just like a disabled one.
    return life.currentStreak(now, calendar, [&settings, &calendar](Time day) {
        const DaySchedule* schedule = settings.schedule(calendar.weekday(day));
        return schedule != nullptr && schedule->enabled;
    });
}

DaySummary todaySummary(const DaySummaries& days, const PlumiDay& today) {
    if (auto found = days.find(today.day); found != days.end()) return found->second;
    return DaySummary(today.day);
}

std::string closingWords(SmartActivity::Kind kind) {
    // There is no default case, so a compiler can warn when a new kind lacks its words. The empty
    // text below is only for values outside the enumerators.
    switch (kind) {
        case SmartActivity::Kind::meeting: return "Call's done";
        case SmartActivity::Kind::screenSharing: return "Done sharing";
        case SmartActivity::Kind::video: return "Done watching";
        case SmartActivity::Kind::game: return "Out of the game";
        case SmartActivity::Kind::focusApp: return "Focus is done";
    }
    return "";
}

}  // namespace plumi::StatusTexts
