/*
 * Shrinks work areas by the struts that run along a monitor or, without struts, by a guessed panel
 * height at top and bottom.
 */
#include "Platform/Host/PanelRoom.hpp"

#include <algorithm>

namespace plumi::platform {
namespace {

bool spans(const Strut::Band& band, double from, double to) {
    // `end` is inclusive but `to` is not: a band from 0 to 1919 misses a monitor spanning 1920 to
    // 3840, since 1919 >= 1920 fails.
    return band.size > 0 && band.start < to && band.end >= from;
}

Rect cutByStruts(const Rect& frame, const DesktopPanels& panels) {
    double left = frame.minX(), right = frame.maxX(), top = frame.minY(), bottom = frame.maxY();
    const Rect& d = panels.desktop;
    for (const Strut& s : panels.struts) {
        if (spans(s.top, frame.minX(), frame.maxX())) top = std::max(top, d.minY() + s.top.size);
        // Struts count from the desktop's edge, not the monitor's. With the desktop ending at
        // 2160, a bottom strut of 40 gives 2120, which leaves a monitor ending at 1080 uncut.
        if (spans(s.bottom, frame.minX(), frame.maxX())) bottom = std::min(bottom, d.maxY() - s.bottom.size);
        if (spans(s.left, frame.minY(), frame.maxY())) left = std::max(left, d.minX() + s.left.size);
        if (spans(s.right, frame.minY(), frame.maxY())) right = std::min(right, d.maxX() - s.right.size);
    }
    const Rect work{left, top, right - left, bottom - top};
    // A panel that would cover the whole monitor leaves it its frame.
    return work.isEmpty() ? frame : work;
}

Rect keepPanelHeight(const Rect& frame) {
    const Rect work{frame.x, frame.y + guessedPanelHeight, frame.width, frame.height - 2 * guessedPanelHeight};
    return work.isEmpty() ? frame : work;
}

}  // namespace

std::vector<MonitorShape> keepClearOfPanels(std::vector<MonitorShape> monitors, const DesktopPanels& panels) {
    if (panels.workAreaPublished) return monitors;
    for (MonitorShape& m : monitors) {
        // A work area that already differs from the frame is kept.
        if (m.workArea != m.geometry) continue;
        if (!panels.struts.empty()) m.workArea = cutByStruts(m.geometry, panels);
        else if (panels.panelUnseen) m.workArea = keepPanelHeight(m.geometry);
    }
    return monitors;
}

}  // namespace plumi::platform
