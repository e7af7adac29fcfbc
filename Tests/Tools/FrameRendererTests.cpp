// The frame renderer against a fake ffmpeg first on PATH: the exact argument
// vector, the bytes on its standard input, the frame count, an encoder that
// quits at once, and the pixel-scale rule.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <stdexcept>
#include <atomic>
#include <chrono>
#include <thread>
#include <sstream>

#include "Platform/Video/SignalCleanup.hpp"
#include "Platform/Video/VideoEncoder.hpp"
#include "Platform/View/Views.hpp"
#include "Support/HeadlessRun.hpp"
#include "Support/TempFolder.hpp"
#include "Support/TextFiles.hpp"
#include "Tamboro/Tools/Video/FrameQueue.hpp"
#include "Tamboro/Tools/Video/VideoMaker.hpp"
#include "Tamboro/Tools/Video/VideoState.hpp"

using namespace plumi;
namespace fs = std::filesystem;

namespace {

// Puts a folder with a fake `ffmpeg` first on PATH for one test.
class FakeFfmpeg {
public:
    // `body` runs after the arguments were recorded and a few bytes were
    // written to the output file (the last argument), as ffmpeg's header is.
    explicit FakeFfmpeg(const std::string& body) {
        const fs::path bin = folder_.path() / "bin";
        fs::create_directories(bin);
        const fs::path script = bin / "ffmpeg";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << (folder_.path() / "args").string()
                              << "'\nfor last; do :; done\nprintf header > \"$last\"\n"
                              << body << "\n";
        ::chmod(script.c_str(), 0700);
        const char* path = std::getenv("PATH");
        saved_ = path ? path : "";
        ::setenv("PATH", (bin.string() + ":" + saved_).c_str(), 1);
    }
    ~FakeFfmpeg() { ::setenv("PATH", saved_.c_str(), 1); }
    FakeFfmpeg(const FakeFfmpeg&) = delete;
    FakeFfmpeg& operator=(const FakeFfmpeg&) = delete;

