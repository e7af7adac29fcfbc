#pragma once

// The review's view of the app's own windows: the process's GTK top-level
// windows with their identifiers (window roles), titles, frames and levels,
// their content drawn into PNG files, key presses queued like real ones,
// and the session's idle time.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Geometry.hpp"

typedef struct _GtkWindow GtkWindow;

namespace plumi::e2e {

struct ReviewWindow {
    GtkWindow* window = nullptr;
    std::string identifier;
    std::string title;
    std::string className;
    bool shown = false;
    double alpha = 1;
    platform::Rect frame;  // screen points, y up, with the frame the window manager adds
    std::optional<std::string> screenName;
    int level = 0;
    bool key = false;

    // On screen and not faded out.
    bool visible() const { return shown && alpha > 0.05; }
};

// The app's windows in the order the toolkit lists them.
std::vector<ReviewWindow> appWindows();
// Whether any of the app's windows has the keyboard.
bool appActive();

// The width of the window's content view (without its title bar); nothing
// when it has none.
std::optional<double> contentWidth(GtkWindow* window);
// Draws the window's content view into a PNG file, replacing one of the same
// name. False when there was nothing to draw or the file was not written.
bool saveContent(GtkWindow* window, const std::filesystem::path& file);

// Queues a key-down on `target` (none: the event reaches no window) that the
// toolkit then hands to the window's key handling like a real press.
void postKeyDown(GtkWindow* target, unsigned keyval, const std::string& characters);

// Asks the first window titled `title` to close, as its close button does.
void closeWindowTitled(const std::string& title);

// Starts the session's idle time over, as any real input does. A fresh
// X server counts idle time from its own start, which would read as a user
// long gone.
void resetIdleTime();

}  // namespace plumi::e2e
