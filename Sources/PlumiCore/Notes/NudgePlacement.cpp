/*
 * Answers two placement questions by arithmetic alone: which screen a window belongs to, and where
 * a card goes on a screen. workingScreen narrows the front-to-back list to one window and hands
 * its bounds to screen, which flips them into screen space and compares overlaps. origin is
 * independent of both and takes its height share from fraction.
 */
#include "PlumiCore/Notes/NudgePlacement.hpp"

namespace plumi::NudgePlacement {

double fraction(NudgeSpot spot) {
    switch (spot) {
        case NudgeSpot::higher: return 0.3;
        case NudgeSpot::middle: return 0.5;
        case NudgeSpot::lower: return 0.72;
    }
    return 0.3;
}

std::optional<std::size_t> screen(const Rect& window, double mainScreenHeight, const std::vector<Rect>& screens) {
    // The flip starts from the bottom edge because y grows down in one space and up in the other:
    // with a main height of 900, a window at y 100 and height 300 ends at 400, so its origin
    // becomes 500.
    const Rect converted{window.x, mainScreenHeight - window.maxY(), window.width, window.height};
    std::optional<std::size_t> best;
    double bestArea = 0;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const double area = notes::overlapArea(converted, screens[i]);
        if (area > bestArea) {
            bestArea = area;
            best = i;
        }
    }
    return best;
}

Point origin(Size size, NudgeSpot spot, const Rect& frame) {
    double y = frame.maxY() - frame.height * fraction(spot) - size.height / 2;
    if (y <= frame.minY()) y = frame.minY();
    // Applied last: a card taller than the frame hangs from its top.
    if (frame.maxY() - size.height < y) y = frame.maxY() - size.height;
    return {frame.midX() - size.width / 2, y};
}

std::optional<std::size_t> workingScreen(const std::vector<ListedWindow>& windows, std::int64_t frontPid,
                                         const std::vector<Rect>& screens) {
    if (screens.empty()) return std::nullopt;
    for (const ListedWindow& w : windows) {
        if (!w.ownerPid || *w.ownerPid != frontPid) continue;
        if (!w.layer || *w.layer != 0) continue;
        // An absent alpha passes, while an absent owner, layer or bounds rules the window out. The
        // negated comparisons also turn away NaN.
        if (w.alpha && !(*w.alpha > 0)) continue;
        if (!w.bounds || !(w.bounds->width >= 100) || !(w.bounds->height >= 100)) continue;
        return screen(*w.bounds, screens.front().height, screens);
    }
    return std::nullopt;
}

}  // namespace plumi::NudgePlacement
