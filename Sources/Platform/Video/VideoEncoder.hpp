#pragma once

// The one video encoder of the app: ffmpeg run as a child process from an
// argument vector, fed raw 32-bit frames on its standard input. The share
// export and the developer video modes both write their files through it.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/Geometry.hpp"
#include "Platform/Video/SignalCleanup.hpp"

namespace plumi::platform {

// Why a video could not be made; the text names the reason in plain words.
class VideoEncoderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Largest side of a video frame, in pixels.
inline constexpr int maxVideoSide = 16384;
// Largest frame count a video may have (a day at 240 frames a second is far less).
inline constexpr std::int64_t maxVideoFrames = 100'000'000;
// Largest pixel scale a developer video may ask for.
inline constexpr double maxVideoScale = 64;

// The byte order of the frames handed to the encoder.
enum class PixelOrder {
    rgba,  // R, G, B, A
    // The drawing library's own 32-bit words as they lie in memory (B, G, R,
    // A on a little-endian machine): a frame goes out without being copied
    // into another order first, and ffmpeg converts it as it would RGBA.
    native,
};

struct VideoPixels {
    int width = 0;
    int height = 0;
    friend bool operator==(const VideoPixels&, const VideoPixels&) = default;
};

// The pixel scale named by PLUMI_VIDEO_SCALE's text: 1 when there is none
// or the whole text is not a decimal number, never below 1. Throws for an
// infinite value or one above maxVideoScale.
double videoScale(const std::optional<std::string>& text);
// The same, read from the process environment.
double videoScaleFromEnvironment();

// `points` × `scale`, each side rounded down to even (4:2:0 output needs
// even sides). Throws when a side is not a finite positive number, comes
// out below 2 or above maxVideoSide.
VideoPixels videoPixels(Size points, double scale);

// fps × duration rounded to the nearest whole frame, halves away from zero.
// Throws for fps that is not finite and above 0, a duration that is negative
// or not finite, or a count above maxVideoFrames.
std::int64_t videoFrameCount(double fps, double duration);

// The frame rate as ffmpeg reads it: the shortest decimal text that gives
// back exactly `fps` (29.97 stays "29.97", 30 is "30").
std::string frameRateText(double fps);

// A running encoder. Starting validates everything first and then spawns the
// program (found on PATH); the output path is made absolute so that ffmpeg
// never reads it as an option. The video is written under a hidden name
// beside the output (".<stem>.partial-XXXXXX<extension>") and renamed to
// the output only once ffmpeg exited with status 0; a failure, dropping the
// encoder or a signal that ends the process removes it (and kills ffmpeg),
// so the output is the finished video or what stood there before. Dropping
// the encoder at any point closes its input and reaps the child, so no early
// return leaves a zombie or an open pipe. Writing into an encoder that has
// gone away fails instead of ending the process.
class VideoEncoder {
public:
    struct Options {
        std::string program = "ffmpeg";
        VideoPixels pixels;
        double fps = 30;
        PixelOrder order = PixelOrder::rgba;
        std::filesystem::path output;
        // Between the raw input and the output path: codec and container.
        std::vector<std::string> outputArguments;
        // The child's standard output and error go to the null device
        // instead of the tool's own.
        bool quiet = false;
    };

    // The H.264 settings of the developer videos.
    static std::vector<std::string> developerCodec();

    // The program's arguments (without the program itself), in order.
    static std::vector<std::string> arguments(const Options& options);

    // Throws VideoEncoderError when the options are invalid or the program
    // cannot be started ("could not start ffmpeg: <reason>").
    explicit VideoEncoder(Options options);
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    const Options& options() const { return options_; }
    std::size_t frameBytes() const {
        return static_cast<std::size_t>(options_.pixels.width) * static_cast<std::size_t>(options_.pixels.height) * 4;
    }

    // One frame of frameBytes() premultiplied bytes in the options' order. False once the
    // encoder stopped reading; later writes are not tried.
    bool writeFrame(const std::uint8_t* rgba);
    // Ends the input, waits for the encoder and puts the video in place.
    // Nothing when it exited with status 0 and the video stands under its
    // name, else the reason.
    std::optional<std::string> finish();

    // Where the video grows until it is finished (empty once it is in place
    // or dropped).
    const std::filesystem::path& partial() const { return partial_; }

private:
    void closeInput();
    int wait();
    std::optional<std::string> putInPlace();
    void dropPartial();

    Options options_;
    mode_t fileCreationMask_ = 022;
    std::filesystem::path partial_;
    std::unique_ptr<SignalCleanup> partialCleanup_;
    std::unique_ptr<SignalCleanup> childCleanup_;
    pid_t pid_ = -1;
    int input_ = -1;
    bool broken_ = false;
};

}  // namespace plumi::platform
