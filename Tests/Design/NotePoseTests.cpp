/*
 * Checks how a note's pose changes while it arrives, stays and leaves, for each way of entering.
 * NotePose::arriving and NotePose::leaving turn the seconds since the start into a pose, and the
 * duration functions say how long each phase counts as moving. NoteTimes joins the two: from an
 * arrival time and an optional leave time it picks the phase for a given moment. Exact comparisons
 * guard the points where a pose must start or stop, and tolerances cover the values in between.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PlumiCore/Motion/NotePose.hpp"

using namespace plumi;

namespace {

// Compares field by field rather than as a whole, so a failure names the field that is off, and
// `what` tells which case it came from.
void expectPose(const NotePose& actual, const NotePose& expected, double tolerance, const std::string& what) {
    EXPECT_NEAR(actual.scale, expected.scale, tolerance) << what << " scale";
    EXPECT_NEAR(actual.air, expected.air, tolerance) << what << " air";
    EXPECT_NEAR(actual.opacity, expected.opacity, tolerance) << what << " opacity";
    EXPECT_NEAR(actual.tilt, expected.tilt, tolerance) << what << " tilt";
    EXPECT_NEAR(actual.drop, expected.drop, tolerance) << what << " drop";
    EXPECT_NEAR(actual.plumi, expected.plumi, tolerance) << what << " plumi";
    EXPECT_NEAR(actual.squash, expected.squash, tolerance) << what << " squash";
    EXPECT_NEAR(actual.shut, expected.shut, tolerance) << what << " shut";
}

// The eight numbers are matched by position alone and all are doubles, so two swapped arguments
// still compile; keep the order of the fields.
NotePose pose(double scale, double air, double opacity, double tilt, double drop, double plumi, double squash,
              double shut) {
    return {scale, air, opacity, tilt, drop, plumi, squash, shut};
}

}  // namespace

TEST(NotePoses, DurationsOfArrivalAndLeave) {
    // Slap and settle share one duration although their poses differ along the way.
    EXPECT_EQ(arrivalDuration(NoteEntrance::slap), 0.5885798562410924);
    EXPECT_EQ(arrivalDuration(NoteEntrance::settle), 0.5885798562410924);
    EXPECT_EQ(arrivalDuration(NoteEntrance::eye), 0.3555976157081776);
    EXPECT_EQ(arrivalDuration(NoteEntrance::hang), 0.2);
    // The constants are the springs' 1 % settling times.
    EXPECT_NEAR(arrivalDuration(NoteEntrance::slap), 0.07 + 4.6 / (0.48 * 2 * M_PI / 0.34), 1e-15);
    // About 0.3556 s, a quarter of the time at which the same spring snaps to exactly 1.
    EXPECT_NEAR(arrivalDuration(NoteEntrance::eye), 4.6 / (0.7 * 2 * M_PI / 0.34), 1e-15);
    // Compared bit for bit: this is the double next to 0.39, and writing 0.39 here would fail.
    EXPECT_EQ(leaveDuration(NoteEntrance::eye), 0.38999999999999996);
    for (auto e : {NoteEntrance::slap, NoteEntrance::settle, NoteEntrance::hang}) EXPECT_EQ(leaveDuration(e), 0.3);
}

TEST(NotePoses, ArrivalsAtTheStatedTimes) {
    struct Case {
        const char* what;
        double t;
        bool covering;
        NoteEntrance entrance;
        bool reduceMotion;
        NotePose expected;
    };
    // Covering changes only the opacity at the start, 1 instead of 0. Hang fades over 0.05 s, so
    // 0.025 s gives 0.5. The eye case uses the spring's full settle time, 1.42 s, since at the
    // shorter arrival duration of 0.36 s the spring has not yet snapped to 1. With reduced motion
    // a covering note has nothing to fade and is at rest from time 0.
    const Case cases[] = {
        {"slap at 0", 0, false, NoteEntrance::slap, false, pose(1.04, 6, 0, 0, -12, 0.8, 1, 0)},
        {"slap covering at 0", 0, true, NoteEntrance::slap, false, pose(1.04, 6, 1, 0, -12, 0.8, 1, 0)},
        {"settle at 0", 0, false, NoteEntrance::settle, false, pose(1.04, 6, 0, 0, -12, 0.9, 1, 0)},
        {"eye at 0", 0, false, NoteEntrance::eye, false, pose(1, 0, 0, 0, 0, 1, 0.04, 0)},
        {"hang at 0.025 is half faded in", 0.025, false, NoteEntrance::hang, false, pose(1, 0, 0.5, 0, 0, 1, 1, 0)},
        {"hang at 0.05 is in", 0.05, false, NoteEntrance::hang, false, NotePose::rest()},
        {"eye settles exactly", 1.4223904628327104, false, NoteEntrance::eye, false, NotePose::rest()},
        {"reduce motion fades in", 0.1, false, NoteEntrance::slap, true, pose(1, 0, 0.8024033590617052, 0, 0, 1, 1, 0)},
        {"reduce motion covering is at rest", 0, true, NoteEntrance::slap, true, NotePose::rest()},
    };
    for (const Case& c : cases) {
        expectPose(NotePose::arriving(c.t, c.covering, c.entrance, c.reduceMotion), c.expected, 1e-12, c.what);
    }
    // The slap's start values are exact.
    NotePose slap = NotePose::arriving(0, false, NoteEntrance::slap, false);
    EXPECT_EQ(slap.scale, 1.04);
    EXPECT_EQ(slap.plumi, 0.8);
}

TEST(NotePoses, SlapOvershootsAndItsLiftDipsNoLowerThanMinusOneAndAHalf) {
    double lowestAir = 0, lowestSettleAir = 0, highestScale = 0;
    bool overshoot = false;
    // Steps of 1 ms up to 0.599 s, just past the arrival duration of 0.5886 s, so the whole
    // arrival is sampled.
    for (int i = 0; i < 600; ++i) {
        double t = i * 0.001;
        NotePose p = NotePose::arriving(t, false, NoteEntrance::slap, false);
        lowestAir = std::min(lowestAir, p.air);
        // The scale comes down from 1.04 to 1, so overshooting means falling below 1, not rising
        // above it.
        overshoot = overshoot || p.scale < 1;
        highestScale = std::max(highestScale, p.scale);
        lowestSettleAir = std::min(lowestSettleAir, NotePose::arriving(t, false, NoteEntrance::settle, false).air);
    }
    EXPECT_TRUE(overshoot);
    EXPECT_LT(lowestAir, 0);
    EXPECT_GE(lowestAir, -1.5);
    // The starting scale is also the largest; no later swing may exceed it.
    EXPECT_LE(highestScale, 1.04);
    // The calm spring has no floor on its lift, and hardly dips.
    EXPECT_LE(lowestSettleAir, 0);
    EXPECT_GT(lowestSettleAir, -1.5);
}

TEST(NotePoses, LeavesAtTheStatedTimes) {
    // Eye: open until 0.18, flattened to 4 % at 0.34, faded by 0.39.
    NotePose eye18 = NotePose::leaving(0.18, NoteEntrance::eye, false);
    // The order matters: shut is already complete at 0.18 s, while the flattening and the fade
    // have not begun.
    EXPECT_EQ(eye18.shut, 1);
    EXPECT_EQ(eye18.squash, 1);
    EXPECT_EQ(eye18.opacity, 1);
    NotePose eye34 = NotePose::leaving(0.34, NoteEntrance::eye, false);
    EXPECT_NEAR(eye34.squash, 0.04, 1e-12);
    EXPECT_NEAR(eye34.opacity, 1, 1e-12);
    EXPECT_EQ(NotePose::leaving(0.3, NoteEntrance::eye, false).opacity, 1);
    EXPECT_EQ(NotePose::leaving(0.39, NoteEntrance::eye, false).opacity, 0);
    // The fade runs from 0.34 to 0.39 s, so 0.365 s is its midpoint.
    EXPECT_NEAR(NotePose::leaving(0.365, NoteEntrance::eye, false).opacity, 0.5, 1e-9);

    // Slap, settle and hang: the lift completes at 0.165 s, the vanish runs
    // through the second half.
    for (auto e : {NoteEntrance::slap, NoteEntrance::settle, NoteEntrance::hang}) {
        // Leaving must begin exactly where a resting note is, or the note would jump on its first
        // frame.
        expectPose(NotePose::leaving(0, e, false), NotePose::rest(), 1e-12, "start");
        NotePose lifted = NotePose::leaving(0.165, e, false);
        EXPECT_NEAR(lifted.air, 6, 1e-12);
        EXPECT_NEAR(lifted.tilt, -1.5, 1e-12);
        // 0.165 of 0.3 s is 0.55 of the way. The scale is then 1.03 − 0.0013 = 1.0287 and the
        // opacity 0.99.
        EXPECT_NEAR(lifted.scale, 1.03 - 0.13 * (0.1 * 0.1), 1e-12);  // k = 2·0.55 − 1 = 0.1
        EXPECT_NEAR(lifted.opacity, 1 - 0.1 * 0.1, 1e-12);
        NotePose half = NotePose::leaving(0.15, e, false);
        // At half time k is 0, so the opacity is still exactly 1.
        EXPECT_EQ(half.opacity, 1);
        NotePose gone = NotePose::leaving(0.3, e, false);
        // At the end k is 1: the scale is 1.03 − 0.13 = 0.9 and the opacity 0.
        expectPose(gone, pose(1 + 0.03 - 0.13, 6, 0, -1.5, -12, 1, 1, 0), 1e-12, "end");
    }
    // Reduce Motion: a plain fade-out, nothing else.
    for (auto e : allNoteEntrances) {
        // The fade-out mirrors the fade-in: 0.1 s is half of 0.2 s, where the curve gives 0.8024,
        // which leaves about 0.1976.
        expectPose(NotePose::leaving(0.1, e, true), pose(1, 0, 1 - 0.8024033590617052, 0, 0, 1, 1, 0), 1e-12,
                   "reduce motion");
        EXPECT_EQ(NotePose::leaving(0.2, e, true).opacity, 0);
    }
}

TEST(NotePresenceTimes, PoseFollowsArrivalStayAndLeave) {
    const Time arrived{1000};
    NoteTimes slap{arrived, false, NoteEntrance::slap, std::nullopt};
    NotePose before = slap.pose(arrived - 0.1, false);
    // Before its arrival the note is invisible at its plain size; the enlarged 1.04 appears only
    // from the arrival itself.
    EXPECT_EQ(before.opacity, 0);
    EXPECT_EQ(before.scale, 1);
    EXPECT_EQ(slap.pose(arrived, false).scale, 1.04);
    EXPECT_EQ(slap.pose(arrived + 0.589, false), NotePose::rest());
    // Exactly from the arrival duration on (where the sum is exact).
    NoteTimes atZero{Time{0}, false, NoteEntrance::slap, std::nullopt};
    // With the arrival at 0 the elapsed time is the given time unrounded. Added to 1000 the
    // duration would be rounded, and the exact boundary could not be tested.
    EXPECT_EQ(atZero.pose(Time{0.5885798562410924}, false), NotePose::rest());
    EXPECT_NE(atZero.pose(Time{0.58857985}, false), NotePose::rest());
    EXPECT_EQ(slap.pose(arrived + 30, false), NotePose::rest());
    // No moment means no motion is running, so the pose is the final one: at rest here, or fully
    // left once a leave time is set.
    EXPECT_EQ(slap.pose(std::nullopt, false), NotePose::rest());
    EXPECT_EQ(slap.movingUntil(), arrived + 0.5885798562410924);

    NoteTimes eye{arrived, false, NoteEntrance::eye, arrived + 5};
    EXPECT_EQ(eye.pose(arrived + 4.9, false), NotePose::rest());
    EXPECT_EQ(eye.pose(arrived + 5, false), NotePose::leaving(0, NoteEntrance::eye, false));
    EXPECT_EQ(eye.pose(std::nullopt, false).opacity, 0);  // fully left
    EXPECT_EQ(eye.movingUntil(), arrived + 5 + 0.38999999999999996);

    // A leave staged before the arrival wins from its own time on.
    NoteTimes early{arrived, false, NoteEntrance::hang, arrived - 1};
    // The moment of arrival is already one second into this leave, so the arrival pose is never
    // used.
    EXPECT_EQ(early.pose(arrived, false).opacity, NotePose::leaving(1, NoteEntrance::hang, false).opacity);

    // Hang: only a 0.05 s fade, at rest from 0.2 s.
    NoteTimes hang{arrived, false, NoteEntrance::hang, std::nullopt};
    // 0.01 of the 0.05 s fade gives 0.2.
    EXPECT_NEAR(hang.pose(arrived + 0.01, false).opacity, 0.2, 1e-9);
    EXPECT_EQ(hang.pose(arrived + 0.1, false), NotePose::rest());
    // The note counts as moving until 0.2 s although its pose is at rest from 0.05 s.
    EXPECT_EQ(hang.movingUntil(), arrived + 0.2);
}
