#pragma once

#include "Tamboro/Tools/LaunchDecision.hpp"

namespace plumi {

// Prepares the application the way the mode asks (display and look)
// and runs it to the end. Answers the process's exit status: 0, except 1
// when the live-motion self-test failed or a mode could not write its files.
// Modes of tools that are not built yet do nothing.
int runDeveloperMode(const ModeRun& run);

}  // namespace plumi
