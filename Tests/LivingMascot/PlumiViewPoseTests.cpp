#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "Tamboro/Plumi/MoodAnimator.hpp"
#include "Tamboro/Plumi/PlumiViewPose.hpp"
#include "Tamboro/Plumi/SoftPlumi.hpp"

namespace plumi {
namespace {

using Face = PlumiPose::Face;
using Look = JellyMemory::Look;

PlumiDay poseDay(PlumiPersonality personality, std::int64_t rests, PlumiBase base = PlumiBase::mame) {
    PlumiTraits traits;
    traits.personality = personality;
    return PlumiDay("2026-03-04", base, traits, rests, 0, 3);
}

// An instant without the idle blink, with the mood begun 10 s before.
constexpr Time d0{1000.0};
constexpr Time start0{990.0};

struct Fixture {
    PlumiViewInputs inputs{.day = poseDay(PlumiPersonality::curious, 6)};
    std::optional<PlumiLetGo> letGo;
    std::optional<PlumiReaction> poke;
    bool reduceMotion = false;
    std::optional<PlumiClock> clock;

    PlumiViewFrame frame() const { return {inputs, start0, letGo, poke, reduceMotion, clock}; }
    PlumiPose firm(Time d, Look look = {}) const {
        return firmPose(frame(), d, look, reduceMotion ? PlumiJelly::stiff : PlumiJelly::plumi);
    }
    PlumiPose animator(Time d) const {
        return PlumiAnimator::pose(inputs.mood, inputs.day, d.sinceReference, d - start0, reduceMotion, inputs.calm,
                                   reduceMotion ? PlumiJelly::stiff : PlumiJelly::plumi);
    }
};

TEST(PlumiViewPose, LetGoWobblesForEightTenthsOfASecond) {
    Fixture f;
    f.letGo = PlumiLetGo{Time{999.8}, 0.9};
    struct Case {
        double s;
        double k;
    };
    for (const Case& c :
         {Case{-0.1, 0}, Case{0, 1}, Case{0.2, 0.75 * std::exp(-1.0) * std::cos(2 * std::numbers::pi * 0.44)},
          Case{0.8, 0}, Case{2, 0}}) {
        EXPECT_NEAR(f.firm(Time{999.8 + c.s}).pull, 0.9 * c.k, 1e-12) << c.s;
    }
    // Not while still pulled, and not under Reduce Motion.
    f.inputs.mood = PlumiMood::pulled;
    EXPECT_EQ(f.firm(Time{1000}).pull, f.animator(Time{1000}).pull);
    f.inputs.mood = PlumiMood::idle;
    f.reduceMotion = true;
    EXPECT_EQ(f.firm(Time{999.9}).pull, 0);
}

TEST(PlumiViewPose, GazeAndPointer) {
    Fixture f;
    f.inputs.mood = PlumiMood::demonstrate;  // looks −1 at elapsed 10 (fmod 0.4)
    const Look look{0.3, -0.4, 0.2};

    // Neither gaze nor pointer following: the animator's look stays.
    PlumiPose plain = f.firm(d0, look);
    EXPECT_EQ(plain, f.animator(d0));

    f.inputs.gaze = PlumiPose::Vector{0.3, -0.5};
    PlumiPose gazing = f.firm(d0, look);
    EXPECT_NEAR(gazing.look, -1 + 0.3, 1e-12);
    EXPECT_EQ(gazing.lookY, -0.4);
    EXPECT_EQ(gazing.lean, 0.2);
    EXPECT_EQ(gazing.turn, (PlumiPose::Vector{0.15, -0.2}));
    EXPECT_EQ(f.frame().fixedLook(), (Look{0.3, 0.8 * -0.5, 0.15}));

    // The pointer is followed only by a pokable view without a clock, in
    // idle, peek and celebrate; its turn includes the animator's look.
    f.inputs.gaze.reset();
    f.inputs.pokable = true;
    EXPECT_FALSE(f.frame().followsPointer());
    for (PlumiMood mood : {PlumiMood::idle, PlumiMood::peek, PlumiMood::celebrate}) {
        f.inputs.mood = mood;
        EXPECT_TRUE(f.frame().followsPointer());
        PlumiPose p = f.firm(d0, look);
        EXPECT_EQ(p.look, f.animator(d0).look + 0.3);
        EXPECT_EQ(p.turn, (PlumiPose::Vector{0.5 * (f.animator(d0).look + 0.3), -0.2}));
    }
    f.clock = PlumiClock{d0, start0};
    EXPECT_FALSE(f.frame().followsPointer());
    f.clock.reset();
    f.inputs.pokable = false;
    EXPECT_FALSE(f.frame().followsPointer());
}

TEST(PlumiViewPose, LookTowardThePointer) {
    const platform::Rect view{100, 100, 40, 40};  // middle (120, 120); s = 2.5 × 60 = 150
    EXPECT_EQ(lookTowardPointer(view, {120, 120}), (Look{0, -0.0, 0}));
    Look right = lookTowardPointer(view, {270, 120});
    EXPECT_NEAR(right.x, std::tanh(1.0), 1e-12);
    EXPECT_NEAR(right.lean, 0.6 * std::tanh(0.5), 1e-12);
    // Above the view (screen y up): the eyes go up (negative y).
    EXPECT_LT(lookTowardPointer(view, {120, 400}).y, 0);
    Look far = lookTowardPointer(view, {1e9, -1e9});
    EXPECT_LE(far.x, 1);
    EXPECT_LE(far.y, 0.8);
    EXPECT_LE(far.lean, 0.6);
    // A wide view scales the reach with its width.
    EXPECT_NEAR(lookTowardPointer({0, 0, 200, 200}, {600, 100}).x, std::tanh(1.0), 1e-12);
}

TEST(PlumiViewPose, ReactionsPlayOverTheMood) {
    Fixture f;
    f.inputs.day = poseDay(PlumiPersonality::particular, 6);
    struct Case {
        PlumiGesture gesture;
        Face face;
    };
    const Case cases[] = {
        {PlumiGesture::wave, Face::of(PlumiExpression::happy)},
        {PlumiGesture::hop, Face::of(PlumiExpression::happy)},
        {PlumiGesture::giggle, Face::of(PlumiExpression::happy)},
        {PlumiGesture::spin, Face::of(PlumiExpression::happy)},
        {PlumiGesture::boop, Face::of(PlumiExpression::surprised)},
        {PlumiGesture::dizzy, Face::dizzy()},
        {PlumiGesture::okay, Face::of(PlumiExpression::wink)},
        {PlumiGesture::flop, Face::of(PlumiExpression::surprised)},
        {PlumiGesture::bow, Face::of(PlumiExpression::focused)},
        {PlumiGesture::nod, Face::of(PlumiExpression::focused)},
        {PlumiGesture::still, Face::of(PlumiExpression::focused)},
    };
    for (const Case& c : cases) {
        f.inputs.reaction = PlumiReaction{c.gesture, Time{999.5}};
        const double p = 0.5 / duration(c.gesture);
        PlumiPose pose = f.firm(d0);
        EXPECT_EQ(pose.gesture, c.gesture);
        EXPECT_NEAR(pose.progress, p, 1e-12);
        EXPECT_EQ(pose.face, c.face) << static_cast<int>(c.gesture);
        if (c.gesture == PlumiGesture::boop) {
            EXPECT_EQ(pose.heart, std::min(1.6 * p, 1.0));
        } else {
            EXPECT_EQ(pose.heart, std::nullopt);
        }
    }
    // A closed-eyed mood keeps its face under a plain gesture.
    f.inputs.mood = PlumiMood::sleeping;
    f.inputs.reaction = PlumiReaction{PlumiGesture::bow, Time{999.5}};
    EXPECT_EQ(f.firm(d0).face, Face::resting());

    // The reaction is active for 0 ≤ p ≤ 1, both ends included.
    f.inputs.mood = PlumiMood::idle;
    f.inputs.calm = true;
    f.inputs.reaction = PlumiReaction{PlumiGesture::boop, Time{1000.5}};
    EXPECT_EQ(f.firm(d0).gesture, PlumiGesture::still);  // starts in the future
    f.inputs.reaction = PlumiReaction{PlumiGesture::boop, Time{1000 - 0.9}};
    EXPECT_EQ(f.firm(d0).gesture, PlumiGesture::boop);
    EXPECT_NEAR(f.firm(d0).progress, 1, 1e-9);
    f.inputs.reaction = PlumiReaction{PlumiGesture::boop, Time{1000 - 0.91}};
    EXPECT_EQ(f.firm(d0).gesture, PlumiGesture::still);

    // Under Reduce Motion the gesture is held at its peak for its duration.
    f.reduceMotion = true;
    f.inputs.reaction = PlumiReaction{PlumiGesture::hop, Time{999.2}};
    EXPECT_EQ(f.firm(d0).progress, 0.45);
    EXPECT_EQ(f.firm(Time{999.2 + 1.5}).gesture, PlumiGesture::hop);
    EXPECT_EQ(f.firm(Time{999.2 + 1.6}).gesture, PlumiGesture::still);
}

TEST(PlumiViewPose, LatestReactionWinsAndAPokeWinsATie) {
    Fixture f;
    f.inputs.calm = true;
    f.poke = PlumiReaction{PlumiGesture::boop, Time{999.8}};
    f.inputs.reaction = PlumiReaction{PlumiGesture::hop, Time{999.8}};
    EXPECT_EQ(f.firm(d0).gesture, PlumiGesture::boop);
    f.inputs.reaction = PlumiReaction{PlumiGesture::hop, Time{999.9}};
    EXPECT_EQ(f.firm(d0).gesture, PlumiGesture::hop);
    // The latest one decides even when it is already over.
    f.poke = PlumiReaction{PlumiGesture::boop, Time{999.95}};
    f.inputs.reaction = PlumiReaction{PlumiGesture::sway, Time{998}};
    EXPECT_EQ(f.firm(d0).gesture, PlumiGesture::boop);
    f.poke = PlumiReaction{PlumiGesture::boop, Time{990}};
    EXPECT_EQ(f.firm(d0).gesture, PlumiGesture::sway);
}

TEST(PlumiViewPose, ElapsedCountsFromTheClockStartWhenOneIsSet) {
    Fixture f;
    f.inputs.mood = PlumiMood::sittingUp;
    // Without a clock the mood began 10 s ago: upright.
    EXPECT_NEAR(f.firm(d0).tall, 0.55, 1e-12);
    // The clock says it began 1.5 s ago: still slumped.
    f.clock = PlumiClock{d0, Time{998.5}};
    EXPECT_EQ(f.firm(d0).tall, -0.4);
}

TEST(PlumiViewPose, HeadTopOfAPose) {
    // The jelly follows this point; a still pose stands 150 tall once the
    // paws show and 0.82 as tall before.
    struct Case {
        const char* what;
        PlumiPose pose;
        std::int64_t rests;
        std::optional<double> bodyHeight;
        double x;
        double y;
    };
    PlumiPose pulled;
    pulled.pull = 1;
    PlumiPose held;
    held.pull = -1;
    PlumiPose tall;
    tall.tall = 0.5;
    const Case cases[] = {
        {"still, paws", PlumiPose{}, 3, std::nullopt, 0, -150},
        {"still, no paws", PlumiPose{}, 2, std::nullopt, 0, -123},
        {"half height", PlumiPose{}, 6, 0.5, 0, -75},
        {"half height, no paws", PlumiPose{}, 0, 0.5, 0, -75},
        {"pulled: squashed and tilted 3°", pulled, 6, std::nullopt, 150 * 0.94 * std::sin(3 * std::numbers::pi / 180),
         -150 * 0.94 * std::cos(3 * std::numbers::pi / 180)},
        {"held back: stretched", held, 6, std::nullopt, 150 * 1.12 * std::sin(-3 * std::numbers::pi / 180),
         -150 * 1.12 * std::cos(-3 * std::numbers::pi / 180)},
        {"tall", tall, 6, std::nullopt, 0, -150 * 1.19},
    };
    for (const Case& c : cases) {
        SoftPlumi::Tweaks tweaks;
        tweaks.bodyHeight = c.bodyHeight;
        const platform::Point top = SoftPlumi::top(c.pose, poseDay(PlumiPersonality::curious, c.rests), tweaks);
        EXPECT_NEAR(top.x, c.x, 1e-9) << c.what;
        EXPECT_NEAR(top.y, c.y, 1e-9) << c.what;
    }
}

// A head top that rises with the pose's `tall`, to drive the jelly.
PlumiJelly::Vector fakeTop(const PlumiPose& p) { return {0, -150 * (1 + 0.38 * p.tall)}; }

TEST(PlumiViewPose, JellyAddsSwayAndSagFromTheHeadTops) {
    Fixture f;
    f.inputs.mood = PlumiMood::sittingUp;  // rises in steps: the head top accelerates
    JellyMemory memory;
    int computed = 0;
    const PlumiHeadTop top = [&computed](const PlumiPose& p) {
        ++computed;
        return fakeTop(p);
    };
    const Time d = start0 + 2.0;  // in the first step
    PlumiPose full = framePose(f.frame(), d, {}, memory, top);
    PlumiPose firm = f.firm(d);
    EXPECT_EQ(computed, 29);
    EXPECT_EQ(memory.topCount(), 29u);
    EXPECT_NE(full.sag, firm.sag);
    std::vector<PlumiJelly::Vector> tops;
    const std::int64_t now = static_cast<std::int64_t>(std::floor(d.sinceReference / PlumiJelly::step));
    for (int i = 0; i < 29; ++i) tops.push_back(fakeTop(f.firm(Time{double(now - i) * PlumiJelly::step})));
    EXPECT_EQ(full.sag, firm.sag + PlumiJelly::plumi.jiggle(tops).dy);
    EXPECT_EQ(full.sway, firm.lean * 12 + PlumiJelly::plumi.jiggle(tops).dx);
    PlumiPose withoutJelly = full;
    withoutJelly.sway = firm.sway;
    withoutJelly.sag = firm.sag;
    EXPECT_EQ(withoutJelly, firm);

    // One frame later only the new samples are worked out.
    computed = 0;
    framePose(f.frame(), d + 1.0 / 30, {}, memory, top);
    EXPECT_EQ(computed, 2);

    // A change of what the view does empties the cache.
    computed = 0;
    f.inputs.calm = true;
    framePose(f.frame(), d + 2.0 / 30, {}, memory, top);
    EXPECT_EQ(computed, 29);
}

TEST(PlumiViewPose, HeadTopsTheLookAheadWorkedOutAreTakenWhenItsGazeHeld) {
    Fixture f;
    f.inputs.mood = PlumiMood::sittingUp;  // head tops that differ from step to step
    int computed = 0;
    const PlumiHeadTop top = [&computed](const PlumiPose& p) {
        ++computed;
        return fakeTop(p);
    };
    const Time d = start0 + 2.0;
    const Time later = d + 3.0 / 30;
    const JellyMemory::Look still{}, moved{0.6, 0.2, 0.3};
    struct Case {
        const char* what;
        JellyMemory::Look gaze;  // the gaze the later frame reads
        bool calm;               // what the view does by the later frame
        bool taken;              // all the look ahead's head tops serve
    };
    const Case cases[] = {
        {"gaze held", still, false, true},
        {"gaze moved", moved, false, false},
        {"doing changed", still, true, false},
    };
    for (const Case& c : cases) {
        f.inputs.calm = false;
        JellyMemory memory;
        framePose(f.frame(), d, still, memory, top);
        // The look ahead from d, the gaze held still, as far as `later`.
        JellyMemory ahead = memory;
        for (int k = 0; k <= 3; ++k) framePose(f.frame(), d + k / 30.0, still, ahead, top);
        f.inputs.calm = c.calm;
        JellyMemory alone = memory;
        computed = 0;
        const PlumiPose expected = framePose(f.frame(), later, c.gaze, alone, top);
        const int withoutAhead = computed;
        computed = 0;
        const PlumiPose pose = framePose(f.frame(), later, c.gaze, memory, top, &ahead);
        EXPECT_EQ(pose, expected) << c.what;
        if (c.taken) EXPECT_EQ(computed, 0) << c.what;
        else EXPECT_EQ(computed, withoutAhead) << c.what;
        EXPECT_GT(withoutAhead, 0) << c.what;
    }
}

TEST(PlumiViewPose, HeadTopCacheIsPrunedPastItsLimit) {
    Fixture f;
    JellyMemory memory;
    const PlumiHeadTop top = fakeTop;
    Time d = d0;
    std::size_t most = 0;
    for (int frame = 0; frame < 400; ++frame, d = d + 1.0 / 30) {
        framePose(f.frame(), d, {}, memory, top);
        most = std::max(most, memory.topCount());
    }
    EXPECT_LE(most, plumiHeadTopCacheLimit + 2);
    EXPECT_GE(memory.topCount(), 29u);
    // The gaze samples are halved too.
    EXPECT_LT(memory.looks().size(), 130u);
}

TEST(PlumiViewPose, ReduceMotionIsExactlyTheFirmPose) {
    Fixture f;
    f.reduceMotion = true;
    f.letGo = PlumiLetGo{Time{999.9}, 1};
    f.inputs.reaction = PlumiReaction{PlumiGesture::giggle, Time{999.5}};
    JellyMemory memory;
    int computed = 0;
    PlumiPose p = framePose(f.frame(), d0, {}, memory, [&computed](const PlumiPose& pose) {
        ++computed;
        return fakeTop(pose);
    });
    EXPECT_EQ(p, f.firm(d0));
    EXPECT_EQ(p.sway, 0);
    EXPECT_EQ(p.pull, 0);
    EXPECT_EQ(p.progress, 0.4);
    EXPECT_EQ(computed, 0);
    EXPECT_TRUE(memory.looks().empty());
}

}  // namespace
}  // namespace plumi
