// The idle time the desktop tells over the session bus, asked of stand-in
// desktop services that answer on their own thread and come and go while
// the watch runs.

#include <gio/gio.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>

#include "Platform/Shell/BusIdleWatch.hpp"
#include "Platform/Shell/FollowingActivitySource.hpp"
#include "Platform/Shell/SessionBus.hpp"
#include "ShellTesting.hpp"
#include "Support/BusStandInConnection.hpp"

using namespace plumi::platform;

namespace {

struct ServiceSpec {
    const char* name;
    const char* path;
    const char* interface;
    const char* method;
    const char* replyType;  // "u" or "t"
};

const ServiceSpec screenSaverSpec{"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                                  "org.freedesktop.ScreenSaver", "GetSessionIdleTime", "u"};
const ServiceSpec mutterSpec{"org.gnome.Mutter.IdleMonitor", "/org/gnome/Mutter/IdleMonitor/Core",
                             "org.gnome.Mutter.IdleMonitor", "GetIdletime", "t"};

// Owns a desktop service's name on its own connection and thread, and
// answers its idle method with `idle`, or with an error when `idle` is
// negative (GNOME owns the screensaver name but does not answer for the
// idle time). It answers its first call only after `firstDelay` (a desktop
// busy starting). The name goes when the stand-in does.
class StandInService {
public:
    StandInService(const ServiceSpec& service, long long idle,
                   std::chrono::milliseconds firstDelay = std::chrono::milliseconds(0))
        : spec_(service), idle_(idle), firstDelay_(firstDelay) {
        thread_ = std::thread([this] { serve(); });
        while (!ready_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~StandInService() {
        stop_ = true;
        if (context_ != nullptr) g_main_context_wakeup(context_);
        thread_.join();
    }
    bool owned() const { return owned_; }

private:
    static void call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*,
                     GDBusMethodInvocation* invocation, gpointer data) {
        auto* self = static_cast<StandInService*>(data);
        std::this_thread::sleep_for(std::exchange(self->firstDelay_, std::chrono::milliseconds(0)));
        if (self->idle_ < 0) {
            g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.NotSupported",
                                                       "not supported");
        } else if (std::string(self->spec_.replyType) == "u") {
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", static_cast<guint32>(self->idle_)));
        } else {
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(t)", static_cast<guint64>(self->idle_)));
        }
    }

    void serve() {
        context_ = g_main_context_new();
        g_main_context_push_thread_default(context_);
        GDBusConnection* bus = testsupport::connectToBus(shelltest::Session::shared().busAddress());
        if (bus != nullptr) {
            const std::string xml = std::string("<node><interface name='") + spec_.interface + "'><method name='" +
                                    spec_.method + "'><arg type='" + spec_.replyType +
                                    "' direction='out'/></method></interface></node>";
            GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(xml.c_str(), nullptr);
            static const GDBusInterfaceVTable vtable{&StandInService::call, nullptr, nullptr, {}};
            const guint registration = g_dbus_connection_register_object(bus, spec_.path, node->interfaces[0], &vtable,
                                                                         this, nullptr, nullptr);
            owned_ = testsupport::ownName(bus, spec_.name);
            ready_ = true;
            while (!stop_) g_main_context_iteration(context_, TRUE);
            g_dbus_connection_unregister_object(bus, registration);
            g_dbus_node_info_unref(node);
            g_dbus_connection_close_sync(bus, nullptr, nullptr);
            g_object_unref(bus);
        }
        ready_ = true;
        g_main_context_pop_thread_default(context_);
    }

    ServiceSpec spec_;
    long long idle_;
    std::chrono::milliseconds firstDelay_;
    std::thread thread_;
    GMainContext* context_ = nullptr;
    std::atomic<bool> ready_{false};
    std::atomic<bool> stop_{false};
    std::atomic<bool> owned_{false};
};

// Returns once the watch has heard `service`'s name arrive and has had its
// answer to the question it then asks. The watch talks on the shared
// connection: the bus tells it of the new owner before it answers our ping
// there, and the stand-in answers calls one after another, so its answer to
// our own later question arrives after the one to the watch's.
bool watchHeardFrom(const ServiceSpec& service) {
    auto bus = sessionBus();
    if (!bus || !shelltest::busRoundTrip(bus.get(), "org.freedesktop.DBus")) return false;
    if (!shelltest::busCallAnswered(bus.get(), {.peer = service.name,
                                                .path = service.path,
                                                .interface = service.interface,
                                                .method = service.method,
                                                .flags = G_DBUS_CALL_FLAGS_NO_AUTO_START}))
        return false;
    // Then a ping's own lowest-priority idle, after whatever that answer left.
    return shelltest::busRoundTrip(bus.get(), "org.freedesktop.DBus");
}

}  // namespace

TEST(BusIdleWatch, NobodyAnsweringOffersNothing) {
    SHELL_NEEDS_BUS();
    auto watch = BusIdleWatch::open();
    ASSERT_NE(watch, nullptr);
    EXPECT_TRUE(watch->offered().empty());
}

// A compositor busy at login answers its first call late; it is still the
// idle source, and later reads are quick again.
TEST(BusIdleWatch, AServiceSlowToAnswerAtFirstIsStillTakenUp) {
    SHELL_NEEDS_BUS();
    StandInService desktop(mutterSpec, 7000, std::chrono::milliseconds(800));
    ASSERT_TRUE(desktop.owned());
    auto watch = BusIdleWatch::open();
    ASSERT_NE(watch, nullptr);
    EXPECT_EQ(watch->offered(), std::set<IdleSourceKind>{IdleSourceKind::mutter});
    EXPECT_EQ(watch->read(IdleSourceKind::mutter).idleSeconds, 7);
}

TEST(BusIdleWatch, TheScreenSaverInterfaceGivesTheIdleTimeButNoKeys) {
    SHELL_NEEDS_BUS();
    StandInService desktop(screenSaverSpec, 42);
    ASSERT_TRUE(desktop.owned());
    auto watch = BusIdleWatch::open();
    ASSERT_NE(watch, nullptr);
    EXPECT_EQ(watch->offered(), std::set<IdleSourceKind>{IdleSourceKind::screenSaver});
    const ActivityReading reading = watch->read(IdleSourceKind::screenSaver);
    EXPECT_EQ(reading.idleSeconds, 42);
    EXPECT_EQ(reading.secondsSinceKeyDown, noKeyPressSeen) << "mouse moves must never read as typing";
    EXPECT_FALSE(reading.leftButtonHeldFor);
    EXPECT_FALSE(reading.rightButtonHeldFor);
}

TEST(BusIdleWatch, AServiceThatStartsLaterIsTakenUpAndOneThatGoesIsLeft) {
    SHELL_NEEDS_BUS();
    std::vector<std::unique_ptr<IdleProvider>> providers;
    providers.push_back(BusIdleWatch::open());
    ASSERT_NE(providers.back(), nullptr);
    FollowingActivitySource source(SessionKind::wayland, std::move(providers), [] { return std::string("none"); });
    EXPECT_STREQ(source.sourceName(), "none");

    {
        // GNOME's screensaver name answers no idle time: it is not taken up.
        StandInService gnomeScreenSaver(screenSaverSpec, -1);
        ASSERT_TRUE(gnomeScreenSaver.owned());
        ASSERT_TRUE(watchHeardFrom(screenSaverSpec));
        EXPECT_STREQ(source.sourceName(), "none");
    }
    {
        // The compositor's service starts after the app.
        StandInService mutter(mutterSpec, 1500);
        ASSERT_TRUE(mutter.owned());
        EXPECT_TRUE(shelltest::spinUntil([&] { return source.current() == IdleSourceKind::mutter; }, 10));
        EXPECT_EQ(source.read().idleSeconds, 1.5);
    }
    // And goes away again.
    EXPECT_TRUE(shelltest::spinUntil([&] { return source.current() == IdleSourceKind::none; }, 10));
    EXPECT_EQ(source.read().idleSeconds, 0);
}
