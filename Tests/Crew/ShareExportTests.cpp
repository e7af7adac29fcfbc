#include <glib.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "Support/Needs.hpp"
#include "Support/TempFolder.hpp"
#include "CrewFixtures.hpp"
#include "Platform/Image.hpp"
#include "Tamboro/UI/Crew/ShareExport.hpp"

using namespace crew;
namespace fs = std::filesystem;

TEST(ShareExport, FrameSizesAreEvenPixels) {
    struct Case {
        platform::Size points;
        ShareShape shape;
        int w, h;
    };
    const Case cases[] = {
        {{360, 640}, ShareShape::tall, 1080, 1920},
        {{960, 400}, ShareShape::wide, 1920, 800},
        {{960.3, 401}, ShareShape::wide, 1920, 802},
        {{100.4, 50.9}, ShareShape::wide, 200, 100},
    };
    for (const auto& c : cases) {
        const auto p = ShareExport::pixelsFor(c.points, c.shape);
        EXPECT_EQ(p.width, c.w);
        EXPECT_EQ(p.height, c.h);
    }
}

TEST(ShareExport, PictureAndVideoLandInAPrivateFolder) {
    TempFolder runtime;
    const Time now = at(2026, 12, 16, 15);
    std::vector<std::pair<int, std::int64_t>> days{{0, 6}, {1, 3}, {3, 1}};
    const Recap week = recapWith(Recap::Period::week, now, days);
    // A short video, made the same way: the whole 8 seconds is made and
    // probed by the crew page's test under a display.
    constexpr int frames = 16;
    ShareExport exporter({runtime.path(), {}, [now] { return now; }, utc(), {}, frames});
    exporter.clear();  // nothing there yet: nothing happens

    const fs::path picture = exporter.picture(week, ShareShape::tall);
    EXPECT_EQ(picture.filename(), "My week with Plumi.png");
    EXPECT_EQ(picture.parent_path(), runtime.path() / "Tamboro share");
    struct stat info {};
    ASSERT_EQ(::stat(picture.parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    const auto image = platform::Image::readPNG(picture);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 1080);
    EXPECT_EQ(image->height(), 1920);

    if (!exporter.canMakeVideos()) {
        TESTS_MISSING("ffmpeg (Debian package ffmpeg)");
    }
    std::vector<double> reports;
    const fs::path video = exporter.video(week, ShareShape::wide, [&](double f) { reports.push_back(f); });
    EXPECT_EQ(video.filename(), "My week with Plumi.mp4");
    EXPECT_TRUE(fs::exists(picture));  // side by side
    std::ifstream in(video, std::ios::binary);
    char head[12] = {};
    in.read(head, 12);
    EXPECT_EQ(std::string(head + 4, 4), "ftyp");
    // After every 8th frame, then once more when the file is complete.
    ASSERT_EQ(reports.size(), frames / 8 + 1u);
    EXPECT_EQ(reports.front(), 8.0 / frames);
    EXPECT_EQ(reports[frames / 8 - 1], 1.0);
    EXPECT_EQ(reports.back(), 1.0);

    exporter.clear();
    EXPECT_FALSE(fs::exists(runtime.path() / "Tamboro share"));
}

TEST(ShareExport, CancelledOrFailedVideoLeavesNoFile) {
    TempFolder runtime;
    const Time now = at(2026, 12, 16, 15);
    const Recap week = recapWith(Recap::Period::week, now, {{0, 6}});
    ShareExport missing({runtime.path(), (runtime.path() / "no-such-encoder").string(), [now] { return now; }, utc()});
    EXPECT_FALSE(missing.canMakeVideos());
    EXPECT_THROW(missing.video(week, ShareShape::tall), ShareExportError);

    // An encoder that exits at once: the writes meet a closed pipe (EPIPE),
    // which must fail the export, not kill the process.
    ShareExport quitter({runtime.path(), "/bin/true", [now] { return now; }, utc()});
    EXPECT_THROW(quitter.video(week, ShareShape::tall), ShareExportError);
    EXPECT_FALSE(fs::exists(runtime.path() / "Tamboro share" / "My week with Plumi.mp4"));

    ShareExport exporter({runtime.path(), {}, [now] { return now; }, utc()});
    if (!exporter.canMakeVideos()) TESTS_MISSING("ffmpeg (Debian package ffmpeg)");
    std::vector<double> reports;
    EXPECT_THROW(exporter.video(
                     week, ShareShape::tall, [&](double f) { reports.push_back(f); }, [] { return true; }),
                 ShareExportCancelled);
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(fs::exists(runtime.path() / "Tamboro share" / "My week with Plumi.mp4"));
}

TEST(ShareExport, ClearAndTheEndLeaveNoFolderBehind) {
    TempFolder tmp;
    const Time now = at(2026, 12, 16, 15);
    const Recap week = recapWith(Recap::Period::week, now, {{0, 6}});
    // Left by earlier exporters: one of a process that is gone, one of a
    // process that still runs (ours is the only one sure to), and a stranger.
    const fs::path gone = tmp.path() / "tamboro-share-999999999-abcdef";
    const fs::path running = tmp.path() / ("tamboro-share-1-abcdef");
    const fs::path other = tmp.path() / "someone-else";
    for (const auto& f : {gone, running, other}) fs::create_directories(f / "Tamboro share");

    // Without a runtime folder the exporter makes a private one of its own.
    const ShareExport::Options options{{}, {}, [now] { return now; }, utc(), tmp.path()};
    const char* runtimeBefore = std::getenv("XDG_RUNTIME_DIR");
    const std::optional<std::string> savedRuntime = runtimeBefore ? std::optional<std::string>(runtimeBefore)
                                                                  : std::nullopt;
    ::setenv("XDG_RUNTIME_DIR", "", 1);
    fs::path made;
    fs::path kept;
    {
        ShareExport first(options);
        made = first.picture(week, ShareShape::tall);
        ASSERT_EQ(made.parent_path().filename(), "Tamboro share");
        const fs::path parent = made.parent_path().parent_path();
        EXPECT_EQ(parent.parent_path(), tmp.path());
        EXPECT_EQ(parent.filename().string().rfind("tamboro-share-" + std::to_string(::getpid()) + "-", 0), 0u);
        kept = first.keepCopy(made);
        ShareExport second(options);
        second.clear();  // an earlier exporter of this process: its folder goes
        EXPECT_FALSE(fs::exists(made));
        EXPECT_FALSE(fs::exists(gone));
        EXPECT_TRUE(fs::exists(running));
        EXPECT_TRUE(fs::exists(other));
    }
    EXPECT_FALSE(fs::exists(kept.parent_path().parent_path())) << "nothing outlives the exporter";
    if (savedRuntime) ::setenv("XDG_RUNTIME_DIR", savedRuntime->c_str(), 1);

    // With a runtime folder: the kept copy survives clear(), not the exporter.
    TempFolder runtime;
    {
        ShareExport exporter({runtime.path(), {}, [now] { return now; }, utc()});
        kept = exporter.keepCopy(exporter.picture(week, ShareShape::tall));
        exporter.clear();
        EXPECT_FALSE(fs::exists(runtime.path() / "Tamboro share"));
        EXPECT_TRUE(fs::exists(kept));
        exporter.picture(week, ShareShape::wide);
    }
    EXPECT_FALSE(fs::exists(runtime.path() / "Tamboro share"));
    EXPECT_FALSE(fs::exists(kept));
}

// A quit signal while pictures wait in the runtime folder, which outlives the
// process, leaves nothing there: the share folder and the kept copy go as
// they do when the exporter ends.
TEST(ShareExport, AQuitSignalLeavesNothingInTheRuntimeFolder) {
    const Time now = at(2026, 12, 16, 15);
    const Recap week = recapWith(Recap::Period::week, now, {{0, 6}});
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        TempFolder runtime;
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            ShareExport exporter({runtime.path(), {}, [now] { return now; }, utc()});
            exporter.keepCopy(exporter.picture(week, ShareShape::tall));
            exporter.picture(week, ShareShape::wide);
            const char made = 1;
            if (::write(ready[1], &made, 1) != 1) ::_exit(1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char made = 0;
        const bool told = ::read(ready[0], &made, 1) == 1;
        ::close(ready[0]);
        if (!told) ::kill(child, SIGKILL);
        ASSERT_TRUE(told) << "the child made no pictures";
        EXPECT_TRUE(fs::exists(runtime / "Tamboro share" / "My week with Plumi.png"));
        EXPECT_TRUE(fs::exists(runtime / "Tamboro copied"));
        ASSERT_EQ(::kill(child, signal), 0);
        int status = 0;
        pid_t ended = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while ((ended = ::waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (ended != child) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        ASSERT_EQ(ended, child) << "the signal did not end the child";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_TRUE(fs::is_empty(runtime.path())) << "left: " << fs::directory_iterator(runtime.path())->path();
    }
}

TEST(ShareExport, SavingReplacesAFileOnlyWithACompleteCopy) {
    TempFolder folder;
    const fs::path source = folder.path() / "made.png";
    const fs::path target = folder.path() / "chosen.png";
    std::ofstream(source) << "new picture";
    std::ofstream(target) << "old picture";
    auto read = [](const fs::path& f) {
        std::ifstream in(f);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // A source that cannot be read: the old file stays as it was, nothing beside it.
    EXPECT_FALSE(saveShareCopy(folder.path() / "missing.png", target));
    EXPECT_EQ(read(target), "old picture");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);
    EXPECT_TRUE(saveShareCopy(source, target));
    EXPECT_EQ(read(target), "new picture");
    EXPECT_FALSE(saveShareCopy(source, folder.path() / "no-folder" / "x.png"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);
}

// "Open With Another App…" on a session bus that accepts the connection and
// never answers: the app waits a bounded moment, goes on, and tells the user
// no chooser opened, instead of hanging on the bus.
TEST(ShareExport, OpenWithGivesUpOnASilentBus) {
    testsupport::TempFolder folder;
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = (folder / "bus").string();
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 16), 0);
    const char* before = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::optional<std::string> old = before ? std::optional<std::string>(before) : std::nullopt;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + path).c_str(), 1);
    const fs::path picture = folder / "recap.png";
    std::ofstream(picture) << "png";

    bool told = false;
    auto returned = std::make_shared<std::promise<void>>();
    std::future<void> done = returned->get_future();
    // On a thread of its own, so a call that hangs fails the test rather
    // than holding it up; it is left behind then.
    std::thread([picture, returned, &told] {
        openShareFileWith(picture, nullptr, [&told] { told = true; });
        returned->set_value();
    }).detach();
    const bool gaveUp = done.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    EXPECT_TRUE(gaveUp) << "the share sheet waits on the silent bus";
    if (gaveUp) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!told && std::chrono::steady_clock::now() < deadline) {
            if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(told) << "the user is not told that no chooser opened";
    }
    if (old) ::setenv("DBUS_SESSION_BUS_ADDRESS", old->c_str(), 1);
    else ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (gaveUp) ::close(listener);
}
