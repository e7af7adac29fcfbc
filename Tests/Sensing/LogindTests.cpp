#include "Support/HermeticBus.hpp"
#include "Support/Needs.hpp"
#include "Support/TempFolder.hpp"
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "FakeProcTree.hpp"
#include "Tamboro/System/Bus/LogindActivityMonitor.hpp"
#include "Tamboro/System/Bus/GLibHandles.hpp"
#include "Tamboro/System/Bus/IdleHold.hpp"

#include <gio/gunixfdlist.h>
#include <poll.h>
#include "Platform/Shell/SystemClock.hpp"
#include "Tamboro/System/Bus/LogindScreenLock.hpp"
#include "Tamboro/System/Capture/CaptureSource.hpp"
#include "Tamboro/System/Modes/SensingModes.hpp"
#include "Tamboro/System/Sensing/LinuxDetection.hpp"
#include "Tamboro/System/Sensing/LinuxSensors.hpp"

#include <sstream>

extern char** environ;

using namespace plumi;
using namespace std::chrono_literals;
using plumi::testing::FakeProcTree;

namespace {

constexpr const char* sessionPath = "/org/freedesktop/login1/session/_32";

// The order of the interfaces matters: serve() registers them by position, Manager as 0 and
// Session as 1. GDBus checks incoming calls against this description, so a method has to be listed
// here before call() can see it.
constexpr const char* introspection = R"xml(
<node>
  <interface name="org.freedesktop.login1.Manager">
    <method name="GetSession"><arg type="s" direction="in"/><arg type="o" direction="out"/></method>
    <method name="GetSessionByPID"><arg type="u" direction="in"/><arg type="o" direction="out"/></method>
    <method name="ListInhibitors"><arg type="a(ssssuu)" direction="out"/></method>
    <method name="LockSession"><arg type="s" direction="in"/></method>
    <method name="Inhibit"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="h" direction="out"/></method>
    <signal name="PrepareForSleep"><arg type="b"/></signal>
  </interface>
  <interface name="org.freedesktop.login1.Session">
    <property name="LockedHint" type="b" access="read"/>
    <signal name="Lock"/>
    <signal name="Unlock"/>
  </interface>
</node>)xml";

// A stand-in for logind on a private bus, served from a thread of its own so
// that the code under test may wait for its answers on the main thread.
class FakeLogind {
public:
    // Returns only once serve() has set ready_, so code built afterwards finds the objects
    // registered. The thread is started in the body because thread_ is declared before ready_,
    // context_, loop_ and bus_, which serve() uses and which must be initialised first.
    FakeLogind(std::string address, pid_t videoPid) : address_(std::move(address)), videoPid_(videoPid) {
        thread_ = std::thread([this] { serve(); });
        while (!ready_) std::this_thread::sleep_for(5ms);
    }
    // The thread is joined before the members go away, since serve() and the callbacks work on
    // them until the loop has ended.
    ~FakeLogind() {
        if (loop_) g_main_loop_quit(loop_);
        thread_.join();
    }

    // Starts true so that a monitor reading the property at start finds the session locked.
    // Emitting a signal does not change it.
    bool lockedHint = true;
    // Raised on the service thread and read on the test's, hence atomic.
    std::atomic<int> lockRequests{0};
    std::string inhibitRequest;         // "what/who/why/mode" of the last Inhibit
    // Stays -1 until Inhibit is called. The class does not close it; the test that takes an
    // inhibitor does.
    std::atomic<int> inhibitorEnd{-1};  // the write end of the handed-out pipe

