#pragma once

// Stands in for the panel's tray watcher on the session bus.

#include <gio/gio.h>

#include <string>
#include <vector>

namespace menutest {

// Stands in for the panel's watcher: takes the watcher's name and records
// every item that registers.
class FakeWatcher {
public:
    explicit FakeWatcher(GDBusConnection* connection) : connection_(connection) {
        GError* error = nullptr;
        info_ = g_dbus_node_info_new_for_xml(
            "<node><interface name='org.kde.StatusNotifierWatcher'>"
            "<method name='RegisterStatusNotifierItem'><arg type='s' direction='in'/></method>"
            "</interface></node>",
            &error);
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
            nullptr,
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
    std::vector<std::string> registered;
    std::vector<std::string> senders;

private:
    GDBusConnection* connection_;
    GDBusNodeInfo* info_ = nullptr;
    unsigned object_ = 0;
    unsigned owner_ = 0;
};

}  // namespace menutest
