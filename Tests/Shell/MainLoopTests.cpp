// The main loop's timer, scheduler, quit signals and the return of freed memory.

#include <chrono>
#include <cmath>
#include <csignal>
#include <limits>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Platform/Shell/BusConnectWithin.hpp"
#include "Platform/Shell/FreedMemory.hpp"
#include "Platform/Shell/GLibScheduler.hpp"
#include "Platform/Shell/MainLoop.hpp"
#include "Platform/Shell/MainLoopSource.hpp"
#include "Platform/Shell/QuitSignals.hpp"
#include "Platform/Shell/TickTimer.hpp"
#include "Platform/Video/SignalCleanup.hpp"
#include "Support/TempFolder.hpp"
#include "ShellTesting.hpp"

using namespace plumi::platform;
using shelltest::spinFor;
using shelltest::spinUntil;

TEST(MainLoopTimeouts, DelaysBecomeMillisecondsSafely) {
    struct Case {
        double seconds;
        guint ms;
    };
    const Case cases[] = {
        {0.25, 250},
        {1.0, 1000},
        {0.0004, 1},
        {0, 0},
        {-3, 0},
        {std::nan(""), 0},
        {1e300, std::numeric_limits<guint>::max()},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<guint>::max()},
    };
    for (const Case& c : cases) EXPECT_EQ(timeoutMilliseconds(c.seconds), c.ms) << c.seconds;
}

TEST(TickTimer, FirstTickAtOnceThenEveryInterval) {
    int ticks = 0;
    TickTimer timer([&] { ++ticks; }, 0.02);
    timer.start(true);
    EXPECT_EQ(ticks, 1) << "the first tick runs inside start";
    EXPECT_TRUE(spinUntil([&] { return ticks >= 4; }));
    timer.stop();
    const int stopped = ticks;
    spinFor(0.1);
    EXPECT_EQ(ticks, stopped);
}

TEST(TickTimer, AMovedFireHappensOnceThenTheCadenceResumes) {
    // A long interval: only the moved fire can happen within the test.
    int ticks = 0;
    TickTimer timer([&] { ++ticks; }, 30);
    timer.start(false);
    EXPECT_EQ(ticks, 0);
    timer.fireNextAfter(0.02);
    EXPECT_TRUE(spinUntil([&] { return ticks == 1; }));
    spinFor(0.15);
    EXPECT_EQ(ticks, 1) << "after the moved fire the timer waits a whole interval again";
    EXPECT_TRUE(timer.running());
}

TEST(TickTimer, TheTickMayMoveItsOwnNextFireOrStopTheTimer) {
    int ticks = 0;
    TickTimer* self = nullptr;
    TickTimer timer(
        [&] {
            ++ticks;
            if (ticks < 3) self->fireNextAfter(0.01);
            if (ticks == 3) self->stop();
        },
        30);
    self = &timer;
    timer.start(true);
    EXPECT_TRUE(spinUntil([&] { return ticks == 3; }));
    spinFor(0.05);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(timer.running());
}

TEST(GLibScheduler, RunsTasksInTheOrderTheyFallDue) {
    GLibScheduler scheduler;
    std::vector<std::string> ran;
    scheduler.after(0.06, [&] { ran.push_back("late"); });
    scheduler.after(0.0, [&] { ran.push_back("now"); });
    scheduler.after(std::nan(""), [&] { ran.push_back("nan is now"); });
    scheduler.after(0.02, [&] {
        ran.push_back("early");
        scheduler.after(0.0, [&] { ran.push_back("added by a task"); });
    });
    EXPECT_EQ(scheduler.pending(), 4u);
    EXPECT_TRUE(spinUntil([&] { return ran.size() == 5; }));
    EXPECT_EQ(ran, (std::vector<std::string>{"now", "nan is now", "early", "added by a task", "late"}));
    EXPECT_EQ(scheduler.pending(), 0u);
}

TEST(GLibScheduler, TasksOfAGoneSchedulerNeverRun) {
    bool ran = false;
    {
        GLibScheduler scheduler;
        scheduler.after(0.0, [&] { ran = true; });
    }
    spinFor(0.05);
    EXPECT_FALSE(ran);
}

TEST(GLibScheduler, ATaskMayDropItsScheduler) {
    auto scheduler = std::make_unique<GLibScheduler>();
    bool later = false;
    scheduler->after(0.0, [&] { scheduler.reset(); });
    scheduler->after(0.03, [&] { later = true; });
    EXPECT_TRUE(spinUntil([&] { return scheduler == nullptr; }));
    spinFor(0.08);
    EXPECT_FALSE(later);
}

