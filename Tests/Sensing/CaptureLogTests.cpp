#include "Support/TempFolder.hpp"
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "Tamboro/System/Capture/CaptureLog.hpp"
#include "Tamboro/System/Capture/PipeWireCapture.hpp"

using namespace plumi;
using namespace std::chrono_literals;
using List = std::optional<std::vector<std::string>>;

namespace {

const std::string tool = std::string(TAMBORO_FIXTURES) + "/Sensing/capture-tool.sh";

std::string attribution(const std::string& ids) {
    return R"({"eventMessage":"Active activity attributions changed to [)" + ids + R"(]"})";
}

// Waits for a condition the reader reaches on its own threads.
template <class F>
bool eventually(F condition, std::chrono::milliseconds limit = 5000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(5ms);
    }
    return condition();
}

int lineCount(const std::filesystem::path& file) {
    std::ifstream in(file);
    int n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
}

// A private folder with the fifo the stub stream reads, and the writing end.
struct Stage {
    std::filesystem::path dir;
    int writer = -1;
    Time clock{1000};

    Stage() {
        dir = testsupport::makeTempDir("tamboro-capture");
        mkfifo((dir / "feed").c_str(), 0600);
    }
    ~Stage() {
        closeFeed();
        std::filesystem::remove_all(dir);
    }

