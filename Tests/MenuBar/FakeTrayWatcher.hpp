#pragma once

// Stands in for the panel's tray watcher on the session bus.

#include <gio/gio.h>

#include <optional>
#include <string>
#include <vector>

namespace menutest {

// Stands in for the panel's watcher: takes the watcher's name and records
// every item that registers. With `hosts` given it also answers whether a
// panel's host is registered (IsStatusNotifierHostRegistered) and tells when
// one comes; without, it answers nothing of hosts, as some watchers do.
class FakeWatcher {
public:
    explicit FakeWatcher(GDBusConnection* connection, std::optional<bool> hosts = std::nullopt)
        : connection_(connection), hosts_(hosts) {
        GError* error = nullptr;
        const std::string xml = std::string(
                                    "<node><interface name='org.kde.StatusNotifierWatcher'>"
                                    "<method name='RegisterStatusNotifierItem'><arg type='s' "
                                    "direction='in'/></method>") +
                                (hosts ? "<property name='IsStatusNotifierHostRegistered' type='b' access='read'/>"
                                         "<signal name='StatusNotifierHostRegistered'/>"
                                       : "") +
                                "</interface></node>";
        info_ = g_dbus_node_info_new_for_xml(xml.c_str(), &error);
        static const GDBusInterfaceVTable vtable{
            +[](GDBusConnection*, const gchar* sender, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                GDBusMethodInvocation* invocation, gpointer self) {
                const gchar* service = nullptr;
                g_variant_get(parameters, "(&s)", &service);
                auto* watcher = static_cast<FakeWatcher*>(self);
                watcher->registered.emplace_back(service);
                watcher->senders.emplace_back(sender);
                g_dbus_method_invocation_return_value(invocation, nullptr);
            },
            +[](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GError**,
                gpointer self) -> GVariant* {
                auto* watcher = static_cast<FakeWatcher*>(self);
                ++watcher->hostAsks;
                return g_variant_new_boolean(watcher->hosts_.value_or(false));
            },
            nullptr,
            {}};
        object_ = g_dbus_connection_register_object(connection_, "/StatusNotifierWatcher", info_->interfaces[0],
                                                    &vtable, this, nullptr, nullptr);
        owner_ = g_bus_own_name_on_connection(connection_, "org.kde.StatusNotifierWatcher", G_BUS_NAME_OWNER_FLAGS_NONE,
                                              nullptr, nullptr, nullptr, nullptr);
    }
    ~FakeWatcher() {
        g_bus_unown_name(owner_);
        g_dbus_connection_unregister_object(connection_, object_);
        g_dbus_node_info_unref(info_);
    }
    FakeWatcher(const FakeWatcher&) = delete;
    FakeWatcher& operator=(const FakeWatcher&) = delete;

    // A panel's host registers, and the watcher says so.
    void hostCame() {
        hosts_ = true;
        g_dbus_connection_emit_signal(connection_, nullptr, "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher",
                                      "StatusNotifierHostRegistered", nullptr, nullptr);
    }

    std::vector<std::string> registered;
    std::vector<std::string> senders;
    // How often an item asked whether a host is registered.
    int hostAsks = 0;

private:
    GDBusConnection* connection_;
    std::optional<bool> hosts_;
    GDBusNodeInfo* info_ = nullptr;
    unsigned object_ = 0;
    unsigned owner_ = 0;
};

}  // namespace menutest
