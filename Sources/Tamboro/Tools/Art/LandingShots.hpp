#pragma once

#include <filesystem>
#include <iosfwd>

#include "PlumiCore/Foundation/Clock.hpp"

// The landing page's images: the app in context on a painted desktop (a
// working day with the menu open, and the first run's welcome), and the
// three nudge cards alone in "more".
namespace plumi::LandingShots {

// The cards' file names, in the order they are written.
inline constexpr const char* cardNames[] = {"nudge-blink", "nudge-sit-up", "nudge-breathe"};

// Writes the five images; 1 when one could not be written or a scratch
// folder could not be made or removed. The shots are dated by `clock`.
int exportShots(const std::filesystem::path& folder, const Clock& clock, std::ostream* out = nullptr,
                std::ostream* err = nullptr);

}  // namespace plumi::LandingShots
