/*
 * Keeps the stored look in step with the desktop while a watch lives. Signals from the portal,
 * GNOME's settings and GTK's settings each end in `follow`, which edits a copy of the last answers
 * and hands it to `SystemLook::take`. The callback runs when the resolved look differs, not for
 * each signal.
 */
#include "Platform/SystemLook/SystemLookWatch.hpp"

#include <utility>

#include "Platform/Shell/SessionBus.hpp"
#include "Platform/SystemLook/SystemLook.hpp"
#include "Platform/SystemLook/SystemLookKeys.hpp"

namespace plumi::platform {

namespace {

using GSettingsSchemaHandle = UniqueHandle<GSettingsSchema, g_settings_schema_unref>;

// The schema's settings, only when it is installed: GSettings aborts the
// process on an unknown schema.
GObjectHandle<GSettings> installedSettings(const char* schemaId) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (source == nullptr) return nullptr;
    GSettingsSchemaHandle schema(g_settings_schema_source_lookup(source, schemaId, TRUE));
    if (!schema) return nullptr;
    return GObjectHandle<GSettings>(g_settings_new_full(schema.get(), nullptr, nullptr));
}

}  // namespace

// Each connection passes a bare `this`, so the watch must stay at one address until the destructor
// has disconnected them. Without a bus, an installed schema or an open display, that source is
// simply not followed.
SystemLookWatch::SystemLookWatch(std::function<void()> changed) : changed_(std::move(changed)) {
    // The first reading, if nothing asked for the look yet.
    SystemLook::sources();
    // The app's one connection, held while the watch lives, so libraries
    // that share it (GSettings' dconf) share its bounded start too.
    bus_ = sessionBus();
    if (bus_) {
        // Only the portal's own name may speak for it.
        portalSubscription_ = g_dbus_connection_signal_subscribe(
            bus_.get(), portalService, portalSettingsInterface, "SettingChanged", portalPath, nullptr,
            G_DBUS_SIGNAL_FLAGS_NONE, &SystemLookWatch::portalChanged, this, nullptr);
    }
    interface_ = installedSettings(interfaceSchema);
    if (interface_) g_signal_connect(interface_.get(), "changed", G_CALLBACK(&SystemLookWatch::keyChanged), this);
    a11y_ = installedSettings(a11ySchema);
    if (a11y_) g_signal_connect(a11y_.get(), "changed", G_CALLBACK(&SystemLookWatch::keyChanged), this);
    gtkSettings_ = gdk_screen_get_default() ? gtk_settings_get_default() : nullptr;
    if (gtkSettings_)
        themeHandler_ = g_signal_connect(gtkSettings_, "notify::gtk-theme-name",
                                         G_CALLBACK(&SystemLookWatch::themeChanged), this);
}

// Runs while the members still hold their objects, so the handlers go before the bus and settings
// are released.
SystemLookWatch::~SystemLookWatch() {
    if (portalSubscription_ != 0) g_dbus_connection_signal_unsubscribe(bus_.get(), portalSubscription_);
    if (interface_) g_signal_handlers_disconnect_by_data(interface_.get(), this);
    if (a11y_) g_signal_handlers_disconnect_by_data(a11y_.get(), this);
    if (themeHandler_ != 0) g_signal_handler_disconnect(gtkSettings_, themeHandler_);
}

// With the portal at 1 (dark), a theme change from "Adwaita" to "Adwaita-dark" is stored but still
// resolves to dark, so `changed_` stays silent.
void SystemLookWatch::follow(const std::function<void(SystemLookSources&)>& change) {
    SystemLookSources sources = SystemLook::sources();
    change(sources);
    if (SystemLook::take(sources) && changed_) changed_();
}

void SystemLookWatch::portalChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                    GVariant* parameters, gpointer self) {
    // `g_variant_get` needs a matching type, so a signal of another shape is dropped first.
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ssv)"))) return;
    const gchar* space = nullptr;
    const gchar* key = nullptr;
    GVariant* value = nullptr;
    // The two strings are borrowed from `parameters`, while `value` is a new reference, released
    // below once `follow` has returned.
    g_variant_get(parameters, "(&s&sv)", &space, &key, &value);
    static_cast<SystemLookWatch*>(self)->follow(
        [&](SystemLookSources& sources) { takeSetting(sources, space, key, value); });
    g_variant_unref(value);
}

void SystemLookWatch::keyChanged(GSettings* settings, const gchar* key, gpointer self) {
    auto* watch = static_cast<SystemLookWatch*>(self);
    // Both settings objects share this handler; the sender tells which schema the key belongs to,
    // and `takeSetting` needs that to choose the field.
    const char* schemaId = settings == watch->a11y_.get() ? a11ySchema : interfaceSchema;
    GVariant* value = g_settings_get_value(settings, key);
    watch->follow([&](SystemLookSources& sources) { takeSetting(sources, schemaId, key, value); });
    g_variant_unref(value);
}

// The notification carries no value, so the name is read afresh from GTK's settings.
void SystemLookWatch::themeChanged(GObject*, GParamSpec*, gpointer self) {
    static_cast<SystemLookWatch*>(self)->follow(
        [](SystemLookSources& sources) { sources.gtkThemeName = gtkThemeName(); });
}

}  // namespace plumi::platform
