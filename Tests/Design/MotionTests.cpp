/*
 * Pins the easing curve and the spring to known values, most of them through value(t). Both must
 * give exactly 0 at or before the start and for NaN, and exactly 1 once their time is up. In
 * between, results are held to stored numbers or to the closed formula. Other tests here reuse
 * these numbers, so a change to either shape shows up there too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PlumiCore/Motion/MotionCurve.hpp"
#include "PlumiCore/Motion/MotionSpring.hpp"

using plumi::Motion::Curve;
using plumi::Motion::Spring;

TEST(MotionCurve, EndsAreExactAndTheMiddleIsEased) {
    const Curve fade{0.2, 0.25, 0.1, 0.25, 1.0};
    struct Case {
        double t;
        double expected;
    };
    // The value holds at 1 past the 0.2 duration, and NaN counts as not started.
    const Case exact[] = {{-1, 0}, {0, 0}, {0.2, 1}, {0.2000001, 1}, {5, 1}, {NAN, 0}};
    for (const Case& c : exact) EXPECT_EQ(fade.value(c.t), c.expected) << c.t;
    EXPECT_NEAR(fade.value(0.1), 0.8024033590617052, 1e-15);
    // Monotone for a monotone curve.
    double last = 0;
    for (int i = 1; i <= 40; ++i) {
        double v = fade.value(i * 0.005);
        EXPECT_GE(v, last);
        last = v;
    }
}

TEST(MotionCurve, ZeroDurationJumpsAtOnce) {
    const Curve instant{0, 0.25, 0.1, 0.25, 1.0};
    // Time 0 still gives 0 even though the duration is already over, so the start has to be tested
    // before the end.
    EXPECT_EQ(instant.value(0), 0);
    EXPECT_EQ(instant.value(-0.5), 0);
    EXPECT_EQ(instant.value(1e-9), 1);
    EXPECT_EQ(instant.value(3), 1);
}

TEST(MotionCurve, LinearControlPointsGiveTheTime) {
    const Curve linear{1, 1.0 / 3, 1.0 / 3, 2.0 / 3, 2.0 / 3};
    // With control points at thirds, both coordinates of the cubic equal its parameter, so the
    // value is the time itself.
    for (double t : {0.1, 0.25, 0.5, 0.9}) EXPECT_NEAR(linear.value(t), t, 1e-6);
}

TEST(MotionSpring, SettlesExactlyAtFourTimesTheOnePercentTime) {
    const Spring eye{0.34, 0.7};
    const double settle = 1.4223904628327104;
    EXPECT_EQ(eye.settleTime(), settle);
    EXPECT_EQ(eye.value(0), 0);
    EXPECT_EQ(eye.value(-1), 0);
    EXPECT_EQ(eye.value(NAN), 0);
    EXPECT_EQ(eye.value(settle), 1);
    EXPECT_EQ(eye.value(10), 1);
    // The very last double before the settle time must still come from the spring, so the snap to
    // 1 happens at that time and no sooner.
    EXPECT_NE(eye.value(std::nextafter(settle, 0.0)), 1);
    // It overshoots in between, peaking near 1.046.
    double peak = 0;
    for (int i = 1; i < 14000; ++i) peak = std::max(peak, eye.value(i * 0.0001));
    EXPECT_NEAR(peak, 1.046, 0.0005);
    EXPECT_NEAR(eye.value(0.1), 0.6714371142192073, 1e-12);
}

TEST(MotionSpring, CriticalAndOverdampedSpringsCapTheirDamping) {
    // Settle time with the damping capped at 1; the formula uses 0.999.
    const Spring critical{0.3, 1.0};
    const Spring over{0.3, 1.2};
    EXPECT_EQ(critical.settleTime(), 4.6 / ((1.0 + 1.0) * M_PI / 0.3) * 4);
    EXPECT_EQ(over.settleTime(), critical.settleTime());
    for (double t : {0.01, 0.05, 0.1, 0.3}) {
        EXPECT_EQ(critical.value(t), over.value(t)) << t;
        // A damping of exactly 1 would make wd zero and the division by it below meaningless;
        // 0.999 keeps it just above.
        const double w = 2 * M_PI / 0.3, z = 0.999, wd = w * std::sqrt(1 - z * z);
        EXPECT_DOUBLE_EQ(critical.value(t),
                         1 - std::exp(-z * w * t) * (std::cos(wd * t) + (z * w / wd) * std::sin(wd * t)));
    }
}

TEST(MotionSpring, ButtonReleaseSpringValues) {
    const Spring release{0.24, 0.6};
    EXPECT_NEAR(release.value(0.1), 0.9689180426396012, 1e-12);
    EXPECT_NEAR(release.settleTime(), 1.1713803811563497, 1e-15);
}
