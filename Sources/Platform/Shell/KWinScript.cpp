/*
 * Puts a JavaScript expression to KWin over the session bus and hands back the text it sends.
 * askKWinLater starts a LaterQuestion, which finds KWin's owner on the bus, writes a script,
 * registers an object to be called back on, then has KWin load and run the script. Each step
 * starts from the reply to the one before, and a step that cannot go on ends in `finish`, which
 * answers the caller and unloads a loaded script. The question owns itself meanwhile; the caller's
 * token only decides whether the answer is still wanted.
 */
#include "Platform/Shell/KWinScript.hpp"

#include <gio/gio.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "Platform/Handles.hpp"
#include "Platform/Shell/SessionBus.hpp"

namespace plumi::platform {

namespace {

constexpr const char* answerInterface = "app.tamboro.KWinAnswer";
// The interface name here must stay equal to answerInterface: the object is registered from this
// XML, while the script calls it by the constant.
constexpr const char* answerXml =
    "<node><interface name='app.tamboro.KWinAnswer'>"
    "<method name='Answer'><arg type='s' name='text' direction='in'/></method>"
    "</interface></node>";

// Handed to `answered` as its user data, so it must outlive the object's registration on the bus.
struct Question {
    std::string kwin;  // the unique name that owns org.kde.KWin
    std::optional<std::string> answer;
    std::function<void()> arrived;  // called once the answer is in
};

void answered(GDBusConnection*, const gchar* sender, const gchar*, const gchar*, const gchar* method,
              GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
    auto* question = static_cast<Question*>(data);
    // Any peer on the bus may call: only KWin's answer counts.
    if (sender == nullptr || question->kwin != sender || g_strcmp0(method, "Answer") != 0) {
        g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.AccessDenied",
                                                   "Only KWin answers here");
        return;
    }
    const gchar* text = nullptr;
    // `&s` lends a string that belongs to `parameters`; the assignment below copies it. An empty
    // text is still an answer, unlike an unset optional.
    g_variant_get(parameters, "(&s)", &text);
    question->answer = text != nullptr ? text : "";
    // The reply goes out before `arrived` runs, because that ends the question and unregisters the
    // object being called.
    g_dbus_method_invocation_return_value(invocation, nullptr);
    if (question->arrived) question->arrived();
}

struct FreeNodeInfo {
    void operator()(GDBusNodeInfo* info) const { g_dbus_node_info_unref(info); }
};

// A folder of this process's own for the script file, gone with it.
class ScriptFolder {
public:
    ScriptFolder() {
        GError* raw = nullptr;
        GString made(g_dir_make_tmp("tamboro-kwin-XXXXXX", &raw));
        GErrorHandle error(raw);
        // On failure the path stays empty, which `owned` checks before it writes anything.
        if (made) path_ = made.get();
    }
    ~ScriptFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    ScriptFolder(const ScriptFolder&) = delete;
    ScriptFolder& operator=(const ScriptFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The script that sends the expression's text back to `self` at `path`.
bool writeScript(const std::filesystem::path& file, const char* self, const std::string& path,
                 const std::string& expression) {
    std::ofstream out(file);
    // String() turns any result into text, to fit the one string argument of Answer. The line
    // written looks like callDBus(":1.42", "/app/tamboro/KWinAnswer1", "app.tamboro.KWinAnswer",
    // "Answer", String(...)).
    out << "callDBus(\"" << self << "\", \"" << path << "\", \"" << answerInterface << "\", \"Answer\", String("
        << expression << "));\n";
    return bool(out);
}

// A number per question keeps the object paths and plugin names of questions under way at once
// apart. The counter has no lock, so it relies on the main thread rule.
unsigned nextQuestion() {
    static unsigned asked = 0;
    return ++asked;
}

// One question put to KWin without waiting: each step runs when the bus
// answers the one before, on the main loop. It keeps itself alive until it
// has cleaned up after itself, whether or not anybody still wants the answer.
class LaterQuestion final : public std::enable_shared_from_this<LaterQuestion> {
public:
    LaterQuestion(std::string expression, std::function<void(std::optional<std::string>)> answer, int timeoutMs)
        : expression_(std::move(expression)), answer_(std::move(answer)), timeoutMs_(timeoutMs) {}
    LaterQuestion(const LaterQuestion&) = delete;
    LaterQuestion& operator=(const LaterQuestion&) = delete;
    ~LaterQuestion() {
        if (timer_ != 0) g_source_remove(timer_);
        if (registered_ != 0) g_dbus_connection_unregister_object(bus_.get(), registered_);
    }

    void start() {
        // A deliberate cycle: the object holds itself until `finish` moves this reference out. It
        // needs an owning shared_ptr to exist already, so it cannot be done in the constructor.
        self_ = shared_from_this();
        bus_ = sessionBus();
        const char* unique = bus_ ? g_dbus_connection_get_unique_name(bus_.get()) : nullptr;
        if (unique == nullptr) {
            // Answered on the loop as every other outcome is, never within the ask.
            timer_ = g_idle_add(&LaterQuestion::finishOnLoop, this);
            return;
        }
        unique_ = unique;
        call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetNameOwner",
             g_variant_new("(s)", "org.kde.KWin"), G_VARIANT_TYPE("(s)"), &LaterQuestion::owned);
    }

    // The caller no longer wants the answer.
    void drop() { answer_ = nullptr; }

private:
    using Step = void (LaterQuestion::*)(GVariant* reply);

    // The loop's source that answers: the question is over, the source with it.
    static gboolean finishOnLoop(gpointer data) {
        auto* question = static_cast<LaterQuestion*>(data);
        // Cleared first, since returning G_SOURCE_REMOVE already ends this source and `finish`
        // would otherwise remove it too. `finish` may free the question, so it is not touched
        // afterwards.
        question->timer_ = 0;
        question->finish();
        return G_SOURCE_REMOVE;
    }

    // Carried through each bus call, so the question lives until the reply is handled even after
    // self_ is gone, as it is during the unload.
    struct Pending {
        std::shared_ptr<LaterQuestion> question;
        Step step;
    };

    void call(const char* service, const std::string& path, const char* interface, const char* method,
              GVariant* parameters, const GVariantType* reply, Step step) {
        // timeoutMs_ bounds each call by itself, not the whole question: at 1000, the owner
        // lookup, the load, two tries at running and the wait for the answer can add up to about
        // five seconds.
        g_dbus_connection_call(
            bus_.get(), service, path.c_str(), interface, method, parameters, reply, G_DBUS_CALL_FLAGS_NONE, timeoutMs_,
            nullptr,
            +[](GObject* bus, GAsyncResult* result, gpointer data) {
                std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
                // Null when the call failed or timed out, so steps must expect it. The step only
                // borrows the reply, which is released right after.
                GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, nullptr);
                ((*pending->question).*(pending->step))(reply);
                if (reply != nullptr) g_variant_unref(reply);
            },
            new Pending{shared_from_this(), step});
    }

