// One frame of the open popover while its mascot lives (the frame clock
// draws it 30 times a second), in memory at its own size, light and dark.
// The host draws at the wall clock's time, so the mascot moves between frames.

#include <benchmark/benchmark.h>
#include <glib.h>

#include "MenuBar/MenuTesting.hpp"
#include "Platform/Host/FrameBuffer.hpp"
#include "Platform/Host/FrameDrawing.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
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

// The open popover's menu at its own size, in the environment its window
// draws it in. No fixed clock: the mascot breathes and blinks from frame to
// frame.
struct OpenPopover {
    platform::View view;
    platform::Size size;
    platform::Environment env;

    explicit OpenPopover(platform::ColorScheme colors) : view(MenuView().body(working())) {
        const platform::Environment scheme = menutest::scheme(colors);
        size = fittingSize(view, menutest::resources(), scheme, std::nullopt, menutest::renderTime);
        env = scheme.with(platform::interactionKey, std::shared_ptr<const platform::InteractionState>(
                                                        std::make_shared<platform::InteractionState>()));
    }
};

void popoverFrame(benchmark::State& state, platform::ColorScheme colors) {
    const OpenPopover popover(colors);
    // Drawn as the popover's window draws it, into a picture kept from frame to frame.
    platform::Image image = platform::Image::ofPoints(popover.size, 1);
    platform::ViewStateStore viewState;
    for (auto _ : state) {
        platform::CairoContext cr(cairo_create(image.surface()));
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr.get());
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
        const plumi::Time now = plumi::Time::fromUnix(double(g_get_real_time()) / 1e6);
        auto layout = platform::drawViewFrame(cr.get(), popover.view, popover.size, 1, now, popover.env, viewState,
                                              menutest::resources());
        benchmark::DoNotOptimize(layout.get());
    }
}

// Frame after frame at the frame clock's 30 a second, as the open popover's
// window draws them: into its frame buffer, carrying the last layout on and
// redrawing only where something moves.
void BM_PopoverLiveFrame(benchmark::State& state) {
    const OpenPopover popover(platform::ColorScheme::light);
    platform::ViewStateStore viewState;
    platform::FrameBuffer buffer;
    std::unique_ptr<platform::ViewLayout> layout;
    int frame = 0;
    double drawn = 0;
    for (auto _ : state) {
        const plumi::Time now = menutest::renderTime + frame++ / 30.0;
        platform::BufferedFrame drawnFrame = layout ? platform::drawViewFrameAfter(
                                                          buffer, std::move(layout), [&] { return popover.view; },
                                                          popover.size, 1, now, popover.env, viewState,
                                                          menutest::resources())
                                                    : platform::drawViewFrame(buffer, nullptr, popover.view,
                                                                              popover.size, 1, now, popover.env,
                                                                              viewState, menutest::resources());
        layout = std::move(drawnFrame.layout);
        drawn += buffer.drawnShare();
    }
    state.counters["drawn"] = drawn / std::max(frame, 1);
}

void BM_PopoverFrameLight(benchmark::State& state) { popoverFrame(state, platform::ColorScheme::light); }
void BM_PopoverFrameDark(benchmark::State& state) { popoverFrame(state, platform::ColorScheme::dark); }
BENCHMARK(BM_PopoverFrameLight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PopoverFrameDark)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PopoverLiveFrame)->Unit(benchmark::kMillisecond);

}  // namespace
