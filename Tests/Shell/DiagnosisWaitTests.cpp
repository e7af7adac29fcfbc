// The one-off looks (--diagnose, --watch-mic, --watch-capture) run as a user
// runs them, against keep-awake services on a bus of the test's own that
// take their time: an answer that comes within the wait is shown, a service
// that gives none is named, and nothing else is blamed.

#include <gio/gio.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "PlumiCore/Engine/EngineTypes.hpp"
#include "ShellTesting.hpp"

using namespace shelltest;

namespace {

constexpr const char* standInInterfaces = R"xml(
<node>
  <interface name="org.freedesktop.login1.Manager">
    <method name="ListInhibitors"><arg type="a(ssssuu)" direction="out"/></method>
  </interface>
  <interface name="org.gnome.SessionManager">
    <method name="GetInhibitors"><arg type="ao" direction="out"/></method>
  </interface>
  <interface name="org.gnome.SessionManager.Inhibitor">
    <method name="GetFlags"><arg type="u" direction="out"/></method>
    <method name="GetAppId"><arg type="s" direction="out"/></method>
    <method name="GetReason"><arg type="s" direction="out"/></method>
  </interface>
</node>)xml";

constexpr const char* inhibitorPath = "/org/gnome/SessionManager/Inhibitor1";

// A keep-awake service (logind or the GNOME session manager) on a bus of the
// test's own, served from a thread of its own. Its list of inhibitors comes
// `delayMs` after it is asked; without a delay it never comes (the call is
// answered with an error only when the stand-in goes). Each lists one video
// player keeping the display awake.
class SlowKeepAwake {
public:
    enum class Kind { logind, sessionManager };

