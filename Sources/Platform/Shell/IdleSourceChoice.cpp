/*
 * Tells a Wayland session from an X11 one by the environment, then picks the idle time source for
 * it. The session kind selects a fixed order of preference, and the first source in it that is on
 * offer wins; with no match the answer is `none`, and noIdleSourceReason puts the cause into
 * words. Nothing is kept between calls.
 */
#include "Platform/Shell/IdleSourceChoice.hpp"

#include <array>
#include <cstdlib>
#include <string_view>

namespace plumi::platform {

SessionKind sessionKindFrom(const char* waylandDisplay, const char* sessionType) {
    // An empty value counts as unset. A display name decides alone: "wayland-0" with session type
    // "x11" is still Wayland.
    if (waylandDisplay != nullptr && *waylandDisplay != '\0') return SessionKind::wayland;
    if (sessionType != nullptr && std::string_view(sessionType) == "wayland") return SessionKind::wayland;
    return SessionKind::x11;
}

SessionKind currentSessionKind() {
    return sessionKindFrom(std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_SESSION_TYPE"));
}

IdleSourceKind bestIdleSource(SessionKind session, const std::set<IdleSourceKind>& offered) {
    using K = IdleSourceKind;
    static constexpr std::array x11Order{K::x11, K::mutter, K::screenSaver};
    // X11 is left out, so a Wayland session offered {x11, screenSaver} gets screenSaver, and one
    // offered {x11} gets none.
    static constexpr std::array waylandOrder{K::mutter, K::extIdleNotify, K::kdeIdle, K::screenSaver};
    // Generic because the two arrays differ in length and so in type.
    auto first = [&](const auto& order) {
        for (K kind : order)
            if (offered.count(kind) != 0) return kind;
        return K::none;
    };
    return session == SessionKind::x11 ? first(x11Order) : first(waylandOrder);
}

const char* idleSourceName(IdleSourceKind kind) {
    switch (kind) {
        case IdleSourceKind::x11: return "x11";
        case IdleSourceKind::mutter: return "mutter";
        case IdleSourceKind::extIdleNotify: return "ext-idle-notify-v1";
        case IdleSourceKind::kdeIdle: return "org_kde_kwin_idle";
        case IdleSourceKind::screenSaver: return "screensaver";
        case IdleSourceKind::none: break;
    }
    return "none";
}

std::string noIdleSourceReason(SessionKind session, bool waylandConnected, bool displaySet) {
    if (session == SessionKind::x11 && !displaySet)
        return "DISPLAY is not set, so there is no X server to ask, and no idle service answers on the session bus";
    if (session == SessionKind::x11)
        return "the X server has no MIT-SCREEN-SAVER and no idle service answers on the session bus";
    if (!waylandConnected)
        return "Wayland session without a Wayland connection, and no idle service answers on the session bus";
    return "the compositor offers no Wayland idle protocol and no idle service answers on the session bus";
}

}  // namespace plumi::platform
