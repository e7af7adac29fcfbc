#pragma once

// A serial work queue on its own thread: tasks run one at a time in the order
// they were queued, delayed tasks when their time has come.

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "Platform/Shell/SystemClock.hpp"

namespace plumi {

class SerialQueue {
public:
    using Task = std::function<void()>;

    SerialQueue();
    ~SerialQueue();  // shuts down
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void async(Task task);
    void asyncAfter(double seconds, Task task);
    // Runs the task on the queue and waits for it. Never call it from the queue.
    void sync(const Task& task);
    // Drops what is pending, lets the running task finish and ends the thread.
    // Later tasks are ignored. Must not be called from the queue.
    void shutdown();
    bool isCurrent() const { return std::this_thread::get_id() == worker_.get_id(); }

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    // Keyed by due time, then by order of queueing, so equal times keep their order.
    std::multimap<platform::Deadline, Task> tasks_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace plumi
