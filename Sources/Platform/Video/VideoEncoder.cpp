#include "Platform/Video/VideoEncoder.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace plumi::platform {

namespace {

// A write into an encoder that died must fail with EPIPE, not end the tool.
void ignoreBrokenPipes() {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(SIGPIPE, &action, nullptr);
}

int evenSide(double points, double scale, const char* which) {
    const double pixels = std::floor(points * scale);
    if (!std::isfinite(points) || points <= 0 || !std::isfinite(pixels))
        throw VideoEncoderError(std::string("the frame's ") + which + " is not a positive number");
    if (pixels > maxVideoSide)
        throw VideoEncoderError(std::string("the frame's ") + which + " is over " + std::to_string(maxVideoSide) +
                                " pixels");
    const int side = static_cast<int>(pixels) / 2 * 2;
    if (side < 2) throw VideoEncoderError(std::string("the frame's ") + which + " is under 2 pixels");
    return side;
}

}  // namespace

double videoScale(const std::optional<std::string>& text) {
    if (!text || text->empty()) return 1;
    const char* begin = text->c_str();
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(begin, &end);
    // Only a whole decimal number counts; "2x", "abc" and hex give 1.
    const bool decimal = end == begin + text->size() &&
                         text->find_first_of("xXpP") == std::string::npos;
    if (!decimal || std::isnan(value)) return 1;
    if (std::isinf(value) || value > maxVideoScale)
        throw VideoEncoderError("PLUMI_VIDEO_SCALE " + *text + " is above " +
                                std::to_string(static_cast<int>(maxVideoScale)));
    return value < 1 ? 1 : value;
}

double videoScaleFromEnvironment() {
    const char* text = std::getenv("PLUMI_VIDEO_SCALE");
    return videoScale(text ? std::optional<std::string>(text) : std::nullopt);
}

VideoPixels videoPixels(Size points, double scale) {
    if (!std::isfinite(scale) || scale <= 0) throw VideoEncoderError("the pixel scale is not a positive number");
    return {evenSide(points.width, scale, "width"), evenSide(points.height, scale, "height")};
}

std::int64_t videoFrameCount(double fps, double duration) {
    if (!std::isfinite(fps) || fps <= 0) throw VideoEncoderError("the frame rate is not above 0");
    if (!std::isfinite(duration) || duration < 0)
        throw VideoEncoderError("the duration is not a finite number of seconds from 0 up");
    const double frames = std::round(fps * duration);
    if (!std::isfinite(frames) || frames > static_cast<double>(maxVideoFrames))
        throw VideoEncoderError("the video would have too many frames");
    return static_cast<std::int64_t>(frames);
}

std::string frameRateText(double fps) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, fps);
    return std::string(buffer, result.ptr);
}

std::vector<std::string> VideoEncoder::developerCodec() {
    return {"-c:v", "libx264", "-preset", "medium", "-crf", "17", "-pix_fmt", "yuv420p"};
}

std::vector<std::string> VideoEncoder::arguments(const Options& options) {
    std::vector<std::string> args{"-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgba", "-s",
                                  std::to_string(options.pixels.width) + "x" + std::to_string(options.pixels.height),
                                  "-r", frameRateText(options.fps), "-i", "-"};
    args.insert(args.end(), options.outputArguments.begin(), options.outputArguments.end());
    args.push_back(std::filesystem::absolute(options.output).lexically_normal().string());
    return args;
}

VideoEncoder::VideoEncoder(Options options) : options_(std::move(options)) {
    const VideoPixels& p = options_.pixels;
    if (p.width < 2 || p.height < 2 || p.width % 2 || p.height % 2 || p.width > maxVideoSide ||
        p.height > maxVideoSide)
        throw VideoEncoderError("the frame size " + std::to_string(p.width) + "x" + std::to_string(p.height) +
                                " is not even and within " + std::to_string(maxVideoSide) + " pixels");
    if (!std::isfinite(options_.fps) || options_.fps <= 0) throw VideoEncoderError("the frame rate is not above 0");
    if (options_.output.empty()) throw VideoEncoderError("no output file was given");
    std::error_code ec;
    options_.output = std::filesystem::absolute(options_.output, ec).lexically_normal();
    if (ec) throw VideoEncoderError("the output path cannot be made absolute: " + ec.message());

    const std::vector<std::string> args = arguments(options_);
    ignoreBrokenPipes();
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw VideoEncoderError(std::string("could not make a pipe: ") + std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    if (options_.quiet) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(options_.program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int rc = ::posix_spawnp(&pid_, options_.program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    if (rc != 0) {
        ::close(fds[1]);
        pid_ = -1;
        throw VideoEncoderError("could not start ffmpeg: " + std::string(std::strerror(rc)));
    }
    input_ = fds[1];
}

VideoEncoder::~VideoEncoder() {
    if (pid_ <= 0) return;
    // Abandoned before the end: the partial file is not wanted.
    closeInput();
    ::kill(pid_, SIGTERM);
    wait();
}

bool VideoEncoder::writeFrame(const std::uint8_t* rgba) {
    if (broken_ || input_ < 0) return false;
    std::size_t left = frameBytes();
    while (left > 0) {
        const ssize_t n = ::write(input_, rgba, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            broken_ = true;
            return false;
        }
        rgba += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<std::string> VideoEncoder::finish() {
    if (pid_ <= 0) return "the encoder is not running";
    closeInput();
    const int status = wait();
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        if (broken_) return "ffmpeg stopped reading frames";
        return std::nullopt;
    }
    if (WIFEXITED(status)) return "ffmpeg exited with status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "ffmpeg was ended by signal " + std::to_string(WTERMSIG(status));
    return "ffmpeg failed";
}

void VideoEncoder::closeInput() {
    if (input_ >= 0) ::close(input_);
    input_ = -1;
}

int VideoEncoder::wait() {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return status;
}

}  // namespace plumi::platform
