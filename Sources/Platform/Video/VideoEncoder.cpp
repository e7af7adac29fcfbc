#include "Platform/Video/VideoEncoder.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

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

// Reserves "<folder>/.<stem>.partial-XXXXXX<extension>" beside `output`; the
// extension stays last so ffmpeg still picks the container from it.
std::filesystem::path reservePartial(const std::filesystem::path& output) {
    const std::string extension = output.extension().string();
    std::string name = ".";
    name += output.stem().string();
    name += ".partial-XXXXXX";
    name += extension;
    std::string pattern = (output.parent_path() / name).string();
    const int fd = ::mkstemps(pattern.data(), static_cast<int>(extension.size()));
    if (fd < 0)
        throw VideoEncoderError("could not make a file in " + output.parent_path().string() + ": " +
                                std::strerror(errno));
    ::close(fd);
    return pattern;
}

const char* pixelFormat(PixelOrder order) {
    if (order == PixelOrder::rgba) return "rgba";
    return std::endian::native == std::endian::little ? "bgra" : "argb";
}

mode_t currentCreationMask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

}  // namespace

double videoScale(const std::optional<std::string>& text) {
    if (!text || text->empty()) return 1;
    const char* begin = text->c_str();
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(begin, &end);
    // Only a whole decimal number counts; "2x", "abc" and hex give 1.
    const bool decimal = end == begin + text->size() && text->find_first_of("xXpP") == std::string::npos;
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
    std::vector<std::string> args{"-loglevel",
                                  "error",
                                  "-y",
                                  "-f",
                                  "rawvideo",
                                  "-pix_fmt",
                                  pixelFormat(options.order),
                                  "-s",
                                  std::to_string(options.pixels.width) + "x" + std::to_string(options.pixels.height),
                                  "-r",
                                  frameRateText(options.fps),
                                  "-i",
                                  "-"};
    args.insert(args.end(), options.outputArguments.begin(), options.outputArguments.end());
    args.push_back(std::filesystem::absolute(options.output).lexically_normal().string());
    return args;
}

namespace {

// Starts ffmpeg reading frames from `input`. The child asks for SIGKILL when
// the thread that made it ends, so a killed tool never leaves ffmpeg running.
// Between fork and exec only calls that are safe in a threaded process run.
int spawnEncoder(const std::vector<char*>& argv, int input, bool quiet, pid_t* pid) {
    const pid_t parent = ::getpid();
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return errno;
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(report[0]);
        ::close(report[1]);
        return error;
    }
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The parent may have ended before the request took hold.
        if (::getppid() != parent) ::_exit(127);
        // The quit signals' handlers do not carry over an exec, but their
        // blocked state does: the encoder starts with them open.
        sigset_t none;
        ::sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        int error = 0;
        if (::dup2(input, STDIN_FILENO) < 0) error = errno;
        if (!error && quiet) {
            const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
            if (null < 0 || ::dup2(null, STDOUT_FILENO) < 0 || ::dup2(null, STDERR_FILENO) < 0) error = errno;
        }
        if (!error) {
            ::execvp(argv[0], argv.data());
            error = errno;
        }
        [[maybe_unused]] const ssize_t n = ::write(report[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(report[1]);
    int error = 0;
    ssize_t n;
    while ((n = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    if (n == static_cast<ssize_t>(sizeof error)) {
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
        return error;
    }
    *pid = child;
    return 0;
}

}  // namespace

VideoEncoder::VideoEncoder(Options options) : options_(std::move(options)), fileCreationMask_(currentCreationMask()) {
    const VideoPixels& p = options_.pixels;
    if (p.width < 2 || p.height < 2 || p.width % 2 || p.height % 2 || p.width > maxVideoSide || p.height > maxVideoSide)
        throw VideoEncoderError("the frame size " + std::to_string(p.width) + "x" + std::to_string(p.height) +
                                " is not even and within " + std::to_string(maxVideoSide) + " pixels");
    if (!std::isfinite(options_.fps) || options_.fps <= 0) throw VideoEncoderError("the frame rate is not above 0");
    if (options_.output.empty()) throw VideoEncoderError("no output file was given");
    std::error_code ec;
    options_.output = std::filesystem::absolute(options_.output, ec).lexically_normal();
    if (ec) throw VideoEncoderError("the output path cannot be made absolute: " + ec.message());

    // The video grows under a hidden name beside its own and takes its name
    // only once ffmpeg finished: a run that is stopped leaves no playable,
    // cut-short video where the finished one belongs.
    partial_ = reservePartial(options_.output);
    partialCleanup_ = std::make_unique<SignalCleanup>(partial_);
    Options encoding = options_;
    encoding.output = partial_;
    const std::vector<std::string> args = arguments(encoding);
    ignoreBrokenPipes();
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        dropPartial();
        throw VideoEncoderError(std::string("could not make a pipe: ") + std::strerror(errno));
    }
    // A frame is megabytes: a larger pipe hands it over in a few big steps
    // instead of many 64 KiB ones, each a switch between the two processes.
    // The system may allow less; the default still works.
    ::fcntl(fds[1], F_SETPIPE_SZ, 1 << 20);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(options_.program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int rc = spawnEncoder(argv, fds[0], options_.quiet, &pid_);
    ::close(fds[0]);
    if (rc != 0) {
        ::close(fds[1]);
        pid_ = -1;
        dropPartial();
        throw VideoEncoderError("could not start ffmpeg: " + std::string(std::strerror(rc)));
    }
    childCleanup_ = std::make_unique<SignalCleanup>(pid_);
    input_ = fds[1];
}

VideoEncoder::~VideoEncoder() {
    if (pid_ > 0) {
        // Abandoned before the end: the partial file is not wanted.
        closeInput();
        ::kill(pid_, SIGTERM);
        wait();
    }
    dropPartial();
}

void VideoEncoder::dropPartial() {
    if (partial_.empty()) return;
    ::unlink(partial_.c_str());
    partial_.clear();
    partialCleanup_.reset();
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
    std::optional<std::string> failure;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        if (broken_) failure = "ffmpeg stopped reading frames";
    } else if (WIFEXITED(status)) {
        failure = "ffmpeg exited with status " + std::to_string(WEXITSTATUS(status));
    } else if (WIFSIGNALED(status)) {
        failure = "ffmpeg was ended by signal " + std::to_string(WTERMSIG(status));
    } else {
        failure = "ffmpeg failed";
    }
    if (!failure) failure = putInPlace();
    dropPartial();
    return failure;
}

std::optional<std::string> VideoEncoder::putInPlace() {
    struct stat written {};
    if (::stat(partial_.c_str(), &written) != 0 || written.st_size == 0) return "ffmpeg wrote no video";
    // The file was reserved private; the finished video is made as any new file is.
    ::chmod(partial_.c_str(), 0666 & ~fileCreationMask_);
    // From here a signal must not remove the file: it is (about to be) the video.
    partialCleanup_.reset();
    if (::rename(partial_.c_str(), options_.output.c_str()) != 0)
        return "could not put it in place: " + std::string(std::strerror(errno));
    partial_.clear();
    return std::nullopt;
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
    childCleanup_.reset();
    return status;
}

}  // namespace plumi::platform
