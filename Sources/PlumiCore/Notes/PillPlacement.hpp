#pragma once

// Where the typing-hold pill rides next to the pointer, and how it glides
// there frame by frame.

#include <optional>
#include <vector>

#include "PlumiCore/Notes/NoteGeometry.hpp"

namespace plumi::PillPlacement {

using notes::Point;
using notes::Rect;

// The pill's stage (244 x 72, the panel less its 14-point margin).
inline constexpr double stageWidth = 244;
inline constexpr double stageHeight = 72;
inline constexpr double margin = 14;
// Time in which the remaining distance shrinks to about 1 %.
inline constexpr double glideTime = 0.14;

struct ScreenArea {
    Rect frame;
    Rect visibleFrame;
};

// The screen under the pointer (the pointer-in-screen test), else the first.
std::optional<ScreenArea> screenFor(Point pointer, const std::vector<ScreenArea>& screens);

// The stage origin for the pointer: 18 right of it, its top 2 above it, kept
// inside the visible frame when there is one (lower bounds first, so on a
// frame too small the upper bound wins).
Point stageOrigin(Point pointer, const std::optional<Rect>& visibleFrame);

// The panel origin that puts the stage at `stage`.
inline Point panelOrigin(Point stage) { return {stage.x - margin, stage.y - margin}; }

// One frame of following: the new spot, or nothing when the panel stays.
// No spot yet or Reduce Motion jumps to the target; a target within 0.05
// points (across plus up) stays; otherwise the spot moves the share
// 1 - e^(-dt / tau) of the way, tau = 0.14 / 4.6 s.
std::optional<Point> follow(const std::optional<Point>& spot, Point target, double dt, bool reduceMotion);

}  // namespace plumi::PillPlacement