    void owned(GVariant* reply) {
        if (reply == nullptr) return finish();
        const gchar* name = nullptr;
        g_variant_get(reply, "(&s)", &name);
        // The unique name, such as ":1.7", is kept because messages carry that as their sender,
        // never "org.kde.KWin".
        question_.kwin = name != nullptr ? name : "";
        if (question_.kwin.empty() || folder_.path().empty()) return finish();
        const unsigned asked = nextQuestion();
        path_ = "/app/tamboro/KWinAnswer" + std::to_string(asked);
        // The process id keeps the name apart from those of other processes: the third question of
        // process 4321 is "tamboro-4321-3", answered at "/app/tamboro/KWinAnswer3".
        plugin_ = "tamboro-" + std::to_string(::getpid()) + "-" + std::to_string(asked);
        const std::filesystem::path file = folder_.path() / "ask.js";
        if (!writeScript(file, unique_.c_str(), path_, expression_)) return finish();
        std::unique_ptr<GDBusNodeInfo, FreeNodeInfo> info(g_dbus_node_info_new_for_xml(answerXml, nullptr));
        const GDBusInterfaceVTable vtable{
            .method_call = answered, .get_property = nullptr, .set_property = nullptr, .padding = {}};
        // A bare `this` will do: `finish` clears this function and unregisters the object before
        // it gives up self_.
        question_.arrived = [this] { finish(); };
        // Registered before the script is loaded, so the object is there whenever the script
        // calls. GDBus copies the vtable and takes its own reference to the interface, so both
        // locals may go when this step ends.
        registered_ = info ? g_dbus_connection_register_object(bus_.get(), path_.c_str(), info->interfaces[0], &vtable,
                                                               &question_, nullptr, nullptr)
                           : 0;
        if (registered_ == 0) return finish();
        call("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "loadScript",
             g_variant_new("(ss)", file.c_str(), plugin_.c_str()), G_VARIANT_TYPE("(i)"), &LaterQuestion::loaded);
    }

