#pragma once

#include <array>
#include <string_view>

#include "PlumiCore/Engine/EngineTypes.hpp"

// The words of the blink, posture and breathing nudges: the titles on the
// toasts and cards, and the cues of the follow-along. Everything that shows a
// nudge takes its words from here so they never drift apart.
namespace plumi::NudgeCopy {

std::string_view title(WellnessKind kind);

inline constexpr std::string_view blinkCue = "Blink along";
inline constexpr std::array<std::string_view, 3> postureSteps = {"Relax shoulders", "Back straight", "Head up"};
// One ellipsis character (U+2026), not three full stops.
inline constexpr std::string_view breatheIn = "Breathe in\u2026";
inline constexpr std::string_view breatheOut = "Breathe out\u2026";
inline constexpr std::string_view done = "Nice!";

// Every cue, in the order the follow-alongs use them.
inline constexpr std::array<std::string_view, 7> cues = {
    blinkCue, postureSteps[0], postureSteps[1], postureSteps[2], breatheIn, breatheOut, done,
};

}  // namespace plumi::NudgeCopy
