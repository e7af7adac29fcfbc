// A live mascot asks for frames only as fast as its pose visibly moves:
// steady moods get few, blinks, gestures, pokes and mood changes every step,
// and no step it lets pass looks different from the frame before.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LivingMascotSupport.hpp"
#include "Tamboro/Plumi/PlumiClock.hpp"
#include "Tamboro/Plumi/PlumiView.hpp"
#include "Tamboro/Plumi/PlumiViewPace.hpp"

namespace plumi {
namespace {

using namespace plumi::testing;
using platform::Environment;

const Time paceStart{900000000};
constexpr double step = 1.0 / 30;
constexpr platform::Size mascotSize{160, 160};

// The step index of a frame time (frames come a hair after their step).
long stepOf(Time t) { return std::lround(std::floor((t - paceStart) / step + 1e-3)); }

// Lays the mascot out frame after frame, each when the one before asked,
// from `from` until `until`; `before` may change what is shown before each
// frame. Gives each frame's step index.
std::vector<long> pacedSteps(const std::function<PlumiView()>& view, Time from, Time until,
                             const std::function<void(Time, platform::ViewLayout*)>& before = {},
                             platform::Size size = mascotSize) {
    std::vector<long> steps;
    std::unique_ptr<platform::ViewLayout> last;
    for (Time t = from; t < until;) {
        if (before) before(t, last.get());
        last = std::make_unique<platform::ViewLayout>(view(), size, t, sharedResources());
        steps.push_back(stepOf(t));
        const auto interval = last->frameInterval();
        if (!interval) {
            ADD_FAILURE() << "a live mascot stopped asking for frames";
            break;
        }
        EXPECT_GE(*interval, step - 0.002);
        // A mascot that does not follow the pointer waits up to a second.
        EXPECT_LE(*interval, 1.026);
        // Timers fire a little late; the frame shows its step's pose.
        t = t + *interval + 1e-4;
    }
    return steps;
}

// The pose at every step from the start, as a view drawing every step sees it.
std::vector<PlumiPose> posesAtEveryStep(const PlumiViewInputs& inputs, long steps) {
    PlumiViewState reference;
    const Environment env = Environment{}.with(platform::frameTimeKey, paceStart);
    std::vector<PlumiPose> poses;
    for (long k = 0; k <= steps; ++k) poses.push_back(plumiViewPose(inputs, reference, env, paceStart + k * step));
    return poses;
}

// Every step the run let pass looks like the frame drawn before it.
void expectSkippedStepsLookTheSame(const std::vector<long>& drawn, const std::vector<PlumiPose>& poses) {
    for (std::size_t i = 0; i + 1 < drawn.size(); ++i) {
        for (long k = drawn[i] + 1; k < drawn[i + 1] && k < long(poses.size()); ++k) {
            EXPECT_LE(poseDistance(poses[drawn[i]], poses[k]), plumiVisibleMove(mascotSize.width, 1))
                << "step " << k << " was not drawn, but moved since step " << drawn[i];
        }
    }
}

TEST(PlumiViewPace, SteadyMoodsAskForFewFramesAndSkipNothingVisible) {
    struct Case {
        const char* name;
        PlumiViewInputs inputs;
        // The most frames a second it may ask for; none when what it
        // shows always moves more than a quarter pixel a step.
        std::optional<double> mostPerSecond;
    };
    const Case cases[] = {
        {"calm idle", {.day = sampleDay(), .mood = PlumiMood::idle, .calm = true}, 15},
        // Its personality's gestures play at full rate.
        {"idle", {.day = sampleDay(), .mood = PlumiMood::idle}, 20},
        {"peek", {.day = sampleDay(), .mood = PlumiMood::peek}, 15},
        // Its drifting Zs cross a quarter pixel every step at this size.
        {"resting", {.day = sampleDay(), .mood = PlumiMood::resting}, std::nullopt},
    };
    constexpr double seconds = 12;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto state = std::make_shared<PlumiViewState>();
        const auto drawn = pacedSteps([&] { return PlumiView(c.inputs, state); }, paceStart, paceStart + seconds);
        const auto poses = posesAtEveryStep(c.inputs, long(seconds * 30));
        expectSkippedStepsLookTheSame(drawn, poses);
        // Far fewer than 30 frames a second, yet one at least every second.
        if (c.mostPerSecond) {
            EXPECT_LT(double(drawn.size()), seconds * *c.mostPerSecond) << drawn.size();
        }
        EXPECT_GE(double(drawn.size()), seconds - 1);
        // Each blink is drawn.
        for (std::size_t k = 0; k < poses.size(); ++k) {
            if (poses[k].face.kind != PlumiPose::Face::Kind::blink) continue;
            const bool seen = std::any_of(drawn.begin(), drawn.end(), [&](long d) {
                return d <= long(k) && poses[d].face.kind == PlumiPose::Face::Kind::blink;
            });
            EXPECT_TRUE(seen) << "blink at step " << k;
        }
    }
}

// Frames during [from, to) steps, out of the steps there are.
double shareDrawn(const std::vector<long>& drawn, long from, long to) {
    const auto n = std::count_if(drawn.begin(), drawn.end(), [&](long d) { return d >= from && d < to; });
    return double(n) / double(to - from);
}

TEST(PlumiViewPace, GesturesGetEveryStep) {
    const PlumiReaction hop{PlumiGesture::hop, paceStart + 2};
    const PlumiViewInputs inputs{.day = sampleDay(), .mood = PlumiMood::idle, .reaction = hop, .calm = true};
    auto state = std::make_shared<PlumiViewState>();
    const auto drawn = pacedSteps([&] { return PlumiView(inputs, state); }, paceStart, paceStart + 5);
    expectSkippedStepsLookTheSame(drawn, posesAtEveryStep(inputs, 5 * 30));
    const long from = stepOf(hop.started) + 1, to = stepOf(hop.started + duration(hop.gesture));
    EXPECT_GT(shareDrawn(drawn, from, to), 0.9);
    // Before it, the calm mascot waited.
    EXPECT_LT(shareDrawn(drawn, 15, from - 1), 0.5);
}

TEST(PlumiViewPace, APokeOrAMoodChangeDrawsAtOnceAndAtFullRate) {
    Time wall = paceStart;
    auto state = std::make_shared<PlumiViewState>([&wall] { return wall; });
    PlumiViewInputs inputs{.day = sampleDay(), .mood = PlumiMood::idle, .pokable = true, .calm = true};
    const Time pokeAt = paceStart + 2.01, moodAt = paceStart + 6.01;
    bool poked = false;
    const auto drawn = pacedSteps([&] { return PlumiView(inputs, state); }, paceStart, paceStart + 8,
                                  [&](Time t, platform::ViewLayout* last) {
                                      wall = t;
                                      if (!poked && t >= pokeAt && last) {
                                          // The tap lands between frames; the window lays out again.
                                          auto hit = last->controlAt({80, 80});
                                          ASSERT_TRUE(hit);
                                          hit->actions->onTap();
                                          poked = true;
                                      }
                                      if (t >= moodAt) inputs.mood = PlumiMood::celebrate;
                                  });
    ASSERT_TRUE(poked);
    ASSERT_TRUE(state->poke());
    const long poke = stepOf(state->poke()->started);
    const long pokeEnd = stepOf(state->poke()->started + duration(state->poke()->gesture));
    EXPECT_LT(shareDrawn(drawn, 15, poke - 1), 0.5);
    EXPECT_GT(shareDrawn(drawn, poke + 1, pokeEnd), 0.9);
    // Celebrating moves all the time.
    EXPECT_LT(shareDrawn(drawn, pokeEnd + 30, stepOf(moodAt) - 1), 0.5);
    EXPECT_GT(shareDrawn(drawn, stepOf(moodAt) + 4, 8 * 30 - 1), 0.9);
}

TEST(PlumiViewPace, ABreathAtItsTurnKeepsMoving) {
    // An idle mascot, from a note's size up: at each turn of its breath the
    // pose creeps. Waiting there for a whole visible move held it still for
    // a fifth of a second and more, which reads as a stop; in any second,
    // at least half of the tenths of a second bring a frame.
    const PlumiViewInputs inputs{.day = sampleDay(), .mood = PlumiMood::idle, .calm = true};
    for (const double side : {72.0, 80.0, 96.0, 160.0}) {
        SCOPED_TRACE(side);
        auto state = std::make_shared<PlumiViewState>();
        const auto drawn = pacedSteps([&] { return PlumiView(inputs, state); }, paceStart, paceStart + 12, {},
                                      {side, side});
        int fewest = 10;
        for (long from = 0; from + 30 <= drawn.back(); ++from) {
            int tenths = 0;
            for (long tenth = from; tenth < from + 30; tenth += 3)
                tenths += std::any_of(drawn.begin(), drawn.end(), [&](long d) { return d > tenth && d <= tenth + 3; });
            fewest = std::min(fewest, tenths);
        }
        EXPECT_GE(fewest, 5) << "tenths of a second with a frame, in the emptiest second";
    }
}

TEST(PlumiViewPace, SnappedPosesStayWithinHalfAVisibleMoveAndABreathRetracesItself) {
    // The break's mascot: 220 points on a plain display.
    const double visible = plumiVisibleMove(220, 1);
    const PlumiViewInputs inputs{.day = sampleDay(), .mood = PlumiMood::gazing};
    PlumiViewState state;
    const Environment env = Environment{}.with(platform::frameTimeKey, paceStart);
    // Two breaths of 5.2 s after the gaze has settled, every step.
    std::vector<PlumiPose> snapped;
    for (long k = 60; k < 60 + 2 * 156; ++k) {
        const PlumiPose pose = plumiViewPose(inputs, state, env, paceStart + k * step);
        const PlumiPose drawn = plumiSnappedPose(pose, visible);
        ASSERT_LE(poseDistance(pose, drawn), visible / 2 + 1e-9) << "step " << k;
        EXPECT_EQ(drawn.face, pose.face);
        EXPECT_EQ(drawn.zzz, pose.zzz);
        snapped.push_back(drawn);
    }
    // A breath's way out retraces its way in: far fewer poses to draw than
    // steps, and the second breath brings no new one.
    std::vector<PlumiPose> distinct;
    for (std::size_t i = 0; i < 156; ++i)
        if (std::find(distinct.begin(), distinct.end(), snapped[i]) == distinct.end()) distinct.push_back(snapped[i]);
    EXPECT_LT(distinct.size(), 156u / 2) << distinct.size();
    for (std::size_t i = 156; i < snapped.size(); ++i) {
        if (snapped[i].face.kind == PlumiPose::Face::Kind::blink) continue;  // blinks fall on another cycle
        EXPECT_NE(std::find(distinct.begin(), distinct.end(), snapped[i]), distinct.end()) << i;
    }

    // Nothing to snap to: the pose as it is.
    const PlumiPose pose = plumiViewPose(inputs, state, env, paceStart + 2);
    EXPECT_EQ(plumiSnappedPose(pose, 0), pose);
}

TEST(PlumiViewPace, AFixedClockDrawsEveryFrameItIsGiven) {
    const PlumiViewInputs inputs{.day = sampleDay(), .mood = PlumiMood::idle, .calm = true};
    const Environment env = Environment{}.with(
        plumiClockKey, std::optional<PlumiClock>(PlumiClock{.now = paceStart + 3, .start = paceStart}));
    platform::ViewLayout layout(PlumiView(inputs, std::make_shared<PlumiViewState>()), mascotSize, paceStart + 3,
                                sharedResources(), env);
    const auto interval = layout.frameInterval();
    ASSERT_TRUE(interval);
    EXPECT_NEAR(*interval, step, 1e-9);
}

}  // namespace
}  // namespace plumi