TEST(QuitSignals, EachQuitSignalArrivesOnTheLoopAndTheProcessLivesOn) {
    std::vector<int> received;
    QuitSignalWatch watch([&](int number) { received.push_back(number); });
    for (int number : QuitSignalWatch::signals()) {
        ASSERT_EQ(::raise(number), 0);
        // Nothing happens inside the handler: only the loop delivers it.
        EXPECT_TRUE(spinUntil([&] { return !received.empty() && received.back() == number; })) << number;
    }
    EXPECT_EQ(received, (std::vector<int>{SIGTERM, SIGINT, SIGHUP}));
}

TEST(MainLoop, QuitBeforeRunReturnsAtOnceAndQuitFromInsideEndsTheRun) {
    MainLoop early;
    early.quit();
    early.run();  // returns at once

    MainLoop loop;
    GLibScheduler scheduler;
    bool ran = false;
    scheduler.after(0.01, [&] {
        ran = true;
        loop.quit();
    });
    loop.run();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(loop.running());
}

// Freed memory goes back once after a burst of asks, when the last one's
// delay is over: an ask takes the place of the one that waits.
TEST(FreedMemoryReturn, ABurstOfAsksGivesBackOnceAfterTheLast) {
    const int before = freedMemoryReturns();
    returnFreedMemorySoon(60);
    spinFor(0.05);
    returnFreedMemorySoon(60);
    returnFreedMemorySoon(0.05);
    EXPECT_EQ(freedMemoryReturns(), before) << "nothing is given back inside the ask";
    EXPECT_TRUE(spinUntil([&] { return freedMemoryReturns() > before; }));
    spinFor(0.2);
    EXPECT_EQ(freedMemoryReturns(), before + 1) << "the earlier asks were dropped";
}

// One owner of the quit signals: with the app's watch in place a signal runs
// the registered clean-ups (a scratch folder, an encoder child) and then the
// app's own quit path, which saves and ends with status 0.
TEST(QuitSignals, CleanUpsRunAndThenTheAppQuitsAsUsual) {
    const std::filesystem::path root = testsupport::makeTempDir("tamboro-quit");
    const std::filesystem::path scratch = root / "scratch";
    const std::filesystem::path saved = root / "engine.json";
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t app = ::fork();
    ASSERT_GE(app, 0);
    if (app == 0) {
        std::filesystem::create_directories(scratch / "frames");
        std::ofstream(scratch / "frames" / "1.raw") << "x";
        const pid_t encoder = ::fork();
        if (encoder == 0) {
            ::execlp("sleep", "sleep", "30", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        SignalCleanup folder(scratch);
        SignalCleanup child(encoder);
        bool quit = false;
        QuitSignalWatch watch([&](int) { quit = true; });
        [[maybe_unused]] const ssize_t n = ::write(report[1], &encoder, sizeof encoder);
        while (!quit) g_main_context_iteration(nullptr, TRUE);
        std::ofstream(saved) << "{}";
        ::_exit(0);
    }
    ::close(report[1]);
    pid_t encoder = 0;
    ASSERT_EQ(::read(report[0], &encoder, sizeof encoder), static_cast<ssize_t>(sizeof encoder));
    ::close(report[0]);
    ASSERT_EQ(::kill(app, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(app, &status, 0), app);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(std::filesystem::exists(saved));
    EXPECT_FALSE(std::filesystem::exists(scratch));
    // The encoder was ended and reaped, never left running.
    EXPECT_NE(::kill(encoder, 0), 0);
    std::filesystem::remove_all(root);
}

// A quit signal that comes while the start waits for a bus that never
// answers ends the wait at once, not at its deadline. In a child: a signal
// once arrived stays arrived for the whole process.
TEST(QuitSignals, AQuitEndsTheWaitForABusAtOnce) {
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t app = ::fork();
    ASSERT_GE(app, 0);
    if (app == 0) {
        QuitSignalWatch watch([](int) {});
        const auto start = std::chrono::steady_clock::now();
        // The bus is asked and never answers; the quit comes meanwhile.
        const BoundedConnection got = connectWithin(
            20000, [](GCancellable*, GAsyncReadyCallback, gpointer) { ::raise(SIGTERM); }, &g_bus_get_finish);
        const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        [[maybe_unused]] const ssize_t n = ::write(report[1], &waited, sizeof waited);
        ::_exit(got.late && got.bus == nullptr ? 0 : 1);
    }
    ::close(report[1]);
    double waited = -1;
    const ssize_t got = ::read(report[0], &waited, sizeof waited);
    ::close(report[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(app, &status, 0), app);
    ASSERT_EQ(got, static_cast<ssize_t>(sizeof waited));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // The deadline was twenty seconds; the half-second after a call-off stays.
    EXPECT_LT(waited, 10.0);
}