    fs::path path(const char* name) const { return folder_.path() / name; }
    std::vector<std::string> arguments() const {
        std::ifstream in(path("args"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    std::uintmax_t bytes() const {
        std::error_code ec;
        const auto size = fs::file_size(path("bytes"), ec);
        return ec ? 0 : size;
    }

private:
    testsupport::TempFolder folder_;
    std::string saved_;
};

struct Filmed {
    VideoMaker::Report report;
    std::vector<double> times;  // the frame times the view was built for, in order
    std::string out;
    std::string err;
};

Filmed film(platform::Size size, double fps, double duration, const fs::path& output, double scale = 1,
            std::optional<int> threads = std::nullopt) {
    auto state = std::make_shared<VideoState>();
    // The view reads the clock when it is built for each frame, on whichever thread draws it.
    auto seen = std::make_shared<std::pair<std::mutex, std::set<double>>>();
    const platform::View view = platform::EnvironmentReader([state, seen](const platform::Environment&) {
        const double t = state->time();
        {
            const std::lock_guard lock(seen->first);
            seen->second.insert(t);
        }
        return platform::View(platform::Fill(platform::Color{std::fmod(t, 1.0), 0.5, 0.2, 1}));
    });
    Filmed filmed;
    std::ostringstream out, err;
    filmed.report = VideoMaker::render(view, size, fps, duration, output, *state,
                                       {.out = &out, .err = &err, .scale = scale, .threads = threads});
    filmed.times.assign(seen->second.begin(), seen->second.end());
    filmed.out = out.str();
    filmed.err = err.str();
    return filmed;
}

// The order a 32-bit pixel's bytes reach ffmpeg in: the drawing library's own.
const char* nativeOrder() { return std::endian::native == std::endian::little ? "bgra" : "argb"; }

}  // namespace

TEST(FrameRenderer, HandsFfmpegTheExactArgumentsAndEveryByte) {
    testsupport::TempFolder folder;
    FakeFfmpeg ffmpeg("cat > '" + (folder.path() / "bytes").string() + "'");
    // A name that begins with "-" still reaches ffmpeg as a path.
    const fs::path output = folder.path() / "sub" / ".." / "-clip.mp4";
    const Filmed filmed = film({10, 6}, 29.97, 0.1, output, 2);
    EXPECT_TRUE(filmed.report.written) << filmed.err;
    const std::vector<std::string> expected{"-loglevel",   "error",    "-y",      "-f",      "rawvideo", "-pix_fmt",
                                            nativeOrder(), "-s",       "20x12",   "-r",      "29.97",    "-i",
                                            "-",           "-c:v",     "libx264", "-preset", "medium",   "-crf",
                                            "17",          "-pix_fmt", "yuv420p"};
    std::vector<std::string> arguments = ffmpeg.arguments();
    ASSERT_EQ(arguments.size(), expected.size() + 1);
    // The video grows under a hidden name beside its own, its extension last.
    const fs::path partial = arguments.back();
    arguments.pop_back();
    EXPECT_EQ(arguments, expected);
    EXPECT_EQ(partial.parent_path(), folder.path());
    EXPECT_EQ(partial.filename().string().rfind(".-clip.partial-", 0), 0u) << partial;
    EXPECT_EQ(partial.extension(), ".mp4");
    EXPECT_FALSE(fs::exists(partial)) << "renamed into place";
    EXPECT_EQ(testsupport::readFile(folder.path() / "-clip.mp4"), "header");
    // round(2.997) = 3 frames of 20 x 12 pixels, 4 bytes each.
    EXPECT_EQ(filmed.report.frames, 3);
    EXPECT_EQ(fs::file_size(folder.path() / "bytes"), 3u * 20 * 12 * 4);
    EXPECT_EQ(filmed.out, "frame 0/3\nwrote " + (folder.path() / "-clip.mp4").string() + "\n");
    EXPECT_EQ(filmed.err, "");
}

TEST(FrameRenderer, FrameCountRoundsHalvesAwayAndTimesStepByOneFrame) {
    testsupport::TempFolder folder;
    FakeFfmpeg ffmpeg("cat > /dev/null");
    struct Case {
        double fps, duration;
        std::int64_t frames;
    };
    for (const Case& c : {Case{30, 3.7, 111}, Case{2, 55.25, 111}, Case{10, 0.04, 0}, Case{29.97, 1, 30}}) {
        const Filmed filmed = film({4, 4}, c.fps, c.duration, folder.path() / "count.mp4");
        ASSERT_TRUE(filmed.report.written) << c.fps << " " << filmed.err;
        EXPECT_EQ(filmed.report.frames, c.frames) << c.fps << " x " << c.duration;
        ASSERT_EQ(static_cast<std::int64_t>(filmed.times.size()), c.frames);
        if (c.frames > 0) {
            EXPECT_DOUBLE_EQ(filmed.times.back(), static_cast<double>(c.frames - 1) / c.fps);
        }
    }
    const Filmed long_ = film({4, 4}, 30, 3.7, folder.path() / "count.mp4");
    EXPECT_EQ(long_.out, "frame 0/111\nframe 90/111\nwrote " + (folder.path() / "count.mp4").string() + "\n");
    // No frames: the pipe is closed, the encoder waited for, the file reported.
    const Filmed none = film({4, 4}, 10, 0, folder.path() / "none.mp4");
    EXPECT_EQ(none.out, "wrote " + (folder.path() / "none.mp4").string() + "\n");
}

TEST(FrameRenderer, EncoderThatQuitsAtOnceIsReportedAndTheToolGoesOn) {
    testsupport::TempFolder folder;
    struct Case {
        std::string body;
        std::string reason;
    };
    // A video of an earlier run stands at the output: a failed run keeps it,
    // and leaves no part of its own beside it.
    std::ofstream(folder.path() / "quit.mp4") << "earlier video";
    for (const Case& c :
         {Case{"exit 0", "ffmpeg stopped reading frames"}, Case{"exit 3", "ffmpeg exited with status 3"},
          Case{"cat > /dev/null; exit 1", "ffmpeg exited with status 1"},
          Case{"cat > /dev/null; : > \"$last\"", "ffmpeg wrote no video"}}) {
        FakeFfmpeg ffmpeg(c.body);
        // 64 frames of 160 KB: far more than a pipe holds.
        const Filmed filmed = film({200, 200}, 32, 2, folder.path() / "quit.mp4");
        EXPECT_FALSE(filmed.report.written);
        EXPECT_EQ(filmed.out.find("wrote"), std::string::npos) << filmed.out;
        EXPECT_EQ(filmed.err, "could not write quit.mp4: " + c.reason + "\n");
        EXPECT_EQ(testsupport::readFile(folder.path() / "quit.mp4"), "earlier video") << c.body;
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1) << c.body;
    }
}

TEST(FrameRenderer, RefusesBeforeStartingTheEncoder) {
    testsupport::TempFolder folder;
    FakeFfmpeg ffmpeg("cat > /dev/null");
    struct Case {
        platform::Size size;
        double fps, duration, scale;
        std::string reason;
    };
    const std::string badDuration = "the duration is not a finite number of seconds from 0 up";
    const Case cases[] = {
        {{20, 20}, 0, 1, 1, "the frame rate is not above 0"},
        {{20, 20}, -30, 1, 1, "the frame rate is not above 0"},
        {{20, 20}, 30, -1, 1, badDuration},
        {{20, 20}, 30, 1e300, 1, "the video would have too many frames"},
        {{20, 20}, 30, std::numeric_limits<double>::infinity(), 1, badDuration},
        {{9000, 20}, 30, 1, 2, "the frame's width is over 16384 pixels"},
        {{20, 0.9}, 30, 1, 1, "the frame's height is under 2 pixels"},
    };
    for (const Case& c : cases) {
        fs::remove(ffmpeg.path("args"));
        const Filmed filmed = film(c.size, c.fps, c.duration, folder.path() / "bad.mp4", c.scale);
        EXPECT_FALSE(filmed.report.written);
        EXPECT_EQ(filmed.err, "could not write bad.mp4: " + c.reason + "\n");
        EXPECT_FALSE(fs::exists(ffmpeg.path("args"))) << "the encoder never starts: " << c.reason;
    }
    // No ffmpeg on the path at all.
    const char* saved = std::getenv("PATH");
    const std::string restore = saved ? saved : "";
    ::setenv("PATH", folder.path().c_str(), 1);
    const Filmed missing = film({20, 20}, 30, 1, folder.path() / "gone.mp4");
    ::setenv("PATH", restore.c_str(), 1);
    EXPECT_EQ(missing.err, "could not write gone.mp4: could not start ffmpeg: No such file or directory\n");
}

// What a signal handler removes: the whole tree, links removed and never
// followed, and nothing when the path is gone already.
TEST(SignalCleanup, RemovesATreeWithoutFollowingLinks) {
    testsupport::TempFolder folder;
    const fs::path kept = folder.path() / "kept";
    fs::create_directories(kept);
    std::ofstream(kept / "file") << "mine";
    const fs::path tree = folder.path() / "scratch";
    fs::create_directories(tree / "a" / "b");
    for (int i = 0; i < 300; ++i) std::ofstream(tree / "a" / ("f" + std::to_string(i))) << i;
    std::ofstream(tree / "a" / "b" / "history.jsonl") << "{}";
    fs::create_directory_symlink(kept, tree / "link");
    platform::removeTreeNow(tree.c_str());
    EXPECT_FALSE(fs::exists(fs::symlink_status(tree)));
    EXPECT_EQ(testsupport::readFile(kept / "file"), "mine");
    platform::removeTreeNow(tree.c_str());  // gone already: nothing happens
    std::ofstream(folder.path() / "single") << "x";
    platform::removeTreeNow((folder.path() / "single").c_str());
    EXPECT_FALSE(fs::exists(folder.path() / "single"));
}

// A tool without the app's loop: a quit signal removes what was registered,
// then ends the process as it would have.
TEST(SignalCleanup, WithoutTheAppsLoopASignalCleansUpThenEnds) {
    testsupport::TempFolder folder;
    const fs::path scratch = folder.path() / "tamboro-share-1-x";
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        const pid_t tool = ::fork();
        ASSERT_GE(tool, 0);
        if (tool == 0) {
            fs::create_directories(scratch / "clips");
            platform::SignalCleanup cleanup(scratch);
            ::raise(number);
            ::_exit(0);  // not reached
        }
        int status = 0;
        ASSERT_EQ(::waitpid(tool, &status, 0), tool);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == number) << number << " " << status;
        EXPECT_FALSE(fs::exists(scratch)) << number;
    }
}