    // Emits on the service's own connection, from its thread.
    void emit(const char* path, const char* interface, const char* name, GVariant* parameters) {
        // The strings are kept as bare pointers and used later on another thread, so callers must
        // pass ones that outlive the emission, such as literals.
        struct Emission {
            FakeLogind* self;
            const char *path, *interface, *name;
            GVariant* parameters;
        };
        // Sinking the floating variant gives the emission a reference of its own, which keeps the
        // parameters alive until the callback has run. Null means a signal without arguments.
        auto* e = new Emission{this, path, interface, name, parameters ? g_variant_ref_sink(parameters) : nullptr};
        // The service thread's loop owns this context, so the callback is queued there and emit()
        // may return before the signal is sent. Tests therefore wait for the effect instead of
        // checking at once.
        g_main_context_invoke(
            context_,
            [](gpointer data) -> gboolean {
                auto* e = static_cast<Emission*>(data);
                // A null destination broadcasts the signal to whoever has subscribed.
                g_dbus_connection_emit_signal(e->self->bus_.get(), nullptr, e->path, e->interface, e->name,
                                              e->parameters, nullptr);
                // The variant is no longer floating, so emitting does not use up this reference
                // and it has to be dropped here.
                if (e->parameters) g_variant_unref(e->parameters);
                delete e;
                return G_SOURCE_REMOVE;
            },
            e);
    }

private:
    void serve() {
        context_ = g_main_context_new();
        // GDBus runs an object's callbacks in the context that is the thread's default at
        // registration. Without this push they would wait for the main thread, which may itself be
        // blocked on the answer.
        g_main_context_push_thread_default(context_);
        bus_ = connectSystemBus(address_);
        if (bus_) {
            GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(introspection, nullptr);
            // The null entry is the property setter: LockedHint is read-only.
            static const GDBusInterfaceVTable vtable{&FakeLogind::call, &FakeLogind::property, nullptr, {}};
            g_dbus_connection_register_object(bus_.get(), "/org/freedesktop/login1", node->interfaces[0], &vtable, this,
                                              nullptr, nullptr);
            g_dbus_connection_register_object(bus_.get(), sessionPath, node->interfaces[1], &vtable, this, nullptr,
                                              nullptr);
            // Each registration holds its own reference to its interface description, so the
            // parsed node can go.
            g_dbus_node_info_unref(node);
            // The name is claimed after both objects are registered, so a client that reacts to
            // its appearance can call straight away.
            callMethod(bus_.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                       "RequestName", g_variant_new("(su)", "org.freedesktop.login1", 0u), "(u)", 2000);
        }
        loop_ = g_main_loop_new(context_, FALSE);
        // Set after context_ and loop_, which other threads use once they have seen it. It is set
        // even when the connection failed, or the constructor would wait forever.
        ready_ = true;
        g_main_loop_run(loop_);
        g_main_loop_unref(loop_);
        bus_.reset();
        g_main_context_pop_thread_default(context_);
        g_main_context_unref(context_);
    }

    static void call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant*,
                     GDBusMethodInvocation* invocation, gpointer data) {
        auto* self = static_cast<FakeLogind*>(data);
        const std::string name = method;
        // The requested id or process is ignored: every lookup leads to the one session.
        if (name == "GetSession" || name == "GetSessionByPID") {
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", sessionPath));
        } else if (name == "ListInhibitors") {
            // Each row is what, who, why, mode, user id and process id. Only the first should
            // count as a video; each of the others fails in a different way.
            GVariantBuilder list;
            g_variant_builder_init(&list, G_VARIANT_TYPE("a(ssssuu)"));
            // "sleep:idle" joins two kinds with a colon, so a reader that compared the whole field
            // with "idle" would miss this row.
            g_variant_builder_add(&list, "(ssssuu)", "sleep:idle", "Firefox", "Playing video", "block", 1000u,
                                  static_cast<guint32>(self->videoPid_));
            g_variant_builder_add(&list, "(ssssuu)", "idle", "caffeinate", "media player", "block", 1000u, 4u);
            g_variant_builder_add(&list, "(ssssuu)", "sleep", "Backup", "Video backup", "delay", 1000u, 5u);
            // The code under test runs in this same process, so getpid() makes this row the app's
            // own inhibitor, which must be skipped despite "video" in its reason.
            g_variant_builder_add(&list, "(ssssuu)", "idle", "Tamboro", "Long break video", "block", 1000u,
                                  static_cast<guint32>(getpid()));
            g_variant_builder_add(&list, "(ssssuu)", "idle", "Editor", "Unsaved document", "block", 1000u, 6u);
            // Building the reply consumes the list builder, so it needs no clearing.
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(a(ssssuu))", &list));
        } else if (name == "Inhibit") {
            const char *what, *who, *why, *mode;
            // "&s" borrows the strings from the call's parameters, so they are copied into
            // inhibitRequest before the reply ends the invocation.
            g_variant_get(g_dbus_method_invocation_get_parameters(invocation), "(&s&s&s&s)", &what, &who, &why, &mode);
            self->inhibitRequest = std::string(what) + "/" + who + "/" + why + "/" + mode;
            int fds[2];
            if (pipe2(fds, O_CLOEXEC) != 0) return;
            // Stored before the reply goes out, so a caller that has its answer finds the write
            // end here.
            self->inhibitorEnd = fds[1];
            GUnixFDList* list = g_unix_fd_list_new_from_array(&fds[0], 1);  // takes the read end
            // The 0 is an index into the descriptor list, not a descriptor. Dropping the list
            // afterwards gives up this function's hold on the read end, leaving the client's copy
            // to keep the pipe open.
            g_dbus_method_invocation_return_value_with_unix_fd_list(invocation, g_variant_new("(h)", 0), list);
            g_object_unref(list);
        } else if (name == "LockSession") {
            // Counted before replying, so a caller that waits for the answer sees the new count.
            ++self->lockRequests;
            g_dbus_method_invocation_return_value(invocation, nullptr);
        } else {
            // The methods in the introspection all have a branch above, so this answers one that
            // was added there but not here.
            g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod", "no");
        }
    }

    // The property's name is not looked at, since LockedHint is the only one described. A second
    // property would need a check here.
    static GVariant* property(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GError**,
                              gpointer data) {
        return g_variant_new_boolean(static_cast<FakeLogind*>(data)->lockedHint);
    }

    std::string address_;
    pid_t videoPid_;
    std::thread thread_;
    std::atomic<bool> ready_{false};
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    BusConnection bus_;
};