    CaptureSource source() const {
        return CaptureSource{{"/bin/sh", tool, "stream", dir.string()},
                             {"/bin/sh", tool, "lookback", dir.string()},
                             makeLogEventDecoder};
    }
    CaptureLog::Options options(double retry = 0.05) {
        CaptureLog::Options o;
        o.retryBase = retry;
        o.retryLimit = retry * 20;
        o.now = [this] { return clock; };
        return o;
    }
    // Opens the fifo once the stream's reader is there.
    void openFeed() {
        ASSERT_TRUE(eventually([&] {
            writer = open((dir / "feed").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            return writer >= 0;
        }));
        fcntl(writer, F_SETFL, 0);
    }
    void write(const std::string& text) {
        ASSERT_EQ(::write(writer, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    void closeFeed() {
        if (writer >= 0) close(writer);
        writer = -1;
    }
    // Waits until the reader has taken in all that was written: the feed and
    // the stream's output (the stub's own pipe, reopened) hold nothing unread.
    void drained() {
        std::ifstream launched(dir / "launches");
        pid_t stub = 0;
        launched >> stub;
        ASSERT_GT(stub, 0);
        const int output = open(("/proc/" + std::to_string(stub) + "/fd/1").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(output, 0);
        const auto unread = [](int fd) {
            int bytes = -1;
            return ioctl(fd, FIONREAD, &bytes) == 0 ? bytes : -1;
        };
        EXPECT_TRUE(eventually([&] { return unread(writer) == 0 && unread(output) == 0; }));
        close(output);
    }
    void lookBackSays(const std::string& text) { std::ofstream(dir / "lookback.txt") << text; }
    int launches() const { return lineCount(dir / "launches"); }
    int lookBacks() const { return lineCount(dir / "lookbacks"); }
};

struct Counter {
    std::atomic<int> calls{0};
    std::function<void()> callback() {
        return [this] { ++calls; };
    }
};

}  // namespace

TEST(CaptureLog, RetryDelays) {
    const double expected[] = {30, 60, 120, 240, 480, 600, 600, 600};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(CaptureLog::retryDelay(i), expected[i]) << i;
    EXPECT_EQ(CaptureLog::retryDelay(1'000'000'000), 600);
}

TEST(CaptureLog, CutsLinesAcrossChunksAndReportsChanges) {
    Stage stage;
    CaptureLog log(stage.source(), stage.options());
    Counter changes;
    log.setOnChange(changes.callback());
    log.start();
    stage.openFeed();
    ASSERT_TRUE(eventually([&] { return stage.lookBacks() == 1 && !log.settleUntil(); }));
    EXPECT_EQ(log.latest(), std::nullopt);  // the look-back found nothing
    EXPECT_EQ(changes.calls, 0);

    // Half a line, taken in on its own, then the rest: handled once, as a
    // whole. The reader handles its input in order, so once the whole line
    // shows, the half before it was handled too, and it changed nothing.
    const std::string line = attribution(R"(\"scr:us.zoom.xos\")");
    stage.write(line.substr(0, 30));
    stage.drained();
    stage.write(line.substr(30) + "\n");
    ASSERT_TRUE(eventually([&] { return log.latest() == List{{"us.zoom.xos"}}; }));
    EXPECT_EQ(changes.calls, 1);

    // Several lines in one chunk: the last list stays; one call per real change.
    stage.write("not json\n" + attribution(R"(\"scr:a\")") + "\n" + attribution(R"(\"scr:a\")") + "\n" +
                attribution("") + "\n\xff\xfe\n");
    ASSERT_TRUE(eventually([&] { return log.latest() == List{std::vector<std::string>{}}; }));
    EXPECT_EQ(changes.calls, 3);

    // The same list again changes nothing: once the different list after it
    // shows, it was handled, and only that one counted.
    stage.write(attribution("") + "\n" + attribution(R"(\"scr:b\")") + "\n");
    ASSERT_TRUE(eventually([&] { return log.latest() == List{{"b"}}; }));
    EXPECT_EQ(changes.calls, 4);
}

TEST(CaptureLog, SettlingWindowAndLookBack) {
    Stage stage;
    stage.lookBackSays("junk\n" + attribution(R"(\"scr:old\")") + "\n" + attribution(R"(\"scr:newest\")") + "\n\n");
    CaptureLog log(stage.source(), stage.options());
    log.start();
    ASSERT_TRUE(eventually([&] { return log.latest() == List{{"newest"}}; }));
    EXPECT_EQ(log.settleUntil(), std::nullopt);
}

TEST(CaptureLog, LiveLineBeatsASlowLookBack) {
    Stage stage;
    std::ofstream(stage.dir / "lookback-wait") << "";
    stage.lookBackSays(attribution(R"(\"scr:from.the.past\")") + "\n");
    CaptureLog log(stage.source(), stage.options());
    log.start();
    stage.openFeed();
    ASSERT_TRUE(eventually([&] { return log.settleUntil().has_value(); }));
    EXPECT_EQ(log.settleUntil(), Time{1010});  // start plus 10 s
    stage.write(attribution(R"(\"scr:live\")") + "\n");
    ASSERT_TRUE(eventually([&] { return log.latest() == List{{"live"}}; }));
    EXPECT_EQ(log.settleUntil(), std::nullopt);
    std::ofstream(stage.dir / "lookback-go") << "";
    ASSERT_TRUE(eventually([&] { return stage.lookBacks() == 1; }));
    // The look-back has its answer once its tool is reaped, and folds it in
    // (or not) right then.
    std::ifstream lookBackFile(stage.dir / "lookbacks");
    pid_t lookBack = 0;
    lookBackFile >> lookBack;
    ASSERT_GT(lookBack, 0);
    ASSERT_TRUE(eventually([&] { return kill(lookBack, 0) != 0; }));
    EXPECT_EQ(log.latest(), List{{"live"}});
}

TEST(CaptureLog, StreamEndClearsAndRestarts) {
    Stage stage;
    CaptureLog log(stage.source(), stage.options());
    Counter changes;
    log.setOnChange(changes.callback());
    log.start();
    stage.openFeed();
    stage.write(attribution(R"(\"scr:x\")") + "\n");
    ASSERT_TRUE(eventually([&] { return log.latest().has_value(); }));
    const int before = changes.calls;
    stage.closeFeed();  // the tool's stream ends
    ASSERT_TRUE(eventually([&] { return !log.latest().has_value(); }));
    EXPECT_EQ(changes.calls, before + 1);
    // Restarted after the back-off, with a fresh settling window.
    ASSERT_TRUE(eventually([&] { return stage.launches() == 2; }));
    stage.openFeed();
    stage.write(attribution(R"(\"scr:y\")") + "\n");
    ASSERT_TRUE(eventually([&] { return log.latest() == List{{"y"}}; }));
}

TEST(CaptureLog, EndlessLineIsSkipped) {
    Stage stage;
    auto options = stage.options();
    options.maxLineBytes = 4096;
    CaptureLog log(stage.source(), options);
    log.start();
    stage.openFeed();
    // A valid attribution, but far longer than a line may be: never parsed.
    const std::string padded = attribution(R"(\"scr:long\")" + std::string(20000, ' '));
    for (std::size_t at = 0; at < padded.size(); at += 1000) stage.write(padded.substr(at, 1000));
    stage.write("\n" + attribution(R"(\"scr:short\")") + "\n");
    ASSERT_TRUE(eventually([&] { return log.latest() == List{{"short"}}; }));
}

TEST(CaptureLog, StopEndsTheStreamForGood) {
    Stage stage;
    auto log = std::make_unique<CaptureLog>(stage.source(), stage.options());
    log->start();
    stage.openFeed();
    ASSERT_TRUE(eventually([&] { return stage.launches() == 1 && stage.lookBacks() == 1 && !log->settleUntil(); }));
    std::ifstream pidFile(stage.dir / "launches");
    pid_t pid = 0;
    pidFile >> pid;
    ASSERT_GT(pid, 0);
    log->stop();
    // The child is gone and nothing restarts it. A launch would open a
    // settling window that its look-back, held here, would not close.
    EXPECT_TRUE(eventually([&] { return kill(pid, 0) != 0; }));
    std::ofstream(stage.dir / "lookback-wait") << "";
    log->start();
    // The reader's queue runs in order: once a second stop has run, the
    // start queued before it has been handled.
    log->stop();
    EXPECT_EQ(log->settleUntil(), std::nullopt);
    EXPECT_EQ(stage.launches(), 1);
    std::ofstream(stage.dir / "lookback-go") << "";
    log.reset();
}

TEST(CaptureLog, DestroyingARunningReaderStopsItsChild) {
    Stage stage;
    auto log = std::make_unique<CaptureLog>(stage.source(), stage.options());
    log->start();
    stage.openFeed();
    ASSERT_TRUE(eventually([&] { return stage.launches() == 1; }));
    std::ifstream pidFile(stage.dir / "launches");
    pid_t pid = 0;
    pidFile >> pid;
    log.reset();
    EXPECT_TRUE(eventually([&] { return kill(pid, 0) != 0; }));
}

TEST(CaptureLog, LookBackNowWithoutStart) {
    Stage stage;
    CaptureLog log(stage.source(), stage.options());
    Counter changes;
    log.setOnChange(changes.callback());
    stage.lookBackSays(attribution(R"(\"scr:a\", \"scr:b\")") + "\n");
    log.lookBackNow();
    EXPECT_EQ(log.latest(), (List{{"a", "b"}}));
    EXPECT_EQ(log.settleUntil(), std::nullopt);
    EXPECT_EQ(changes.calls, 1);
    // A look-back that finds nothing sets the list back to nothing.
    stage.lookBackSays("");
    log.lookBackNow();
    EXPECT_EQ(log.latest(), std::nullopt);
    EXPECT_EQ(changes.calls, 2);
    log.lookBackNow();
    EXPECT_EQ(changes.calls, 2);
}

TEST(CaptureLog, MissingToolIsRetriedQuietly) {
    CaptureSource source{{"/nonexistent/tool"}, {"/nonexistent/tool"}, makeLogEventDecoder};
    CaptureLog::Options options;
    options.retryBase = 0.01;
    options.retryLimit = 0.02;
    CaptureLog log(source, options);
    log.start();
    log.lookBackNow();
    // The reader's queue runs in order: once stop has run, the failed
    // launch queued before it has been handled.
    log.stop();
    EXPECT_EQ(log.latest(), std::nullopt);
    EXPECT_EQ(log.settleUntil(), std::nullopt);
}

TEST(PipeWireCapture, FollowsTheGraph) {
    auto decoder = makePipeWireDecoder();
    const auto feed = [&](const std::string& file) {
        std::ifstream in(std::string(TAMBORO_FIXTURES) + "/Sensing/" + file);
        std::vector<List> results;
        for (std::string line; std::getline(in, line);) {
            if (auto r = decoder->line(line)) results.push_back(r);
        }
        return results;
    };
    // Firefox (named by its portal app id) shares the screen; OBS only films the camera.
    EXPECT_EQ(feed("pw-dump-initial.json"), (std::vector<List>{List{{"org.mozilla.firefox"}}}));
    EXPECT_EQ(feed("pw-dump-updates.json"), (std::vector<List>{List{{"org.mozilla.firefox", "obs"}}, List{{"obs"}},
                                                               List{std::vector<std::string>{}}}));
}

TEST(PipeWireCapture, FramerKeepsBracketsInStringsAndDropsHugeValues) {
    JsonValueFramer framer(64);
    EXPECT_TRUE(framer.feed(R"([ {"a": "]\"}[" )").empty());
    EXPECT_EQ(framer.feed("} ]"), (std::vector<std::string>{"[ {\"a\": \"]\\\"}[\" \n} ]"}));
    EXPECT_TRUE(framer.feed("[" + std::string(100, ' ')).empty());
    EXPECT_TRUE(framer.feed("]").empty());  // too long: dropped
    EXPECT_EQ(framer.feed("noise [1] noise {}"), (std::vector<std::string>{"[1]", "{}"}));
}
