#include "Platform/Shell/KWinScript.hpp"

#include <gio/gio.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "Platform/Handles.hpp"
#include "Platform/Shell/BusCallWithin.hpp"
#include "Platform/Shell/SessionBus.hpp"
#include "Platform/Shell/SystemClock.hpp"

namespace plumi::platform {

namespace {

constexpr const char* answerInterface = "app.tamboro.KWinAnswer";
constexpr const char* answerXml =
    "<node><interface name='app.tamboro.KWinAnswer'>"
    "<method name='Answer'><arg type='s' name='text' direction='in'/></method>"
    "</interface></node>";

struct Question {
    std::string kwin;  // the unique name that owns org.kde.KWin
    std::optional<std::string> answer;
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
    g_variant_get(parameters, "(&s)", &text);
    question->answer = text != nullptr ? text : "";
    g_dbus_method_invocation_return_value(invocation, nullptr);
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

GVariant* callKWin(GDBusConnection* bus, const std::string& path, const char* interface, const char* method,
                   GVariant* parameters, const GVariantType* reply, int timeoutMs) {
    return callWithin(bus, {.service = "org.kde.KWin", .path = path.c_str(), .interface = interface, .name = method},
                      parameters, reply, timeoutMs);
}

}  // namespace

std::optional<std::string> askKWin(const std::string& expression, int timeoutMs) {
    GObjectHandle<GDBusConnection> bus = sessionBus();
    const char* self = bus ? g_dbus_connection_get_unique_name(bus.get()) : nullptr;
    if (self == nullptr) return std::nullopt;
    Question question;
    if (GVariant* owner = callWithin(bus.get(),
                                     {.service = "org.freedesktop.DBus",
                                      .path = "/org/freedesktop/DBus",
                                      .interface = "org.freedesktop.DBus",
                                      .name = "GetNameOwner"},
                                     g_variant_new("(s)", "org.kde.KWin"), G_VARIANT_TYPE("(s)"), timeoutMs)) {
        const gchar* name = nullptr;
        g_variant_get(owner, "(&s)", &name);
        question.kwin = name != nullptr ? name : "";
        g_variant_unref(owner);
    }
    if (question.kwin.empty()) return std::nullopt;

    static unsigned asked = 0;
    ++asked;
    const std::string path = "/app/tamboro/KWinAnswer" + std::to_string(asked);
    const std::string plugin = "tamboro-" + std::to_string(::getpid()) + "-" + std::to_string(asked);
    ScriptFolder folder;
    if (folder.path().empty()) return std::nullopt;
    const std::filesystem::path file = folder.path() / "ask.js";
    {
        std::ofstream out(file);
        out << "callDBus(\"" << self << "\", \"" << path << "\", \"" << answerInterface << "\", \"Answer\", String("
            << expression << "));\n";
        if (!out) return std::nullopt;
    }

    // KWin's call arrives on a context of this question's own, waited on
    // below, never on the app's main loop.
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    std::unique_ptr<GDBusNodeInfo, FreeNodeInfo> info(g_dbus_node_info_new_for_xml(answerXml, nullptr));
    const GDBusInterfaceVTable vtable{
        .method_call = answered, .get_property = nullptr, .set_property = nullptr, .padding = {}};
    const guint registered = info ? g_dbus_connection_register_object(bus.get(), path.c_str(), info->interfaces[0],
                                                                      &vtable, &question, nullptr, nullptr)
                                  : 0;
    if (registered != 0) {
        if (GVariant* loaded = callKWin(bus.get(), "/Scripting", "org.kde.kwin.Scripting", "loadScript",
                                        g_variant_new("(ss)", file.c_str(), plugin.c_str()), G_VARIANT_TYPE("(i)"),
                                        timeoutMs)) {
            gint32 id = -1;
            g_variant_get(loaded, "(i)", &id);
            g_variant_unref(loaded);
            // KWin 5 puts a loaded script at /<id>, KWin 6 at /Scripting/Script<id>.
            GVariant* ran = nullptr;
            for (const std::string& at :
                 {std::string("/") + std::to_string(id), std::string("/Scripting/Script") + std::to_string(id)})
                if (id >= 0 && ran == nullptr)
                    ran = callKWin(bus.get(), at, "org.kde.kwin.Script", "run", nullptr, G_VARIANT_TYPE_UNIT,
                                   timeoutMs);
            if (ran != nullptr) {
                g_variant_unref(ran);
                const Deadline deadline(timeoutMs / 1000.0);
                while (!question.answer && !deadline.passed())
                    if (!g_main_context_iteration(context, FALSE)) g_usleep(1000);
            }
            if (GVariant* gone = callKWin(bus.get(), "/Scripting", "org.kde.kwin.Scripting", "unloadScript",
                                          g_variant_new("(s)", plugin.c_str()), G_VARIANT_TYPE("(b)"), timeoutMs))
                g_variant_unref(gone);
        }
        g_dbus_connection_unregister_object(bus.get(), registered);
    }
    // A call that came after the wait is answered by nobody and dropped here.
    while (g_main_context_iteration(context, FALSE)) {
    }
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    return question.answer;
}

}  // namespace plumi::platform
