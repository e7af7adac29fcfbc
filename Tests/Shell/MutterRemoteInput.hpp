#pragma once

// Keys and pointer moves as mutter's own input: a remote-desktop session of
// mutter on the test's session bus, whose events mutter sends where it sends
// a user's (the surface with its keyboard focus, the surface under its
// pointer). The session ends with the object or with its bus connection.

#include <gio/gio.h>

#include <string>

namespace shelltest {

class MutterRemoteInput {
public:
    MutterRemoteInput() : bus_(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
        if (bus_ == nullptr) return;
        GVariant* created = call("/org/gnome/Mutter/RemoteDesktop", "org.gnome.Mutter.RemoteDesktop", "CreateSession",
                                 nullptr, G_VARIANT_TYPE("(o)"));
        if (created == nullptr) return;
        const gchar* path = nullptr;
        g_variant_get(created, "(&o)", &path);
        session_ = path;
        g_variant_unref(created);
        GVariant* started = call(session_.c_str(), sessionInterface, "Start", nullptr, nullptr);
        if (started == nullptr) {
            session_.clear();
            return;
        }
        g_variant_unref(started);
    }
    ~MutterRemoteInput() {
        if (!session_.empty()) {
            if (GVariant* stopped = call(session_.c_str(), sessionInterface, "Stop", nullptr, nullptr))
                g_variant_unref(stopped);
        }
        if (bus_ != nullptr) g_object_unref(bus_);
    }
    MutterRemoteInput(const MutterRemoteInput&) = delete;
    MutterRemoteInput& operator=(const MutterRemoteInput&) = delete;

    bool ready() const { return !session_.empty(); }
    // Why the session is not ready, for a failure message.
    const std::string& error() const { return error_; }

    // A key pressed and released, named by its keysym.
    bool key(unsigned keysym) {
        return notify("NotifyKeyboardKeysym", g_variant_new("(ub)", keysym, TRUE)) &&
               notify("NotifyKeyboardKeysym", g_variant_new("(ub)", keysym, FALSE));
    }
    // The pointer moved by (dx, dy) logical pixels; mutter keeps it on the screen.
    bool moveBy(double dx, double dy) { return notify("NotifyPointerMotionRelative", g_variant_new("(dd)", dx, dy)); }

private:
    static constexpr const char* sessionInterface = "org.gnome.Mutter.RemoteDesktop.Session";

    GVariant* call(const char* path, const char* interface, const char* method, GVariant* arguments,
                   const GVariantType* replyType) {
        GError* failure = nullptr;
        GVariant* reply = g_dbus_connection_call_sync(bus_, "org.gnome.Mutter.RemoteDesktop", path, interface, method,
                                                      arguments, replyType, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
                                                      &failure);
        if (failure != nullptr) {
            error_ = std::string(method) + ": " + failure->message;
            g_error_free(failure);
        }
        return reply;
    }
    bool notify(const char* method, GVariant* arguments) {
        if (session_.empty()) {
            g_variant_unref(g_variant_ref_sink(arguments));
            return false;
        }
        GVariant* reply = call(session_.c_str(), sessionInterface, method, arguments, nullptr);
        if (reply == nullptr) return false;
        g_variant_unref(reply);
        return true;
    }

    GDBusConnection* bus_ = nullptr;
    std::string session_;
    std::string error_;
};

}  // namespace shelltest
