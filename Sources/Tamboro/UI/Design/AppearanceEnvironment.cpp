/*
 * Builds the environment a window's views start from: the current system look goes over an empty
 * environment, the app's focus ring colour is added, and an explicit light or dark setting is
 * written last, so it wins.
 */
#include "Tamboro/UI/Design/AppearanceEnvironment.hpp"

#include "Platform/SystemLook/SystemLook.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
#include "Tamboro/UI/Design/Role.hpp"

namespace plumi {

platform::Environment appearanceEnvironment(Appearance appearance) {
    platform::Environment env = platform::withSystemLook(platform::Environment{}, platform::SystemLook::current())
                                    .with(platform::focusRingColorKey, Role::focusRing());
    switch (appearance) {
        // No override here: the colour scheme stays as the steps above left it.
        case Appearance::system: break;
        case Appearance::light: env = env.with(platform::colorSchemeKey, platform::ColorScheme::light); break;
        case Appearance::dark: env = env.with(platform::colorSchemeKey, platform::ColorScheme::dark); break;
    }
    return env;
}

}  // namespace plumi
