#pragma once

// What the live-motion probe makes of its samples: the verdict of each check
// and the lines it prints. Pure: the samples come from the probe's run.

#include <ostream>
#include <string>
#include <vector>

#include "Tamboro/Tools/Probe/ProbePixels.hpp"

namespace plumi::LiveMotionProbe {

// One item of a check: "  ok   text" or "  FAIL text".
std::string checkLine(bool passed, const std::string& text);
// The last line of the run.
std::string summaryLine(bool passed);

// The samples of one nudge card, by phase; `leaveT` is when the leave began,
// in seconds after the arrival.
struct NudgeRun {
    std::vector<Frame> landing;
    std::vector<Frame> steps;
    std::vector<Frame> peel;
    double leaveT = 0;
};

// How many frames show the card partly there and still moving: neither a
// trace, nor the landed card, nor the same as the frame before.
int between(const std::vector<Frame>& frames, const Card& landed);
// Prints the card's block; true when it landed, moved and peeled through
// in-between frames and its panel went only once the card was nearly gone.
// No frames while the steps run is no evidence that it moved: a failure.
bool reportNudge(const std::string& name, const NudgeRun& run, std::ostream& out);

// Prints the heads-up block for the card before the answer and the cards
// sampled after it (at least one); true when the note folded up through
// in-between frames without moving its top edge.
bool reportHeadsUp(const Card& before, const std::vector<Card>& cards, std::ostream& out);

// How many of `of` captures differed from the one before, and for how many
// both captures were there to compare.
struct Moving {
    int changed = 0;
    int of = 10;
    int compared = 10;
};
// Prints the hidden-mascot block; true when the mascot moved while shown,
// held still once hidden and the process then used under 1% of a core.
// Missing evidence is a failure: a check with captures missing, or none at
// all, does not pass.
bool reportHiddenPlumi(Moving shown, Moving hidden, double shownShare, double hiddenShare, std::ostream& out);

}  // namespace plumi::LiveMotionProbe
