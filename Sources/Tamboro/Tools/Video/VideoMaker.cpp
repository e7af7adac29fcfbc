#include "Tamboro/Tools/Video/VideoMaker.hpp"

#include <algorithm>
#include <iostream>
#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "Platform/Canvas.hpp"
#include "Platform/Image.hpp"
#include "Platform/Video/VideoEncoder.hpp"
#include "Platform/View/ViewLayout.hpp"
#include "Platform/View/ViewResources.hpp"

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

}  // namespace

FrameDrawer::FrameDrawer(platform::Size points, platform::VideoPixels pixels)
    : points_(points), target_(pixels.width, pixels.height, 1) {}

const std::vector<std::uint8_t>& FrameDrawer::draw(const platform::View& view, double seconds) {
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
    target_.premultipliedRGBA(rgba_);
    return rgba_;
}

Report render(const platform::View& view, platform::Size size, double fps, double duration,
              const std::filesystem::path& output, const std::function<void(double)>& setTime, const Setup& setup) {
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
            .output = output,
            .outputArguments = platform::VideoEncoder::developerCodec(),
            .quiet = false,
        });
    } catch (const platform::VideoEncoderError& error) {
        err << "could not write " << name << ": " << error.what() << '\n' << std::flush;
        return report;
    }

    keepLargeBlocks();
    FrameDrawer drawer(size, encoder->options().pixels);
    for (std::int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / fps;
        setTime(t);
        const std::vector<std::uint8_t>& rgba = drawer.draw(view, t);
        // An encoder that stopped reading ends the frames; finish() says why.
        if (!encoder->writeFrame(rgba.data())) break;
        ++report.frames;
        if (i % progressEvery == 0) out << "frame " << i << "/" << count << '\n' << std::flush;
    }
    if (const auto failure = encoder->finish()) {
        err << "could not write " << name << ": " << *failure << '\n' << std::flush;
        return report;
    }
    report.written = true;
    out << "wrote " << encoder->options().output.string() << '\n' << std::flush;
    return report;
}

}  // namespace plumi::VideoMaker
