#pragma once

#include <set>
#include <string>

namespace plumi::platform {

// Whether the desktop draws through an X server or a Wayland compositor.
// Under Wayland the X server is XWayland, which sees only X clients' input.
enum class SessionKind { x11, wayland };

// Everywhere the idle time can come from.
enum class IdleSourceKind {
    x11,            // the X server's MIT-SCREEN-SAVER idle time
    mutter,         // GNOME's org.gnome.Mutter.IdleMonitor
    extIdleNotify,  // the Wayland protocol ext-idle-notify-v1
    kdeIdle,        // the older Wayland protocol org_kde_kwin_idle
    screenSaver,    // org.freedesktop.ScreenSaver.GetSessionIdleTime
    none,
};

// `WAYLAND_DISPLAY` set, or `XDG_SESSION_TYPE` "wayland", is a Wayland
// session; null means unset.
SessionKind sessionKindFrom(const char* waylandDisplay, const char* sessionType);
SessionKind currentSessionKind();

// The best of the sources on offer for this kind of session. X11 sessions
// prefer the server's own idle time; Wayland sessions never use XWayland's
// and prefer what answers in milliseconds (Mutter, the protocols) to the
// screensaver interface's whole seconds.
IdleSourceKind bestIdleSource(SessionKind session, const std::set<IdleSourceKind>& offered);

// The short name the diagnosis and the logs print.
const char* idleSourceName(IdleSourceKind kind);

// Why no source can be used, in a few words. `displaySet` is whether
// `DISPLAY` names an X server at all: without one there is no server to
// lack the idle extension.
std::string noIdleSourceReason(SessionKind session, bool waylandConnected, bool displaySet = true);

}  // namespace plumi::platform
