// A start that cannot go well says so before it touches anything, and no
// service, however silent, can hold a start or keep a quit signal waiting.

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "ShellTesting.hpp"
#include "PlumiCore/Storage/DataFolderLock.hpp"
#include "PlumiCore/Storage/HistoryFile.hpp"
#include "Platform/Shell/SessionBus.hpp"

using namespace shelltest;

namespace {

Child launch(const std::filesystem::path& dataFolder, std::map<std::string, std::optional<std::string>> changes = {}) {
    changes.emplace("PLUMI_DATA_DIR", dataFolder.string());
    return Child({TAMBORO_EXECUTABLE}, environmentWith(changes));
}

// A socket that takes connections and never says a word: a bus that hangs.
class SilentBus {
public:
    explicit SilentBus(const std::filesystem::path& path) : path_(path) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd_, 64) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~SilentBus() {
        for (int caller : callers_) ::close(caller);
        if (fd_ >= 0) ::close(fd_);
    }
    // Waits until someone connects, and keeps the connection open, unanswered.
    bool awaitCaller(double seconds) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, int(seconds * 1000)) <= 0) return false;
        const int caller = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (caller < 0) return false;
        callers_.push_back(caller);
        return true;
    }
    // Waits until someone connects, and hangs up on them at once: a bus
    // that fails the first contact fast.
    bool dropCaller(double seconds) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, int(seconds * 1000)) <= 0) return false;
        const int caller = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (caller < 0) return false;
        ::close(caller);
        return true;
    }
    bool listening() const { return fd_ >= 0; }
    std::string address() const { return "unix:path=" + path_.string(); }

private:
    std::filesystem::path path_;
    int fd_ = -1;
    std::vector<int> callers_;
};

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

const std::string silentNote = "The session bus didn't answer";

// The sanitizer's options of this run, with the leak check at exit off.
std::string withoutLeakCheck() {
    const char* options = std::getenv("ASAN_OPTIONS");
    return std::string(options && *options ? std::string(options) + ":" : "") + "detect_leaks=0";
}

}  // namespace

// The accessibility bridge on, as for a user: the start goes on without the
// bus once its deadline is past, says so once, and quits on SIGTERM.
TEST(StartReliability, ASilentSessionBusHoldsNoStart) {
    SHELL_NEEDS_DISPLAY();
    TemporaryFolder root;
    SilentBus bus(root.path() / "bus");
    ASSERT_TRUE(bus.listening());
    const std::map<std::string, std::optional<std::string>> silent{{"DBUS_SESSION_BUS_ADDRESS", bus.address()},
                                                                   {"NO_AT_BRIDGE", std::nullopt}};

    Child app = launch(root.path() / "data", silent);
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(waitForFile(root.path() / "data" / "plumi.json", 40)) << app.err();
    app.signal(SIGTERM);
    EXPECT_EQ(app.wait(15), std::optional<int>(0)) << app.err();
    EXPECT_EQ(occurrences(app.err(), silentNote), 1u) << app.err();

    // A second copy tells the first through the bus: it too gives up on it in time.
    auto held = plumi::DataFolderLock::acquire(root.path() / "data");
    ASSERT_EQ(held.status, plumi::DataFolderLock::Status::acquired);
    Child second = launch(root.path() / "data", silent);
    EXPECT_EQ(second.wait(30), std::optional<int>(0)) << second.err();
    EXPECT_NE(second.out().find("already running"), std::string::npos) << second.out();
}

// While the start waits for the bus, with GTK's accessibility bridge on or
// off, a quit signal ends it.
TEST(StartReliability, SIGTERMEndsAStartThatWaitsForTheBus) {
    SHELL_NEEDS_DISPLAY();
    for (const std::optional<std::string>& bridgeOff :
         {std::optional<std::string>(), std::optional<std::string>("1")}) {
        TemporaryFolder root;
        SilentBus bus(root.path() / "bus");
        ASSERT_TRUE(bus.listening());
        Child app = launch(root.path() / "data",
                           {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}, {"NO_AT_BRIDGE", bridgeOff}});
        ASSERT_TRUE(app.started());
        ASSERT_TRUE(bus.awaitCaller(20));
        app.signal(SIGTERM);
        EXPECT_TRUE(app.wait(20).has_value()) << "bridge " << (bridgeOff ? "off" : "on") << "\n" << app.err();
    }
}

// A quit signal at any point of a start against a bus that never answers,
// from the bus wait through the display and the data files to the loop,
// ends the app within a second (a little more on a loaded machine).
TEST(StartReliability, SIGTERMAtEachPointOfAStartEndsItAtOnce) {
    SHELL_NEEDS_DISPLAY();
    for (const double after : {0.05, 0.3, 1.0, 2.5, 5.0, 8.0}) {
        SCOPED_TRACE(after);
        TemporaryFolder root;
        SilentBus bus(root.path() / "bus");
        ASSERT_TRUE(bus.listening());
        Child app = launch(root.path() / "data",
                           {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}, {"NO_AT_BRIDGE", std::nullopt}});
        ASSERT_TRUE(app.started());
        // Time passes while the bus is held unanswered.
        const auto start = std::chrono::steady_clock::now();
        bus.awaitCaller(after);
        std::this_thread::sleep_until(start + std::chrono::duration<double>(after));
        app.signal(SIGTERM);
        // Within the bus wait (three seconds) a quit must cut it short; past
        // it the app is up and saves on the way out, which a loaded machine
        // with the sanitizers' exit checks can stretch past a second.
        const auto status = app.wait(after < 3.0 ? 1.5 : 5.0);
        ASSERT_TRUE(status.has_value()) << app.err();
        EXPECT_TRUE(*status == 0 || *status == 128 + SIGTERM) << *status << app.err();
    }
}

