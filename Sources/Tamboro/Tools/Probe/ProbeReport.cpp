/*
 * Turns the probe's samples into printed check lines and one pass or fail for each block. The
 * nudge report takes the last landing frame as the landed card and measures ink shares, edge
 * offsets and in-between counts against it. The heads-up report follows only the top and bottom
 * edges, and the hidden report only counts and shares of a core. Verdicts are worked out before
 * anything is printed, and a block passes only when all of its checks do. Nothing is kept between
 * calls.
 */
#include "Tamboro/Tools/Probe/ProbeReport.hpp"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace plumi::LiveMotionProbe {

namespace {

// Below this share of the landed ink a frame is a trace, and the panel may go.
constexpr double traceShare = 0.05;
// Inks within this share of each other are the same ink.
constexpr double sameInk = 0.02;
// Floor for the divisor when ink is given as a share of the landed card, so a blank landed card
// yields a finite number instead of a division by zero.
constexpr double smallestInk = 0.0001;

// The attribute has the compiler check the arguments against the format. Text longer than 255
// characters is cut to fit the buffer, still terminated.
__attribute__((format(printf, 1, 2))) std::string printed(const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// A missing edge takes part as -1, so a left edge at 40 against none differs by 41 points.
int largestEdgeDifference(const Card& a, const Card& b) {
    return std::max({std::abs(a.left - b.left), std::abs(a.right - b.right), std::abs(a.top - b.top),
                     std::abs(a.bottom - b.bottom)});
}

// Times before `leaveT` count from the arrival, the others from the leave: with `leaveT` 3, a
// frame at 3.12 prints as "peel 120 ms". A frame exactly at `leaveT` is already peel.
std::string frameLine(const Frame& f, double leaveT, const Card& landed) {
    const bool landing = leaveT > f.t;
    const double ms = landing ? f.t * 1000 : (f.t - leaveT) * 1000;
    const double ink = f.card.ink * 100 / std::max(landed.ink, smallestInk);
    const std::string edges = printed("%+3d %+3d %+3d %+3d", f.card.left - landed.left, f.card.right - landed.right,
                                      f.card.top - landed.top, f.card.bottom - landed.bottom);
    return printed("  %s %4.0f ms  ink %3.0f%%  edges %s%s", landing ? "land" : "peel", ms, ink, edges.c_str(),
                   f.visible ? "" : "  (panel gone)");
}

}  // namespace

std::string checkLine(bool passed, const std::string& text) {
    return std::string("  ") + (passed ? "ok  " : "FAIL") + " " + text;
}

std::string summaryLine(bool passed) {
    return passed ? "live motion: every nudge lands, moves and peels, the heads-up folds into its answer, and a hidden "
                    "Plumi rests, on the real clock"
                  : "live motion: something didn't move live (see above)";
}

int between(const std::vector<Frame>& frames, const Card& landed) {
    int count = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Card& c = frames[i].card;
        const bool moreThanTrace = c.ink > traceShare * landed.ink;
        // With a landed ink of 0.5, inks from 0.49 to 0.51 with every edge within one point are
        // landed, and anything up to 0.025 is a trace.
        const bool isLanded = std::abs(c.ink - landed.ink) <= sameInk * landed.ink &&
                              largestEdgeDifference(c, landed) < 2;
        // The first frame has nothing before it and counts as moved.
        bool moved = i == 0;
        if (!moved) {
            const Card& p = frames[i - 1].card;
            // Compared with the frame just before, counted or not, so a repeated capture adds
            // nothing.
            moved = std::abs(c.ink - p.ink) > sameInk * p.ink || largestEdgeDifference(c, p) >= 1;
        }
        if (moreThanTrace && !isLanded && moved) ++count;
    }
    return count;
}

