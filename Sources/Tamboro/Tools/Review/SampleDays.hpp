#pragma once

#include <vector>

#include "PlumiCore/Mascot/PlumiDay.hpp"

namespace plumi::PreviewRenderer {

// A new yuzu mascot of 2026-10-07 with nothing revealed.
PlumiDay newPlumiDay();
// Hop cell i (0 to 6): every other everyday flavor, fully revealed, with the
// i-th of five accessories.
PlumiDay hopDay(int i);
// Three fully revealed sample mascots for the sit-up sheet.
std::vector<PlumiDay> sitDays();
// When the sit-up sheet looks: at the start, then 0.45 s after each posture
// step is done.
std::vector<double> sitUpMoments();

}  // namespace plumi::PreviewRenderer
