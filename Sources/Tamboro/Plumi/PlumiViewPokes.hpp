#pragma once

#include <vector>

#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "PlumiCore/Mascot/PlumiGesture.hpp"

namespace plumi {

// One poke at `now`: keeps in `pokes` only those of the last 3 seconds and
// adds this one, then answers with a gesture by how many there are: a boop,
// the personality's greeting once the paws show, giggles, and at the fifth
// a dizzy spell that starts the count again.
PlumiGesture registerPoke(std::vector<Time>& pokes, Time now, const PlumiDay& day);

}  // namespace plumi
