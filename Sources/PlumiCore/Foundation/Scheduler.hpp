#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace plumi {

// Runs a task after a delay on the main thread. The app passes a GLib timer;
// tests and developer modes pass a ManualScheduler and advance it by hand.
class Scheduler {
public:
    virtual ~Scheduler() = default;
    virtual void after(double seconds, std::function<void()> task) = 0;
};

// A scheduler on a clock of its own: nothing runs until `advance`.
class ManualScheduler final : public Scheduler {
public:
    void after(double seconds, std::function<void()> task) override {
        queue_.emplace(std::make_pair(now_ + (seconds > 0 ? seconds : 0), ++sequence_), std::move(task));
    }

    // Moves the clock forward, running every task that falls due in order of
    // due time (and of scheduling for equal times), including tasks those add.
    void advance(double seconds) {
        const double target = now_ + seconds;
        while (!queue_.empty() && queue_.begin()->first.first <= target) {
            auto node = queue_.extract(queue_.begin());
            now_ = node.key().first;
            node.mapped()();
        }
        now_ = target;
    }

    double elapsed() const { return now_; }
    std::size_t pending() const { return queue_.size(); }

private:
    double now_ = 0;
    std::uint64_t sequence_ = 0;
    std::map<std::pair<double, std::uint64_t>, std::function<void()>> queue_;
};

// Hands out tasks that do nothing once their owner is gone, so that a delayed
// close never touches a model that no longer exists.
class LifetimeGuard {
public:
    std::function<void()> guard(std::function<void()> task) const {
        std::weak_ptr<const int> alive = token_;
        return [alive, task = std::move(task)] {
            if (alive.lock()) task();
        };
    }

private:
    std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
};

}  // namespace plumi
