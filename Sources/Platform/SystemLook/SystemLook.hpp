#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/View/Environment.hpp"
#include "Platform/View/ViewColor.hpp"

namespace plumi::platform {

// The desktop's light or dark preference; `none` when it states none.
enum class SchemePreference { none, light, dark };

// The system's look settings the app follows.
struct SystemLookValues {
    SchemePreference scheme = SchemePreference::none;
    bool increaseContrast = false;
    bool reduceMotion = false;

    // The appearance roles resolve against: no preference counts as light.
    Appearance appearance() const;

    friend bool operator==(const SystemLookValues&, const SystemLookValues&) = default;
};

// `env` with the look's colour scheme (light without a preference),
// increased contrast and reduce motion: what a window's views start from.
Environment withSystemLook(const Environment& env, const SystemLookValues& look);

// What the desktop answered, source by source; a missing answer is absent.
struct SystemLookSources {
    // org.freedesktop.appearance of the desktop portal.
    std::optional<std::uint32_t> portalColorScheme;    // 0 none, 1 prefer dark, 2 prefer light
    std::optional<std::uint32_t> portalContrast;       // 0 none, 1 high
    std::optional<std::uint32_t> portalReducedMotion;  // 0 none, 1 reduced
    // GNOME's interface keys.
    std::optional<std::string> gnomeColorScheme;  // "default", "prefer-dark", "prefer-light"
    std::optional<std::string> gnomeGtkTheme;     // the theme's name, "Adwaita-dark"
    std::optional<bool> gnomeEnableAnimations;
    std::optional<bool> gnomeHighContrast;
    // GTK's own: the variant GTK_THEME names ("dark" of "Adwaita:dark"),
    // whether its settings ask for a dark theme (a settings file's
    // gtk-application-prefer-dark-theme), and the theme they name.
    std::optional<std::string> gtkThemeVariant;
    std::optional<bool> gtkPrefersDark;
    std::optional<std::string> gtkThemeName;
};

// One decision for the header bars and the content alike. A dark variant in
// GTK_THEME comes first: it is the look asked of this process. Then the portal
// speaks; a missing answer, or one that states no preference, leaves the
// word to GNOME's colour scheme, then to the themes (GNOME's or GTK's named
// "...-dark", or GTK's dark preference); without any, the defaults (no
// scheme preference, normal contrast, full motion).
SystemLookValues resolveSystemLook(const SystemLookSources& sources);

// Asks the desktop portal and GNOME's settings. Talks to the session bus
// only when one is already running (it never starts one), over the app's
// one connection, waiting a short time and not at all once a quit signal
// came; anything unanswered stays absent.
SystemLookSources readSystemLookSources();

// The look, read from the desktop on first use and kept: views never query
// the desktop per frame. A `SystemLookWatch` keeps it up to date while the
// app runs. Main thread only.
class SystemLook {
public:
    static const SystemLookValues& current();

    // What the desktop answered, as read or as followed since.
    static const SystemLookSources& sources();
    // Takes new answers in; whether the look changed by them (an override
    // in force hides the change from current() until it ends).
    static bool take(const SystemLookSources& sources);

    // While one lives, current() answers its values instead (tests, and the
    // headless developer modes that must not touch the session bus).
    class Override {
    public:
        explicit Override(SystemLookValues values);
        ~Override();
        Override(const Override&) = delete;
        Override& operator=(const Override&) = delete;

    private:
        SystemLookValues values_;
        const SystemLookValues* previous_;
    };
};

}  // namespace plumi::platform
