/*
 * Checks the pose PlumiAnimator computes from a mood, the day, a clock time t, the seconds since
 * the mood began and the motion flags. Two times run side by side: t drives the idle blink, the
 * gazing blink and the idle gesture, while elapsed drives a mood's own script, so a test can fix
 * one to study the other. The expected numbers follow from each script's start, length and period,
 * so a changed timing means reworking them here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Tamboro/Plumi/MoodAnimator.hpp"

namespace plumi {
namespace {

using Face = PlumiPose::Face;
using PlumiAnimator::pose;
using PlumiAnimator::pullAmount;

// The sweeps below run over this list; a mood left out of it is silently skipped, as nothing ties
// the list to the enum.
const std::vector<PlumiMood> allMoods{
    PlumiMood::idle,      PlumiMood::peek,     PlumiMood::demonstrate, PlumiMood::resting,    PlumiMood::celebrate,
    PlumiMood::humming,   PlumiMood::snoozed,  PlumiMood::waiting,     PlumiMood::talking,    PlumiMood::pulled,
    PlumiMood::nodding,   PlumiMood::sleeping, PlumiMood::blinking,    PlumiMood::stretching, PlumiMood::sittingUp,
    PlumiMood::breathing, PlumiMood::gazing,
};

// Personality affects faces and greetings, rests affects which features the body has, and the key
// shifts the idle gesture; the other parts of the day are fixed.
PlumiDay moodDay(PlumiPersonality personality, std::int64_t rests, std::string key = "2026-03-04") {
    PlumiTraits traits;
    traits.personality = personality;
    return PlumiDay(std::move(key), PlumiBase::mame, traits, rests, 0, 3);
}

// No idle blink (fmod(t, 4.3) = 2.4) and no gazing blink.
constexpr double openT = 1000.0;
// fmod(t, 4.3) ≈ 0.05: the idle blink; fmod(t, 5.5) ≈ 4.55: no gazing blink.
constexpr double blinkT = 4300.05;

// Calm is on by default, which keeps the idle gesture out; tests of that gesture call pose
// directly with calm off. Mind the order too: elapsed comes before t here, but after it in pose.
PlumiPose at(PlumiMood mood, double elapsed, const PlumiDay& day, double t = openT, bool reduceMotion = false,
             bool calm = true) {
    return pose(mood, day, t, elapsed, reduceMotion, calm, PlumiJelly::plumi);
}

TEST(MoodAnimator, PullAmount) {
    struct Case {
        double elapsed;
        double expected;
    };
    // The pull reaches 1 at 0.7 s, dips to 0.82 at 1.5 and is back at 1 at 2.3, which is 1.6 s
    // after the first peak; before the start it is 0.
    for (const Case& c : {Case{0, 0}, Case{0.7, 1}, Case{1.5, 0.82}, Case{-1, 0}, Case{0.7 + 1.6, 1}, Case{0.35, 0.5}})
        EXPECT_NEAR(pullAmount(c.elapsed, false), c.expected, 1e-12) << c.elapsed;
    for (double e : {-1.0, 0.0, 0.3, 5.0}) EXPECT_EQ(pullAmount(e, true), 0.85);
}

TEST(MoodAnimator, SittingUpStraightensInThreeSteps) {
    const PlumiDay day = moodDay(PlumiPersonality::curious, 6);
    struct Case {
        double elapsed;
        double tall;
        Face face;
    };
    // The body rises from -0.4 to 0.55, a way of 0.95, in three equal steps of about 0.317. The
    // rows are read where it rests between steps, so the expected heights are plain thirds.
    const Case cases[] = {
        {0.0, -0.4, Face::of(PlumiExpression::sleepy)},
        {1.8, -0.4, Face::of(PlumiExpression::sleepy)},
        {2.4, -0.4 + 0.95 / 3, Face::of(PlumiExpression::content)},  // about −0.083
        {3.7, -0.4 + 0.95 * 2 / 3, Face::of(PlumiExpression::content)},
        {5.0, 0.55, Face::of(PlumiExpression::happy)},
        {60.0, 0.55, Face::of(PlumiExpression::happy)},
    };
    for (const Case& c : cases) {
        PlumiPose p = at(PlumiMood::sittingUp, c.elapsed, day);
        EXPECT_NEAR(p.tall, c.tall, 1e-12) << c.elapsed;
        EXPECT_EQ(p.face, c.face) << c.elapsed;
        // s is how far up the body is, from 0 to 1, and look and turn follow it: at 2.4 s it is
        // 1/3, so lookY is 0.6 - 0.267 = 0.333 and turn.dy is 0.5 - 0.267 = 0.233.
        const double s = std::clamp((c.tall + 0.4) / 0.95, 0.0, 1.0);
        EXPECT_NEAR(p.lookY, 0.6 - 0.8 * s, 1e-12) << c.elapsed;
        EXPECT_NEAR(p.turn.dy, 0.5 - 0.8 * s, 1e-12) << c.elapsed;
    }
    EXPECT_NEAR(at(PlumiMood::sittingUp, 2.4, day).tall, -0.083, 1e-3);
    // The overshooting ease goes past the step's end before it settles.
    EXPECT_GT(at(PlumiMood::sittingUp, 2.2, day).tall, -0.4 + 0.95 / 3);
    // A shy Plumi with paws is glad in its own bashful way.
    EXPECT_EQ(at(PlumiMood::sittingUp, 5.0, moodDay(PlumiPersonality::shy, 3)).face,
              Face::of(PlumiExpression::bashful));
    EXPECT_EQ(at(PlumiMood::sittingUp, 5.0, moodDay(PlumiPersonality::shy, 2)).face, Face::of(PlumiExpression::happy));
}

TEST(MoodAnimator, BreathingExercise) {
    const PlumiDay day = moodDay(PlumiPersonality::curious, 6);
    struct Case {
        double elapsed;
        double puff;
        Face face;
    };
    // The puff first sinks from 0.4 to 0 over 2 s. Then a breath takes 10 s: in from 2 to 6, out
    // from 6 to 12, with 0.5 halfway at 4 and 9. Three breaths end at 2 + 3 * 10 = 32, where the
    // happy face comes.
    const Case cases[] = {
        {0, 0.4, Face::resting()}, {1, 0.2, Face::resting()},
        {2, 0, Face::calm()},      {4, 0.5, Face::calm()},
        {6, 1, Face::resting()},   {9, 0.5, Face::resting()},
        {12, 0, Face::calm()},     {32, 0, Face::of(PlumiExpression::happy)},
    };
    for (const Case& c : cases) {
        PlumiPose p = at(PlumiMood::breathing, c.elapsed, day);
        EXPECT_NEAR(p.puff, c.puff, 1e-12) << c.elapsed;
        EXPECT_EQ(p.face, c.face) << c.elapsed;
        EXPECT_EQ(p.sag, 0) << c.elapsed;
        if (c.elapsed < 32) {
            EXPECT_EQ(p.breathe, 0) << c.elapsed;
        }
    }
}

TEST(MoodAnimator, SnoozedWinksThenHums) {
    const PlumiDay day = moodDay(PlumiPersonality::curious, 6);
    PlumiPose early = at(PlumiMood::snoozed, 1.39, day);
    EXPECT_EQ(early.gesture, PlumiGesture::okay);
    EXPECT_NEAR(early.progress, 1.39 / 1.4, 1e-12);
    EXPECT_EQ(early.face, Face::of(PlumiExpression::wink));
    EXPECT_FALSE(early.hum);
    // From 1.4 s on the pose equals humming at the same elapsed time, so the hum's time is not
    // restarted at the handover. Reduce Motion goes straight to humming, without the wink.
    EXPECT_EQ(at(PlumiMood::snoozed, 1.4, day), at(PlumiMood::humming, 1.4, day));
    EXPECT_EQ(at(PlumiMood::snoozed, 0.2, day, openT, true), at(PlumiMood::humming, 0.2, day, openT, true));
}

TEST(MoodAnimator, BlinkingWithoutEyesSquashesTheBody) {
    // u = 0.18: shut (0.12 ≤ φ < 0.24).
    PlumiPose faceless = at(PlumiMood::blinking, 1.18, moodDay(PlumiPersonality::curious, 0));
    // A day with no rests has no eyes to shut, so the blink shows as a squash in breathe; with one
    // rest the lids do the work and breathe stays within 0.4.
    EXPECT_EQ(faceless.lids, 0);
    EXPECT_EQ(faceless.breathe, 2.4);
    EXPECT_TRUE(faceless.showEyes);
    PlumiPose eyed = at(PlumiMood::blinking, 1.18, moodDay(PlumiPersonality::curious, 1));
    EXPECT_EQ(eyed.lids, 0);
    EXPECT_LT(std::abs(eyed.breathe), 0.4 + 1e-12);
    // Three blinks: at u = 2.38 the third is shut; from 2.7 on it is over.
    EXPECT_EQ(at(PlumiMood::blinking, 3.38, moodDay(PlumiPersonality::curious, 1)).lids, 0);
    PlumiPose done = at(PlumiMood::blinking, 3.8, moodDay(PlumiPersonality::curious, 1));
    EXPECT_EQ(done.lids, 1);
    EXPECT_EQ(done.face, Face::of(PlumiExpression::happy));
    // Halfway through closing.
    EXPECT_NEAR(at(PlumiMood::blinking, 1.06, moodDay(PlumiPersonality::curious, 1)).lids, 0.5, 1e-12);
}

TEST(MoodAnimator, IdleBlinkReachesOnlySomeMoods) {
    const PlumiDay day = moodDay(PlumiPersonality::curious, 6);
    struct Case {
        PlumiMood mood;
        double elapsed;
        bool blinks;
    };
    // Some moods come twice because the idle blink waits for their script to end: blinking is done
    // at 1 + 2.7 = 3.7 s and breathing at 32 s, so 5 and 40 let it through. Demonstrate is read at
    // 0.5, away from the blinks of its own.
    const Case cases[] = {
        {PlumiMood::idle, 5, true},      {PlumiMood::peek, 5, true},       {PlumiMood::demonstrate, 0.5, true},
        {PlumiMood::celebrate, 5, true}, {PlumiMood::talking, 5, true},    {PlumiMood::pulled, 5, true},
        {PlumiMood::nodding, 5, true},   {PlumiMood::stretching, 5, true}, {PlumiMood::waiting, 1, true},
        {PlumiMood::sittingUp, 5, true}, {PlumiMood::blinking, 5, true},   {PlumiMood::breathing, 40, true},
        {PlumiMood::resting, 5, false},  {PlumiMood::sleeping, 5, false},  {PlumiMood::humming, 5, false},
        {PlumiMood::snoozed, 5, false},  {PlumiMood::snoozed, 0.5, false}, {PlumiMood::blinking, 0.5, false},
        {PlumiMood::blinking, 2, false}, {PlumiMood::breathing, 5, false}, {PlumiMood::gazing, 5, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(at(c.mood, c.elapsed, day, blinkT).face == Face::blink(), c.blinks)
            << static_cast<int>(c.mood) << " at " << c.elapsed;
        // Never under Reduce Motion.
        EXPECT_NE(at(c.mood, c.elapsed, day, blinkT, true).face, Face::blink()) << static_cast<int>(c.mood);
        EXPECT_NE(at(c.mood, c.elapsed, day, openT).face, Face::blink()) << static_cast<int>(c.mood);
    }
    // Gazing blinks on its own slower cycle.
    EXPECT_EQ(at(PlumiMood::gazing, 5, day, 5500.1).face, Face::blink());
}

TEST(MoodAnimator, IdleGestureComesOnceEveryTwelveSecondsAtTheDaysOwnMoment) {
    // FNV-1a of "2026-03-04" is positive and gives 17; of "2026-01-01" it is
    // negative and gives 28.
    EXPECT_EQ(PlumiAnimator::idleOffset(moodDay(PlumiPersonality::caring, 6, "2026-03-04")), 17);
    EXPECT_EQ(PlumiAnimator::idleOffset(moodDay(PlumiPersonality::caring, 6, "2026-01-01")), 28);

    const PlumiDay caring = moodDay(PlumiPersonality::caring, 6, "2026-03-04");
    // Cycle start: fmod(t + 17, 12) = 0 at t = 12·k − 17. Use t = 1200 − 17 + phase.
    struct Case {
        double phase;
        bool bows;
    };
    for (const Case& c : {Case{0.0, true}, Case{1.1, true}, Case{2.19, true}, Case{2.21, false}, Case{11.9, false}}) {
        // With the day's offset of 17, t + 17 is 1200 + phase, so the phase counts from the start
        // of a 12 s cycle. The bow fills the first 2.2 s of it: phase 1.1 gives progress 0.5.
        const double t = 1200 - 17 + c.phase;
        PlumiPose p = pose(PlumiMood::idle, caring, t, 100, false, false, PlumiJelly::plumi);
        EXPECT_EQ(p.gesture == PlumiGesture::bow, c.bows) << c.phase;
        if (c.bows) {
            EXPECT_NEAR(p.progress, c.phase / 2.2, 1e-9);
            EXPECT_EQ(p.face, Face::of(PlumiExpression::content));  // caring's expression
        }
        // Calm never plays it.
        EXPECT_EQ(pose(PlumiMood::idle, caring, t, 100, false, true, PlumiJelly::plumi).gesture, PlumiGesture::still);
    }
    // The gesture is not interrupted by a blink: a playful hop at a blink instant.
    const PlumiDay playful = moodDay(PlumiPersonality::playful, 6, "2026-03-04");
    // 43.05 + 17 = 60.05 leaves a phase of 0.05, so the idle blink and the hop fall together and
    // the hop's happy face must win. The assertion below guards that overlap.
    const double t = 4.3 * 10 + 0.05;  // fmod(t, 4.3) ≈ 0.05
    const double phase = std::fmod(t + 17, 12);
    ASSERT_LT(phase, 1.5) << "pick another t";
    EXPECT_EQ(pose(PlumiMood::idle, playful, t, 0, false, false, PlumiJelly::plumi).face,
              Face::of(PlumiExpression::happy));
}

TEST(MoodAnimator, ScriptedGesturesPlayOverTheirRange) {
    const PlumiDay day = moodDay(PlumiPersonality::playful, 6);  // greets with a hop
    struct Case {
        PlumiMood mood;
        double elapsed;
        PlumiGesture gesture;
        double progress;
    };
    // Progress is the time since the gesture's start over its length: the peek hop starts at 0.25
    // and lasts 1.5 s, so 1.0 gives 0.75 / 1.5 = 0.5, and both ends count as inside. The stretch
    // takes 2.5 s of a 3 s cycle: 2.8 holds at 1, and 3.5 is 0.5 s into the next round, which
    // gives 0.2.
    const Case cases[] = {
        {PlumiMood::peek, 0.2, PlumiGesture::still, 0},
        {PlumiMood::peek, 0.25, PlumiGesture::hop, 0},
        {PlumiMood::peek, 1.0, PlumiGesture::hop, 0.5},
        {PlumiMood::peek, 1.75, PlumiGesture::hop, 1},
        {PlumiMood::peek, 1.8, PlumiGesture::still, 0},
        {PlumiMood::celebrate, -0.1, PlumiGesture::still, 0},
        {PlumiMood::celebrate, 0.75, PlumiGesture::hop, 0.5},
        {PlumiMood::nodding, 0.65, PlumiGesture::nod, 0.5},
        {PlumiMood::nodding, 1.31, PlumiGesture::still, 0},
        {PlumiMood::stretching, 1.25, PlumiGesture::stretch, 0.5},
        {PlumiMood::stretching, 2.8, PlumiGesture::stretch, 1},
        {PlumiMood::stretching, 3.5, PlumiGesture::stretch, 0.2},
        {PlumiMood::waiting, 0.45, PlumiGesture::tap, 0.5},
        {PlumiMood::waiting, 1.0, PlumiGesture::tap, 1},
    };
    for (const Case& c : cases) {
        PlumiPose p = at(c.mood, c.elapsed, day);
        EXPECT_EQ(p.gesture, c.gesture) << static_cast<int>(c.mood) << " at " << c.elapsed;
        EXPECT_NEAR(p.progress, c.progress, 1e-12) << static_cast<int>(c.mood) << " at " << c.elapsed;
    }
    // A mood that starts in the future: the heart of the celebration is negative.
    EXPECT_LT(*at(PlumiMood::celebrate, -0.9, day).heart, 0);
}

TEST(MoodAnimator, WaitingGlancesUpAndTalkingPauses) {
    const PlumiDay shy = moodDay(PlumiPersonality::shy, 6);
    PlumiPose typing = at(PlumiMood::waiting, 1.0, shy);
    EXPECT_EQ(typing.lookY, 1);
    EXPECT_EQ(typing.turn, (PlumiPose::Vector{0, 0.45}));
    EXPECT_TRUE(typing.keyboard);
    PlumiPose glance = at(PlumiMood::waiting, 3.7, shy);
    EXPECT_NEAR(glance.lookY, -0.2, 1e-12);
    EXPECT_NEAR(glance.turn.dy, 0, 1e-12);
    EXPECT_EQ(glance.face, Face::of(PlumiExpression::bashful));
    // The glance returns every 4.5 s, so 8.2 looks the same as 3.7.
    EXPECT_NEAR(at(PlumiMood::waiting, 4.5 + 3.7, shy).lookY, -0.2, 1e-9);

    EXPECT_GT(at(PlumiMood::talking, 0.1, shy).talk, 0);
    EXPECT_EQ(at(PlumiMood::talking, 2.3, shy).talk, 0);
    EXPECT_TRUE(at(PlumiMood::talking, 2.3, shy).headset);
    EXPECT_NEAR(at(PlumiMood::talking, 2.3, shy, openT, true).breathe, 0.1925, 1e-15);
}

TEST(MoodAnimator, ReduceMotionIsStillExceptForThreeThings) {
    const PlumiDay day = moodDay(PlumiPersonality::shy, 6);
    const double ts[] = {openT, blinkT, 12345.678};
    const double elapsed[] = {-1, 0, 0.5, 1.3, 2.0, 3.0, 5.0, 20.0, 40.0};
    for (PlumiMood mood : allMoods) {
        // The still pose is taken at elapsed 0 with calm off, so Reduce Motion alone must quiet
        // the mood. The loops check a field that may still change against its own rule, then
        // overwrite it with the reference's, which lets one comparison cover all the other fields.
        const PlumiPose reference = pose(mood, day, openT, 0, true, false, PlumiJelly::plumi);
        EXPECT_EQ(reference.sag, 0);
        EXPECT_EQ(reference.sway, 0);
        for (double t : ts) {
            for (double e : elapsed) {
                PlumiPose p = pose(mood, day, t, e, true, false, PlumiJelly::plumi);
                if (mood == PlumiMood::celebrate) {
                    // Capped at 1 but not at 0: -1 gives about -0.56, 0.5 gives 0.28 and 2.0 gives
                    // 1.
                    EXPECT_EQ(*p.heart, std::min(e / 1.8, 1.0));
                    p.heart = reference.heart;
                }
                if (mood == PlumiMood::blinking) {
                    EXPECT_EQ(p.face,
                              e - 1 >= 2.7 ? Face::of(PlumiExpression::bashful) : Face::of(PlumiExpression::content));
                    p.face = reference.face;
                }
                if (mood == PlumiMood::breathing) {
                    // Of the elapsed times above only 40 lies past 2 + 30 = 32 s and gets the
                    // closing face, which is bashful because the day is shy.
                    EXPECT_EQ(p.face, e - 2 >= 30 ? Face::of(PlumiExpression::bashful) : Face::calm());
                    p.face = reference.face;
                }
                EXPECT_EQ(p, reference) << static_cast<int>(mood) << " t " << t << " elapsed " << e;
            }
        }
    }
    // A few of the still poses.
    EXPECT_EQ(at(PlumiMood::idle, 3, day, openT, true), PlumiPose{});
    PlumiPose gaze = at(PlumiMood::gazing, 0, day, openT, true);
    EXPECT_EQ(gaze.turn, (PlumiPose::Vector{-1, -0.8}));
    EXPECT_EQ(gaze.breathe, 0.2);
    PlumiPose pulled = at(PlumiMood::pulled, 0, day, openT, true);
    EXPECT_EQ(pulled.pull, 0.85);
    EXPECT_EQ(pulled.face, Face::of(PlumiExpression::surprised));
    EXPECT_EQ(at(PlumiMood::peek, 0, day, openT, true).progress, 0.58);  // shy greets with a peek
}

TEST(MoodAnimator, AnimatorNeverSwaysAndIsRepeatable) {
    const PlumiDay day = moodDay(PlumiPersonality::dreamy, 4);
    for (PlumiMood mood : allMoods) {
        for (double e = -0.5; e < 40; e += 0.37) {
            const double t = 800000000 + e * 3.1;
            PlumiPose p = pose(mood, day, t, e, false, false, PlumiJelly::plumi);
            EXPECT_EQ(p.sway, 0);
            // Asking again with the same arguments must give an equal pose, so nothing remembered
            // from an earlier call may show in the result.
            EXPECT_EQ(p, pose(mood, day, t, e, false, false, PlumiJelly::plumi));
        }
        // The stiff jelly never settles.
        EXPECT_EQ(pose(mood, day, 1.0, 5, false, true, PlumiJelly::stiff).sag, 0) << static_cast<int>(mood);
    }
}

TEST(MoodAnimator, GazingLooksAwayLinearly) {
    const PlumiDay day = moodDay(PlumiPersonality::curious, 6);
    EXPECT_EQ(at(PlumiMood::gazing, 1.2, day).look, 0);
    // The look starts to move after 1.2 s and is at -0.55, half of -1.1, by 1.5; at a steady pace
    // it arrives at 1.8.
    PlumiPose half = at(PlumiMood::gazing, 1.5, day);
    EXPECT_NEAR(half.look, -0.55, 1e-12);
    EXPECT_NEAR(half.lean, -0.3, 1e-12);
    PlumiPose far = at(PlumiMood::gazing, 9, day);
    EXPECT_EQ(far.look, -1.1);
    EXPECT_EQ(far.turn, (PlumiPose::Vector{-1, -0.8}));
}

TEST(MoodAnimator, DemonstrateLooksFromSideToSide) {
    const PlumiDay day = moodDay(PlumiPersonality::curious, 6);
    struct Case {
        double elapsed;
        double look;
        bool blink;
    };
    // One round takes 3.2 s: look is -1, then 1, and passes through 0 with the eyes shut at 1.5
    // and 3.1. The clock is at openT, so these blinks are the mood's own; the last row, at 3.7,
    // repeats the first a round later.
    for (const Case& c : {Case{0.5, -1, false}, Case{1.5, 0, true}, Case{2.0, 1, false}, Case{3.1, 0, true},
                          Case{3.2 + 0.5, -1, false}}) {
        PlumiPose p = at(PlumiMood::demonstrate, c.elapsed, day);
        EXPECT_EQ(p.look, c.look) << c.elapsed;
        EXPECT_EQ(p.face == Face::blink(), c.blink) << c.elapsed;
    }
}

}  // namespace
}  // namespace plumi
