// Questions put to KWin without holding the main loop: a stand-in KWin on the
// test's bus that runs the app's script as KWin would (its callDBus answers
// the app), one that never answers, and one in whose place another peer
// answers first.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <regex>
#include <thread>

#include "Platform/Shell/KWinScript.hpp"
#include "ShellTesting.hpp"
#include "Support/BusStandInConnection.hpp"

// A namespace of its own: the shell's test files compile in one batch.
namespace kwinquestion {

using namespace shelltest;

// The values differ at two points in call(): silent keeps back the reply to loadScript, and
// forgedFirst sends an Answer from a second connection before the real one. With answers, neither
// happens.
enum class Behaviour { answers, silent, forgedFirst };

// Both interfaces sit in one node and serve() picks them by position: Scripting is interfaces[0],
// Script is interfaces[1]. Changing their order here would register each at the wrong path.
constexpr const char* scriptingXml =
    "<node><interface name='org.kde.kwin.Scripting'>"
    "<method name='loadScript'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='i' direction='out'/></method>"
    "<method name='unloadScript'><arg type='s' direction='in'/><arg type='b' direction='out'/></method>"
    "</interface><interface name='org.kde.kwin.Script'><method name='run'/></interface></node>";

// org.kde.KWin on the test's bus, on a thread and connection of its own. As
// KWin 6 does, it puts a loaded script at /Scripting/Script<id> only.
class StandInKWin {
public:
    explicit StandInKWin(Behaviour behaviour) : behaviour_(behaviour) {
        // Started in the body, not the initialiser list: thread_ is declared before the atomics,
        // so a thread started there could touch ready_ and stop_ before they are initialised. The
        // wait below means owned() is settled once the constructor returns.
        thread_ = std::thread([this] { serve(); });
        while (!ready_) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ~StandInKWin() {
        // The flag goes up before the wakeup: serve() sleeps in a blocking iteration, and if woken
        // with the flag still down it would go back to sleep and the join would hang.
        stop_ = true;
        if (context_ != nullptr) g_main_context_wakeup(context_);
        thread_.join();
    }
    bool owned() const { return owned_; }
    bool forgeryRefused() const { return forgeryRefused_; }
    int unloaded() const { return unloaded_; }

private:
    static void call(GDBusConnection* bus, const gchar*, const gchar* path, const gchar*, const gchar* method,
                     GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
        auto* self = static_cast<StandInKWin*>(data);
        const std::string name = method;
        if (name == "loadScript") {
            if (self->behaviour_ == Behaviour::silent) {
                // Held, never answered while the test runs.
                self->held_.push_back(G_DBUS_METHOD_INVOCATION(g_object_ref(invocation)));
                return;
            }
            // "&s" borrows the string from parameters, so there is nothing to free; the null skips
            // the second argument, the script's name.
            const gchar* file = nullptr;
            g_variant_get(parameters, "(&s&s)", &file, nullptr);
            std::ifstream in(file);
            // The text is read in full before the reply goes out, so a later run finds it in
            // script_.
            self->script_.assign(std::istreambuf_iterator<char>(in), {});
            // The id must agree with the path registered in serve() and checked under run: 7 gives
            // /Scripting/Script7.
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(i)", 7));
        } else if (name == "run") {
            g_dbus_method_invocation_return_value(invocation, nullptr);
            if (std::string(path) != "/Scripting/Script7") return;
            // Takes destination, object path and interface from the script's own text. For
            // callDBus(":1.5", "/a", "b.c", "Answer" the groups are :1.5, /a and b.c; a script
            // calling another method gets no answer.
            static const std::regex target(R"re(callDBus\("([^"]+)", "([^"]+)", "([^"]+)", "Answer")re");
            std::smatch m;
            if (!std::regex_search(self->script_, m, target)) return;
            if (self->behaviour_ == Behaviour::forgedFirst) {
                // A second connection has its own unique name on the bus, which is what sets this
                // sender apart from the owner of org.kde.KWin.
                GDBusConnection* other = testsupport::connectToBus(Session::shared().busAddress());
                GError* error = nullptr;
                // Waits for the outcome, so the forged call is settled and forgeryRefused_ is set
                // before the real answer is sent. The test thread must be turning its loop
                // meanwhile to handle the call.
                GVariant* reply = g_dbus_connection_call_sync(
                    other, m[1].str().c_str(), m[2].str().c_str(), m[3].str().c_str(), "Answer",
                    g_variant_new("(s)", "forged"), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
                self->forgeryRefused_ = reply == nullptr && error != nullptr;
                if (reply) g_variant_unref(reply);
                if (error) g_error_free(error);
                g_object_unref(other);
            }
            // Sent on the connection that owns org.kde.KWin. Nobody waits for the reply, so this
            // thread is free to serve the unloadScript that follows.
            g_dbus_connection_call(bus, m[1].str().c_str(), m[2].str().c_str(), m[3].str().c_str(), "Answer",
                                   g_variant_new("(s)", "1280 720"), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
                                   nullptr, nullptr);
        } else if (name == "unloadScript") {
            ++self->unloaded_;
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", TRUE));
        }
    }

    void serve() {
        context_ = g_main_context_new();
        // GDBus delivers calls on the context that is thread-default when an object is registered.
        // Without this push before the registrations, they would go to the main loop under test.
        g_main_context_push_thread_default(context_);
        GDBusConnection* bus = testsupport::connectToBus(Session::shared().busAddress());
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(scriptingXml, nullptr);
        static const GDBusInterfaceVTable vtable{&StandInKWin::call, nullptr, nullptr, {}};
        std::vector<guint> registrations;
        if (bus != nullptr) {
            registrations.push_back(g_dbus_connection_register_object(bus, "/Scripting", node->interfaces[0], &vtable,
                                                                      this, nullptr, nullptr));
            registrations.push_back(g_dbus_connection_register_object(bus, "/Scripting/Script7", node->interfaces[1],
                                                                      &vtable, this, nullptr, nullptr));
            // The name is taken after the objects are registered, so whoever sees it on the bus
            // finds them there.
            owned_ = testsupport::ownName(bus, "org.kde.KWin");
        }
        // Set even when the connection failed, or the constructor would wait for ever; the tests
        // check owned() for that case.
        ready_ = true;
        while (!stop_) g_main_context_iteration(context_, TRUE);
        // Held calls are ended while the connection is still open, as the errors travel over it.
        for (GDBusMethodInvocation* invocation : held_)
            g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.Failed", "gone");
        if (bus != nullptr) {
            for (guint registration : registrations) g_dbus_connection_unregister_object(bus, registration);
            g_dbus_connection_close_sync(bus, nullptr, nullptr);
            g_object_unref(bus);
        }
        g_dbus_node_info_unref(node);
        g_main_context_pop_thread_default(context_);
        g_main_context_unref(context_);
    }

    Behaviour behaviour_;
    std::thread thread_;
    GMainContext* context_ = nullptr;
    std::atomic<bool> ready_{false}, stop_{false}, owned_{false}, forgeryRefused_{false};
    std::atomic<int> unloaded_{0};
    // Like held_, touched only on the serving thread, so it needs no lock; the atomics above are
    // what the test thread reads.
    std::string script_;
    std::vector<GDBusMethodInvocation*> held_;
};

TEST(KWinQuestion, AnsweredOnTheMainLoopWhileItTurnsOnlyByKWinItselfAndWithinTheBound) {
    SHELL_NEEDS_BUS();
    struct Case {
        const char* name;
        Behaviour behaviour;
        std::optional<std::string> answer;
    };
    const Case cases[] = {
        {"KWin answers", Behaviour::answers, "1280 720"},
        {"another peer answers first and is refused", Behaviour::forgedFirst, "1280 720"},
        {"KWin never answers", Behaviour::silent, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case and gone at the end of the turn, which frees the bus name for
        // the next one.
        StandInKWin kwin(c.behaviour);
        ASSERT_TRUE(kwin.owned());
        int turns = 0;
        const guint ticker = countLoopTurns(turns);
        bool answered = false;
        std::optional<std::string> answer;
        const auto asked = std::chrono::steady_clock::now();
        auto token = plumi::platform::askKWinLater(
            "workspace.cursorPos.x + ' ' + workspace.cursorPos.y",
            [&](std::optional<std::string> text) {
                answered = true;
                answer = std::move(text);
            },
            400);
        ASSERT_NE(token, nullptr);
        EXPECT_FALSE(answered) << "answered within the call, before the loop turned";
        EXPECT_TRUE(spinUntil([&] { return answered; }, 10));
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
        // The ticker counts into turns, a local of this iteration, so it must go before that does.
        g_source_remove(ticker);
        // A silent KWin must give an empty optional, which is also the starting value; the check
        // on answered above proves that the callback ran.
        EXPECT_EQ(answer, c.answer);
        if (c.behaviour == Behaviour::forgedFirst) {
            EXPECT_TRUE(kwin.forgeryRefused());
        }
        if (c.behaviour == Behaviour::silent) {
            // One bus call's bound; the loop went on meanwhile.
            EXPECT_LT(took, 2.0);
            EXPECT_GE(turns, 20) << "the main loop stood still while KWin was silent";
        } else {
            // The unload may arrive after the answer, so the loop is turned until it is counted.
            EXPECT_TRUE(spinUntil([&] { return kwin.unloaded() == 1; }, 5)) << "the script was left loaded";
        }
    }
}

TEST(KWinQuestion, ADroppedQuestionAnswersNobodyAndStillUnloadsItsScript) {
    SHELL_NEEDS_BUS();
    StandInKWin kwin(Behaviour::answers);
    ASSERT_TRUE(kwin.owned());
    bool answered = false;
    auto token = plumi::platform::askKWinLater(
        "1", [&](std::optional<std::string>) { answered = true; }, 400);
    // Dropped before the loop has turned once, so the question is still open.
    token.reset();
    EXPECT_TRUE(spinUntil([&] { return kwin.unloaded() == 1; }, 5));
    // Checked only after the unload has been seen, when the script has had its whole run and an
    // answer had its chance to arrive.
    EXPECT_FALSE(answered);
}

}  // namespace kwinquestion
