/*
 * A worker thread sleeps until the earliest entry of a map ordered by due time is due, then runs
 * it with the mutex released. Other threads insert entries or set the stop flag under that mutex
 * and wake the worker to look again.
 */
#include "Tamboro/System/Process/SerialQueue.hpp"

#include <chrono>
#include <cmath>

namespace plumi {

// The thread member is declared last, so the mutex, map and flag exist before run() touches them.
SerialQueue::SerialQueue() : worker_([this] { run(); }) {}

SerialQueue::~SerialQueue() { shutdown(); }

void SerialQueue::async(Task task) { asyncAfter(0, std::move(task)); }

void SerialQueue::asyncAfter(double seconds, Task task) {
    // Written as a negation so that NaN, like a negative delay, becomes 0.
    if (!(seconds > 0)) seconds = 0;
    seconds = std::min(seconds, 365.0 * 24 * 3600);
    const platform::Deadline due(seconds);
    {
        std::lock_guard guard(mutex_);
        if (stopping_) return;
        tasks_.emplace(due, std::move(task));
    }
    wake_.notify_one();
}

void SerialQueue::sync(const Task& task) {
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    bool done = false;
    {
        std::lock_guard guard(mutex_);
        if (stopping_) return;
        // Due "now" at the latest: runs after everything already due.
        tasks_.emplace(platform::Deadline(0), [&] {
            task();
            // Notifying under the lock keeps the caller from returning, and destroying these
            // locals, before the notification is done.
            std::lock_guard doneGuard(doneMutex);
            done = true;
            doneSignal.notify_one();
        });
    }
    wake_.notify_one();
    std::unique_lock doneLock(doneMutex);
    doneSignal.wait(doneLock, [&] { return done; });
}

void SerialQueue::shutdown() {
    {
        std::lock_guard guard(mutex_);
        stopping_ = true;
        tasks_.clear();
    }
    wake_.notify_one();
    if (worker_.joinable()) worker_.join();
}

void SerialQueue::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        if (stopping_) return;
        if (tasks_.empty()) {
            wake_.wait(lock);
            continue;
        }
        auto first = tasks_.begin();
        // A copy: the task may be dropped while this thread waits.
        const platform::Deadline due = first->first;
        if (const double left = due.secondsLeft(); left > 0) {
            // A new task may be due earlier, so every wake-up picks the first entry afresh.
            wake_.wait_for(lock, std::chrono::duration<double>(left));
            continue;
        }
        // Taken out of the map before unlocking, so the task itself can queue more work.
        Task task = std::move(first->second);
        tasks_.erase(first);
        lock.unlock();
        task();
        lock.lock();
    }
}

}  // namespace plumi