TEST(FrameRenderer, ScaleComesFromTheEnvironmentAndSidesRoundDownToEven) {
    struct ScaleCase {
        std::optional<std::string> text;
        double scale;
    };
    for (const ScaleCase& c : {ScaleCase{std::nullopt, 1},
                               {"", 1},
                               {"2", 2},
                               {"0.5", 1},
                               {"abc", 1},
                               {"2x", 1},
                               {"nan", 1},
                               {"-3", 1},
                               {"1.5", 1.5},
                               {"0x10", 1}}) {
        EXPECT_EQ(platform::videoScale(c.text), c.scale) << c.text.value_or("(unset)");
    }
    for (const char* huge : {"inf", "1e9", "65"})
        EXPECT_THROW(platform::videoScale(std::string(huge)), platform::VideoEncoderError) << huge;

    struct PixelCase {
        platform::Size points;
        double scale;
        platform::VideoPixels pixels;
    };
    for (const PixelCase& c : {PixelCase{{708, 320}, 1, {708, 320}},
                               {{708, 320}, 2, {1416, 640}},
                               {{1250, 101}, 1.5, {1874, 150}},
                               {{8192, 3}, 2, {16384, 6}}}) {
        EXPECT_EQ(platform::videoPixels(c.points, c.scale), c.pixels) << c.points.width << " x" << c.scale;
    }
    EXPECT_THROW(platform::videoPixels({8193, 4}, 2), platform::VideoEncoderError);

    // The whole path: PLUMI_VIDEO_SCALE "2" doubles a 10 x 6 view.
    testsupport::TempFolder folder;
    FakeFfmpeg ffmpeg("cat > /dev/null");
    ::setenv("PLUMI_VIDEO_SCALE", "2", 1);
    auto state = std::make_shared<VideoState>();
    std::ostringstream out, err;
    VideoMaker::render(platform::Fill(platform::Color::black()), {10, 6}, 30, 0.1, folder.path() / "s.mp4", *state,
                       {.out = &out, .err = &err});
    ::unsetenv("PLUMI_VIDEO_SCALE");
    const auto args = ffmpeg.arguments();
    ASSERT_GT(args.size(), 8u);
    EXPECT_EQ(args[8], "20x12");
}

