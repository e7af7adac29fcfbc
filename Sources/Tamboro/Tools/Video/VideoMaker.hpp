#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "Platform/Geometry.hpp"
#include "Platform/Image.hpp"
#include "Platform/Video/VideoEncoder.hpp"
#include "Platform/View/View.hpp"
#include "Platform/View/ViewResources.hpp"

namespace plumi {

// The one video writer of the developer modes: draws a view off screen
// frame by frame and streams the raw pixels into the shared ffmpeg encoder.
// The view reads its clock from a VideoState that `setTime` sets before each
// frame; the renderer knows nothing of scenes. Headless: no window, no display.
namespace VideoMaker {

// Draws the frames of one video into one reused bitmap of the video's pixel
// size (the view scaled from its points) and hands out the raw RGBA bytes.
class FrameDrawer {
public:
    FrameDrawer(platform::Size points, platform::VideoPixels pixels);
    // The view at `seconds` into the video, as W x H x 4 premultiplied RGBA
    // bytes with no gaps between rows. The bytes are reused by the next draw.
    const std::vector<std::uint8_t>& draw(const platform::View& view, double seconds);

private:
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
};

// Films `view` at `size` points for `duration` seconds at `fps`, scaled by
// PLUMI_VIDEO_SCALE (each side rounded down to even). Prints "wrote <path>"
// only once ffmpeg exited with status 0, else "could not write <name>:
// <reason>" on the error stream.
Report render(const platform::View& view, platform::Size size, double fps, double duration,
              const std::filesystem::path& output, const std::function<void(double)>& setTime, const Setup& setup = {});

// Every 90th frame prints a progress line.
inline constexpr std::int64_t progressEvery = 90;

}  // namespace VideoMaker

}  // namespace plumi
