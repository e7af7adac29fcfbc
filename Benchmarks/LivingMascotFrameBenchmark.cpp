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

BENCHMARK(livingFrame)
    ->ArgsProduct({{60, 88, 112, 200}, {1, 2}})
    ->ArgNames({"side", "scale"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(firstDayFrame)->Args({112, 1})->Args({112, 2})->ArgNames({"side", "scale"})->Unit(benchmark::kMicrosecond);

}  // namespace
