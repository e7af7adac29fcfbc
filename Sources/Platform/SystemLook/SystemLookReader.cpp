// Reads the look settings from the desktop portal and from GNOME's settings.

#include <gio/gio.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "Platform/Handles.hpp"
#include "Platform/Shell/Appearance.hpp"
#include "Platform/Shell/BusCallWithin.hpp"
#include "Platform/Shell/SessionBus.hpp"
#include "Platform/SystemLook/SystemLook.hpp"
#include "Platform/SystemLook/SystemLookKeys.hpp"

namespace plumi::platform {
namespace {

using GVariantHandle = UniqueHandle<GVariant, g_variant_unref>;
using GSettingsSchemaHandle = UniqueHandle<GSettingsSchema, g_settings_schema_unref>;

constexpr int portalTimeoutMs = 500;

// Every setting of the namespaces the look reads, in one call: a{sa{sv}}.
GVariantHandle readPortalSettings(GDBusConnection* bus) {
    const char* spaces[] = {appearanceNamespace, interfaceSchema, a11ySchema, nullptr};
    return GVariantHandle(callWithin(
        bus, {.service = portalService, .path = portalPath, .interface = portalSettingsInterface, .name = "ReadAll"},
        g_variant_new("(^as)", spaces), G_VARIANT_TYPE("(a{sa{sv}})"), portalTimeoutMs));
}

// A GSettings value, only when its schema and key are installed: GSettings
// aborts the process on an unknown schema.
GVariantHandle gsettingsValue(const char* schemaId, const char* key) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (source == nullptr) return nullptr;
    GSettingsSchemaHandle schema(g_settings_schema_source_lookup(source, schemaId, TRUE));
    if (!schema || !g_settings_schema_has_key(schema.get(), key)) return nullptr;
    GObjectHandle<GSettings> settings(g_settings_new_full(schema.get(), nullptr, nullptr));
    if (!settings) return nullptr;
    return GVariantHandle(g_settings_get_value(settings.get(), key));
}

// The variant after the colon of GTK_THEME ("Adwaita:dark"); none without one.
std::optional<std::string> gtkThemeVariant() {
    const char* theme = std::getenv("GTK_THEME");
    if (theme == nullptr) return std::nullopt;
    const std::string name = theme;
    const auto colon = name.find(':');
    if (colon == std::string::npos) return std::nullopt;
    return name.substr(colon + 1);
}

// Whether GTK's settings (its settings files and the desktop's XSettings)
// ask for a dark theme; none before the display is open. While the app has
// set the preference of its own, GTK's is what was read before.
std::optional<bool> gtkPrefersDark() {
    static std::optional<bool> ownRead;
    if (applicationLookSet()) return ownRead;
    GtkSettings* settings = gdk_screen_get_default() ? gtk_settings_get_default() : nullptr;
    if (settings == nullptr) return std::nullopt;
    gboolean dark = FALSE;
    g_object_get(settings, "gtk-application-prefer-dark-theme", &dark, nullptr);
    ownRead = dark != FALSE;
    return ownRead;
}

}  // namespace

std::optional<std::string> gtkThemeName() {
    GtkSettings* settings = gdk_screen_get_default() ? gtk_settings_get_default() : nullptr;
    if (settings == nullptr) return std::nullopt;
    gchar* name = nullptr;
    g_object_get(settings, "gtk-theme-name", &name, nullptr);
    std::optional<std::string> theme;
    if (name) theme = name;
    g_free(name);
    return theme;
}

void takeSetting(SystemLookSources& s, std::string_view space, std::string_view key, GVariant* value) {
    // The portal wraps values in variants, Read in one more.
    GVariantHandle held(value ? g_variant_ref(value) : nullptr);
    while (held && g_variant_is_of_type(held.get(), G_VARIANT_TYPE_VARIANT))
        held.reset(g_variant_get_variant(held.get()));
    if (!held) return;
    GVariant* v = held.get();
    const auto number = [v]() -> std::optional<std::uint32_t> {
        if (g_variant_is_of_type(v, G_VARIANT_TYPE_UINT32)) return g_variant_get_uint32(v);
        return std::nullopt;
    };
    const auto flag = [v]() -> std::optional<bool> {
        if (g_variant_is_of_type(v, G_VARIANT_TYPE_BOOLEAN)) return g_variant_get_boolean(v) != FALSE;
        return std::nullopt;
    };
    // color-scheme is an enum: its value reads as a string.
    const auto text = [v]() -> std::optional<std::string> {
        if (g_variant_is_of_type(v, G_VARIANT_TYPE_STRING)) return std::string(g_variant_get_string(v, nullptr));
        return std::nullopt;
    };
    if (space == appearanceNamespace) {
        if (key == "color-scheme") s.portalColorScheme = number();
        else if (key == "contrast") s.portalContrast = number();
        else if (key == "reduced-motion") s.portalReducedMotion = number();
    } else if (space == interfaceSchema) {
        if (key == "color-scheme") s.gnomeColorScheme = text();
        else if (key == "gtk-theme") s.gnomeGtkTheme = text();
        else if (key == "enable-animations") s.gnomeEnableAnimations = flag();
    } else if (space == a11ySchema) {
        if (key == "high-contrast") s.gnomeHighContrast = flag();
    }
}

void takeGSetting(SystemLookSources& s, const char* schemaId, const char* key) {
    GVariantHandle value = gsettingsValue(schemaId, key);
    if (value) takeSetting(s, schemaId, key, value.get());
}

SystemLookSources readSystemLookSources() {
    SystemLookSources s;
    // The app's one session-bus connection, which waits a bounded time for
    // the bus and gives up on a quit signal; none when no bus is running.
    if (auto bus = sessionBus()) {
        if (GVariantHandle all = readPortalSettings(bus.get())) {
            GVariantIter* spaces = nullptr;
            g_variant_get(all.get(), "(a{sa{sv}})", &spaces);
            const gchar* space = nullptr;
            GVariantIter* keys = nullptr;
            while (g_variant_iter_loop(spaces, "{&sa{sv}}", &space, &keys)) {
                const gchar* key = nullptr;
                GVariant* value = nullptr;
                while (g_variant_iter_loop(keys, "{&sv}", &key, &value)) takeSetting(s, space, key, value);
            }
            g_variant_iter_free(spaces);
        }
    }
    // The portal passes GNOME's keys on where the desktop has them; else
    // they are read where GNOME keeps them.
    if (!s.gnomeColorScheme) takeGSetting(s, interfaceSchema, "color-scheme");
    if (!s.gnomeGtkTheme) takeGSetting(s, interfaceSchema, "gtk-theme");
    if (!s.gnomeEnableAnimations) takeGSetting(s, interfaceSchema, "enable-animations");
    if (!s.gnomeHighContrast) takeGSetting(s, a11ySchema, "high-contrast");
    s.gtkThemeVariant = gtkThemeVariant();
    s.gtkPrefersDark = gtkPrefersDark();
    s.gtkThemeName = gtkThemeName();
    return s;
}

}  // namespace plumi::platform
