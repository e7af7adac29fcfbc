// The cost of drawing one mascot frame: every trait revealed, a sticker
// outline, a breathing, jelly-bent body (so the outline is warped) and a
// gesture in progress.
#include <benchmark/benchmark.h>

#include <cmath>

#include "Platform/Canvas.hpp"
#include "Platform/Image.hpp"
#include "Tamboro/Plumi/SoftPlumi.hpp"
#include "Tamboro/Plumi/SoftPlumiLayerCache.hpp"

namespace {

using namespace plumi;

PlumiDay fullDay() {
    const PlumiTraits traits{PlumiPersonality::playful,     PlumiTraits::Eyes::round,       PlumiTraits::Mouth::cat,
                             PlumiTraits::Cheeks::freckles, PlumiTraits::Accessory::beanie, PlumiTraits::Keepsake::tea};
    return PlumiDay("2025-05-05", PlumiBase::sakura, traits, 6, 0, 3);
}

PlumiPose livelyPose() {
    PlumiPose pose;
    pose.breathe = 0.6;
    pose.sway = 6;
    pose.sag = 2;
    pose.gesture = PlumiGesture::wave;
    pose.progress = 0.45;
    return pose;
}

void drawOne(benchmark::State& state, double width, double height) {
    platform::Image image = platform::Image::ofPoints({width, height}, 1);
    const PlumiDay day = fullDay();
    const PlumiPose pose = livelyPose();
    SoftPlumi::shapes();  // paths are parsed once per process, not per frame
    for (auto _ : state) {
        platform::Canvas canvas(image);
        SoftPlumi::draw(canvas, {width, height}, day, pose, true, {});
        benchmark::ClobberMemory();
    }
}

// The same frame as a living mascot draws it, its body parts placed from the
// pictures of earlier frames. `breathing` changes the breath every frame of
// a resting body (the pictures still hold); `wobbling` also bends it anew
// each frame, as a jelly wobble does (a new picture every frame).
void drawReusing(benchmark::State& state, double width, double height, bool breathing, bool wobbling = false) {
    platform::Image image = platform::Image::ofPoints({width, height}, 1);
    const PlumiDay day = fullDay();
    PlumiPose pose = livelyPose();
    if (breathing) pose.sway = pose.sag = 0;
    SoftPlumi::LayerCache cache(64, 16u << 20);
    SoftPlumi::shapes();
    int frame = 0;
    for (auto _ : state) {
        if (breathing) pose.breathe = 0.5 + 0.5 * std::sin(++frame * 0.2);
        if (wobbling) pose.sway = 6 * std::sin(frame * 0.7);
        platform::Canvas canvas(image);
        SoftPlumi::drawReusing(canvas, cache, {width, height}, day, pose, true, {});
        benchmark::ClobberMemory();
    }
    state.counters["pictures"] = static_cast<double>(cache.painted());
}

void BM_FullPlumi240(benchmark::State& state) { drawOne(state, 240, 240); }
void BM_ReusingPlumi240(benchmark::State& state) { drawReusing(state, 240, 240, false); }
void BM_ReusingPlumi240Breathing(benchmark::State& state) { drawReusing(state, 240, 240, true); }
void BM_ReusingPlumi240Wobbling(benchmark::State& state) { drawReusing(state, 240, 240, true, true); }
void BM_ReusingPlumi360x384(benchmark::State& state) { drawReusing(state, 360, 384, false); }
void BM_FullPlumi360x384(benchmark::State& state) { drawOne(state, 360, 384); }

BENCHMARK(BM_FullPlumi240)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullPlumi360x384)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReusingPlumi240)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReusingPlumi240Breathing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReusingPlumi240Wobbling)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReusingPlumi360x384)->Unit(benchmark::kMicrosecond);

}  // namespace
