#include "Tamboro/System/X11/DesktopTray.hpp"

#include "Tamboro/System/Bus/GLibHandles.hpp"
#include "Tamboro/System/X11/X11Desktop.hpp"

namespace plumi {

namespace {

constexpr const char* watcherName = "org.kde.StatusNotifierWatcher";

// A watcher shows items only once a panel's host registered with it; one
// that does not answer the question is taken at its word.
bool watcherHasHost(GDBusConnection* bus) {
    const VariantPtr reply = callMethod(bus, watcherName, "/StatusNotifierWatcher", "org.freedesktop.DBus.Properties",
                                        "Get", g_variant_new("(ss)", watcherName, "IsStatusNotifierHostRegistered"),
                                        "(v)");
    if (!reply) return true;
    GVariant* raw = nullptr;
    g_variant_get(reply.get(), "(v)", &raw);
    const VariantPtr value(raw);
    if (!value || !g_variant_is_of_type(value.get(), G_VARIANT_TYPE_BOOLEAN)) return true;
    return g_variant_get_boolean(value.get()) != FALSE;
}

}  // namespace

bool desktopHasTray() {
    if (auto bus = connectSessionBus(500); bus && nameHasOwner(bus.get(), watcherName) && watcherHasHost(bus.get()))
        return true;
    return X11Desktop().hasSystemTray();
}

}  // namespace plumi
