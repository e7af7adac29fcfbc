/*
 * Samples the blink, breath and hanging-posture curves at chosen seconds and compares them with
 * expected values. The functions take nothing but a time or an index, so no test needs a fixture,
 * a clock or an earlier call. Computed points along a curve get a tolerance. The last test holds
 * the tables published by name to the same timing, so a changed constant has to be changed here as
 * well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PlumiCore/Notes/Choreography.hpp"

namespace plumi {
namespace {

namespace C = Choreography;

struct TimedValue {
    double t;
    double expected;
};

TEST(Choreography, BlinkClosesThreeTimesThenStaysOpen) {
    // Blinks start at 1.0, 2.1 and 3.2 s and take 0.12 s to close, so 1.06, 2.16 and 3.26 each
    // catch the eye half shut.
    const TimedValue table[] = {
        {0, 0},      {0.99, 0}, {1.06, 0.5}, {1.2, 1}, {1.24, 1}, {1.5, 0}, {2.0, 0},
        {2.16, 0.5}, {2.3, 1},  {3.26, 0.5}, {3.4, 1}, {4.3, 0},  {10, 0},
    };
    for (const auto& row : table) EXPECT_NEAR(C::blinkShut(row.t), row.expected, 1e-9) << "t = " << row.t;
    // The third blink starts at 3.2 s: closing, not yet shut.
    EXPECT_LT(C::blinkShut(3.2), 0.01);
    EXPECT_GT(C::blinkShut(3.25), 0.1);
}

TEST(Choreography, BreathFillsAndDrains) {
    // The starting 0.4 drains by 2 s. Then come three breaths of 10 s, 4 s in and 6 s out, ending
    // at 2 + 3 * 10 = 32.
    const TimedValue table[] = {
        {0, 0.4}, {1, 0.2}, {2, 0}, {4, 0.5}, {6, 1}, {9, 0.5}, {12, 0}, {16, 1}, {26, 1}, {32, 0}, {100, 0},
    };
    for (const auto& row : table) EXPECT_NEAR(C::breathFill(row.t), row.expected, 1e-9) << "t = " << row.t;
}

TEST(Choreography, PostureFallsThenSitsUpToRest) {
    const auto start = C::hang(0);
    EXPECT_EQ(start.drop, -60);
    EXPECT_EQ(start.tilt, 0);

    // 1.9 s still belongs to the spring, which has nearly settled: its tilt is -8.04, not yet the
    // -8 that the sit-up starts from.
    const auto endOfFall = C::hang(1.9);
    EXPECT_NEAR(endOfFall.drop, 34.0, 0.05);
    EXPECT_NEAR(endOfFall.tilt, -8.04, 0.01);

    // Just after the fall the first sit-up starts from exactly (34, -8).
    const auto sitUpStart = C::hang(1.9 + 1e-9);
    EXPECT_NEAR(sitUpStart.drop, 34, 1e-6);
    EXPECT_NEAR(sitUpStart.tilt, -8, 1e-6);

    // The spring overshoots to about 53 points below rest at 0.34 s.
    EXPECT_NEAR(C::hang(0.34).drop, 53.3, 0.2);

    for (double t : {5.0, 5.5, 60.0}) {
        EXPECT_NEAR(C::hang(t).drop, 0, 1e-9) << t;
        EXPECT_NEAR(C::hang(t).tilt, 0, 1e-9) << t;
    }
    // Between sit-ups the card rests on the next level.
    EXPECT_NEAR(C::hang(3.1).drop, 22, 1e-9);
    EXPECT_NEAR(C::hang(4.4).tilt, -2, 1e-9);
}

TEST(Choreography, StepAndBlinkMarksFallDue) {
    EXPECT_EQ(C::stepDone(0), 2.0);
    EXPECT_EQ(C::stepDone(1), 3.3);
    // Compared exactly, so the rounding in the last digit counts: regrouping the sum 2.0 + 2 * 1.3
    // may break this.
    EXPECT_EQ(C::stepDone(2), 4.6000000000000005);
    EXPECT_NEAR(C::blinkDone(0), 1.15, 1e-12);
    EXPECT_NEAR(C::blinkDone(1), 2.25, 1e-12);
    EXPECT_NEAR(C::blinkDone(2), 3.35, 1e-12);
    EXPECT_EQ(C::blinkLength, 4.300000000000001);
    EXPECT_EQ(C::breathLength, 32);
}

TEST(Choreography, SitUpWithOneLevelOrNoneStaysPut) {
    EXPECT_EQ(C::sitUp({7}, 100), 7);
    EXPECT_EQ(C::sitUp({}, 3), 0);
}

TEST(Choreography, TimesThatAreNotNumbersGiveTheValuesBeforeTheStart) {
    // Ordered comparisons with NaN are false, so a guard such as t < 0 would let it through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(C::blinkShut(nan), 0);
    EXPECT_EQ(C::breathFill(nan), 0.4);
    EXPECT_EQ(C::hang(nan).drop, -60);
    EXPECT_EQ(C::hang(nan).tilt, 0);
    // Far in the future (or infinite) everything is over.
    EXPECT_EQ(C::blinkShut(inf), 0);
    EXPECT_EQ(C::breathFill(inf), 0);
    EXPECT_EQ(C::blinkShut(1e300), 0);
}

TEST(Choreography, PublishedTablesHoldTheTimingByName) {
    const auto& web = C::web();
    // A timing added to or taken from the table changes this count.
    EXPECT_EQ(web.size(), 21u);
    EXPECT_EQ(web.count("breathEvery"), 0u);
    EXPECT_EQ(web.count("blinkLength"), 0u);
    EXPECT_EQ(web.at("blinks"), 3.0);
    EXPECT_EQ(web.at("breaths"), 3.0);
    EXPECT_EQ(web.at("blinkShut"), 0.12);
    EXPECT_EQ(web.at("hangFrom"), -60);
    EXPECT_EQ(web.at("peekHello"), 0.25);
    const auto& levels = C::webLevels();
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels.at("hangDrops"), (std::vector<double>{34, 22, 10, 0}));
    EXPECT_EQ(levels.at("hangTilts"), (std::vector<double>{-8, -5, -2, 0}));
}

}  // namespace
}  // namespace plumi
