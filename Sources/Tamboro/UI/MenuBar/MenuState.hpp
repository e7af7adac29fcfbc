#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "PlumiCore/Engine/EngineTypes.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/History/DaySummary.hpp"
#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "PlumiCore/Mascot/Recap.hpp"
#include "PlumiCore/Settings/Limit.hpp"
#include "Tamboro/Plumi/PlumiMood.hpp"
#include "Tamboro/UI/Design/StatLine.hpp"
#include "Tamboro/UI/Design/Surface.hpp"

namespace plumi {

class MenuModel;

// Everything the popover menu shows and decides on, read from the app model
// at one sync. A plain value, so every state of the menu can be staged.
struct MenuState {
    Phase phase = phase::Working{};
    std::optional<HoldReason> hold;
    Time now;
    double secondsUntilBreak = 0;
    BreakKind upcomingKind = BreakKind::short_;
    bool canIgnoreSmartPause = false;
    bool notWaitingShown = false;
    std::optional<std::string> shareKeepsWaitingNote;
    bool dragging = false;
    std::optional<SmartActivity> breatherAfter;
    // What the Undo beside "not waiting" names.
    std::optional<SmartActivity> rawSmartActivity;
    PlumiDay today{"2026-12-14", PlumiBase::vanilla, std::nullopt, 0, 0, PlumiDay::currentSpriteVersion};
    std::string name = "Plumi";
    std::int64_t streak = 0;
    DaySummary todaySummary{"2026-12-14"};
    std::string statusLine;
    std::string typingHoldVerb = "typing";
    std::optional<double> typingHoldLeft;
    PlumiMood mood = PlumiMood::idle;
    // Of the engine.
    double breakTarget = 0;
    bool waitingForPause = false;
    std::int64_t advanceSkipsToday = 0;
    bool canSkipNow = false;
    // Of the settings and the model.
    bool canSnooze = false;
    double shortBreakDuration = 20;
    double longBreakDuration = 300;
    Limit advanceSkipsPerDay = Limit::count(1);
    // A manual pause's end lies on the same calendar day as `now`.
    bool pauseEndsToday = false;
    // When breaks come back after the work hours ("at 9:00 AM", ...).
    std::string backLine;

    static MenuState of(const MenuModel& model);
    // This state with what a tick moves (the time, the countdowns, the
    // status line) read again from the model.
    MenuState atMomentOf(const MenuModel& model) const;

    friend bool operator==(const MenuState&, const MenuState&) = default;
};

// The popover's rules, as pure functions of its state.
namespace MenuRules {

// What the slot under the status card shows.
enum class Slot { dontWait, notWaiting, shareKeepsWaiting, none };
Slot slot(const MenuState& state);

// The card turns the time colour in the last minute before a break.
Surface countdownSurface(const MenuState& state);

// The small tag beside the status label, with its help text.
struct HoldTag {
    std::string text;
    std::string help;
    friend bool operator==(const HoldTag&, const HoldTag&) = default;
};
std::optional<HoldTag> holdTag(const MenuState& state);

// The share of the work interval already done, 0 ... 1; 0 without a target.
double progress(double secondsUntilBreak, double breakTarget);

// The status card: a label line (upper-cased when drawn) over a value.
struct StatusCard {
    enum class Value { title, numeral, mutedCallout, waits };
    std::optional<std::string> label;
    std::string value;
    Value style = Value::title;
    bool countdown = false;      // the value stands beside the progress bar
    bool laterIfTyping = false;  // "Later if you're still typing" under it
    friend bool operator==(const StatusCard&, const StatusCard&) = default;
};
StatusCard statusCard(const MenuState& state);
// Whether two states draw the same popover but for the status card's
// value and progress, which read each tick by themselves.
bool drawsAlike(const MenuState& a, const MenuState& b);

// The buttons of the action row, left to right.
enum class Action { breakNow, pause, snooze, resume, wake };
std::vector<Action> actionRow(const MenuState& state);
bool showsSnooze(const MenuState& state);

// "Skip the next break", with what is left of today's allowance.
std::string skipNextTitle(const Limit& perDay, std::int64_t usedToday);

// Today's numbers: nothing before the first completed break.
std::vector<Stat> todayStats(const DaySummary& summary);

// "Vanilla", or "Vanilla · curious" once the paws show.
std::string flavorLine(const PlumiDay& day);

// The crew button's help, by the recap not yet seen.
std::string crewHelp(std::optional<Recap::Period> unseen);

}  // namespace MenuRules

}  // namespace plumi