    SlowKeepAwake(std::string address, Kind kind, std::optional<int> delayMs)
        : address_(std::move(address)), kind_(kind), delayMs_(delayMs) {
        thread_ = std::thread([this] { serve(); });
        while (!ready_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~SlowKeepAwake() {
        g_main_context_invoke(
            context_,
            +[](gpointer data) -> gboolean {
                auto* self = static_cast<SlowKeepAwake*>(data);
                for (GDBusMethodInvocation* held : self->held_)
                    g_dbus_method_invocation_return_dbus_error(held, "org.freedesktop.DBus.Error.Failed", "gone");
                self->held_.clear();
                for (GSource* timer : self->pending_) {
                    g_source_destroy(timer);
                    g_source_unref(timer);
                }
                self->pending_.clear();
                g_main_loop_quit(self->loop_);
                return G_SOURCE_REMOVE;
            },
            this);
        thread_.join();
    }
    SlowKeepAwake(const SlowKeepAwake&) = delete;
    SlowKeepAwake& operator=(const SlowKeepAwake&) = delete;

    bool serving() const { return serving_; }

private:
    void serve() {
        context_ = g_main_context_new();
        g_main_context_push_thread_default(context_);
        loop_ = g_main_loop_new(context_, FALSE);
        GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
            address_.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        if (bus) {
            GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(standInInterfaces, nullptr);
            static const GDBusInterfaceVTable vtable{&SlowKeepAwake::call, nullptr, nullptr, {}};
            if (kind_ == Kind::logind) {
                g_dbus_connection_register_object(bus, "/org/freedesktop/login1", node->interfaces[0], &vtable, this,
                                                  nullptr, nullptr);
            } else {
                g_dbus_connection_register_object(bus, "/org/gnome/SessionManager", node->interfaces[1], &vtable, this,
                                                  nullptr, nullptr);
                g_dbus_connection_register_object(bus, inhibitorPath, node->interfaces[2], &vtable, this, nullptr,
                                                  nullptr);
            }
            g_dbus_node_info_unref(node);
            const char* name = kind_ == Kind::logind ? "org.freedesktop.login1" : "org.gnome.SessionManager";
            GVariant* reply = g_dbus_connection_call_sync(
                bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                g_variant_new("(su)", name, 0u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
            serving_ = reply != nullptr;
            if (reply) g_variant_unref(reply);
        }
        ready_ = true;
        g_main_loop_run(loop_);
        if (bus) {
            g_dbus_connection_flush_sync(bus, nullptr, nullptr);
            g_object_unref(bus);
        }
        g_main_loop_unref(loop_);
        g_main_context_pop_thread_default(context_);
        g_main_context_unref(context_);
    }

    static GVariant* list(Kind kind) {
        if (kind == Kind::logind) {
            GVariantBuilder items;
            g_variant_builder_init(&items, G_VARIANT_TYPE("a(ssssuu)"));
            g_variant_builder_add(&items, "(ssssuu)", "idle", "Videoplayer", "Playing video", "block", 1000u, 0u);
            return g_variant_new("(a(ssssuu))", &items);
        }
        GVariantBuilder paths;
        g_variant_builder_init(&paths, G_VARIANT_TYPE("ao"));
        g_variant_builder_add(&paths, "o", inhibitorPath);
        return g_variant_new("(ao)", &paths);
    }

    static void call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant*,
                     GDBusMethodInvocation* invocation, gpointer data) {
        auto* self = static_cast<SlowKeepAwake*>(data);
        const std::string name = method;
        if (name == "GetFlags") return g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", 8u));
        if (name == "GetAppId")
            return g_dbus_method_invocation_return_value(invocation, g_variant_new("(s)", "Tube.desktop"));
        if (name == "GetReason")
            return g_dbus_method_invocation_return_value(invocation, g_variant_new("(s)", "Playing video"));
        // The list: late, or never.
        if (!self->delayMs_) {
            self->held_.push_back(invocation);
            return;
        }
        // Answered when the time comes, or with an error when the stand-in
        // goes first (the source is then destroyed unfired).
        struct Late {
            GDBusMethodInvocation* invocation;
            Kind kind;
            bool answered = false;
        };
        GSource* timer = g_timeout_source_new(static_cast<guint>(*self->delayMs_));
        g_source_set_callback(
            timer,
            +[](gpointer late) -> gboolean {
                auto* l = static_cast<Late*>(late);
                g_dbus_method_invocation_return_value(l->invocation, list(l->kind));
                l->answered = true;
                return G_SOURCE_REMOVE;
            },
            new Late{invocation, self->kind_},
            +[](gpointer late) {
                auto* l = static_cast<Late*>(late);
                if (!l->answered)
                    g_dbus_method_invocation_return_dbus_error(l->invocation, "org.freedesktop.DBus.Error.Failed",
                                                               "gone");
                delete l;
            });
        g_source_attach(timer, self->context_);
        self->pending_.push_back(timer);  // the list keeps a reference
    }

    std::string address_;
    Kind kind_;
    std::optional<int> delayMs_;
    std::vector<GDBusMethodInvocation*> held_;  // on the stand-in's thread only
    std::vector<GSource*> pending_;             // the late answers, fired or not
    std::thread thread_;
    std::atomic<bool> ready_{false};
    std::atomic<bool> serving_{false};
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
};

struct Look {
    std::optional<int> status;
    std::string out;
    std::string err;
};

// Runs the executable with `options` against `bus` as both the system and the
// session bus, no display and no sound server.
Look look(const std::vector<std::string>& options, const testsupport::HermeticBus& bus,
          const std::filesystem::path& data) {
    std::vector<std::string> arguments{TAMBORO_EXECUTABLE};
    arguments.insert(arguments.end(), options.begin(), options.end());
    Child child(arguments, environmentWith({{"PLUMI_DATA_DIR", data.string()},
                                            {"DBUS_SYSTEM_BUS_ADDRESS", bus.address()},
                                            {"DBUS_SESSION_BUS_ADDRESS", bus.address()},
                                            {"PULSE_SERVER", "unix:" + (data / "no-sound-server").string()},
                                            {"DISPLAY", std::nullopt},
                                            {"WAYLAND_DISPLAY", std::nullopt}}));
    const auto status = child.wait(60);
    return {status, child.out(), child.err()};
}

std::string lineStarting(const std::string& text, const std::string& label) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(label, 0) == 0) return line;
    return "(no line " + label + " in:\n" + text + ")";
}

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

}  // namespace

