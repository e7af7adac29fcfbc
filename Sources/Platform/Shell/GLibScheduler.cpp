#include "Platform/Shell/GLibScheduler.hpp"

namespace plumi::platform {

struct GLibScheduler::Entry {
    GLibScheduler* owner;
    std::uint64_t id;
    std::function<void()> task;
};

GLibScheduler::~GLibScheduler() {
    // Destroying the sources frees their entries; none of them runs.
    pending_.clear();
}

void GLibScheduler::after(double seconds, std::function<void()> task) {
    auto* entry = new Entry{this, ++nextId_, std::move(task)};
    GSource* source = g_timeout_source_new(timeoutMilliseconds(seconds));
    g_source_set_callback(source, &GLibScheduler::fired, entry, [](gpointer e) { delete static_cast<Entry*>(e); });
    g_source_attach(source, nullptr);
    pending_.emplace(entry->id, MainLoopSource(source));
}

gboolean GLibScheduler::fired(gpointer data) {
    auto* entry = static_cast<Entry*>(data);
    // Take the task out first: running it may add tasks or drop the scheduler.
    std::function<void()> task = std::move(entry->task);
    entry->owner->pending_.erase(entry->id);
    if (task) task();
    return G_SOURCE_REMOVE;
}

}  // namespace plumi::platform
