#pragma once

// Where a window stands among the others on the X server: full screen on one
// chosen monitor, raised, and whether any of it is still seen, as the server's
// stacking order and geometry say (not the window's own idea of itself).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Geometry.hpp"

typedef struct _GtkWidget GtkWidget;
typedef struct _GdkDisplay GdkDisplay;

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

// On KWin, keeps the top-level `window` above `keyWindow` (the break's
// window that takes the keyboard) whatever KWin's layers say: KWin puts a
// full-screen window in its top layer while the active window is on another
// monitor, above every keep-above window there, but it always keeps a
// transient above its main window. Elsewhere it does nothing: other window
// managers tie a transient to its main window's monitor or refuse it full
// screen. Call before either shows.
void keepAboveOnKWin(GtkWidget* window, GtkWidget* keyWindow);

// The name the display's X window manager gives itself
// (_NET_SUPPORTING_WM_CHECK's _NET_WM_NAME), empty when none says; "KWin"
// for KDE's.
std::string windowManagerName(GdkDisplay* display);

// Whether the display is a Wayland compositor's Xwayland, which knows nothing
// of the compositor's native windows and sees the pointer only over its own.
bool onXwayland(GdkDisplay* display);

// Whether the X server sees the pointer over one of this process's windows;
// true off X11, where the question does not arise.
bool pointerOverOwnWindow(GdkDisplay* display);

// Whether some of the shown `window` is seen as KWin stacks every window,
// its native Wayland ones too, told later on the main loop (nothing when
// KWin does not answer in time) while the returned token lives. No token,
// and no call, off KWin or while the window is hidden.
[[nodiscard]] std::shared_ptr<void> seenOnKWinLater(GtkWidget* window, std::function<void(std::optional<bool>)> seen);

// The X11 window id of the realized top-level `window`; 0 off X11.
unsigned long x11WindowId(GtkWidget* window);

// Whether the top-level `window` is on the desktop's current workspace (or
// on all of them); true where the window manager keeps no workspaces.
bool onCurrentWorkspace(GtkWidget* window);

// Whether some of the shown `window` is seen: it is viewable and the
// viewable windows stacked above it on the server do not cover all of it.
// Without an X server, whether it is shown.
bool seenOnServer(GtkWidget* window);

}  // namespace plumi::platform
