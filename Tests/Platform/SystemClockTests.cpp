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
    for (const char* bad : {"", "soon", "12x", "inf", "nan", "100@", "100@later", "@5", "1e999"}) {
        const ClockAt at(bad);
        EXPECT_NEAR(platform::systemClock().now().unixSeconds(), realNow(), 5) << bad;
    }
}
