// One frame of a note in motion: a floating card with stickers, a button
// and a progress bar, staged mid-arrival, laid out and drawn at 2x (goal:
// well inside the 16.7 ms of a 60 Hz frame). Also the curve and spring
// evaluations every moving frame makes.

#include <benchmark/benchmark.h>

#include <memory>

#include "Platform/Fonts.hpp"
#include "Platform/Resources.hpp"
#include "Platform/View/Views.hpp"
#include "PlumiCore/Motion/MotionCurve.hpp"
#include "PlumiCore/Motion/MotionSpring.hpp"
#include "Tamboro/UI/Design/NoteStage.hpp"
#include "Tamboro/UI/Design/ProgressBar.hpp"
#include "Tamboro/UI/Design/Sticker.hpp"
#include "Tamboro/UI/Design/StickerButton.hpp"
#include "Tamboro/UI/Design/TimeChip.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"

using namespace plumi;
using namespace plumi::platform;

namespace {

// Both statics are set up on the first call only, in this order, so the font folder is registered
// before the shared resources are constructed. Later calls return the same object.
ViewResources& designResources() {
    static const int fonts = registerFontFolder(resourcesFolder() / "Fonts");
    static ViewResources shared(standingClock());
    (void)fonts;
    return shared;
}

void curveValue(benchmark::State& state) {
    const Motion::Curve curve{0.2, 0.25, 0.1, 0.25, 1.0};
    double t = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(curve.value(t));
        // Sweeps the input in steps of 0.001 and starts again once it has passed 0.2, so the
        // average covers about 200 points along the curve, not one repeated input.
        t = t > 0.2 ? 0 : t + 0.001;
    }
}
BENCHMARK(curveValue);

void springValue(benchmark::State& state) {
    const Motion::Spring spring{0.34, 0.7};
    double t = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(spring.value(t));
        // The same sweep up to just past 1.4, about 1400 points before it wraps.
        t = t > 1.4 ? 0 : t + 0.001;
    }
}
BENCHMARK(springValue);

void noteFrame(benchmark::State& state) {
    // Called here for its side effect: the first call registers the fonts, which would otherwise
    // count towards the first timed frame.
    designResources();
    const Time arrived{800000000};
    auto presence = std::make_shared<NotePresence>(arrived, false, NoteEntrance::slap);
    // The views are built once, outside the loop, so the timing covers rendering them and not
    // putting them together.
    View card = VStack(VStackSpec{.alignment = HAlign::leading, .spacing = 10},
                       {HStack(HStackSpec{.spacing = 8},
                               {typeStyle(Text("Eyes off the screen"), TypeToken::title), Spacer(), timeChip("0:20")}),
                        ProgressBar{0.4}.view(),
                        HStack(HStackSpec{.spacing = 8},
                               {stickerButton("snooze", {"Snooze", ""}, [] {}, {StickerButtonStyle::Kind::secondary}),
                                stickerButton("start", {"Start now", ""}, [] {}, {})})})
                    .padding(16);
    View note = noteStage(
        presence, UnitPoint::top(), true,
        sticker(card, Surface::card, Radius::large, Lift::float_, true).frame(FrameSpec{.width = 320}));
    double t = 0;
    for (auto _ : state) {
        // The arrival time stays fixed while the frame's time moves, so t is the note's age in
        // seconds.
        Image frame = render(note, {348, 200}, 2, arrived + t, {}, &designResources());
        benchmark::DoNotOptimize(frame.width());
        designResources().endFrame();
        // Steps one 60 Hz frame at a time; the test comes before the step, so the last frame drawn
        // lies just past 0.55 s, then the arrival replays from 0.
        t = t > 0.55 ? 0 : t + 1.0 / 60;
    }
}
BENCHMARK(noteFrame)->Unit(benchmark::kMillisecond);

}  // namespace
