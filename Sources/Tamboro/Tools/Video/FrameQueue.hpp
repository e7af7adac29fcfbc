#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "Platform/Geometry.hpp"
#include "Platform/Video/VideoEncoder.hpp"
#include "Platform/View/View.hpp"
#include "Tamboro/Tools/Video/VideoState.hpp"

namespace plumi::VideoMaker {

// The frames of a video drawn on several threads ahead of the one reader,
// who takes them in order. Each thread draws with its own FrameDrawer (its
// own bitmap, typesetter and symbols) and holds one frame at most: it draws
// the next only once the reader let go of the last, so memory stays at one
// frame per thread however slow the reader is.
class FrameQueue {
public:
    struct Film {
        const platform::View* view = nullptr;
        platform::Size points;
        platform::VideoPixels pixels;
        double fps = 30;
        std::int64_t count = 0;
        const VideoState* clock = nullptr;
    };

    // Starts min(threads, count) threads, at least one when there are frames.
    FrameQueue(Film film, int threads);
    // Stops the threads (a frame being drawn is finished first) and waits for them.
    ~FrameQueue();
    FrameQueue(const FrameQueue&) = delete;
    FrameQueue& operator=(const FrameQueue&) = delete;

    // The next frame, from 0 up, in the drawing library's own order; waits
    // until it is drawn. The bytes stay until the next call. Throws what
    // drawing a frame threw. Not past the last frame.
    std::span<const std::uint8_t> next();

private:
    struct Slot {
        std::int64_t index = -1;
        std::span<const std::uint8_t> bytes;
    };
    void draw();

    Film film_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Slot> slots_;    // frame i in slot i % threads: no two held frames share one
    std::int64_t claimed_ = 0;   // frames a thread took to draw
    std::int64_t released_ = 0;  // frames the reader is done with
    std::int64_t read_ = 0;      // frames handed to the reader
    bool stopping_ = false;      // no more frames are drawn
    bool closing_ = false;       // the reader is gone: no frame is held for it
    std::exception_ptr failure_;
    std::vector<std::thread> threads_;
};

}  // namespace plumi::VideoMaker
