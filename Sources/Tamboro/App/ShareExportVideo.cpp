/*
 * Renders a recap card frame by frame and pipes the raw pixels into an ffmpeg child process, which
 * encodes them into an MP4 file. video() fixes the frame size and the file name first, starts the
 * encoder, writes the frames in order, then closes the pipe and takes the exit status as the
 * verdict. A cancelled or failed export stops the child before its partial file is removed.
 * canMakeVideos() looks the program up without starting it.
 */
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "Platform/Canvas.hpp"
#include "Platform/View/Views.hpp"
#include "Tamboro/App/ShareExport.hpp"
#include "Tamboro/Plumi/PlumiClock.hpp"
#include "Tamboro/UI/Crew/ShareCards.hpp"
#include "Tamboro/UI/Design/Role.hpp"

extern char** environ;

namespace plumi {

namespace fs = std::filesystem;

namespace {

// A running encoder: its pid and the write end of its stdin. Closing or
// dropping it reaps the child, so no zombie is left on any path.
class Encoder {
public:
    Encoder(const std::string& program, const std::vector<std::string>& args) {
        int fds[2];
        // Close-on-exec matters most for the write end: a child that kept a copy of it would never
        // see the end of its own input, and finish() would wait forever. The dup2 onto stdin
        // clears the flag for the one descriptor the child needs.
        if (::pipe2(fds, O_CLOEXEC) != 0) throw ShareExportError("cannot make a pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // posix_spawnp returns the error number instead of setting errno, and searches PATH only
        // when the program name has no slash.
        const int rc = ::posix_spawnp(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[0]);
        // Throwing from the constructor means the destructor will not run, so the write end has to
        // be closed by hand here.
        if (rc != 0) {
            ::close(fds[1]);
            throw ShareExportError("cannot start the video encoder");
        }
        stdin_ = fds[1];
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
    ~Encoder() {
        // wait() sets pid_ to -1, so nothing is signalled after finish(); a reaped pid may already
        // belong to another process.
        if (pid_ > 0) {
            closeInput();
            ::kill(pid_, SIGTERM);
            wait();
        }
    }

    // False when the encoder went away (EPIPE) or the write failed.
    bool write(const std::uint8_t* data, std::size_t size) {
        // A pipe may take fewer bytes than offered, so the loop moves on by what was accepted
        // until the whole frame is through.
        while (size > 0) {
            const ssize_t n = ::write(stdin_, data, size);
            if (n < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            data += n;
            size -= static_cast<std::size_t>(n);
        }
        return true;
    }

    // Ends the input and waits; true when the encoder exited with 0.
    bool finish() {
        // The input must close before the wait: the encoder reads until end of file, and waiting
        // first would leave both sides stuck.
        closeInput();
        const int status = wait();
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    void closeInput() {
        if (stdin_ >= 0) ::close(stdin_);
        stdin_ = -1;
    }
    int wait() {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        return status;
    }

    pid_t pid_ = -1;
    int stdin_ = -1;
};

// A write to an encoder that died must fail with EPIPE, not end the app.
void ignoreBrokenPipes() {
    // The disposition holds for the whole process and stays in place after the export.
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(SIGPIPE, &action, nullptr);
}

}  // namespace

std::string ShareExport::ffmpegPath() const { return options_.ffmpeg.empty() ? std::string("ffmpeg") : options_.ffmpeg; }

bool ShareExport::canMakeVideos() const {
    const std::string program = ffmpegPath();
    // A name with a slash is tested as a path, the same way posix_spawnp treats it.
    if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // The last entry has no colon after it, so end becomes the size and start steps past it. With
    // "/usr/bin:/bin" (13 characters) the pieces are 0 to 8 and 9 to 13, then start is 14 and the
    // loop ends.
    while (start <= dirs.size()) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string dir = dirs.substr(start, end - start);
        if (!dir.empty() && ::access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

fs::path ShareExport::video(const Recap& recap, ShareShape shape, const std::function<void(double)>& progress,
                            const std::function<bool()>& cancelled) {
    const platform::Size points = size(recap, shape);
    const Pixels frame = pixelsFor(points, shape);
    if (frame.width <= 0 || frame.height <= 0) throw ShareExportError("the card has no size");
    const Time base;  // every clip starts at the reference date
    const Time now = options_.now();
    const double scale = renderScale(shape);

    const fs::path file = fresh(fileName(recap, ShareFormat::video));
    const std::string size = std::to_string(frame.width) + "x" + std::to_string(frame.height);
    // Five bits a second for each pixel, so 1080 x 1080 gives 5,832,000. The cast comes first so
    // that the product is computed in long long.
    const long long bitRate = static_cast<long long>(frame.width) * frame.height * 5;
    // Raw video carries no header: the size, pixel format and rate given before -i must match what
    // the loop writes, or frames would be cut at the wrong bytes.
    const std::vector<std::string> args{
        "-hide_banner", "-loglevel", "error", "-nostdin", "-y",
        "-f", "rawvideo", "-pix_fmt", "rgba", "-s", size, "-r", std::to_string(framesPerSecond), "-i", "pipe:0",
        "-an", "-c:v", "libx264", "-profile:v", "high", "-pix_fmt", "yuv420p",
        "-b:v", std::to_string(bitRate), "-g", std::to_string(framesPerSecond),
        "-color_primaries", "bt709", "-color_trc", "bt709", "-colorspace", "bt709",
        "-movflags", "+faststart", "-f", "mp4", file.string()};
    ignoreBrokenPipes();
    auto encoder = std::make_unique<Encoder>(ffmpegPath(), args);

    platform::ViewResources resources;
    platform::Image target(frame.width, frame.height, 1);
    // Stops and reaps the encoder and drops its partial file.
    auto abandon = [&] {
        // The child goes first, so it cannot still be writing when the file is removed. The error
        // code keeps a failed removal from replacing the exception that follows.
        encoder.reset();
        std::error_code ignored;
        fs::remove(file, ignored);
    };
    for (int i = 0; i < frameCount; ++i) {
        if (cancelled && cancelled()) {
            abandon();
            throw ShareExportCancelled();
        }
        // Clip time comes from the frame index, not from a clock, so slow rendering does not
        // change the motion.
        const double t = static_cast<double>(i) / framesPerSecond;
        const platform::View card = lightRoles(shareClipCard(recap, shape, t, now, options_.calendar));
        const platform::Image image = platform::render(card, points, scale, base + t, {}, &resources);
        resources.endFrame();
        {
            platform::Canvas canvas(target);
            canvas.drawImage(image, {0, 0, static_cast<double>(frame.width), static_cast<double>(frame.height)});
        }
        const std::vector<std::uint8_t> rgba = target.premultipliedRGBA();
        if (!encoder->write(rgba.data(), rgba.size())) {
            abandon();
            throw ShareExportError("the video encoder stopped");
        }
        // Reports after every eighth frame; the first, at i = 7, is 8 / frameCount.
        if (i % 8 == 7 && progress) progress(static_cast<double>(i + 1) / frameCount);
    }
    // Only the exit status tells whether the file was completed, so 1.0 is not reported before
    // this check and the one for the file have passed.
    if (!encoder->finish()) {
        abandon();
        throw ShareExportError("the video encoder failed");
    }
    encoder.reset();
    if (!fs::exists(file)) throw ShareExportError("the video encoder wrote nothing");
    if (progress) progress(1.0);
    return file;
}

}  // namespace plumi
