#pragma once

#include <vector>

#include "PlumiCore/Mascot/PlumiDay.hpp"

namespace plumi {

// Six fixed, fully revealed sample mascots, one per personality, in the
// order playful, shy, curious, dreamy, particular, caring. The first is the
// mascot of every nudge card the tools draw.
const std::vector<PlumiDay>& showcaseDays();

}  // namespace plumi
