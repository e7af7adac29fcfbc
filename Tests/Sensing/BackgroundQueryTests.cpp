#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "Tamboro/System/Sensing/BackgroundQuery.hpp"

using namespace plumi;
using namespace std::chrono_literals;

namespace {

// Asks until the answer is at least `wanted`, for at most a generous while.
// (A loaded machine may run the next question before this thread looks, so
// an exact answer can pass unseen.)
template <class T>
std::optional<T> latestOnceAtLeast(BackgroundQuery<T>& query, const T& wanted) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    std::optional<T> answer;
    while (std::chrono::steady_clock::now() < deadline) {
        answer = query.latest();
        if (answer && *answer >= wanted) break;
        std::this_thread::sleep_for(1ms);
    }
    return answer;
}

}  // namespace

TEST(BackgroundQuery, TheCallerNeverWaitsForAnAnswerUnderWay) {
    std::promise<void> release;
    const std::shared_future<void> gate = release.get_future().share();
    std::atomic<int> asked{0};
    std::atomic<bool> overlapped{false};
    std::atomic<bool> running{false};
    BackgroundQuery<int> query([&] {
        if (running.exchange(true)) overlapped = true;
        const int turn = ++asked;
        gate.wait();  // a server that does not answer until the test lets it
        running = false;
        return turn;
    });
    // The question hangs, yet asking returns at once, with nothing to say yet.
    EXPECT_EQ(query.latest(), std::nullopt);
    EXPECT_EQ(query.latest(), std::nullopt);
    release.set_value();
    EXPECT_GE(latestOnceAtLeast(query, 1).value_or(0), 1);
    // Each reading asks again; answers come one at a time, never two at once.
    EXPECT_GE(latestOnceAtLeast(query, 3).value_or(0), 3);
    EXPECT_FALSE(overlapped);
}

TEST(BackgroundQuery, GoesAwayWhileAQuestionRuns) {
    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
    std::atomic<int> asked{0};
    {
        BackgroundQuery<int> query([&] {
            ++asked;
            started = true;
            std::this_thread::sleep_for(20ms);
            finished = true;
            return 1;
        });
        query.latest();
        while (!started) std::this_thread::sleep_for(1ms);
    }  // waits for the question, then stops
    EXPECT_TRUE(finished) << "the question under way ran to its end before the query went away";
    EXPECT_EQ(asked, 1) << "and no question was asked after it";
}

// Asked as soon as it is made, the first answer is there for the first
// reading; a question that hangs is waited for no longer than asked.
TEST(BackgroundQuery, TheFirstAnswerIsAskedForEarlyAndWaitedForBoundedly) {
    std::promise<void> release;
    const std::shared_future<void> gate = release.get_future().share();
    std::atomic<int> asked{0};
    BackgroundQuery<int> query([&] {
        gate.wait();
        return ++asked;
    });
    query.ask();
    EXPECT_EQ(query.waitForAnswer(50ms), std::nullopt) << "an answer before the server gave one";
    release.set_value();
    EXPECT_EQ(query.waitForAnswer(10s), 1) << "the early question was not asked, or its answer not kept";
    EXPECT_EQ(asked, 1) << "waiting asked again";
    EXPECT_EQ(query.latest(), 1);
}
