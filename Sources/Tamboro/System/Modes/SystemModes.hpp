#pragma once

#include <span>

#include "Tamboro/System/Modes/DeveloperMode.hpp"

namespace plumi {

// The system's rows of the developer-mode table: the sound export, the
// microphone and screen-capture watchers and the diagnosis report.
std::span<const DeveloperModeInfo> systemModes();

}  // namespace plumi
