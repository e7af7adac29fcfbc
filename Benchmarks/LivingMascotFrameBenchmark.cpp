// One frame of a living mascot as a window paints it: the still's canvas at
// the sizes the app shows mascots (60, 88, 112 and 200 points) on screens of
// scale 1 and 2, its layers placed from the shared pictures, the body bent
// anew each frame by a moving pose.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "Platform/Canvas.hpp"
#include "Platform/Image.hpp"
#include "Tamboro/Plumi/MoodAnimator.hpp"
#include "Tamboro/Plumi/PlumiStill.hpp"
#include "Tamboro/Plumi/SoftPlumi.hpp"
#include "Tamboro/Plumi/SoftPlumiFrameCache.hpp"
#include "Tamboro/Plumi/SoftPlumiLayerCache.hpp"

namespace {

using namespace plumi;

// Every trait shown, or none yet (the first day: the welcome window's mascot).
PlumiDay day(std::int64_t rests) {
    const PlumiTraits traits{PlumiPersonality::playful,     PlumiTraits::Eyes::round,      PlumiTraits::Mouth::cat,
                             PlumiTraits::Cheeks::freckles, PlumiTraits::Accessory::beret, PlumiTraits::Keepsake::tea};
    return PlumiDay("2026-03-04", PlumiBase::blackSesame, traits, rests, 0, 3);
}

// Two seconds of a celebrating mascot at 30 frames a second, its head
// swaying as jelly does.
std::vector<PlumiPose> poses(const PlumiDay& d) {
    std::vector<PlumiPose> all;
    for (int i = 0; i < 60; ++i) {
        const double t = i / 30.0;
        PlumiPose pose = PlumiAnimator::pose(PlumiMood::celebrate, d, 1000 + t, t, false, false, PlumiJelly::plumi);
        pose.sway += 4 * std::sin(t * 7);
        pose.sag += 2 * std::cos(t * 5);
        all.push_back(pose);
    }
    return all;
}

void drawFrames(benchmark::State& state, std::int64_t rests) {
    const double side = static_cast<double>(state.range(0));
    const double scale = static_cast<double>(state.range(1));
    const PlumiStillGeometry g = plumiStillGeometry({side, side});
    platform::Image image = platform::Image::ofPoints({g.canvas.width, g.canvas.height}, scale);
    const PlumiDay d = day(rests);
    const std::vector<PlumiPose> all = poses(d);
    SoftPlumi::shapes();
    std::size_t frame = 0;
    const std::size_t paintedBefore = SoftPlumi::sharedLayerCache().painted();
    for (auto _ : state) {
        platform::Canvas canvas(image);
        canvas.translate(g.drawOrigin.x, g.drawOrigin.y);
        SoftPlumi::drawReusing(canvas, SoftPlumi::sharedLayerCache(), {side, side}, d, all[frame++ % all.size()], true,
                               SoftPlumi::Tweaks{});
        benchmark::ClobberMemory();
    }
    // Pictures painted per frame: near nothing once the poses repeat.
    state.counters["pictures"] = benchmark::Counter(
        static_cast<double>(SoftPlumi::sharedLayerCache().painted() - paintedBefore),
        benchmark::Counter::kAvgIterations);
}

void livingFrame(benchmark::State& state) { drawFrames(state, 6); }
void firstDayFrame(benchmark::State& state) { drawFrames(state, 0); }

// A frame as a living view meets it through its frame cache: the pose's ink
// asked during layout, then the pose drawn. `fresh` poses never come back
// (a jelly sway never twice alike): each is painted anew. Otherwise twelve
// bodies come back in turn under sparkles on a clock of their own: the
// bodies are served from kept pictures, the props painted over them.
void cachedFrame(benchmark::State& state) {
    const bool fresh = state.range(0) != 0;
    constexpr double side = 112;
    const PlumiStillGeometry g = plumiStillGeometry({side, side});
    platform::Image image = platform::Image::ofPoints({g.canvas.width, g.canvas.height}, 1);
    const PlumiDay d = day(6);
    SoftPlumi::FrameCache frames;
    SoftPlumi::shapes();
    std::int64_t frame = 0;
    const SoftPlumi::FrameCache::Totals before = SoftPlumi::FrameCache::totals();
    for (auto _ : state) {
        const double t = static_cast<double>(fresh ? frame : frame % 12) / 30.0;
        PlumiPose pose = PlumiAnimator::pose(PlumiMood::celebrate, d, 1000 + t, t, false, false, PlumiJelly::plumi);
        if (fresh) pose.sway = 3 * std::sin(static_cast<double>(frame) * 0.37);
        pose.sparkles = static_cast<double>(frame % 48) / 48;
        ++frame;
        benchmark::DoNotOptimize(frames.ink(d, pose, side, true));
        platform::Canvas canvas(image);
        canvas.translate(g.drawOrigin.x, g.drawOrigin.y);
        frames.draw(canvas, SoftPlumi::sharedLayerCache(), side, d, pose, true);
        benchmark::ClobberMemory();
    }
    const SoftPlumi::FrameCache::Totals after = SoftPlumi::FrameCache::totals();
    state.counters["painted"] = benchmark::Counter(static_cast<double>(after.painted - before.painted),
                                                   benchmark::Counter::kAvgIterations);
}

BENCHMARK(cachedFrame)->Arg(1)->Arg(0)->ArgName("fresh")->Unit(benchmark::kMicrosecond);

BENCHMARK(livingFrame)
    ->ArgsProduct({{60, 88, 112, 200}, {1, 2}})
    ->ArgNames({"side", "scale"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(firstDayFrame)->Args({112, 1})->Args({112, 2})->ArgNames({"side", "scale"})->Unit(benchmark::kMicrosecond);

}  // namespace
