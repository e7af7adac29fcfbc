#pragma once

#include "Tamboro/Tools/LaunchDecision.hpp"

namespace plumi {

// The clip modes as the entry runs them; each answers the exit status.
// They draw off screen: only `--appearance dark` darkens them.
int runNudgeClips(const ModeRun& run);
int runNudgeCards(const ModeRun& run);
int runMotionClips(const ModeRun& run);

}  // namespace plumi
