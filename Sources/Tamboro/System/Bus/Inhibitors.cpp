/*
 * Collects the idle inhibitors that logind and the session manager report, and turns both
 * services' replies into one record type. The constructor connects the buses and sets up one
 * presence flag per service, which bus name watches then keep current. Each query reads its
 * service's flag first and makes no call while it is false. After that a deadline separates a
 * service that answered, even with an error, from one that ran out of time: the first gives a
 * list, perhaps empty, the second gives nothing.
 */
#include "Tamboro/System/Bus/Inhibitors.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/Shell/SystemClock.hpp"

namespace plumi {

namespace {
// Tested as a bit, since a value may carry others too: 12 & 8 is non-zero and passes, 4 & 8 is
// zero and does not.
constexpr guint32 gnomeIdleFlag = 8;

bool inhibitsIdle(const char* what) {
    // A colon-separated list such as "sleep:idle".
    std::string list = what ? what : "";
    std::size_t start = 0;
    // Whole entries are compared, so "idle" inside a longer word does not match. For "sleep:idle"
    // the pieces are 0 to 5 and 6 to 10; without a match, start becomes 11, past the size of 10,
    // and the loop ends.
    while (start <= list.size()) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        if (list.compare(start, end - start, "idle") == 0) return true;
        start = end + 1;
    }
    return false;
}

// A call that came back with nothing as its time ran out gave up waiting;
// one that came back sooner met an error, which is the service's answer.
bool timeRanOut(const platform::Deadline& deadline) { return deadline.secondsLeft() < 0.01; }

constexpr const char* logind = "org.freedesktop.login1";
constexpr const char* sessionManager = "org.gnome.SessionManager";
}  // namespace

Inhibitors::Inhibitors(const std::string& systemBusAddress, bool useSessionBus)
    : system_(connectSystemBus(systemBusAddress)), session_(useSessionBus ? connectSessionBus() : nullptr) {
    follow(system_.get(), logind, logindThere_, logindWatch_);
    follow(session_.get(), sessionManager, sessionManagerThere_, sessionManagerWatch_);
}

// The watches hold the addresses of the flags, so they are ended here, before the members are
// destroyed. An id of 0 means no watch was made.
Inhibitors::~Inhibitors() {
    for (unsigned watch : {logindWatch_, sessionManagerWatch_})
        if (watch != 0) g_bus_unwatch_name(watch);
}

// Asks once directly, so the flag is right before the main loop first runs; the watch then updates
// it. Without a bus the flag stays false and the id 0. The flag's address goes to the callbacks,
// so it must stay put while the watch lives.
void Inhibitors::follow(GDBusConnection* bus, const char* name, std::atomic<bool>& there, unsigned& watch) {
    if (bus == nullptr) return;
    there = nameHasOwner(bus, name);
    watch = g_bus_watch_name_on_connection(
        bus, name, G_BUS_NAME_WATCHER_FLAGS_NONE,
        +[](GDBusConnection*, const gchar*, const gchar*, gpointer flag) {
            static_cast<std::atomic<bool>*>(flag)->store(true);
        },
        +[](GDBusConnection*, const gchar*, gpointer flag) { static_cast<std::atomic<bool>*>(flag)->store(false); },
        &there, nullptr);
}

// A service that timed out counts as empty here. The two are asked in turn, each with its own
// default wait, so the waits can add up.
std::vector<IdleInhibitor> Inhibitors::idleInhibitors() {
    std::vector<IdleInhibitor> result = logindInhibitors().value_or(std::vector<IdleInhibitor>{});
    for (auto& inhibitor : sessionManagerInhibitors().value_or(std::vector<IdleInhibitor>{}))
        result.push_back(std::move(inhibitor));
    return result;
}

std::optional<std::vector<IdleInhibitor>> Inhibitors::logindInhibitors(int timeoutMs) {
    std::vector<IdleInhibitor> result;
    if (!logindThere_) return result;
    const platform::Deadline deadline(timeoutMs / 1000.0);
    auto reply = callMethod(system_.get(), logind, "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                            "ListInhibitors", nullptr, "(a(ssssuu))", timeoutMs);
    // An error is logind's answer; only the time running out is none.
    if (!reply) return timeRanOut(deadline) ? std::nullopt : std::optional(result);
    GVariantIter* iter = nullptr;
    g_variant_get(reply.get(), "(a(ssssuu))", &iter);
    const char *what, *who, *why, *mode;
    guint32 uid, pid;
    // The "&s" strings point into the reply, which must outlive the loop; the record keeps its own
    // copies.
    while (g_variant_iter_next(iter, "(&s&s&s&suu)", &what, &who, &why, &mode, &uid, &pid)) {
        if (!inhibitsIdle(what)) continue;
        // Clearing the top bit keeps the pid from turning negative: 0xffffffff becomes 0x7fffffff.
        result.push_back({who, why, static_cast<pid_t>(pid & 0x7fffffff), std::nullopt});
    }
    g_variant_iter_free(iter);
    return result;
}

std::optional<std::vector<IdleInhibitor>> Inhibitors::sessionManagerInhibitors(int timeoutMs) {
    std::vector<IdleInhibitor> result;
    if (!sessionManagerThere_) return result;
    // The list and then three questions per inhibitor share the one wait.
    const platform::Deadline deadline(timeoutMs / 1000.0);
    const auto ask = [&](const char* path, const char* interface, const char* method, const char* replyType) {
        // After 180 ms of a 500 ms wait, about 320 are left. Rounding up and the floor of 1 keep
        // the timeout positive even when the time is spent.
        const int left = static_cast<int>(std::ceil(deadline.secondsLeft() * 1000));
        return callMethod(session_.get(), sessionManager, path, interface, method, nullptr, replyType,
                          std::max(left, 1));
    };
    auto reply = ask("/org/gnome/SessionManager", "org.gnome.SessionManager", "GetInhibitors", "(ao)");
    if (!reply) return timeRanOut(deadline) ? std::nullopt : std::optional(result);
    GVariantIter* iter = nullptr;
    g_variant_get(reply.get(), "(ao)", &iter);
    const char* path = nullptr;
    bool gaveUp = false;
    while (!gaveUp && g_variant_iter_next(iter, "&o", &path)) {
        const char* interface = "org.gnome.SessionManager.Inhibitor";
        auto flags = ask(path, interface, "GetFlags", "(u)");
        // An inhibitor gone since the list was read is skipped.
        if (!flags) {
            gaveUp = timeRanOut(deadline);
            continue;
        }
        guint32 value = 0;
        g_variant_get(flags.get(), "(u)", &value);
        if (!(value & gnomeIdleFlag)) continue;
        auto app = ask(path, interface, "GetAppId", "(s)");
        auto reason = ask(path, interface, "GetReason", "(s)");
        // A missing id or reason with time to spare leaves that text empty and keeps the
        // inhibitor.
        if ((!app || !reason) && timeRanOut(deadline)) {
            gaveUp = true;
            continue;
        }
        const char* appId = "";
        const char* why = "";
        if (app) g_variant_get(app.get(), "(&s)", &appId);
        if (reason) g_variant_get(reason.get(), "(&s)", &why);
        std::string id = appId;
        // Cuts the 8 characters of the suffix: "player.desktop" becomes "player".
        if (id.ends_with(".desktop")) id.resize(id.size() - 8);
        result.push_back({id, why, 0, id.empty() ? std::nullopt : std::optional<std::string>(id)});
    }
    g_variant_iter_free(iter);
    if (gaveUp) return std::nullopt;
    return result;
}

}  // namespace plumi