bool reportNudge(const std::string& name, const NudgeRun& run, std::ostream& out) {
    // With no landing frames the landed card has no ink, which fails the panel check below.
    const Card landed = run.landing.empty() ? Card{} : run.landing.back().card;
    const int landBetween = between(run.landing, landed);
    const int peelBetween = between(run.peel, landed);
    const auto changedSteps = std::count_if(run.steps.begin(), run.steps.end(),
                                            [](const Frame& f) { return f.changed; });
    double goneT = run.leaveT;
    double inkLeft = 0;
    // Walks back to the last peel frame with the panel still shown; its time and ink share tell
    // when the panel went and what was left.
    for (auto it = run.peel.rbegin(); it != run.peel.rend(); ++it)
        if (it->visible) {
            goneT = it->t;
            inkLeft = it->card.ink / std::max(landed.ink, smallestInk);
            break;
        }

    // At least three frames are needed here, and at least four for the peel.
    const bool lands = landBetween > 2;
    // At least a quarter of the frames must have changed, in whole numbers: 5 of 20 passes, 5 of
    // 21 doesn't.
    const bool moves = !run.steps.empty() && 4 * static_cast<std::size_t>(changedSteps) >= run.steps.size();
    const bool peels = peelBetween > 3;
    const bool panel = landed.ink > 0 && inkLeft < traceShare;

    out << name << ":\n";
    // Step frames aren't listed; they appear only in the count below.
    for (const auto* list : {&run.landing, &run.peel})
        for (const Frame& f : *list) out << frameLine(f, run.leaveT, landed) << "\n";
    out << checkLine(lands, "lands through " + std::to_string(landBetween) + " in-between frames") << "\n";
    out << checkLine(moves, "moves in " + std::to_string(changedSteps) + " of " + std::to_string(run.steps.size()) +
                                " frames while the steps run")
        << "\n";
    out << checkLine(peels, "peels through " + std::to_string(peelBetween) + " in-between frames") << "\n";
    out << checkLine(panel, printed("panel goes %.0f ms into the peel, with %.0f%% of the card left",
                                    (goneT - run.leaveT) * 1000, inkLeft * 100))
        << "\n";
    out << printed("  first frame %.0f ms after the landing starts",
                   run.landing.empty() ? 0 : run.landing.front().t * 1000)
        << "\n";
    return lands && moves && peels && panel;
}

bool reportHeadsUp(const Card& before, const std::vector<Card>& cards, std::ostream& out) {
    // Must come before `back()`, which needs an element; the block then fails with nothing
    // printed.
    if (cards.empty()) return false;
    const Card& last = cards.back();
    // Rows count from the top, so a bottom edge that moves up gives a positive rise.
    const int rise = before.bottom - last.bottom;
    const int topMove = last.top - before.top;
    int inBetween = 0;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const int b = cards[i].bottom;
        // More than a point from both ends: folding from 120 to 80, only bottoms from 82 to 118
        // count.
        const bool partWay = last.bottom + 1 < b && b < before.bottom - 1;
        // A run of equal bottoms counts once.
        if (partWay && (i == 0 || b != cards[i - 1].bottom)) ++inBetween;
    }
    const bool folds = rise > 9;
    const bool keeps = topMove >= -1 && topMove <= 1;
    const bool through = inBetween > 2;

    out << "heads-up answer:\n";
    out << "  bottom edge, frame by frame:";
    for (const Card& c : cards) out << " " << c.bottom - last.bottom;
    out << "\n";
    out << checkLine(folds, "folds up " + std::to_string(rise) + " pt") << "\n";
    out << checkLine(keeps, "keeps its top edge (moved " + std::to_string(topMove) + " pt)") << "\n";
    out << checkLine(through, "folds through " + std::to_string(inBetween) + " in-between frames") << "\n";
    return folds && keeps && through;
}

bool reportHiddenPlumi(Moving shown, Moving hidden, double shownShare, double hiddenShare, std::ostream& out) {
    // Every expected pair was compared, and at least one was expected.
    const auto complete = [](const Moving& m) { return m.of > 0 && m.compared == m.of; };
    // At least half must differ: 5 of 10 passes, 4 of 10 doesn't.
    const bool moves = complete(shown) && shown.of <= 2 * shown.changed;
    const bool holds = complete(hidden) && hidden.changed == 0;
    // Only the hidden share is judged; the shown one is printed for comparison.
    const bool rests = hiddenShare < 0.01;
    out << "hidden Plumi:\n";
    out << checkLine(moves, "moves in " + std::to_string(shown.changed) + " of " + std::to_string(shown.of) +
                                " frames while its panel is up")
        << "\n";
    out << checkLine(holds, "holds still in " + std::to_string(hidden.compared - hidden.changed) + " of " +
                                std::to_string(hidden.of) + " frames once it's ordered out")
        << "\n";
    out << checkLine(rests, printed("uses %.1f%% of a core hidden (%.1f%% shown)", hiddenShare * 100, shownShare * 100))
        << "\n";
    return moves && holds && rests;
}

}  // namespace plumi::LiveMotionProbe
