#pragma once

// The review runs as one task on the main thread: a coroutine that
// suspends at its pauses and lets the main loop run the app meanwhile.

#include <coroutine>
#include <exception>
#include <utility>

#include "PlumiCore/Foundation/Scheduler.hpp"

namespace plumi::e2e {

// A lazily started coroutine; awaiting it runs it to its end before the
// awaiting one goes on. Destroying it destroys a suspended run.
class ReviewTask {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        ReviewTask get_return_object() { return ReviewTask(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct Final {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> done) noexcept {
                if (auto next = done.promise().continuation) return next;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        Final final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    ReviewTask() = default;
    explicit ReviewTask(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
    ReviewTask(ReviewTask&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    ReviewTask& operator=(ReviewTask&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~ReviewTask() {
        if (handle_) handle_.destroy();
    }

    // Starts (or goes on with) the run from outside any coroutine.
    void resume() {
        if (handle_ && !handle_.done()) handle_.resume();
    }
    bool done() const { return !handle_ || handle_.done(); }

    bool await_ready() const noexcept { return done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept {
        handle_.promise().continuation = awaiting;
        return handle_;
    }
    void await_resume() const noexcept {}

private:
    std::coroutine_handle<promise_type> handle_;
};

// Suspends the awaiting coroutine for a while on the scheduler's clock.
struct Pause {
    Scheduler& scheduler;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiting) const {
        scheduler.after(seconds, [awaiting] { awaiting.resume(); });
    }
    void await_resume() const noexcept {}
};

}  // namespace plumi::e2e
