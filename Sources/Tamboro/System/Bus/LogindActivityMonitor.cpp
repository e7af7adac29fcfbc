/*
 * Tracks whether the session is locked and the system is going to sleep, from logind over D-Bus,
 * and passes on the display state from X11. The constructor connects, finds the session,
 * subscribes to signals and then reads the current lock state once. From then on the signal
 * callbacks write into a shared Flags object, and the getters merely read it, without any bus
 * traffic. With no bus both flags stay false, and with no session sleep is still followed.
 */
#include "Tamboro/System/Bus/LogindActivityMonitor.hpp"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "Tamboro/System/Bus/GLibHandles.hpp"
#include "Tamboro/System/X11/X11Desktop.hpp"

namespace plumi {

namespace {
constexpr const char* logind = "org.freedesktop.login1";
constexpr const char* managerPath = "/org/freedesktop/login1";
constexpr const char* managerInterface = "org.freedesktop.login1.Manager";
constexpr const char* sessionInterface = "org.freedesktop.login1.Session";

// Gives an empty string for a missing reply, so callers can try the next lookup. "&o" borrows the
// text from the reply, hence the copy into a string before the reply goes.
std::string objectPath(const VariantPtr& reply) {
    if (!reply) return {};
    const char* path = nullptr;
    g_variant_get(reply.get(), "(&o)", &path);
    return path ? path : "";
}

// Our session: the one the environment names, else the one this process runs
// in, else the user's graphical session.
std::string findSession(GDBusConnection* bus) {
    // A variable that is set but empty counts as unset. An id that logind does not resolve to a
    // path falls through to the lookup by process.
    if (const char* id = std::getenv("XDG_SESSION_ID"); id && *id) {
        auto path = objectPath(
            callMethod(bus, logind, managerPath, managerInterface, "GetSession", g_variant_new("(s)", id), "(o)"));
        if (!path.empty()) return path;
    }
    auto path = objectPath(callMethod(bus, logind, managerPath, managerInterface, "GetSessionByPID",
                                      g_variant_new("(u)", static_cast<guint32>(getpid())), "(o)"));
    if (!path.empty()) return path;
    auto user = objectPath(callMethod(bus, logind, managerPath, managerInterface, "GetUser",
                                      g_variant_new("(u)", static_cast<guint32>(getuid())), "(o)"));
    if (user.empty()) return {};
    // Display is a property of the user object, so the reply wraps it in a variant that must be
    // opened before its (so) pair can be read.
    auto display = callMethod(bus, logind, user.c_str(), "org.freedesktop.DBus.Properties", "Get",
                              g_variant_new("(ss)", "org.freedesktop.login1.User", "Display"), "(v)");
    if (!display) return {};
    GVariant* inner = nullptr;
    g_variant_get(display.get(), "(v)", &inner);
    VariantPtr value(inner);
    if (!value || !g_variant_is_of_type(value.get(), G_VARIANT_TYPE("(so)"))) return {};
    const char* sessionId = nullptr;
    const char* sessionPath = nullptr;
    g_variant_get(value.get(), "(&s&o)", &sessionId, &sessionPath);
    // The id decides whether there is a session: a D-Bus object path can never be empty, so the
    // path alone cannot say "none".
    return sessionId && *sessionId && sessionPath ? sessionPath : "";
}
}  // namespace

namespace {
// The flags the signals write. Each subscription keeps them alive itself: a
// signal already queued may still be delivered after unsubscribing.
struct Flags {
    bool screenLocked = false;
    bool systemAsleep = false;
};
using SharedFlags = std::shared_ptr<Flags>;
// The user data is a heap-allocated shared_ptr, hence the two dereferences: one for the pointer
// GLib hands back, one for the shared_ptr.
Flags& flagsOf(gpointer data) { return **static_cast<SharedFlags*>(data); }
}  // namespace

struct LogindActivityMonitor::Impl {
    BusConnection bus;
    std::shared_ptr<X11Desktop> displays;
    std::string session;
    SharedFlags flags = std::make_shared<Flags>();
    std::vector<guint> subscriptions;

