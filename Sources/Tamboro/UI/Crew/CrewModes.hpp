#pragma once

#include <span>

#include "Tamboro/System/Modes/DeveloperMode.hpp"

namespace plumi {

// The crew's rows of the developer-mode table: `--share-clips`, defined
// beside the review it runs (ShareClips.cpp).
std::span<const DeveloperModeInfo> crewModes();

}  // namespace plumi
