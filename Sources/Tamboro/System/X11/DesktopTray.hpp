#pragma once

namespace plumi {

// Whether the desktop shows tray icons at all: a StatusNotifier watcher on
// the session bus with a panel's host registered, or an old-style (XEmbed)
// system tray on the display.
bool desktopHasTray();

}  // namespace plumi
