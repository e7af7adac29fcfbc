#pragma once

#include <optional>
#include <string>

#include "PlumiCore/Engine/EngineTypes.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "Tamboro/UI/MenuBar/MenuBarIcon.hpp"

// What the menu-bar item shows, as pure functions of the model's state.
namespace plumi::StatusItemRules {

// The icon's mood: on a break, paused or off, due, or awake with the
// sleepiness rising every sixth of the work interval.
MenuBarIcon::Mood mood(const Phase& phase, double secondsUntilBreak, double breakTarget);

struct TitleInputs {
    Phase phase = phase::Working{};
    double secondsUntilBreak = 0;
    std::optional<HoldReason> hold;
    Time now;
    bool showTimer = true;
    std::string typingHoldVerb = "typing";
};

// The text beside the icon; may be empty.
std::string title(const TitleInputs& in);
// The title with the timer on.
std::string timerTitle(const TitleInputs& in);

// "Tamboro — " and the status line.
std::string toolTip(const std::string& statusLine);
// "Tamboro, " and the status line.
std::string accessibleLabel(const std::string& statusLine);

}  // namespace plumi::StatusItemRules
