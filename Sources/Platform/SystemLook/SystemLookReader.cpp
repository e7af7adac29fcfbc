// Reads the look settings from the desktop portal and from GNOME's settings.

#include <gio/gio.h>
#include <gtk/gtk.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "Platform/Handles.hpp"
#include "Platform/Shell/SessionBus.hpp"
#include "Platform/SystemLook/SystemLook.hpp"

namespace plumi::platform {
namespace {

using GVariantHandle = UniqueHandle<GVariant, g_variant_unref>;
using GSettingsSchemaHandle = UniqueHandle<GSettingsSchema, g_settings_schema_unref>;

constexpr int portalTimeoutMs = 500;

// The session bus address when a bus is already running; empty otherwise.
// Asking GIO for "the session bus" could launch one on X11, which a one-off
// settings read must never do.
std::string sessionBusAddress() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address != nullptr && *address != '\0')
        return address;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') return {};
    std::string socket = std::string(runtime) + "/bus";
    struct stat info {};
    if (stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) return {};
    // Paths in a D-Bus address escape everything but a few safe characters.
    GString escaped(g_dbus_address_escape_value(socket.c_str()));
    return "unix:path=" + std::string(escaped.get());
}

GObjectHandle<GDBusConnection> connectToSessionBus() {
    // A bus that never answered the app's first call would hold this one for ever.
    if (sessionBusSilent()) return nullptr;
    std::string address = sessionBusAddress();
    if (address.empty()) return nullptr;
    GError* error = nullptr;
    auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                   G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
    GDBusConnection* connection = g_dbus_connection_new_for_address_sync(address.c_str(), flags, nullptr, nullptr,
                                                                         &error);
    GErrorHandle owned(error);
    return GObjectHandle<GDBusConnection>(connection);
}

// The setting's value, unwrapped from the variants the portal puts around it.
GVariantHandle readPortalSetting(GDBusConnection* bus, const char* space, const char* key) {
    for (const char* method : {"ReadOne", "Read"}) {
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_sync(
            bus, "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings",
            method, g_variant_new("(ss)", space, key), G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NO_AUTO_START,
            portalTimeoutMs, nullptr, &error);
        GErrorHandle owned(error);
        if (reply == nullptr) {
            // An old portal has no ReadOne; any other failure ends the search.
            if (error != nullptr && g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD)) continue;
            return nullptr;
        }
        GVariantHandle replyHandle(reply);
        GVariantHandle value(g_variant_get_child_value(reply, 0));
        // Read wraps the value in one more variant.
        while (value && g_variant_is_of_type(value.get(), G_VARIANT_TYPE_VARIANT))
            value.reset(g_variant_get_variant(value.get()));
        return value;
    }
    return nullptr;
}

std::optional<std::uint32_t> portalNumber(GDBusConnection* bus, const char* space, const char* key) {
    GVariantHandle v = readPortalSetting(bus, space, key);
    if (v && g_variant_is_of_type(v.get(), G_VARIANT_TYPE_UINT32)) return g_variant_get_uint32(v.get());
    return std::nullopt;
}

std::optional<bool> portalFlag(GDBusConnection* bus, const char* space, const char* key) {
    GVariantHandle v = readPortalSetting(bus, space, key);
    if (v && g_variant_is_of_type(v.get(), G_VARIANT_TYPE_BOOLEAN)) return g_variant_get_boolean(v.get()) != FALSE;
    return std::nullopt;
}

std::optional<std::string> portalString(GDBusConnection* bus, const char* space, const char* key) {
    GVariantHandle v = readPortalSetting(bus, space, key);
    if (v && g_variant_is_of_type(v.get(), G_VARIANT_TYPE_STRING))
        return std::string(g_variant_get_string(v.get(), nullptr));
    return std::nullopt;
}

