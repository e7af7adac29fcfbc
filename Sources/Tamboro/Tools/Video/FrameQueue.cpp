#include "Tamboro/Tools/Video/FrameQueue.hpp"

#include <algorithm>
#include <optional>

#include "Tamboro/Tools/Video/VideoMaker.hpp"

namespace plumi::VideoMaker {

FrameQueue::FrameQueue(Film film, int threads) : film_(film) {
    const auto count = static_cast<std::size_t>(std::clamp<std::int64_t>(film_.count, 0, std::max(threads, 1)));
    slots_.resize(std::max<std::size_t>(count, 1));
    try {
        for (std::size_t i = 0; i < count; ++i) threads_.emplace_back([this] { draw(); });
    } catch (...) {
        // A thread that cannot be started: the ones running are stopped first.
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            closing_ = true;
        }
        changed_.notify_all();
        for (std::thread& t : threads_) t.join();
        throw;
    }
}

FrameQueue::~FrameQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        closing_ = true;
    }
    changed_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void FrameQueue::draw() {
    const auto n = static_cast<std::int64_t>(slots_.size());
    // Made on this thread: its caches are this thread's alone.
    std::optional<FrameDrawer> drawer;
    for (;;) {
        std::int64_t index = 0;
        {
            std::lock_guard lock(mutex_);
            if (stopping_ || claimed_ >= film_.count) return;
            index = claimed_++;
        }
        std::span<const std::uint8_t> bytes;
        try {
            if (!drawer) drawer.emplace(film_.points, film_.pixels);
            const double t = static_cast<double>(index) / film_.fps;
            const VideoState::Showing showing(*film_.clock, t);
            bytes = drawer->drawNative(*film_.view, t);
        } catch (...) {
            {
                std::lock_guard lock(mutex_);
                if (!failure_) failure_ = std::current_exception();
                stopping_ = true;
            }
            changed_.notify_all();
            return;
        }
        {
            std::unique_lock lock(mutex_);
            slots_[static_cast<std::size_t>(index % n)] = {.index = index, .bytes = bytes};
            changed_.notify_all();
            // The bytes are the drawer's own: the next frame, and the end
            // of this thread with its drawer, wait until the reader is done
            // with them. Another thread's failure does not end that wait:
            // the reader may still be handing these bytes to the encoder.
            changed_.wait(lock, [&] { return closing_ || released_ > index; });
        }
    }
}

std::span<const std::uint8_t> FrameQueue::next() {
    const auto n = static_cast<std::int64_t>(slots_.size());
    std::unique_lock lock(mutex_);
    released_ = read_;
    changed_.notify_all();
    const Slot& slot = slots_[static_cast<std::size_t>(read_ % n)];
    changed_.wait(lock, [&] { return failure_ || slot.index == read_; });
    if (failure_) std::rethrow_exception(failure_);
    ++read_;
    return slot.bytes;
}

}  // namespace plumi::VideoMaker
