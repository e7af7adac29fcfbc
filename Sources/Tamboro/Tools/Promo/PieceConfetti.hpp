#pragma once

#include "Platform/View/View.hpp"
#include "Tamboro/UI/BreakScreen/ConfettiBurst.hpp"

namespace plumi::promo {

// The burst's own view, drawn pixel for pixel the same, but each piece's fade
// covers only the pixels around the piece: on a 1080p stage a fade over the
// whole canvas per piece cost more than all the rest of the frame.
platform::View pieceConfetti(const ConfettiBurst& burst);

}  // namespace plumi::promo
