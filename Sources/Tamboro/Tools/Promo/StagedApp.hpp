#pragma once

#include "Platform/Geometry.hpp"
#include "Platform/View/View.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "Tamboro/Tools/DemoCast/VideoCast.hpp"

namespace plumi {

// The app's own heads-up note for the cast's heads-up model, with its buttons.
platform::View stagedHeadsUp(const VideoCast& cast);
// When the cast's on-break model began its break; `fallback` when it is not
// on a break.
Time stagedBreakStart(const VideoCast& cast, Time fallback);
// The app's break screen for the cast's on-break model, its entrance timed
// from the break's start, laid out at `size`.
platform::View stagedBreak(const VideoCast& cast, Time start, platform::Size size);

}  // namespace plumi
