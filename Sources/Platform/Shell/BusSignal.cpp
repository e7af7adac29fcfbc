/*
 * Sends and hears text signals over the session bus. A dotted name is split and checked first, and
 * the text gets the same UTF-8 mending on the sending and the listening side, so equal inputs
 * match as the first argument. Sending emits the signal and then blocks for a bounded flush.
 * Listening subscribes in the constructor, unpacks what arrives in a static callback and
 * unsubscribes in the destructor.
 */
#include "Platform/Shell/BusSignal.hpp"

#include "Platform/Shell/SessionBus.hpp"
#include "Platform/Shell/SystemClock.hpp"

#include <memory>

namespace plumi::platform {

namespace {

// How long a sender waits for its signal to leave.
constexpr int flushDeadlineMs = 2000;

// Held by shared pointer from both the waiting loop and the pending callback, so neither frees it
// while the other may still use it.
struct Flush {
    bool done = false;
    bool flushed = false;
};

void flushed(GObject* bus, GAsyncResult* result, gpointer data) {
    auto* flush = static_cast<std::shared_ptr<Flush>*>(data);
    GError* raw = nullptr;
    (*flush)->flushed = g_dbus_connection_flush_finish(G_DBUS_CONNECTION(bus), result, &raw) != FALSE;
    GErrorHandle error(raw);
    (*flush)->done = true;
    delete flush;
}

// Sends what is queued and waits at most `deadlineMs`, on a private main
// context: a bus that stops reading never holds the sender.
bool flushWithin(GDBusConnection* bus, int deadlineMs) {
    GMainContext* context = g_main_context_new();
    // GIO delivers the flush callback to the context that is the thread's default when the flush
    // starts, so this push must come first. Iterating that context alone runs none of the main
    // loop's handlers during the wait.
    g_main_context_push_thread_default(context);
    GCancellable* cancellable = g_cancellable_new();
    auto flush = std::make_shared<Flush>();
    g_dbus_connection_flush(bus, cancellable, &flushed, new std::shared_ptr<Flush>(flush));
    const Deadline deadline(deadlineMs / 1000.0);
    // Iterating without blocking, with a 2 ms sleep when idle, keeps the deadline checked; a
    // blocking iteration could sleep past it.
    while (!flush->done && !deadline.passed())
        if (!g_main_context_iteration(context, FALSE)) g_usleep(2000);
    if (!flush->done) g_cancellable_cancel(cancellable);
    g_object_unref(cancellable);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    return flush->done && flush->flushed;
}

}  // namespace

std::optional<BusSignalName> BusSignalName::parse(std::string_view dotted) {
    // Splits at the last dot: "a.b.c" gives interface "a.b", member "c" and path "/a/b". "c", ".c"
    // and "a." are refused here, while "a.c" fails the check below, because an interface name
    // needs a dot of its own.
    const auto dot = dotted.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == dotted.size()) return std::nullopt;
    BusSignalName name{std::string(dotted.substr(0, dot)), std::string(dotted.substr(dot + 1)), "/"};
    for (char c : name.interface) name.objectPath += c == '.' ? '/' : c;
    if (!g_dbus_is_interface_name(name.interface.c_str()) || !g_dbus_is_member_name(name.member.c_str()) ||
        !g_variant_is_object_path(name.objectPath.c_str()))
        return std::nullopt;
    return name;
}

std::string busText(const std::string& text) {
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return text;
    GString valid(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
    return valid.get();
}

bool postBusSignal(std::string_view dottedName, const std::string& text, const std::vector<std::string>& extra) {
    const auto name = BusSignalName::parse(dottedName);
    if (!name) return false;
    auto bus = sessionBus();
    if (!bus) return false;
    const std::string body = busText(text);
    GVariant* parameters = nullptr;
    if (extra.empty()) {
        parameters = g_variant_new("(s)", body.c_str());
    } else {
        // The text stays the first argument, so listeners still match on it.
        GVariantBuilder list;
        g_variant_builder_init(&list, G_VARIANT_TYPE("as"));
        for (const std::string& item : extra) g_variant_builder_add(&list, "s", busText(item).c_str());
        parameters = g_variant_new("(sas)", body.c_str(), &list);
    }
    GError* raw = nullptr;
    // A null destination makes it a broadcast. The call takes over the floating `parameters` and
    // only queues the message, so success here does not yet mean that it left.
    const bool sent = g_dbus_connection_emit_signal(bus.get(), nullptr, name->objectPath.c_str(),
                                                    name->interface.c_str(), name->member.c_str(), parameters,
                                                    &raw) != FALSE;
    GErrorHandle error(raw);
    if (!sent) return false;
    // Delivered at once: the caller usually exits right after.
    return flushWithin(bus.get(), flushDeadlineMs);
}

BusSignalListener::BusSignalListener(std::string_view dottedName, const std::string& text,
                                     std::function<void(const std::vector<std::string>& extra)> heard)
    : heard_(std::move(heard)) {
    const auto name = BusSignalName::parse(dottedName);
    if (!name) return;
    bus_ = sessionBus();
    if (!bus_) return;
    const std::string body = busText(text);
    // `this` goes in as a bare pointer, so the listener must stay at one address until it
    // unsubscribes. After an early return above the id stays 0, which marks it as not listening.
    subscription_ = g_dbus_connection_signal_subscribe(
        bus_.get(), nullptr, name->interface.c_str(), name->member.c_str(), name->objectPath.c_str(), body.c_str(),
        G_DBUS_SIGNAL_FLAGS_NONE, &BusSignalListener::received, this, nullptr);
}

BusSignalListener::~BusSignalListener() {
    if (subscription_ != 0) g_dbus_connection_signal_unsubscribe(bus_.get(), subscription_);
}

void BusSignalListener::received(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                 GVariant* parameters, gpointer self) {
    // The bus already matched the first argument; a signal of another shape
    // with the same name is not ours.
    std::vector<std::string> extra;
    if (g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sas)"))) {
        GVariantIter* items = nullptr;
        // `&s` borrows the text from `parameters`, while the iterator is allocated for us and must
        // be freed.
        g_variant_get(parameters, "(&sas)", nullptr, &items);
        const char* item = nullptr;
        while (g_variant_iter_next(items, "&s", &item)) extra.emplace_back(item);
        g_variant_iter_free(items);
    } else if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(s)"))) {
        return;
    }
    auto* listener = static_cast<BusSignalListener*>(self);
    if (listener->heard_) listener->heard_(extra);
}

}  // namespace plumi::platform
