#pragma once

#include <gio/gio.h>

#include <optional>
#include <string>
#include <string_view>

#include "Platform/SystemLook/SystemLook.hpp"

namespace plumi::platform {

// Where the desktop keeps the look: the portal's settings, and the GNOME
// schemas (which the portal also passes on as namespaces of its own).
inline constexpr const char* portalService = "org.freedesktop.portal.Desktop";
inline constexpr const char* portalPath = "/org/freedesktop/portal/desktop";
inline constexpr const char* portalSettingsInterface = "org.freedesktop.portal.Settings";
inline constexpr const char* appearanceNamespace = "org.freedesktop.appearance";
inline constexpr const char* interfaceSchema = "org.gnome.desktop.interface";
inline constexpr const char* a11ySchema = "org.gnome.desktop.a11y.interface";

// Takes one setting, as the portal or GSettings gives it, into `sources`;
// a value of the wrong type makes that source absent, other keys are left.
void takeSetting(SystemLookSources& sources, std::string_view space, std::string_view key, GVariant* value);

// Reads one GNOME key from GSettings into `sources`, when its schema is installed.
void takeGSetting(SystemLookSources& sources, const char* schemaId, const char* key);

// The theme GTK's settings name now; none before the display is open.
std::optional<std::string> gtkThemeName();

}  // namespace plumi::platform