namespace plumi {
namespace {

using namespace plumi::testing;

// Two mascots side by side, as on the settings page and the crew page.
struct SideBySide {
    std::shared_ptr<PlumiViewState> big = std::make_shared<PlumiViewState>();
    std::shared_ptr<PlumiViewState> small = std::make_shared<PlumiViewState>();
    PlumiViewInputs bigInputs{.day = sampleDay(), .mood = PlumiMood::idle};
    PlumiViewInputs smallInputs{.day = sampleDay(), .mood = PlumiMood::idle};
    static constexpr platform::Size size{150, 90};
    // Where the big one ends and the small one starts.
    static constexpr double between = 89;

    platform::View view(bool withBig, bool withSmall) const {
        std::vector<platform::View> both;
        if (withBig) both.push_back(PlumiView(bigInputs, big).frame(platform::FrameSpec{88.0, 88.0}));
        if (withSmall) both.push_back(PlumiView(smallInputs, small).frame(platform::FrameSpec{60.0, 60.0}));
        return platform::HStack(platform::HStackSpec{.spacing = 0}, std::move(both))
            .frame(platform::FrameSpec{size.width, size.height});
    }
};

// Frames a window lays out over `seconds`, each when the one before asked.
int framesOver(const platform::View& view, platform::Size size, Time from, double seconds) {
    int frames = 0;
    for (Time t = from; t < from + seconds; ++frames) {
        const platform::ViewLayout layout(view, size, t, sharedResources());
        const auto interval = layout.frameInterval();
        if (!interval) return frames;
        t = t + *interval + 1e-4;
    }
    return frames;
}

TEST(PlumiViewPace, MascotsSideBySideShareTheirFramesAndEachDrawsOnlyWhenItMoved) {
    // A time no other case uses: the frames planned there are their own.
    const Time from = paceStart + 10000;
    constexpr double seconds = 12;
    const SideBySide alone;
    const int bigAlone = framesOver(alone.view(true, false), SideBySide::size, from, seconds);
    const int smallAlone = framesOver(alone.view(false, true), SideBySide::size, from + 100, seconds);
    ASSERT_GT(smallAlone, 0);
    const SideBySide pair;
    const int both = framesOver(pair.view(true, true), SideBySide::size, from + 200, seconds);
    // Far fewer than the two apart: the smaller one moves on the bigger one's frames.
    EXPECT_LT(both, bigAlone + smallAlone / 3) << bigAlone << " + " << smallAlone;

    // Carried from frame to frame, a window draws again only the mascot
    // that moved: beside one celebrating at every step, a calm one keeps
    // its drawing until it moved.
    SideBySide kept;
    kept.bigInputs.mood = PlumiMood::celebrate;
    kept.smallInputs.calm = true;
    const Time keptFrom = from + 300;
    platform::ViewLayout layout(kept.view(true, true), SideBySide::size, keptFrom, sharedResources());
    int onlyOne = 0;
    Time t = keptFrom;
    for (int frame = 0; frame < 90; ++frame) {
        t = t + step;
        const auto areas = layout.advance(t, platform::Environment{});
        ASSERT_TRUE(areas);
        if (areas->empty()) continue;
        bool right = false;
        for (const platform::Rect& r : *areas) right = right || r.maxX() > SideBySide::between + 0.5;
        if (!right) ++onlyOne;
    }
    EXPECT_GT(onlyOne, 30);
}

}  // namespace
}  // namespace plumi