// A session bus of the test's own that starts none of the machine's services.
class PrivateBus {
public:
    bool running() const { return bus_.running(); }

private:
    testsupport::HermeticBus bus_;

public:
    // Must stay declared after bus_, because members are initialised in declaration order and this
    // one asks bus_ for its address.
    const std::string address = bus_.address();
};

// Polls for up to five seconds, dispatching pending main context events before each check. The
// condition is tried once more after the deadline, so a change during the last sleep still counts.
template <class F>
bool eventuallyWithMainContext(F condition) {
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < end) {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        if (condition()) return true;
        std::this_thread::sleep_for(5ms);
    }
    return condition();
}

}  // namespace

namespace logindtests {

// Firefox ESR, installed and running as process 321.
void addFirefox(FakeProcTree& tree) {
    // The entry's Exec matches the process's executable, which ties process 321 to the name
    // "Firefox ESR" and the id "firefox-esr", the entry's file name without its suffix.
    tree.addDesktopEntry(
        "firefox-esr.desktop",
        "[Desktop Entry]\nType=Application\nName=Firefox ESR\nExec=/usr/lib/firefox-esr/firefox-esr\n");
    tree.add({321, "/usr/lib/firefox-esr/firefox-esr", {"/usr/lib/firefox-esr/firefox-esr"}, "firefox-esr"});
}

}  // namespace logindtests

TEST(Logind, LockAndSleepFollowTheSession) {
    PrivateBus bus;
    TESTS_NEED(bus.running(), "dbus-daemon (Debian package dbus)");
    FakeLogind logind(bus.address, 0);

    LogindActivityMonitor monitor(bus.address);
    EXPECT_EQ(monitor.sessionPath(), sessionPath);
    EXPECT_TRUE(monitor.screenLocked());  // read at start: the session is locked already
    EXPECT_TRUE(monitor.locked());

    logind.emit(sessionPath, "org.freedesktop.login1.Session", "Unlock", nullptr);
    EXPECT_TRUE(eventuallyWithMainContext([&] { return !monitor.screenLocked(); }));

    logind.emit("/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep",
                g_variant_new("(b)", TRUE));
    EXPECT_TRUE(eventuallyWithMainContext([&] { return monitor.systemAsleep(); }));
    EXPECT_FALSE(monitor.screenLocked());
    // The screen reads unlocked at this point, so locked() must also count sleep.
    EXPECT_TRUE(monitor.locked());

    GVariantBuilder changed;
    g_variant_builder_init(&changed, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&changed, "{sv}", "LockedHint", g_variant_new_boolean(TRUE));
    // The null stands for an empty list of invalidated properties.
    logind.emit(sessionPath, "org.freedesktop.DBus.Properties", "PropertiesChanged",
                g_variant_new("(sa{sv}as)", "org.freedesktop.login1.Session", &changed, nullptr));
    EXPECT_TRUE(eventuallyWithMainContext([&] { return monitor.screenLocked(); }));

    // Waking clears only the sleep.
    logind.emit("/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep",
                g_variant_new("(b)", FALSE));
    EXPECT_TRUE(eventuallyWithMainContext([&] { return !monitor.systemAsleep(); }));
    EXPECT_TRUE(monitor.screenLocked());
    EXPECT_FALSE(monitor.displaysAsleep());
}

TEST(Logind, ScreenLockAsksLogind) {
    PrivateBus bus;
    TESTS_NEED(bus.running(), "dbus-daemon (Debian package dbus)");
    FakeLogind logind(bus.address, 0);
    // With no loginctl at this path, the request can only be counted if it came over the bus.
    LogindScreenLock lock(bus.address, "/nonexistent/loginctl");
    lock.lockNow();
    EXPECT_EQ(logind.lockRequests, 1);
}

