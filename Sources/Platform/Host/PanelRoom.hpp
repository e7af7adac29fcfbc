#pragma once

#include <vector>

#include "Platform/Geometry.hpp"
#include "Platform/Host/MonitorList.hpp"

namespace plumi::platform {

// Room a dock or panel window keeps for itself at the edges of the whole
// desktop, as its strut says, in the display's y-down layout pixels. Each
// edge's band runs along the given span of the other axis.
struct Strut {
    struct Band {
        double size = 0;
        double start = 0;
        double end = 0;  // inclusive, as struts have it
    };
    Band left, right, top, bottom;
};

// What the desktop says of its panels when it publishes no usable area.
struct DesktopPanels {
    // The desktop names its usable area (_NET_WORKAREA): GTK's work areas stand.
    bool workAreaPublished = true;
    // A panel is there though its room is unknown: a dock window without a
    // strut, or a Wayland compositor, whose panels the X server never sees.
    bool panelUnseen = false;
    std::vector<Strut> struts;
    // The whole desktop, for the struts of the right and bottom edges.
    Rect desktop;
};

// How far notes keep from an edge where a panel sits but its room is unknown:
// about the height of a common desktop's top or bottom panel.
inline constexpr double guessedPanelHeight = 32;

// The monitors with work areas that leave panels out. Only a monitor whose
// work area is its whole frame changes, and only where the desktop publishes
// no usable area: cut by the struts when panels give them, else kept a
// panel's height from the top and bottom edges when a panel is there unseen.
std::vector<MonitorShape> keepClearOfPanels(std::vector<MonitorShape> monitors, const DesktopPanels& panels);

}  // namespace plumi::platform
