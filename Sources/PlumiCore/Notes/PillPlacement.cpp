/*
 * Picks the screen for a pointer, derives the stage origin from pointer and visible frame, and
 * eases a spot towards that target. No position is kept here: the caller passes the last spot into
 * follow each time.
 */
#include "PlumiCore/Notes/PillPlacement.hpp"

#include <algorithm>
#include <cmath>

namespace plumi::PillPlacement {

std::optional<ScreenArea> screenFor(Point pointer, const std::vector<ScreenArea>& screens) {
    for (const ScreenArea& s : screens)
        if (notes::pointerIn(pointer, s.frame)) return s;
    if (screens.empty()) return std::nullopt;
    return screens.front();
}

Point stageOrigin(Point pointer, const std::optional<Rect>& v) {
    // For a pointer at y 500 the origin is 500 - 72 - 14 + 16 = 430, so the stage spans 430 to
    // 502.
    Point p{pointer.x + 18, pointer.y - stageHeight - margin + 16};
    if (!v) return p;
    p.x = std::min(std::max(p.x, v->minX()), v->maxX() - stageWidth);
    p.y = std::min(std::max(p.y, v->minY()), v->maxY() - stageHeight);
    return p;
}

std::optional<Point> follow(const std::optional<Point>& spot, Point target, double dt, bool reduceMotion) {
    if (!spot || reduceMotion) return target;
    if (std::abs(target.x - spot->x) + std::abs(target.y - spot->y) <= 0.05) return std::nullopt;
    const double tau = glideTime / 4.6;
    // Using the elapsed time makes the glide independent of frame rate: two half steps leave the
    // same remainder as one whole step. At dt 1/60 s, k is about 0.42.
    const double k = 1 - std::exp(-dt / tau);
    return Point{spot->x + k * (target.x - spot->x), spot->y + k * (target.y - spot->y)};
}

}  // namespace plumi::PillPlacement
