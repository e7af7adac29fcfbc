#pragma once

// A slow question (to a sound server, to a bus: each waits up to its own
// timeout) asked on a thread of its own, so that the main thread never waits
// for the answer: `latest()` gives the answer of the last question that
// finished and asks again. The answer is at most one poll old. `ask()` starts
// the first question early, and `waitForAnswer` lets a one-off look wait a
// bounded while for it.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace plumi {

template <class T>
class BackgroundQuery {
public:
    // `ask` runs on the query's thread only, one question at a time.
    explicit BackgroundQuery(std::function<T()> ask) : ask_(std::move(ask)), worker_([this] { run(); }) {}
    // Waits for a question under way to finish (its own timeout bounds it).
    ~BackgroundQuery() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        worker_.join();
    }
    BackgroundQuery(const BackgroundQuery&) = delete;
    BackgroundQuery& operator=(const BackgroundQuery&) = delete;

    // The last answer (nothing before the first one came); asks again unless
    // a question is under way.
    std::optional<T> latest() {
        std::lock_guard lock(mutex_);
        wanted_ = true;
        wake_.notify_all();
        return answer_;
    }

    // Asks now unless a question is under way, without reading an answer.
    void ask() {
        std::lock_guard lock(mutex_);
        wanted_ = true;
        wake_.notify_all();
    }

    // Waits until a first answer has come, at most `timeout`; the answer,
    // or nothing when none came. Asks nothing more.
    std::optional<T> waitForAnswer(std::chrono::duration<double> timeout) {
        std::unique_lock lock(mutex_);
        answered_.wait_for(lock, timeout, [this] { return answer_.has_value(); });
        return answer_;
    }

private:
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || wanted_; });
            if (stopping_) return;
            wanted_ = false;
            lock.unlock();
            T value = ask_();
            lock.lock();
            answer_ = std::move(value);
            answered_.notify_all();
        }
    }

    std::function<T()> ask_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable answered_;
    bool wanted_ = false;
    bool stopping_ = false;
    std::optional<T> answer_;
    std::thread worker_;  // last: starts once everything above is ready
};

}  // namespace plumi