// A GSettings value, only when its schema and key are installed: GSettings
// aborts the process on an unknown schema.
GVariantHandle gsettingsValue(const char* schemaId, const char* key) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (source == nullptr) return nullptr;
    GSettingsSchemaHandle schema(g_settings_schema_source_lookup(source, schemaId, TRUE));
    if (!schema || !g_settings_schema_has_key(schema.get(), key)) return nullptr;
    // The dconf backend talks over the process's shared session-bus
    // connection, which by default raises SIGTERM when the bus goes away:
    // losing the bus must not end the app (its own quit path saves first).
    const char* address = g_getenv("DBUS_SESSION_BUS_ADDRESS");
    if (GDBusConnection* shared = address && *address && !sessionBusSilent()
                                      ? g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)
                                      : nullptr) {
        g_dbus_connection_set_exit_on_close(shared, FALSE);
        g_object_unref(shared);
    }
    GObjectHandle<GSettings> settings(g_settings_new_full(schema.get(), nullptr, nullptr));
    if (!settings) return nullptr;
    return GVariantHandle(g_settings_get_value(settings.get(), key));
}

std::optional<bool> gsettingsFlag(const char* schemaId, const char* key) {
    GVariantHandle v = gsettingsValue(schemaId, key);
    if (v && g_variant_is_of_type(v.get(), G_VARIANT_TYPE_BOOLEAN)) return g_variant_get_boolean(v.get()) != FALSE;
    return std::nullopt;
}

std::optional<std::string> gsettingsString(const char* schemaId, const char* key) {
    GVariantHandle v = gsettingsValue(schemaId, key);
    if (!v) return std::nullopt;
    // color-scheme is an enum: its value reads as a string.
    if (g_variant_is_of_type(v.get(), G_VARIANT_TYPE_STRING))
        return std::string(g_variant_get_string(v.get(), nullptr));
    return std::nullopt;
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

// What GTK's settings resolved (its settings files and the desktop's
// XSettings); none before the display is open. Read before the app sets the
// preference of its own.
std::optional<bool> gtkPrefersDark() {
    GtkSettings* settings = gdk_screen_get_default() ? gtk_settings_get_default() : nullptr;
    if (settings == nullptr) return std::nullopt;
    gboolean dark = FALSE;
    gchar* name = nullptr;
    g_object_get(settings, "gtk-application-prefer-dark-theme", &dark, "gtk-theme-name", &name, nullptr);
    const std::string theme = name ? name : "";
    g_free(name);
    constexpr std::string_view suffix = "-dark";
    return dark != FALSE || (theme.size() > suffix.size() && theme.ends_with(suffix));
}

constexpr const char* interfaceSchema = "org.gnome.desktop.interface";
constexpr const char* a11ySchema = "org.gnome.desktop.a11y.interface";

}  // namespace

SystemLookSources readSystemLookSources() {
    SystemLookSources s;
    if (auto bus = connectToSessionBus()) {
        s.portalColorScheme = portalNumber(bus.get(), "org.freedesktop.appearance", "color-scheme");
        s.portalContrast = portalNumber(bus.get(), "org.freedesktop.appearance", "contrast");
        s.portalReducedMotion = portalNumber(bus.get(), "org.freedesktop.appearance", "reduced-motion");
        // The portal also passes GNOME's keys on, where the desktop has them.
        s.gnomeColorScheme = portalString(bus.get(), interfaceSchema, "color-scheme");
        s.gnomeEnableAnimations = portalFlag(bus.get(), interfaceSchema, "enable-animations");
        s.gnomeHighContrast = portalFlag(bus.get(), a11ySchema, "high-contrast");
    }
    if (!s.gnomeColorScheme) s.gnomeColorScheme = gsettingsString(interfaceSchema, "color-scheme");
    if (!s.gnomeEnableAnimations) s.gnomeEnableAnimations = gsettingsFlag(interfaceSchema, "enable-animations");
    if (!s.gnomeHighContrast) s.gnomeHighContrast = gsettingsFlag(a11ySchema, "high-contrast");
    s.gtkThemeVariant = gtkThemeVariant();
    s.gtkPrefersDark = gtkPrefersDark();
    return s;
}

}  // namespace plumi::platform
