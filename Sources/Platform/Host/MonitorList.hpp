#pragma once

#include <string>
#include <vector>

#include "Platform/Geometry.hpp"

namespace plumi::platform {

// A monitor as GDK lists it: rectangles in GDK's y-down layout pixels.
struct GdkMonitorShape {
    Rect geometry;
    Rect workArea;
    int scale = 1;
    std::string name;
    bool primary = false;
};

// A monitor as the X server's RandR monitor list has it: device pixels,
// y-down. Monitors made with `xrandr --setmonitor` (one wide screen split in
// two, say) may have no output, and GDK leaves those out.
struct RandrMonitorShape {
    Rect geometry;
    std::string name;
    bool primary = false;
};

// A monitor in the display's y-down layout pixels, as the screen list uses it.
struct MonitorShape {
    Rect geometry;
    Rect workArea;
    int scale = 1;
    std::string name;
    friend bool operator==(const MonitorShape&, const MonitorShape&) = default;
};

// The monitors to place windows on, primary first and the rest in their
// list's order. GDK's list stands unless RandR knows of more monitors; then
// RandR's stands, each monitor taking the scale of the GDK monitor it
// overlaps most and its work area cut from that monitor's.
std::vector<MonitorShape> chooseMonitors(const std::vector<GdkMonitorShape>& gdk,
                                         const std::vector<RandrMonitorShape>& randr);

}  // namespace plumi::platform
