#include "Platform/Shell/QuitSignals.hpp"

#include <glib-unix.h>

#include <csignal>

namespace plumi::platform {

const std::vector<int>& QuitSignalWatch::signals() {
    static const std::vector<int> list{SIGTERM, SIGINT, SIGHUP};
    return list;
}

QuitSignalWatch::QuitSignalWatch(std::function<void(int)> received) : received_(std::move(received)) {
    bindings_.reserve(signals().size());
    for (int number : signals()) bindings_.push_back(Binding{this, number});
    for (Binding& binding : bindings_) {
        GSource* source = g_unix_signal_source_new(binding.signalNumber);
        g_source_set_callback(source, &QuitSignalWatch::fired, &binding, nullptr);
        g_source_attach(source, nullptr);
        sources_.emplace_back(source);
    }
}

gboolean QuitSignalWatch::fired(gpointer data) {
    auto* binding = static_cast<Binding*>(data);
    if (binding->owner->received_) binding->owner->received_(binding->signalNumber);
    return G_SOURCE_CONTINUE;
}

}  // namespace plumi::platform
