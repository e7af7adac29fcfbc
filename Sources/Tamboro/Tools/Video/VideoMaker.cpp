#include "Tamboro/Tools/Video/VideoMaker.hpp"

#include <algorithm>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "Platform/Canvas.hpp"
#include "Platform/Image.hpp"
#include "Platform/Video/VideoEncoder.hpp"
#include "Platform/View/ViewLayout.hpp"
#include "Platform/View/ViewResources.hpp"
#include "Tamboro/Tools/Video/FrameQueue.hpp"

namespace plumi::VideoMaker {

namespace {

// The frame's time on the view kit's clock: the video starts at the
// reference date, so every run draws the same frames.
Time frameTime(double seconds) { return Time{} + seconds; }

// Every frame pushes and pops layers the size of the frame. Keeping those
// blocks in the heap, instead of mapping (and faulting in) fresh pages for
// each one, saves a fifth of the run's time at 1080p.
void keepLargeBlocks() {
#ifdef __GLIBC__
    static const bool set = [] {
        mallopt(M_MMAP_THRESHOLD, 64 << 20);
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
        return true;
    }();
    (void)set;
#endif
}

int drawingThreads(const Setup& setup) {
    if (setup.threads) return std::clamp(*setup.threads, 1, maxDrawingThreads);
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, defaultDrawingThreads);
}

}  // namespace

FrameDrawer::FrameDrawer(platform::Size points, platform::VideoPixels pixels)
    : points_(points), target_(pixels.width, pixels.height, 1), resources_(standingClock()) {}

void FrameDrawer::paint(const platform::View& view, double seconds) {
    const double sx = target_.width() / points_.width;
    const double sy = target_.height() / points_.height;
    {
        platform::Canvas canvas(target_);
        canvas.setBlendMode(platform::BlendMode::clear);
        canvas.paint(platform::Paint{platform::Color{}});
        canvas.setBlendMode(platform::BlendMode::normal);
        canvas.scale(sx, sy);
        const Time t = frameTime(seconds);
        const platform::ViewLayout layout(view, points_, t, resources_,
                                          platform::rootEnvironment({}, t, std::max(sx, sy)));
        layout.draw(canvas);
    }
    resources_.endFrame();
}

const std::vector<std::uint8_t>& FrameDrawer::draw(const platform::View& view, double seconds) {
    paint(view, seconds);
    target_.premultipliedRGBA(rgba_);
    return rgba_;
}

std::span<const std::uint8_t> FrameDrawer::drawNative(const platform::View& view, double seconds) {
    paint(view, seconds);
    cairo_surface_t* surface = target_.surface();
    cairo_surface_flush(surface);
    const auto width = static_cast<std::size_t>(target_.width());
    const auto height = static_cast<std::size_t>(target_.height());
    // 32-bit pixels make rows of exactly width x 4 bytes: the frame is one gapless block.
    if (static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) != width * 4)
        throw std::logic_error("a video frame's rows have gaps");
    return {cairo_image_surface_get_data(surface), width * height * 4};
}

Report render(const platform::View& view, platform::Size size, double fps, double duration,
              const std::filesystem::path& output, VideoState& clock, const Setup& setup) {
    std::ostream& out = setup.out ? *setup.out : std::cout;
    std::ostream& err = setup.err ? *setup.err : std::cerr;
    const std::string name = output.filename().string();
    Report report;
    // Everything is checked before the encoder starts.
    std::unique_ptr<platform::VideoEncoder> encoder;
    std::int64_t count = 0;
    try {
        const double scale = setup.scale ? std::max(*setup.scale, 1.0) : platform::videoScaleFromEnvironment();
        const platform::VideoPixels pixels = platform::videoPixels(size, scale);
        count = platform::videoFrameCount(fps, duration);
        encoder = std::make_unique<platform::VideoEncoder>(platform::VideoEncoder::Options{
            .program = setup.program,
            .pixels = pixels,
            .fps = fps,
            .order = platform::PixelOrder::native,
            .output = output,
            .outputArguments = platform::VideoEncoder::developerCodec(),
            .quiet = false,
        });
    } catch (const platform::VideoEncoderError& error) {
        err << "could not write " << name << ": " << error.what() << '\n' << std::flush;
        return report;
    }

    keepLargeBlocks();
    {
        // The encoder runs in its own process on its own threads; this thread
        // only hands it the frames the drawing threads finished, in order.
        FrameQueue frames({.view = &view,
                           .points = size,
                           .pixels = encoder->options().pixels,
                           .fps = fps,
                           .count = count,
                           .clock = &clock},
                          drawingThreads(setup));
        for (std::int64_t i = 0; i < count; ++i) {
            // An encoder that stopped reading ends the frames; finish() says why.
            if (!encoder->writeFrame(frames.next().data())) break;
            ++report.frames;
            if (i % progressEvery == 0) out << "frame " << i << "/" << count << '\n' << std::flush;
        }
    }
    // The drawing threads are done: the clock is left at the last frame handed over.
    if (report.frames > 0) clock.setTime(static_cast<double>(report.frames - 1) / fps);
    if (const auto failure = encoder->finish()) {
        err << "could not write " << name << ": " << *failure << '\n' << std::flush;
        return report;
    }
    report.written = true;
    out << "wrote " << encoder->options().output.string() << '\n' << std::flush;
    return report;
}

}  // namespace plumi::VideoMaker
