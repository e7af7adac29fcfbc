#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Platform/Geometry.hpp"
#include "Platform/Image.hpp"
#include "Platform/Video/VideoEncoder.hpp"
#include "Platform/View/View.hpp"
#include "Platform/View/ViewResources.hpp"
#include "Tamboro/Tools/Video/VideoState.hpp"

namespace plumi {

// The one video writer of the developer modes: draws a view off screen
// frame by frame and streams the raw pixels into the shared ffmpeg encoder.
// The view reads its clock from a VideoState, which shows each drawing thread
// its own frame's time; the renderer knows nothing of scenes. Headless: no
// window, no display.
namespace VideoMaker {

// Draws the frames of one video into one reused bitmap of the video's pixel
// size (the view scaled from its points) and hands out the raw RGBA bytes.
class FrameDrawer {
public:
    FrameDrawer(platform::Size points, platform::VideoPixels pixels);
    // The view at `seconds` into the video, as W x H x 4 premultiplied RGBA
    // bytes with no gaps between rows. The bytes are reused by the next draw.
    const std::vector<std::uint8_t>& draw(const platform::View& view, double seconds);
    // The same frame left in the drawing library's own order
    // (platform::PixelOrder::native), without a copy; valid until the next draw.
    std::span<const std::uint8_t> drawNative(const platform::View& view, double seconds);

private:
    void paint(const platform::View& view, double seconds);

    platform::Size points_;
    platform::Image target_;
    platform::ViewResources resources_;
    std::vector<std::uint8_t> rgba_;
};

struct Report {
    bool written = false;
    std::int64_t frames = 0;  // frames handed to the encoder
};

// Where the lines go and which encoder runs; tests pass their own.
struct Setup {
    std::ostream* out = nullptr;  // "frame i/n" and "wrote <path>"; standard output when none
    std::ostream* err = nullptr;  // "could not write <name>: <reason>"; standard error when none
    std::string program = "ffmpeg";
    // PLUMI_VIDEO_SCALE's value; read from the environment when unset.
    std::optional<double> scale;
    // How many frames are drawn at once, each on its own thread (at most
    // maxDrawingThreads); by default one per core, at most
    // defaultDrawingThreads. Each thread holds a frame and its own caches.
    std::optional<int> threads;
};

inline constexpr int maxDrawingThreads = 8;
// Four threads draw a 1080p frame well ahead of what the encoder takes.
inline constexpr int defaultDrawingThreads = 4;

// Films `view` at `size` points for `duration` seconds at `fps`, scaled by
// PLUMI_VIDEO_SCALE (each side rounded down to even), with `clock` showing
// each frame's time. Frames are drawn on several threads ahead of the
// encoder and handed to it in order; each thread holds one frame at most.
// The view must be safe to build and draw on several threads at once. The
// clock is left at the time of the last frame handed to the encoder.
// Prints "wrote <path>" only once ffmpeg exited with status 0, else "could
// not write <name>: <reason>" on the error stream.
Report render(const platform::View& view, platform::Size size, double fps, double duration,
              const std::filesystem::path& output, VideoState& clock, const Setup& setup = {});

// Every 90th frame prints a progress line.
inline constexpr std::int64_t progressEvery = 90;

}  // namespace VideoMaker

}  // namespace plumi
