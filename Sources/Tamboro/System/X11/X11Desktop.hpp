#pragma once

// What the X11 desktop says through its window manager (EWMH): the active
// window and its process, a process's visible windows, the monitors, the
// idle time and whether the displays sleep (DPMS). On Wayland, or without a
// display, nothing is found.

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PlumiCore/Sensing/GameDetection.hpp"

namespace plumi {

struct ActiveWindow {
    pid_t pid = 0;            // 0 when the window does not say
    std::string windowClass;  // WM_CLASS class part
};

class X11Desktop {
public:
    // Opens its own connection to $DISPLAY, unless the session is Wayland.
    X11Desktop();
    ~X11Desktop();
    X11Desktop(const X11Desktop&) = delete;
    X11Desktop& operator=(const X11Desktop&) = delete;

    bool connected() const;
    std::optional<ActiveWindow> activeWindow();
    // Mapped, not minimised, not desktop windows, not fully transparent.
    std::vector<GameDetection::Rect> windowsOf(pid_t pid);
    std::vector<GameDetection::Display> monitors();
    // DPMS standby, suspend or off.
    bool displaysAsleep();
    // An old-style (XEmbed) system tray runs on the default screen.
    bool hasSystemTray();

    // XDG_SESSION_TYPE says wayland, or a Wayland display is set.
    static bool isWaylandSession();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace plumi