TEST(FrameRenderer, VideoStateNotifiesRealChangesOnly) {
    VideoState state;
    int heard = 0;
    state.onChange = [&] { ++heard; };
    state.setTime(0);
    EXPECT_EQ(heard, 0);
    state.setTime(0.5);
    state.setTime(0.5);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(state.time(), 0.5);
}

// Frames drawn on several threads reach the encoder in order, byte for byte
// the frames one thread draws, even when later frames finish first.
TEST(FrameRenderer, FramesDrawnOnSeveralThreadsReachTheEncoderInOrder) {
    testsupport::TempFolder folder;
    auto state = std::make_shared<VideoState>();
    const double fps = 30;
    // Every third frame is slow to build, so the threads finish out of order.
    const platform::View view = platform::EnvironmentReader([state, fps](const platform::Environment&) {
        const double t = state->time();
        if (static_cast<int>(std::lround(t * fps)) % 3 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(4));
        return platform::View(platform::Fill(platform::Color{t, 1 - t, 0.25, 1}));
    });
    std::vector<std::string> streams;
    for (const int threads : {1, 4}) {
        const fs::path bytes = folder.path() / ("bytes-" + std::to_string(threads));
        FakeFfmpeg ffmpeg("cat > '" + bytes.string() + "'");
        std::ostringstream out, err;
        const VideoMaker::Report report = VideoMaker::render(
            view, {4, 2}, fps, 1, folder.path() / "order.mp4", *state,
            {.out = &out, .err = &err, .scale = 1, .threads = threads});
        ASSERT_TRUE(report.written) << err.str();
        EXPECT_EQ(report.frames, 30);
        streams.push_back(testsupport::readFile(bytes));
    }
    ASSERT_EQ(streams[0].size(), 30u * 4 * 2 * 4);
    EXPECT_TRUE(streams[1] == streams[0]) << "four threads hand over what one thread draws";
    // In order: red rises and green falls from frame to frame.
    const std::size_t red = std::endian::native == std::endian::little ? 2 : 1;
    const std::size_t frame = 4 * 2 * 4;
    for (std::size_t i = 1; i < 30; ++i) {
        EXPECT_GT(static_cast<std::uint8_t>(streams[1][i * frame + red]),
                  static_cast<std::uint8_t>(streams[1][(i - 1) * frame + red]))
            << "frame " << i;
    }
    EXPECT_EQ(state->time(), 29 / fps) << "left at the last frame";
}