    void subscribe(const char* interface, const char* member, const char* path, GDBusSignalCallback callback) {
        // Every subscription gets its own heap copy of the shared_ptr. GLib runs the deleter once
        // the subscription is gone and no callback can need the data, so the flags may outlive
        // Impl.
        subscriptions.push_back(g_dbus_connection_signal_subscribe(
            bus.get(), logind, interface, member, path, nullptr, G_DBUS_SIGNAL_FLAGS_NONE, callback,
            new SharedFlags(flags), [](gpointer data) { delete static_cast<SharedFlags*>(data); }));
    }

    static void onLock(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*,
                       gpointer self) {
        flagsOf(self).screenLocked = true;
    }
    static void onUnlock(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*,
                         gpointer self) {
        flagsOf(self).screenLocked = false;
    }
    static void onSleep(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                        gpointer self) {
        // Checked first because g_variant_get requires the format to match the value's type.
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) return;
        gboolean going = FALSE;
        g_variant_get(parameters, "(b)", &going);
        // True announces that sleep is coming, false that the system has resumed.
        flagsOf(self).systemAsleep = going;
    }
    static void onProperties(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                             GVariant* parameters, gpointer self) {
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sa{sv}as)"))) return;
        const char* interface = nullptr;
        GVariant* changed = nullptr;
        // "&s" borrows the name, while "@a{sv}" returns a new reference that changedProps then
        // owns. The null skips the list of invalidated names.
        g_variant_get(parameters, "(&s@a{sv}@as)", &interface, &changed, nullptr);
        VariantPtr changedProps(changed);
        if (!interface || std::strcmp(interface, sessionInterface) != 0) return;
        gboolean hint = FALSE;
        // A change that does not include LockedHint leaves the flag alone. Lock, Unlock and this
        // hint write the same flag, so the latest to arrive wins.
        if (g_variant_lookup(changedProps.get(), "LockedHint", "b", &hint)) flagsOf(self).screenLocked = hint;
    }
};

LogindActivityMonitor::LogindActivityMonitor(const std::string& busAddress, std::shared_ptr<X11Desktop> displays)
    : impl_(std::make_unique<Impl>()) {
    // Stored before the early returns, so displaysAsleep() works without a bus too.
    impl_->displays = std::move(displays);
    impl_->bus = connectSystemBus(busAddress);
    if (!impl_->bus) return;
    impl_->session = findSession(impl_->bus.get());
    // Comes from the manager, not a session, so it is subscribed before the check for an empty
    // session.
    impl_->subscribe(managerInterface, "PrepareForSleep", managerPath, Impl::onSleep);
    if (impl_->session.empty()) return;
    const char* session = impl_->session.c_str();
    // These subscriptions precede the LockedHint read below. In the reverse order, a change
    // between the read and the subscription would be missed.
    impl_->subscribe(sessionInterface, "Lock", session, Impl::onLock);
    impl_->subscribe(sessionInterface, "Unlock", session, Impl::onUnlock);
    impl_->subscribe("org.freedesktop.DBus.Properties", "PropertiesChanged", session, Impl::onProperties);
    // The real state now, not "unlocked" blindly.
    if (auto reply = callMethod(impl_->bus.get(), logind, session, "org.freedesktop.DBus.Properties", "Get",
                                g_variant_new("(ss)", sessionInterface, "LockedHint"), "(v)")) {
        GVariant* inner = nullptr;
        g_variant_get(reply.get(), "(v)", &inner);
        VariantPtr value(inner);
        if (value && g_variant_is_of_type(value.get(), G_VARIANT_TYPE_BOOLEAN))
            impl_->flags->screenLocked = g_variant_get_boolean(value.get());
    }
}

LogindActivityMonitor::~LogindActivityMonitor() {
    // Without a bus the list is empty, so the null connection is not touched here.
    for (guint id : impl_->subscriptions) g_dbus_connection_signal_unsubscribe(impl_->bus.get(), id);
}

bool LogindActivityMonitor::screenLocked() const { return impl_->flags->screenLocked; }
bool LogindActivityMonitor::displaysAsleep() const { return impl_->displays && impl_->displays->displaysAsleep(); }
bool LogindActivityMonitor::systemAsleep() const { return impl_->flags->systemAsleep; }
const std::string& LogindActivityMonitor::sessionPath() const { return impl_->session; }

}  // namespace plumi
