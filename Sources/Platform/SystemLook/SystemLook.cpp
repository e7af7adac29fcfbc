/*
 * Turns the desktop's answers into one resolved look and keeps both for the process. The first
 * request for the look or its sources reads and resolves them; later answers enter through `take`,
 * which resolves again and reports whether the outcome differs. An override sits in front of the
 * kept look without altering it, so answers taken meanwhile show once it ends.
 */
#include "Platform/SystemLook/SystemLook.hpp"

#include <string_view>

#include "Platform/View/EnvironmentKeys.hpp"

namespace plumi::platform {
namespace {

// The innermost live override; main thread only, like every caller.
const SystemLookValues* activeOverride = nullptr;

struct Live {
    SystemLookSources sources;
    SystemLookValues values;
};

// The first call runs the desktop read, which may wait on the bus; later calls return the same
// object.
Live& live() {
    static Live state = [] {
        Live read{.sources = readSystemLookSources()};
        read.values = resolveSystemLook(read.sources);
        return read;
    }();
    return state;
}

bool namesDarkTheme(const std::optional<std::string>& theme) {
    constexpr std::string_view suffix = "-dark";
    // The strict size test leaves out a theme named just "-dark".
    return theme && theme->size() > suffix.size() && theme->ends_with(suffix);
}

}  // namespace

Appearance SystemLookValues::appearance() const {
    return {scheme == SchemePreference::dark ? ColorScheme::dark : ColorScheme::light, increaseContrast};
}

Environment withSystemLook(const Environment& env, const SystemLookValues& look) {
    Appearance a = look.appearance();
    return env.with(colorSchemeKey, a.scheme)
        .with(increasedContrastKey, a.increasedContrast)
        .with(reduceMotionKey, look.reduceMotion);
}

SystemLookValues resolveSystemLook(const SystemLookSources& s) {
    SystemLookValues v;
    // An absent optional equals no value, so a missing answer falls through to the next test.
    if (s.gtkThemeVariant == "dark") {
        v.scheme = SchemePreference::dark;
    } else if (s.portalColorScheme == 1u) {
        v.scheme = SchemePreference::dark;
    } else if (s.portalColorScheme == 2u) {
        v.scheme = SchemePreference::light;
    } else if (s.gnomeColorScheme == "prefer-dark") {
        v.scheme = SchemePreference::dark;
    } else if (s.gnomeColorScheme == "prefer-light") {
        v.scheme = SchemePreference::light;
    } else if (s.gtkPrefersDark == true || namesDarkTheme(s.gnomeGtkTheme) || namesDarkTheme(s.gtkThemeName)) {
        v.scheme = SchemePreference::dark;
    }

    if (s.portalContrast && *s.portalContrast != 0) {
        // Any nonzero answer settles it: 2 gives normal contrast even with GNOME's high contrast
        // on.
        v.increaseContrast = *s.portalContrast == 1;
    } else {
        v.increaseContrast = s.gnomeHighContrast.value_or(false);
    }

    if (s.portalReducedMotion && *s.portalReducedMotion != 0) {
        v.reduceMotion = *s.portalReducedMotion == 1;
    } else {
        v.reduceMotion = s.gnomeEnableAnimations == false;
    }
    return v;
}

const SystemLookValues& SystemLook::current() {
    if (activeOverride != nullptr) return *activeOverride;
    return live().values;
}

const SystemLookSources& SystemLook::sources() { return live().sources; }

bool SystemLook::take(const SystemLookSources& sources) {
    Live& state = live();
    // Stored even if the look stays equal, since the next change builds on these answers.
    state.sources = sources;
    const SystemLookValues values = resolveSystemLook(sources);
    if (values == state.values) return false;
    state.values = values;
    return true;
}

// Overrides nest through `previous_`, so they must end in reverse order of creation.
SystemLook::Override::Override(SystemLookValues values) : values_(values), previous_(activeOverride) {
    activeOverride = &values_;
}

SystemLook::Override::~Override() { activeOverride = previous_; }

}  // namespace plumi::platform
