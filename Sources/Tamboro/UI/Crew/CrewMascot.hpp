#pragma once

#include <memory>

#include "Platform/View/View.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "Tamboro/Plumi/PlumiView.hpp"

namespace plumi {

// The crew page's living mascots step in frames of a thirtieth of a second
// counted from their mood's start. Mood starts that fall on one shared grid
// of those steps make every mascot on the page step at the same moments,
// and the window draws them all in one frame instead of one frame each.

// The last step of the shared grid at or before `time`.
Time onMascotGrid(Time time);

// A living mascot whose kept state starts its mood on the shared grid (at
// most a step before its first frame). Without a state, or under a fixed
// clock, it is a plain `PlumiView`.
platform::View crewMascot(PlumiViewInputs inputs, std::shared_ptr<PlumiViewState> state);

}  // namespace plumi
