#include <benchmark/benchmark.h>

#include <memory>

#include "Platform/View/Views.hpp"
#include "Tamboro/Plumi/MoodAnimator.hpp"
#include "Tamboro/Plumi/PlumiView.hpp"
#include "Tamboro/Plumi/SoftPlumi.hpp"

using namespace plumi;

namespace {

PlumiDay day() {
    PlumiTraits traits;
    traits.personality = PlumiPersonality::playful;
    traits.accessory = PlumiTraits::Accessory::beret;
    traits.keepsake = PlumiTraits::Keepsake::tea;
    return PlumiDay("2026-03-04", PlumiBase::blackSesame, traits, 6, 0, 3);
}

constexpr Time viewStart{800000000.0};

// One frame of a living mascot at 240 × 240 as a window draws it at 30 fps:
// layout, the mood's pose, the jelly pass over its cached head tops, and
// the drawing.
void animatedFrameWithJelly(benchmark::State& state) {
    platform::ViewResources resources(standingClock(viewStart));
    auto memory = std::make_shared<PlumiViewState>();
    const PlumiViewInputs inputs{.day = day(), .mood = PlumiMood::celebrate};
    platform::Image image = platform::Image::ofPoints({240, 240}, 1);
    Time t = viewStart;
    for (auto _ : state) {
        t = t + 1.0 / 30;
        platform::ViewLayout layout(PlumiView(inputs, memory), {240, 240}, t, resources);
        platform::Canvas canvas(image);
        layout.draw(canvas);
        benchmark::DoNotOptimize(image.surface());
    }
}
BENCHMARK(animatedFrameWithJelly)->Unit(benchmark::kMillisecond);

// The pose alone, steady state: about two new firm poses per frame.
void framePoseWithJelly(benchmark::State& state) {
    PlumiViewState memory;
    const PlumiViewInputs inputs{.day = day(), .mood = PlumiMood::celebrate};
    platform::Environment env = platform::Environment{}.with(platform::frameTimeKey, viewStart);
    Time t = viewStart;
    for (auto _ : state) {
        t = t + 1.0 / 30;
        benchmark::DoNotOptimize(plumiViewPose(inputs, memory, env, t));
    }
}
BENCHMARK(framePoseWithJelly)->Unit(benchmark::kMicrosecond);

// The first frame after a change of mood: all 29 head tops anew.
void framePoseColdJelly(benchmark::State& state) {
    const PlumiViewInputs inputs{.day = day(), .mood = PlumiMood::celebrate};
    platform::Environment env = platform::Environment{}.with(platform::frameTimeKey, viewStart);
    Time t = viewStart;
    for (auto _ : state) {
        PlumiViewState memory;
        t = t + 1.0 / 30;
        benchmark::DoNotOptimize(plumiViewPose(inputs, memory, env, t));
    }
}
BENCHMARK(framePoseColdJelly)->Unit(benchmark::kMicrosecond);

// The mood animator on its own, called up to 30 times per frame.
void moodPose(benchmark::State& state) {
    const PlumiDay d = day();
    double t = viewStart.sinceReference;
    for (auto _ : state) {
        t += 1.0 / 60;
        benchmark::DoNotOptimize(PlumiAnimator::pose(PlumiMood::sittingUp, d, t, 3.1, false, false, PlumiJelly::plumi));
    }
}
BENCHMARK(moodPose);

}  // namespace
