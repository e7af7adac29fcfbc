#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "Platform/Shell/MainLoopSource.hpp"
#include "PlumiCore/Foundation/Scheduler.hpp"

namespace plumi::platform {

// Runs delayed tasks on the main loop (GLib timeouts on the monotonic
// clock). Tasks still waiting when the scheduler goes away never run.
class GLibScheduler final : public Scheduler {
public:
    GLibScheduler() = default;
    GLibScheduler(const GLibScheduler&) = delete;
    GLibScheduler& operator=(const GLibScheduler&) = delete;
    ~GLibScheduler() override;

    void after(double seconds, std::function<void()> task) override;
    std::size_t pending() const { return pending_.size(); }

private:
    struct Entry;
    static gboolean fired(gpointer entry);

    std::uint64_t nextId_ = 0;
    std::map<std::uint64_t, MainLoopSource> pending_;
};

}  // namespace plumi::platform
