#pragma once

// The live-motion self-test: real note panels shown far off every screen on
// the real clock, their drawings captured up to 60 times a second, and five
// checks of what the captures show (each nudge card lands, moves and peels;
// the heads-up folds into its answer; a hidden mascot rests).

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "PlumiCore/Foundation/Clock.hpp"

namespace plumi {

class NoteDesk;
namespace platform {
class ViewResources;
}

namespace LiveMotionProbe {

// Runs every check on the desk's panels, spinning the main loop, and prints
// their blocks and the summary line; with a folder, also writes the
// captures into a subfolder per check. True when every check passed.
bool run(NoteDesk& desk, platform::ViewResources& resources, const std::optional<std::filesystem::path>& frames,
         std::ostream& out);

}  // namespace LiveMotionProbe

// The developer mode: the probe on the display's panels. Status 0 when every
// check passed, 1 otherwise (also without a display to show them on).
int runLiveMotionProbe(const std::optional<std::string>& folder, const Clock& clock);

}  // namespace plumi
