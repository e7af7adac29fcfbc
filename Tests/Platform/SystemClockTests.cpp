// The platform's clock: TAMBORO_CLOCK_AT starts its wall clock at a named
// instant, alone or tied to a monotonic reading that other processes share.

#include <gtest/gtest.h>

#include <glib.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "Platform/Shell/SystemClock.hpp"

using namespace plumi;

namespace {

// Sets TAMBORO_CLOCK_AT for one case and puts the process's value back.
class ClockAt {
public:
    explicit ClockAt(const std::string& value) {
        if (const char* was = std::getenv("TAMBORO_CLOCK_AT")) was_ = was;
        ::setenv("TAMBORO_CLOCK_AT", value.c_str(), 1);
    }
    ~ClockAt() {
        if (was_) ::setenv("TAMBORO_CLOCK_AT", was_->c_str(), 1);
        else ::unsetenv("TAMBORO_CLOCK_AT");
    }
    ClockAt(const ClockAt&) = delete;
    ClockAt& operator=(const ClockAt&) = delete;

private:
    std::optional<std::string> was_;
};

double monotonicNow() { return static_cast<double>(g_get_monotonic_time()) / 1e6; }
double realNow() { return static_cast<double>(g_get_real_time()) / 1e6; }

}  // namespace

TEST(SystemClock, StartsAtANamedInstantAndRunsOn) {
    const ClockAt at("1766101500");  // 23:45 UTC
    const Clock clock = platform::systemClock();
    const double first = clock.now().unixSeconds();
    EXPECT_NEAR(first, 1766101500, 1);
    EXPECT_GE(clock.now().unixSeconds(), first);
}

// Tied to a monotonic reading, every process that reads the value reads
// one timeline: a clock made later reads the time that passed since.
TEST(SystemClock, AnInstantTiedToAMonotonicReadingIsOneTimeline) {
    char value[64];
    std::snprintf(value, sizeof value, "1766102700@%.6f", monotonicNow() - 30);
    const ClockAt at(value);
    EXPECT_NEAR(platform::systemClock().now().unixSeconds(), 1766102700 + 30, 1);
    EXPECT_NEAR(platform::systemClock().now().unixSeconds(), 1766102700 + 30, 1);
}

TEST(SystemClock, AValueItCannotReadLeavesTheRealClock) {
    for (const std::string bad : {"", "soon", "12x", "inf", "nan", "100@", "100@later", "@5", "1e999"}) {
        SCOPED_TRACE(bad);
        const ClockAt at(bad);
        ::testing::internal::CaptureStderr();
        EXPECT_NEAR(platform::systemClock().now().unixSeconds(), realNow(), 5);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, bad.empty() ? ""
                                    : "TAMBORO_CLOCK_AT=" + bad +
                                          " is not Unix seconds (optionally @ a monotonic reading), so Tamboro runs "
                                          "on the real clock.\n");
    }
}

// The days the app keeps have four-digit years: an instant outside them is
// refused with a line, once, and the real clock runs; so is one that a tie
// to a monotonic reading puts outside them now. The first and last days
// kept are taken.
TEST(SystemClock, AnInstantOutsideTheDaysKeptLeavesTheRealClockWithALine) {
    struct Case {
        std::string value;
        bool taken;
    };
    char farFuture[64];
    std::snprintf(farFuture, sizeof farFuture, "1766102700@%.6f", monotonicNow() + 1e15);
    const Case cases[] = {
        {"-5e14", false},        {"-1e300", false},
        {"1e15", false},         {"-62135596800", false},  // 0001-01-01 00:00 UTC: its day is the year 0 somewhere
        {"253402300799", false},                           // 9999-12-31 23:59:59 UTC
        {farFuture, false},      {"-62135510400", true},   // 0001-01-02 00:00 UTC
        {"253402214399", true},                            // 9999-12-30 23:59:59 UTC
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const ClockAt at(c.value);
        ::testing::internal::CaptureStderr();
        const double first = platform::systemClock().now().unixSeconds();
        const double second = platform::systemClock().now().unixSeconds();
        const std::string said = ::testing::internal::GetCapturedStderr();
        if (c.taken) {
            EXPECT_NEAR(first, std::stod(c.value), 5);
            EXPECT_EQ(said, "");
        } else {
            EXPECT_NEAR(first, realNow(), 5);
            EXPECT_NEAR(second, realNow(), 5);
            EXPECT_EQ(said, "TAMBORO_CLOCK_AT=" + c.value +
                                " is outside the days Tamboro can keep (0001-01-02 to 9999-12-30 UTC), so Tamboro "
                                "runs on the real clock.\n");
        }
    }
}