// A bus that hangs up on the first contact and then takes every call and
// never answers: each later contact of the start (the accessibility
// bridge, the desktop's look, the second-copy listener) waits a bounded
// time, and a quit signal at any point of the start ends the app within a
// second (a little more on a loaded machine), having saved once its loop
// was up.
TEST(StartReliability, ABusThatDropsTheFirstContactThenGoesSilentHoldsNoStart) {
    SHELL_NEEDS_DISPLAY();
    for (const double after : {0.05, 0.5, 1.5, 3.0, 6.0, -1.0}) {
        SCOPED_TRACE(after);
        TemporaryFolder root;
        const auto data = root.path() / "data";
        SilentBus bus(root.path() / "bus");
        ASSERT_TRUE(bus.listening());
        // The leak check at exit takes a second of its own in a sanitized build.
        Child app = launch(data, {{"DBUS_SESSION_BUS_ADDRESS", bus.address()},
                                  {"NO_AT_BRIDGE", std::nullopt},
                                  {"ASAN_OPTIONS", withoutLeakCheck()}});
        ASSERT_TRUE(app.started());
        ASSERT_TRUE(bus.dropCaller(20));
        const auto start = std::chrono::steady_clock::now();
        if (after < 0) {
            // Once the loop is up (the model writes the mascot from there).
            ASSERT_TRUE(waitForFile(data / "plumi.json", 40)) << app.err();
        } else {
            while (std::chrono::steady_clock::now() < start + std::chrono::duration<double>(after))
                bus.awaitCaller(0.05);
        }
        const bool loopUp = std::filesystem::exists(data / "plumi.json");
        app.signal(SIGTERM);
        // While a contact waits (the one after the dropped one waits the bus
        // deadline, three seconds), a quit must cut it short. Past that
        // wait the later contacts give up at once, and the app finishes its
        // start and saves on the way out, which a loaded machine with the
        // sanitizers can stretch past a second whether or not its loop was
        // up when the signal came.
        const bool pastTheWait = after < 0 || after >= plumi::platform::sessionBusDeadlineMs / 1000.0;
        const auto status = app.wait(pastTheWait ? 5.0 : 1.5);
        ASSERT_TRUE(status.has_value()) << "still running after SIGTERM\n" << app.err();
        EXPECT_TRUE(*status == 0 || *status == 128 + SIGTERM) << *status << app.err();
        if (loopUp) {
            EXPECT_EQ(*status, 0) << app.err();
            EXPECT_TRUE(std::filesystem::exists(data / "engine.json")) << "no state saved\n" << app.err();
        }
    }
}

// Without a display nothing is made: no folder, no lock.
TEST(StartReliability, NoDisplayRefusesBeforeTouchingAnyFile) {
    TemporaryFolder root;
    const auto folder = root.path() / "data";
    Child app = launch(folder, {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}});
    EXPECT_EQ(app.wait(20), std::optional<int>(1));
    EXPECT_NE(app.err().find("needs an X11 display"), std::string::npos) << app.err();
    EXPECT_FALSE(std::filesystem::exists(folder));
}

// A named pipe or another special file in place of one of the app's files
// is refused like a link, before anything is read or written.
TEST(StartReliability, ASpecialFileInPlaceOfADataFileIsRefused) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* what;
    };
    const Case cases[] = {
        {"history.jsonl", [](const auto& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "a named pipe"},
        {"settings.json", [](const auto& path) { std::filesystem::create_directory(path); }, "a folder"},
    };
    for (const Case& c : cases) {
        TemporaryFolder root;
        const auto folder = root.path() / "data";
        std::filesystem::create_directories(folder);
        c.make(folder / c.name);
        Child app = launch(folder);
        EXPECT_EQ(app.wait(20), std::optional<int>(73)) << c.name;
        EXPECT_EQ(app.err(), "Tamboro can't use the data folder " + folder.string() + " (" + c.name + " is " + c.what +
                                 ", and Tamboro keeps only plain files there), so it isn't starting.\n");
        EXPECT_FALSE(std::filesystem::exists(folder / ".lock")) << c.name;
    }
}

// A long history whose ids repeat is read whole at the first start; a quit
// signal meanwhile ends the start: before the app watches for it, as by
// default, and after that by cutting the reading short (no day summary is
// left from it) and taking the quit path.
TEST(StartReliability, SIGTERMEndsAStartThatReadsALongHistory) {
    SHELL_NEEDS_DISPLAY();
    SHELL_NEEDS_BUS();
    TemporaryFolder root;
    const auto folder = root.path() / "data";
    std::filesystem::create_directories(folder);
    {
        std::ofstream history(folder / "history.jsonl", std::ios::binary);
        plumi::BreakRecord r;
        r.kind = plumi::BreakKind::short_;
        r.outcome = plumi::BreakOutcome::completed;
        r.scheduledDuration = 20;
        const plumi::Time first = *plumi::parseISO8601("2020-01-01T09:00:00Z");
        std::string repeated;
        for (int i = 0; i < 400000; ++i) {
            r.id = plumi::Uuid::random();
            r.start = first + i * 900.0;
            r.end = r.start + 20;
            const std::string line = *plumi::HistoryFile::encodeLine(r);
            if (i == 0) repeated = line;
            history << line;
        }
        history << repeated;
    }
    Child app = launch(folder);
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(waitForFile(folder / ".lock", 20));
    app.signal(SIGTERM);
    const auto status = app.wait(60);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(*status == 0 || *status == 128 + SIGTERM) << *status << app.err();
    EXPECT_FALSE(std::filesystem::exists(folder / "history-days.json"));
}
