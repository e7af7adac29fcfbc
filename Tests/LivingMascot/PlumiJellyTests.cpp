#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "PlumiCore/Jelly/PlumiJelly.hpp"

namespace plumi {
namespace {

using Vec = PlumiJelly::Vector;

TEST(PlumiJelly, PresetsAndHistory) {
    EXPECT_EQ(PlumiJelly::plumi.samples(), 29);
    EXPECT_NEAR(PlumiJelly::plumi.memory(), 3.2 / (2 * std::numbers::pi * 1.6 * 0.7), 1e-12);
    EXPECT_NEAR(PlumiJelly::plumi.memory(), 0.4547, 5e-5);
    EXPECT_EQ(PlumiJelly::stiff.samples(), 0);
    EXPECT_EQ(PlumiJelly::stiff.memory(), 0);
    EXPECT_EQ(PlumiJelly::step, 1.0 / 60);
    EXPECT_EQ(PlumiJelly::height, 150);

    // The memory is capped at 1.6 s: a slow, barely damped spring.
    PlumiJelly slow{.frequency = 0.2, .damping = 0.1, .give = 1};
    EXPECT_EQ(slow.memory(), 1.6);
    EXPECT_EQ(slow.samples(), 98);  // trunc(1.6 × 60) + 2
    EXPECT_EQ(slow.squash, 33);
}

TEST(PlumiJelly, StiffNeverMoves) {
    std::vector<Vec> tops{{0, -150}, {40, -100}, {-30, -160}, {5, -150}, {0, 0}};
    EXPECT_EQ(PlumiJelly::stiff.jiggle(tops), (Vec{0, 0}));
    for (double t : {0.0, 0.9, 1.3, 123456.789}) EXPECT_EQ(PlumiJelly::stiff.breathSettle(t, 3.6), 0);
}

TEST(PlumiJelly, DampingAboveTheLimitActsAsTheLimitExceptInMemory) {
    PlumiJelly heavy{.frequency = 1.6, .damping = 2.0, .give = 1.3, .settle = 8};
    PlumiJelly capped{.frequency = 1.6, .damping = 0.95, .give = 1.3, .settle = 8};
    EXPECT_NEAR(heavy.memory(), 3.2 / (2 * std::numbers::pi * 1.6 * 2.0), 1e-12);
    std::vector<Vec> tops;
    for (int i = 0; i < 29; ++i) tops.push_back({std::sin(i * 0.3) * 20, -150 + std::cos(i * 0.2) * 10});
    EXPECT_EQ(heavy.jiggle(tops), capped.jiggle(tops));
    for (double t : {0.1, 1.7, 2.9}) EXPECT_EQ(heavy.breathSettle(t, 3.6), capped.breathSettle(t, 3.6));
}

TEST(PlumiJelly, SteadyHeadTopsGiveNoWobble) {
    const PlumiJelly& jelly = PlumiJelly::plumi;
    EXPECT_EQ(jelly.jiggle({}), (Vec{0, 0}));
    EXPECT_EQ(jelly.jiggle({{10, -150}, {-20, -100}}), (Vec{0, 0}));  // two are not enough

    std::vector<Vec> still(29, Vec{4, -150});
    EXPECT_EQ(jelly.jiggle(still), (Vec{0, 0}));
    std::vector<Vec> gliding;
    for (int i = 0; i < 29; ++i) gliding.push_back({-2.0 * i, -150 + 1.0 * i});
    EXPECT_EQ(jelly.jiggle(gliding), (Vec{0, 0}));
}

TEST(PlumiJelly, BodyIsPushedAgainstTheHeadsAcceleration) {
    const PlumiJelly& jelly = PlumiJelly::plumi;
    // Newest first: the head top was at rest and has just started moving to
    // the right and up. The body lags: to the left and down (y grows down).
    std::vector<Vec> tops(29, Vec{0, -150});
    for (int i = 0; i < 6; ++i)
        tops[static_cast<std::size_t>(i)] = {0.5 * (6 - i) * (6 - i), -150 - 0.2 * (6 - i) * (6 - i)};
    Vec j = jelly.jiggle(tops);
    EXPECT_LT(j.dx, 0);
    EXPECT_GT(j.dy, 0);

    // A violent jerk hits the limits: ±33 sideways, softly ±squash (12) up and down.
    std::vector<Vec> jerk(29, Vec{0, -150});
    jerk[1] = {500, -650};
    Vec big = jelly.jiggle(jerk);
    EXPECT_EQ(big.dx, 33);
    EXPECT_GE(big.dy, -12);
    EXPECT_LT(big.dy, -11.9);
    jerk[1] = {-500, 350};
    EXPECT_EQ(jelly.jiggle(jerk).dx, -33);
}

TEST(PlumiJelly, EndEntriesServeOnlyAsNeighbours) {
    // Entries 0 and n − 1 serve only as neighbours: a bump in the last entry
    // changes the second-to-last acceleration term, nothing more.
    const PlumiJelly& jelly = PlumiJelly::plumi;
    std::vector<Vec> tops(5, Vec{0, -150});
    tops[4] = {3, -150};
    const double w = 2 * std::numbers::pi * 1.6;
    const double z = 0.7;
    const double wd = w * std::sqrt(1 - z * z);
    const double dt = 1.0 / 60;
    const double tau = 3 * dt;
    const double h = std::exp(-z * w * tau) * std::sin(wd * tau) / wd * dt;
    EXPECT_NEAR(jelly.jiggle(tops).dx, 1.3 * (-3 / (dt * dt)) * h, 1e-9);
    EXPECT_EQ(jelly.jiggle(tops).dy, 0);
}

TEST(PlumiJelly, BreathSettleStartsAQuarterPeriodIn) {
    const PlumiJelly& jelly = PlumiJelly::plumi;
    for (double t : {1.0, 5.0, 9.0, -3.0, 401.0}) EXPECT_EQ(jelly.breathSettle(t, 4.0), 0) << t;
    // Just after the start it bounces up, then decays within the cycle.
    EXPECT_GT(jelly.breathSettle(1.1, 4.0), 0);
    EXPECT_LT(std::abs(jelly.breathSettle(4.9, 4.0)), 0.01);
    // Before t = period / 4 the previous cycle is still settling (τ wraps).
    EXPECT_EQ(jelly.breathSettle(0.5, 4.0), jelly.breathSettle(4.5, 4.0));
    EXPECT_NEAR(jelly.breathSettle(1.1, 4.0),
                8 * std::exp(-0.7 * 2 * std::numbers::pi * 1.6 * 0.1) *
                    std::sin(2 * std::numbers::pi * 1.6 * std::sqrt(1 - 0.49) * 0.1),
                1e-9);
}

}  // namespace
}  // namespace plumi
