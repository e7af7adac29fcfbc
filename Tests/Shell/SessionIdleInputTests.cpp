// The idle time of a session without X input, asked over the session bus of
// a stand-in desktop that answers on its own thread.

#include <gio/gio.h>

#include <atomic>
#include <thread>

#include "Platform/Shell/SessionIdleInput.hpp"
#include "ShellTesting.hpp"

using namespace plumi::platform;

namespace {

// Owns org.freedesktop.ScreenSaver on its own connection and thread, and
// answers GetSessionIdleTime with `idle` seconds.
class StandInScreenSaver {
public:
    explicit StandInScreenSaver(guint32 idle) : idle_(idle) {
        // Started in the body, not the initializer list, so every member is built before serve()
        // uses it, including the flags declared after the thread. The wait below ends only once
        // the name request is settled or the connection has failed, so owned() is final when the
        // constructor returns.
        thread_ = std::thread([this] { serve(); });
        while (!ready_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~StandInScreenSaver() {
        stop_ = true;
        // The loop in serve() blocks inside an iteration. The wakeup ends that block, or makes the
        // next iteration return at once if none is running, so the stop flag set before it is seen
        // and the join returns.
        if (context_ != nullptr) g_main_context_wakeup(context_);
        thread_.join();
    }
    bool owned() const { return owned_; }

private:
    void serve() {
        context_ = g_main_context_new();
        // GDBus delivers an object's method calls to the context that is the thread's default at
        // registration, so this push has to come before it. Calls are then answered here even
        // while the test's thread is blocked in a call of its own.
        g_main_context_push_thread_default(context_);
        GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
            shelltest::Session::shared().busAddress().c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        if (bus != nullptr) {
            GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(
                "<node><interface name='org.freedesktop.ScreenSaver'>"
                "<method name='GetSessionIdleTime'><arg type='u' direction='out'/></method>"
                "</interface></node>",
                nullptr);
            static const GDBusInterfaceVTable vtable{
                [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*,
                   GDBusMethodInvocation* invocation, gpointer self) {
                    // No check of the method name is needed: GDBus refuses whatever the XML above
                    // doesn't declare.
                    g_dbus_method_invocation_return_value(
                        invocation, g_variant_new("(u)", static_cast<StandInScreenSaver*>(self)->idle_));
                },
                nullptr,
                nullptr,
                {}};
            // The object goes up before the name is requested, so whoever finds the name owned
            // also finds the method behind it.
            const guint registration = g_dbus_connection_register_object(
                bus, "/org/freedesktop/ScreenSaver", node->interfaces[0], &vtable, this, nullptr, nullptr);
            GVariant* reply = g_dbus_connection_call_sync(
                bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                g_variant_new("(su)", "org.freedesktop.ScreenSaver", 4u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE,
                2000, nullptr, nullptr);
            if (reply != nullptr) {
                guint32 result = 0;
                g_variant_get(reply, "(u)", &result);
                // Any other result, or no reply within two seconds, leaves this false and the test
                // stops at its assertion.
                owned_ = result == 1;  // primary owner
                g_variant_unref(reply);
            }
            ready_ = true;
            while (!stop_) g_main_context_iteration(context_, TRUE);
            g_dbus_connection_unregister_object(bus, registration);
            g_dbus_node_info_unref(node);
            // The bus frees a name when its owner disconnects, so the next test can again find
            // nobody answering.
            g_dbus_connection_close_sync(bus, nullptr, nullptr);
            g_object_unref(bus);
        }
        // Without a connection this is the only place that releases the waiting constructor.
        ready_ = true;
        g_main_context_pop_thread_default(context_);
    }

    guint32 idle_;
    std::thread thread_;
    // Written before ready_ is set and read by the destructor only after the constructor saw
    // ready_, so a plain pointer is enough.
    GMainContext* context_ = nullptr;
    std::atomic<bool> ready_{false};
    std::atomic<bool> stop_{false};
    std::atomic<bool> owned_{false};
};

}  // namespace

TEST(SessionIdleInput, NobodyAnsweringMeansNoSource) {
    SHELL_NEEDS_BUS();
    EXPECT_EQ(SessionIdleInput::open(), nullptr);
}

TEST(SessionIdleInput, TheScreenSaverInterfaceGivesTheIdleTimeButNoKeys) {
    SHELL_NEEDS_BUS();
    StandInScreenSaver desktop(42);
    ASSERT_TRUE(desktop.owned());
    auto input = SessionIdleInput::open();
    ASSERT_NE(input, nullptr);
    EXPECT_STREQ(input->sourceName(), "screensaver");
    const ActivityReading reading = input->read();
    EXPECT_EQ(reading.idleSeconds, 42);
    EXPECT_EQ(reading.secondsSinceKeyDown, noKeyPressSeen) << "mouse moves must never read as typing";
    EXPECT_FALSE(reading.leftButtonHeldFor);
    EXPECT_FALSE(reading.rightButtonHeldFor);
}
