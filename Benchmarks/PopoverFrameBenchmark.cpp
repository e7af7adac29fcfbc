// One frame of the open popover while its mascot lives (the frame clock
// draws it 30 times a second), in memory at its own size, light and dark.
// The host draws at the wall clock's time, so the mascot moves between frames.

#include <benchmark/benchmark.h>

#include "MenuBar/MenuTesting.hpp"
#include "Platform/Host/ViewHosting.hpp"
#include "Tamboro/UI/MenuBar/FittingSize.hpp"
#include "Tamboro/UI/MenuBar/MenuView.hpp"

using namespace plumi;

namespace {

MenuState working() {
    MenuState s;
    s.now = menutest::renderTime;
    s.today = PlumiDay("2026-12-14", PlumiBase::ramune, std::nullopt, 3, 0, PlumiDay::currentSpriteVersion);
    s.streak = 4;
    s.todaySummary.completed = 3;
    s.todaySummary.restTime = 240;
    s.breakTarget = 1200;
    s.canSnooze = true;
    s.mood = PlumiMood::idle;
    s.secondsUntilBreak = 754;
    return s;
}

void popoverFrame(benchmark::State& state, platform::ColorScheme colors) {
    const MenuView menu;
    const platform::View view = menu.body(working());
    // No fixed clock: the mascot breathes and blinks from frame to frame.
    const platform::Environment env = menutest::scheme(colors);
    const platform::Size size = fittingSize(view, menutest::resources(), env, std::nullopt, menutest::renderTime);
    // Drawn as the popover's window draws it, into a picture kept from frame to frame.
    platform::Image image = platform::Image::ofPoints(size, 1);
    auto interaction = std::make_shared<platform::InteractionState>();
    platform::ViewStateStore viewState;
    const platform::hosting::Ground ground{platform::hosting::Ground::Kind::clear, platform::Color::white()};
    for (auto _ : state) {
        platform::CairoContext cr(cairo_create(image.surface()));
        auto layout = platform::hosting::drawFrame(cr.get(), size, 1, [&] { return view; }, env, interaction,
                                                   viewState, menutest::resources(), ground);
        benchmark::DoNotOptimize(layout.get());
    }
}

void BM_PopoverFrameLight(benchmark::State& state) { popoverFrame(state, platform::ColorScheme::light); }
void BM_PopoverFrameDark(benchmark::State& state) { popoverFrame(state, platform::ColorScheme::dark); }
BENCHMARK(BM_PopoverFrameLight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PopoverFrameDark)->Unit(benchmark::kMillisecond);

}  // namespace
