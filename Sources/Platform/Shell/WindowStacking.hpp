#pragma once

// Where a window stands among the others on the X server: full screen on one
// chosen monitor, raised, and whether any of it is still seen, as the server's
// stacking order and geometry say (not the window's own idea of itself).

#include <optional>
#include <vector>

#include "Platform/Geometry.hpp"

typedef struct _GtkWidget GtkWidget;

namespace plumi::platform {

// The index in `monitors` (device pixels, y down, in the order the server's
// Xinerama list has them) of the monitor holding the centre of `area`; else
// the one it overlaps most; nothing when it overlaps none.
std::optional<int> monitorIndexFor(const std::vector<Rect>& monitors, const Rect& area);

// Whether any part of `own` is left uncovered by the rectangles `above`.
bool partlyUncovered(const Rect& own, const std::vector<Rect>& above);

// Makes the top-level `window` full screen on the monitor under `area` (y down,
// layout pixels): the state asked for before it maps and
// _NET_WM_FULLSCREEN_MONITORS naming that monitor, so a window manager puts
// it there whatever monitor it would choose itself. Call before it shows.
void fullScreenOn(GtkWidget* window, const Rect& area);

// Raises the shown `window` to the top of what its window manager allows and
// asks again for its monitor.
void raiseToTop(GtkWidget* window);

// Whether some of the shown `window` is seen: it is viewable and the
// viewable windows stacked above it on the server do not cover all of it.
// Without an X server, whether it is shown.
bool seenOnServer(GtkWidget* window);

}  // namespace plumi::platform
