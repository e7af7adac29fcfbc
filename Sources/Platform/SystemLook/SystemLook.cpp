#include "Platform/SystemLook/SystemLook.hpp"

#include "Platform/View/EnvironmentKeys.hpp"

namespace plumi::platform {
namespace {

// The innermost live override; main thread only, like every caller.
const SystemLookValues* activeOverride = nullptr;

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
    } else if (s.gtkPrefersDark == true) {
        v.scheme = SchemePreference::dark;
    }

    if (s.portalContrast && *s.portalContrast != 0) {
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
    static const SystemLookValues read = resolveSystemLook(readSystemLookSources());
    return read;
}

SystemLook::Override::Override(SystemLookValues values) : values_(values), previous_(activeOverride) {
    activeOverride = &values_;
}

SystemLook::Override::~Override() { activeOverride = previous_; }

}  // namespace plumi::platform