    void loaded(GVariant* reply) {
        if (reply == nullptr) return finish();
        // Set before the id is looked at, so a negative id still leads to an unload in `finish`.
        loaded_ = true;
        g_variant_get(reply, "(i)", &id_);
        if (id_ < 0) return finish();
        // KWin 5 puts a loaded script at /<id>, KWin 6 at /Scripting/Script<id>.
        call("org.kde.KWin", "/" + std::to_string(id_), "org.kde.kwin.Script", "run", nullptr, G_VARIANT_TYPE_UNIT,
             &LaterQuestion::ranOld);
    }

    void ranOld(GVariant* reply) {
        // No reply is taken to mean the other path layout: for id 5, "/5" is tried first and then
        // "/Scripting/Script5".
        if (reply != nullptr) return waitForAnswer();
        call("org.kde.KWin", "/Scripting/Script" + std::to_string(id_), "org.kde.kwin.Script", "run", nullptr,
             G_VARIANT_TYPE_UNIT, &LaterQuestion::ran);
    }

    void ran(GVariant* reply) {
        if (reply == nullptr) return finish();
        waitForAnswer();
    }

    void waitForAnswer() {
        // The script's answer can overtake the reply to `run`. The question is then already
        // finished and must not start a timer.
        if (question_.answer || done_) return finish();
        timer_ = g_timeout_add(guint(std::max(timeoutMs_, 0)), &LaterQuestion::finishOnLoop, this);
    }

    // Answers the caller once, then unloads the script and lets go.
    void finish() {
        // The answer, the timer and a failed call can each lead here; the first to come settles
        // the outcome and later ones do nothing.
        if (done_) return;
        done_ = true;
        if (timer_ != 0) g_source_remove(std::exchange(timer_, 0));
        if (registered_ != 0) g_dbus_connection_unregister_object(bus_.get(), std::exchange(registered_, 0));
        question_.arrived = nullptr;
        // Moved out before it is called, so a caller that drops its token inside the callback does
        // not destroy the function while it runs. After a drop it is empty and nobody is called.
        if (auto answer = std::exchange(answer_, nullptr)) answer(question_.answer);
        // Ends the cycle but keeps the object alive to the end of this function, long enough for
        // the unload call to take its own reference.
        std::shared_ptr<LaterQuestion> keep = std::move(self_);
        if (!loaded_) return;
        // The last step: the script goes whatever KWin says to it.
        call("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "unloadScript",
             g_variant_new("(s)", plugin_.c_str()), G_VARIANT_TYPE("(b)"), &LaterQuestion::unloaded);
    }

    // The reply does not matter, but waiting for it does: the call's Pending holds the last
    // reference, and the script folder is deleted with the question.
    void unloaded(GVariant*) {}

    std::string expression_;
    std::function<void(std::optional<std::string>)> answer_;
    int timeoutMs_;
    std::shared_ptr<LaterQuestion> self_;
    GObjectHandle<GDBusConnection> bus_;
    std::string unique_, path_, plugin_;
    ScriptFolder folder_;
    Question question_;
    guint registered_ = 0;
    guint timer_ = 0;
    gint32 id_ = -1;
    bool loaded_ = false;
    bool done_ = false;
};

}  // namespace

std::shared_ptr<void> askKWinLater(const std::string& expression,
                                   std::function<void(std::optional<std::string>)> answer, int timeoutMs) {
    auto question = std::make_shared<LaterQuestion>(expression, std::move(answer), timeoutMs);
    question->start();
    // The token: the question goes on without it, answering nobody.
    struct Asked {
        // Weak, so that a token kept for long does not keep a finished question and its folder;
        // the lock then yields null and there is nothing to drop.
        std::weak_ptr<LaterQuestion> question;
        ~Asked() {
            if (auto asked = question.lock()) asked->drop();
        }
    };
    auto token = std::make_shared<Asked>();
    token->question = question;
    return token;
}

}  // namespace plumi::platform