TEST(Logind, VideoFromIdleInhibitors) {
    PrivateBus bus;
    TESTS_NEED(bus.running(), "dbus-daemon (Debian package dbus)");
    FakeProcTree tree;
    logindtests::addFirefox(tree);

    LinuxSensorsConfig config;
    config.procRoot = tree.proc;
    config.devRoot = tree.dev;
    // With the other sources off, a holder can come only from logind.
    config.usePulse = config.useX11 = config.useSessionBus = false;
    config.systemBusAddress = bus.address;
    config.applicationFolders = std::vector<std::filesystem::path>{tree.applications};
    LinuxSensors sensors(config, nullptr);
    // A logind that is not on the bus is not asked; one that comes later is,
    // once the bus has told the main loop.
    EXPECT_TRUE(sensors.displaySleepHolders().empty());
    // Process 321 is the one addFirefox() put in the fake process tree, so the inhibitor resolves
    // to that app.
    FakeLogind logind(bus.address, 321);
    std::vector<AppRef> holders;
    for (const auto deadline = std::chrono::steady_clock::now() + 10s;
         holders.empty() && std::chrono::steady_clock::now() < deadline;) {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        holders = sensors.displaySleepHolders();
        if (holders.empty()) std::this_thread::sleep_for(5ms);
    }
    // Not the keep-awake tool, not a sleep-only inhibitor, not this app, not a non-video reason.
    ASSERT_EQ(holders.size(), 1u);
    EXPECT_EQ(holders[0].pid, 321);
    EXPECT_EQ(holders[0].name, "Firefox ESR");
    EXPECT_EQ(holders[0].bundleID, "firefox-esr");
}

// A video playing when the report starts (its player holds logind's idle
// inhibitor) shows in the first and only report, asked on the thread the
// app asks on.
TEST(Logind, TheDiagnosisReportsAVideoAlreadyPlaying) {
    PrivateBus bus;
    TESTS_NEED(bus.running(), "dbus-daemon (Debian package dbus)");
    FakeProcTree tree;
    logindtests::addFirefox(tree);
    FakeLogind logind(bus.address, 321);

    LinuxSensorsConfig config{.procRoot = tree.proc,
                              .devRoot = tree.dev,
                              .usePulse = false,
                              .useX11 = false,
                              .systemBusAddress = bus.address,
                              .useSessionBus = false,
                              .applicationFolders = std::vector<std::filesystem::path>{tree.applications},
                              .backgroundQueries = true};
    // The capture tools do not exist, so nothing is captured from the machine running the test.
    LinuxDetection detection(platform::systemClock(), config,
                             CaptureSource{{"/nonexistent/tool"}, {"/nonexistent/tool"}, makeLogEventDecoder});
    std::ostringstream out;
    // The test does not iterate the main context itself, so the report cannot lean on an earlier
    // round of events.
    EXPECT_EQ(runDiagnose(detection, "/tmp/data", DetectorSettings{}, platform::systemClock(), out, nullptr), 0);
    EXPECT_NE(out.str().find("video/keep-awake: Firefox ESR\n"), std::string::npos) << out.str();
}

TEST(Logind, KeepAwakeHoldsAnIdleInhibitorWhileItLives) {
    PrivateBus bus;
    TESTS_NEED(bus.running(), "dbus-daemon (Debian package dbus)");
    FakeLogind logind(bus.address, 0);
    auto hold = IdleHold::hold("Long break", bus.address);
    ASSERT_TRUE(hold);
    EXPECT_EQ(logind.inhibitRequest, "idle/Tamboro/Long break/block");
    // An empty pipe's write end is always writable, so poll returns 1 at once whether or not the
    // inhibitor is held. POLLERR is what tells: it appears when no read end is open any more.
    pollfd end{logind.inhibitorEnd, POLLOUT, 0};
    ASSERT_EQ(poll(&end, 1, 0), 1);
    EXPECT_FALSE(end.revents & POLLERR);  // still held
    hold.reset();
    // Released: nobody holds the other end. The bus library may let go of
    // its own copy of the descriptor a moment later, on its worker thread.
    bool released = false;
    // Each poll returns at once, so the pause sets the pace: 200 tries of 10 ms, about two seconds
    // in all.
    for (int i = 0; i < 200 && !released; ++i) {
        end.revents = 0;
        ASSERT_EQ(poll(&end, 1, 10), 1);
        released = (end.revents & POLLERR) != 0;
        if (!released) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(released);
    close(logind.inhibitorEnd);
    // An unreachable bus gives a null hold rather than an error.
    EXPECT_EQ(IdleHold::hold("x", "unix:path=/nonexistent/tamboro/bus"), nullptr);
}

TEST(Logind, NoBusReadsUnlocked) {
    LogindActivityMonitor monitor("unix:path=/nonexistent/tamboro/bus");
    EXPECT_FALSE(monitor.locked());
    EXPECT_EQ(monitor.sessionPath(), "");
}
