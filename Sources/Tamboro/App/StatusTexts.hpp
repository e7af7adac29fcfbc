#pragma once

// The read-only texts and moods the menu, the menu-bar item, the settings
// window, the notes and the break screen show about the model's state. Pure
// functions: the app model fills `StatusInputs` from its observable state and
// forwards, so every view that shows one redraws when that state changes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "PlumiCore/Engine/EngineTypes.hpp"
#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/History/BreakRecord.hpp"
#include "PlumiCore/History/DaySummary.hpp"
#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "PlumiCore/Mascot/PlumiLife.hpp"
#include "PlumiCore/Settings/PlumiSettings.hpp"
#include "Tamboro/Plumi/PlumiMood.hpp"

namespace plumi {

// The slice of the app model's state that the status texts and the mood read.
struct StatusInputs {
    Time now;
    Phase phase = phase::Working{};
    std::optional<HoldReason> hold;
    // Time windows: open while set and `now` is before them.
    std::optional<Time> celebrateUntil;
    std::optional<Time> nodUntil;
    std::optional<Time> okayUntil;
    std::optional<Time> readingUntil;
    std::optional<Time> typingHoldEnds;
    bool headsUpVisible = false;
    bool dragging = false;
    bool dictating = false;  // the detector's last status saw dictation
    bool notWaitingShown = false;
    double secondsUntilBreak = 0;
    double overdue = 0;
    BreakKind upcomingKind = BreakKind::short_;
    std::optional<SmartActivity> breatherAfter;
};

namespace StatusTexts {

// The mascot's mood in the menu and the settings sidebar; the first rule that
// holds wins (celebration, break, sleep, nod, okay, typing, heads-up, smart hold,
// reading, idle).
PlumiMood mood(const StatusInputs& inputs);
// The mood while a typing hold shows: pulled, talking or waiting.
PlumiMood typingAlongMood(const StatusInputs& inputs);

// "dragging", "dictating" or "typing".
std::string typingHoldVerb(const StatusInputs& inputs);
// Seconds the typing hold may still last, never negative; nothing without an end.
std::optional<double> typingHoldLeft(const StatusInputs& inputs);

// The one-line status, e.g. "Quick break in 12:34 · call's done". Times of day
// and weekdays follow `calendar` (the user's current one in the app).
std::string statusLine(const StatusInputs& inputs, const PlumiSettings& settings, const Calendar& calendar);

// Days in a row with rests as of `now`. With work hours on, a weekday counts as
// a workday only when its work-hours entry exists and is enabled.
std::int64_t streak(const PlumiLife& life, const PlumiSettings& settings, Time now, const Calendar& calendar);

// Today's totals from the history's day summaries; all zero when today has none.
DaySummary todaySummary(const DaySummaries& days, const PlumiDay& today);

// The closing words shown after a smart pause ends, as stored: "Call's done", ...
std::string closingWords(SmartActivity::Kind kind);

}  // namespace StatusTexts

}  // namespace plumi