// Each service answers in 1.2 s or not at all; the report waits 2 s. A late
// answer is shown; a service that gave none is named, and "none" is not
// passed off as its answer.
TEST(DiagnosisWait, AnAnswerWithinTheWaitIsShownAndAServiceWithoutOneIsNamed) {
    using Kind = SlowKeepAwake::Kind;
    constexpr int late = 1200;
    struct Case {
        std::optional<std::optional<int>> logind;  // absent: not on the bus; nothing inside: never answers
        std::optional<std::optional<int>> sessionManager;
        std::string line;
    };
    const std::optional<int> never;
    for (const Case& c : {
             Case{late, std::nullopt, "video/keep-awake: Videoplayer"},
             Case{std::nullopt, late, "video/keep-awake: Tube"},
             Case{never, std::nullopt, "video/keep-awake: none (logind gave no answer within 2 s)"},
             Case{late, never, "video/keep-awake: Videoplayer (the session manager gave no answer within 2 s)"},
             Case{never, never, "video/keep-awake: none (logind and the session manager gave no answer within 2 s)"},
         }) {
        SCOPED_TRACE(c.line);
        testsupport::HermeticBus bus;
        TESTS_NEED(bus.running(), "dbus-daemon (Debian package dbus)");
        TemporaryFolder root;
        std::optional<SlowKeepAwake> logind;
        std::optional<SlowKeepAwake> sessionManager;
        if (c.logind) logind.emplace(bus.address(), Kind::logind, *c.logind);
        if (c.sessionManager) sessionManager.emplace(bus.address(), Kind::sessionManager, *c.sessionManager);
        ASSERT_TRUE((!logind || logind->serving()) && (!sessionManager || sessionManager->serving()));

        const Look report = look({"--diagnose"}, bus, root.path() / "data");
        EXPECT_EQ(report.status, std::optional<int>(0)) << report.err;
        EXPECT_EQ(lineStarting(report.out, "video/keep-awake: "), c.line);
    }
}

// Without a display and without a sound server, each line says what is
// missing, and no wait is claimed where none was made. Words around the
// switch are not looked at, and the report is its twelve lines.
TEST(DiagnosisWait, WhatIsMissingIsNamedForWhatItIs) {
    testsupport::HermeticBus bus;
    TESTS_NEED(bus.running(), "dbus-daemon (Debian package dbus)");
    TemporaryFolder root;
    const Look report = look({"--nosuch", "--diagnose", "extra"}, bus, root.path() / "data");
    EXPECT_EQ(report.status, std::optional<int>(0)) << report.err;
    EXPECT_EQ(std::count(report.out.begin(), report.out.end(), '\n'), 12) << report.out;
    EXPECT_EQ(report.out.find("idle source"), std::string::npos) << report.out;
    EXPECT_EQ(lineStarting(report.out, "microphone: "),
              "microphone:       idle  apps:  (no sound server could be reached)");
    EXPECT_EQ(lineStarting(report.out, "idle seconds: "),
              "idle seconds:     unavailable (DISPLAY is not set, so there is no X server to ask, and no idle "
              "service answers on the session bus)");
    EXPECT_EQ(lineStarting(report.out, "video/keep-awake: "), "video/keep-awake: none");
    EXPECT_EQ(report.out.find("MIT-SCREEN-SAVER"), std::string::npos) << report.out;
}

// A video already playing when a watch starts, its player's keep-awake
// answered in 1.2 s, is on the watch's first line.
TEST(DiagnosisWait, TheWatchesFirstLineSeesWhatIsAlreadyUnderWay) {
    testsupport::HermeticBus bus;
    TESTS_NEED(bus.running(), "dbus-daemon (Debian package dbus)");
    SlowKeepAwake logind(bus.address(), SlowKeepAwake::Kind::logind, 1200);
    ASSERT_TRUE(logind.serving());
    TemporaryFolder root;
    const auto data = root.path() / "data";
    std::filesystem::create_directories(data);
    // A video counts wherever its window is.
    std::ofstream(data / "settings.json") << R"({"videoFrontmostOnly":false})";
    const std::string activity = "auto-pause: " + plumi::SmartActivity::video("Videoplayer").title();
    for (const char* watch : {"--watch-mic", "--watch-capture"}) {
        const Look lines = look({watch, "1"}, bus, data);
        EXPECT_EQ(lines.status, std::optional<int>(0)) << watch << ": " << lines.err;
        const std::string first = firstLine(lines.out);
        EXPECT_TRUE(first.ends_with(activity)) << watch << ": " << first;
    }
}