// A frame that cannot be drawn stops the video: the fault reaches the caller,
// the encoder is stopped and no part of the video is left behind.
TEST(FrameRenderer, AFrameThatFailsToDrawEndsTheVideoWithoutALeftover) {
    testsupport::TempFolder folder;
    FakeFfmpeg ffmpeg("cat > /dev/null");
    std::ofstream(folder.path() / "fails.mp4") << "earlier video";
    auto state = std::make_shared<VideoState>();
    const platform::View view = platform::EnvironmentReader([state](const platform::Environment&) {
        if (state->time() >= 0.5) throw std::runtime_error("no such scene");
        return platform::View(platform::Fill(platform::Color::black()));
    });
    for (const int threads : {1, 3}) {
        std::ostringstream out, err;
        EXPECT_THROW(VideoMaker::render(view, {40, 40}, 30, 2, folder.path() / "fails.mp4", *state,
                                        {.out = &out, .err = &err, .scale = 1, .threads = threads}),
                     std::runtime_error)
            << threads;
        EXPECT_EQ(testsupport::readFile(folder.path() / "fails.mp4"), "earlier video");
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1) << threads;
    }
}

// A frame handed to the reader stays whole while another thread fails: the
// reader may still be writing it to the encoder when the failure is heard.
TEST(FrameRenderer, AFailureElsewhereLeavesTheFrameTheReaderHoldsWhole) {
    auto state = std::make_shared<VideoState>();
    std::atomic<bool> readerHoldsFirst = false, failed = false;
    const platform::View view = platform::EnvironmentReader([&, state](const platform::Environment&) {
        if (state->time() > 0) {
            // The second frame fails, but only once the reader holds the first.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!readerHoldsFirst && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            failed = true;
            throw std::runtime_error("no such scene");
        }
        return platform::View(platform::Fill(platform::Color::black()));
    });
    VideoMaker::FrameQueue frames({.view = &view,
                                   .points = {8, 8},
                                   .pixels = platform::videoPixels({8, 8}, 1),
                                   .fps = 30,
                                   .count = 2,
                                   .clock = state.get()},
                                  2);
    const auto first = frames.next();
    readerHoldsFirst = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!failed && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(failed);
    // Time for a thread that let go of its frame on hearing the failure to
    // end and take its drawing memory with it.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(first.size(), 8u * 8u * 4u);
    for (std::size_t i = 3; i < first.size(); i += 4) ASSERT_EQ(first[i], 255) << "byte " << i;
    EXPECT_THROW(frames.next(), std::runtime_error);
}

TEST(FrameRenderer, VideoStateShowsEachThreadItsOwnFrame) {
    VideoState state, other;
    int heard = 0;
    state.onChange = [&] { ++heard; };
    state.setTime(1);
    {
        const VideoState::Showing showing(state, 2);
        EXPECT_EQ(state.time(), 2);
        EXPECT_EQ(other.time(), 0) << "another clock keeps its own time";
        double elsewhere = -1;
        std::thread([&] { elsewhere = state.time(); }).join();
        EXPECT_EQ(elsewhere, 1) << "another thread sees the time last set";
        {
            const VideoState::Showing inner(other, 5);
            EXPECT_EQ(other.time(), 5);
        }
        EXPECT_EQ(state.time(), 2) << "the outer frame shows again";
    }
    EXPECT_EQ(state.time(), 1);
    EXPECT_EQ(heard, 1) << "showing a frame is no change of the clock";
}
