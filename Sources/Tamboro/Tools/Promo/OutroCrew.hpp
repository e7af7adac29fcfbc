#pragma once

#include <vector>

#include "PlumiCore/Mascot/PlumiDay.hpp"

namespace plumi {

// The crew the outros show: six fixed, fully grown days and then the hero.
std::vector<PlumiDay> outroCrew(const PlumiDay& hero);

}  // namespace plumi
