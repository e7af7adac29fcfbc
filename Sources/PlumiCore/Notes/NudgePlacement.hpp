#pragma once

// Which screen holds a window, and where a nudge card stands on a screen.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "PlumiCore/Notes/NoteGeometry.hpp"
#include "PlumiCore/Settings/SettingsEnums.hpp"

namespace plumi::NudgePlacement {

using notes::Point;
using notes::Rect;
using notes::Size;

// How far down the screen a card's centre sits, as a share of the height
// measured from the top: higher 0.3, middle 0.5, lower 0.72.
double fraction(NudgeSpot spot);

// The screen holding most of a window. `window` is in window-list space
// (origin at the top left of the first screen, y down); `screens` are frames
// in screen space, in screen order. Equal overlaps go to the earlier screen;
// no overlap at all gives nothing.
std::optional<std::size_t> screen(const Rect& window, double mainScreenHeight, const std::vector<Rect>& screens);

// The window origin of a card of `size` at `spot` in a screen's visible frame:
// centred across, its centre the spot's share of the height below the top,
// kept inside the frame (the top edge wins when the card is taller).
Point origin(Size size, NudgeSpot spot, const Rect& frame);

// One on-screen window of the window list, front to back, as the platform
// reports it; a value the platform does not give is absent.
struct ListedWindow {
    std::optional<std::int64_t> ownerPid;
    std::optional<std::int64_t> layer;
    std::optional<double> alpha;
    std::optional<Rect> bounds;  // window-list space
};

// The screen the user is working on: the screen holding the frontmost app's
// front window (owned by `frontPid`, on layer 0, not transparent, at least
// 100 x 100). Nothing when no window qualifies or it lies off every screen;
// the caller then takes the screen under the pointer.
std::optional<std::size_t> workingScreen(const std::vector<ListedWindow>& windows, std::int64_t frontPid,
                                         const std::vector<Rect>& screens);

}  // namespace plumi::NudgePlacement
