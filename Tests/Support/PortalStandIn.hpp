/*
 * Answers portal calls from a private main context and thread. The constructor starts serve() and
 * returns once that has made its loop, tried the bus and, if connected, registered the object and
 * asked for the name; a failed connection still ends it normally, so callers look at ready()
 * before they rely on it. From then on calls reach answer() on that thread, while changeScheme()
 * and the destructor post their work to the same context. Only the scheme changes after the start
 * with both threads using it.
 */
#pragma once

// A stand-in for the desktop portal's settings on a test's bus: it answers
// the appearance's colour scheme it holds (ReadAll, ReadOne and the old
// Read) and, when told, changes it and says so with SettingChanged, as the
// portal does when the user switches the look. It runs on a thread of its
// own, so a caller that waits for its answer on the main thread gets one.

#include <gio/gio.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "Support/BusStandInConnection.hpp"

namespace testsupport {

class PortalStandIn {
public:
    PortalStandIn(const std::string& busAddress, std::uint32_t scheme) : address_(busAddress), scheme_(scheme) {
        // Started in the body, not in the initialiser list: thread_ is declared before the mutex,
        // the condition and the flags, and serve() may only run once those are made.
        thread_ = std::thread([this] { serve(); });
        std::unique_lock lock(mutex_);
        // The predicate covers a notification sent before this wait began. Taking the mutex also
        // makes the pointers and owned_, which serve() wrote earlier, visible here.
        started_.wait(lock, [this] { return started; });
    }
    ~PortalStandIn() {
        // The quit is posted rather than called from here: serve() may not have entered
        // g_main_loop_run() yet, and a quit that comes before the run is lost. A posted one waits
        // in the context.
        g_main_context_invoke(
            context_,
            +[](gpointer loop) -> gboolean {
                g_main_loop_quit(static_cast<GMainLoop*>(loop));
                return G_SOURCE_REMOVE;
            },
            loop_);
        thread_.join();
    }
    // The thread, the registered object and the posted callbacks hold this object's address, so it
    // can be neither copied nor moved.
    PortalStandIn(const PortalStandIn&) = delete;
    PortalStandIn& operator=(const PortalStandIn&) = delete;

    // Whether it holds the portal's name on the bus.
    bool ready() const { return owned_; }

    // The user picks another colour scheme: the portal says so on the bus.
    void changeScheme(std::uint32_t scheme) {
        // Stored before the callback is posted, which reads it when it runs: after quick changes
        // to 1 and then 2, both signals may carry 2. The caller does not wait for the signal.
        scheme_ = scheme;
        g_main_context_invoke(
            context_,
            +[](gpointer self) -> gboolean {
                auto* portal = static_cast<PortalStandIn*>(self);
                g_dbus_connection_emit_signal(portal->connection_, nullptr, "/org/freedesktop/portal/desktop",
                                              "org.freedesktop.portal.Settings", "SettingChanged",
                                              g_variant_new("(ssv)", "org.freedesktop.appearance", "color-scheme",
                                                            g_variant_new_uint32(portal->scheme_)),
                                              nullptr);
                // Emitting only queues the message; the flush returns once it is written out.
                g_dbus_connection_flush_sync(portal->connection_, nullptr, nullptr);
                return G_SOURCE_REMOVE;
            },
            this);
    }

private:
    void serve() {
        context_ = g_main_context_new();
        // GDBus delivers an object's calls to the context that was the thread's default at
        // registration, so this push must come before it.
        g_main_context_push_thread_default(context_);
        loop_ = g_main_loop_new(context_, FALSE);
        connection_ = connectToBus(address_);
        guint object = 0;
        if (connection_) {
            GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(
                "<node><interface name='org.freedesktop.portal.Settings'>"
                "<method name='ReadAll'><arg type='as' direction='in'/>"
                "<arg type='a{sa{sv}}' direction='out'/></method>"
                "<method name='ReadOne'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
                "<arg type='v' direction='out'/></method>"
                "<method name='Read'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
                "<arg type='v' direction='out'/></method>"
                "<signal name='SettingChanged'><arg type='s'/><arg type='s'/><arg type='v'/></signal>"
                "</interface></node>",
                nullptr);
            static const GDBusInterfaceVTable vtable{&PortalStandIn::answer, nullptr, nullptr, {}};
            // The object is there before the name is asked for, so a client that sees the name
            // finds something to call.
            object = g_dbus_connection_register_object(connection_, "/org/freedesktop/portal/desktop",
                                                       node->interfaces[0], &vtable, this, nullptr, nullptr);
            // The registration holds its own reference to the interface description.
            g_dbus_node_info_unref(node);
            owned_ = ownName(connection_, "org.freedesktop.portal.Desktop");
        }
        {
            std::lock_guard lock(mutex_);
            started = true;
        }
        started_.notify_all();
        // Runs even without a connection, so the destructor's quit and join work the same either
        // way.
        g_main_loop_run(loop_);
        if (connection_) {
            if (object) g_dbus_connection_unregister_object(connection_, object);
            g_dbus_connection_close_sync(connection_, nullptr, nullptr);
            g_object_unref(connection_);
        }
        g_main_loop_unref(loop_);
        g_main_context_pop_thread_default(context_);
        g_main_context_unref(context_);
    }

    static void answer(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                       GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
        auto* self = static_cast<PortalStandIn*>(data);
        // A new variant is floating: each path below must hand it to a container or sink and free
        // it.
        GVariant* scheme = g_variant_new_uint32(self->scheme_);
        if (g_str_equal(method, "ReadAll")) {
            GVariantBuilder keys;
            g_variant_builder_init(&keys, G_VARIANT_TYPE("a{sv}"));
            g_variant_builder_add(&keys, "{sv}", "color-scheme", scheme);
            GVariantBuilder spaces;
            g_variant_builder_init(&spaces, G_VARIANT_TYPE("a{sa{sv}}"));
            // Adding a builder by address ends it, so neither builder needs clearing afterwards.
            g_variant_builder_add(&spaces, "{sa{sv}}", "org.freedesktop.appearance", &keys);
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(a{sa{sv}})", &spaces));
            return;
        }
        const gchar* space = nullptr;
        const gchar* key = nullptr;
        // The strings are borrowed from the parameters and are not freed. ReadAll takes an array
        // instead, so it must have returned by now.
        g_variant_get(parameters, "(&s&s)", &space, &key);
        if (g_str_equal(space, "org.freedesktop.appearance") && g_str_equal(key, "color-scheme")) {
            // Read wraps the value in one more variant than ReadOne.
            if (g_str_equal(method, "Read")) scheme = g_variant_new_variant(scheme);
            // For scheme 1, ReadOne gives a variant holding 1, and Read a variant holding a
            // variant holding 1.
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(v)", scheme));
            return;
        }
        g_variant_unref(g_variant_ref_sink(scheme));
        g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.portal.Error.NotFound",
                                                   "Requested setting not found");
    }

    std::string address_;
    std::atomic<std::uint32_t> scheme_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable started_;
    // Guarded by mutex_; set after the other fields are filled, whether or not the bus was
    // reached.
    bool started = false;
    bool owned_ = false;
    GDBusConnection* connection_ = nullptr;
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
};

}  // namespace testsupport
