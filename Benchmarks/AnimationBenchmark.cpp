// Motion in the view kit: one frame of the settings window while a switch
// slides (goal: under 4 ms at 800 x 640), and what a host costs while
// nothing moves (goal: no frames at all).

#include <benchmark/benchmark.h>

#include <glib.h>

#include "Support/FakesWorld.hpp"
#include "Platform/Canvas.hpp"
#include "Platform/Host/HostWindow.hpp"
#include "Platform/Shell/SystemClock.hpp"
#include "Platform/View/Views.hpp"
#include "Support/BundledFonts.hpp"
#include "Support/PrivateDisplay.hpp"
#include "Tamboro/UI/Settings/SettingsEnvironment.hpp"
#include "Tamboro/UI/Settings/SettingsWindow.hpp"

using namespace plumi;
using namespace plumi::platform;

namespace {

ViewResources& resources() {
    testsupport::registerBundledFontsOnce();
    static ViewResources shared(systemClock());
    return shared;
}

// The breaks page right after a click on "Show the clock": the switch's
// knob is on its spring for about a second; every frame lands inside it.
void settingsFrameWhileASwitchSlides(benchmark::State& state) {
    fakes::World world;
    AppModel& model = world.make();
    settingsui::SettingsWindow window{model, settingsui::SettingsWindowServices{.scheduler = world.scheduler}};
    window.setTab(static_cast<int>(SettingsPage::breaks));
    const Size size{settingsui::SettingsWindow::width, settingsui::SettingsWindow::minHeight};
    ViewStateStore store;
    auto interaction = std::make_shared<InteractionState>();
    const plumi::Time start = world.clock;
    auto frame = [&](plumi::Time at, Image& image) {
        Environment env = rootEnvironment(
            Environment{}
                .with(viewStateKey, &store)
                .with(settingsui::settingsShowsAllKey, true)  // the switch sits in a fold
                .with(interactionKey, std::shared_ptr<const InteractionState>(interaction)),
            at, 1);
        ViewLayout layout(window.view(), size, at, resources(), env);
        Canvas canvas(image);
        layout.draw(canvas);
        resources().endFrame();
        store.endFrame();
        return layout;
    };
    Image image = Image::ofPoints(size, 1);
    ViewLayout first = frame(start, image);
    auto flip = first.control("settings.clock");
    if (!flip || !flip->actions->onTap) {
        state.SkipWithError("no clock switch on the breaks page");
        return;
    }
    // A click: pressed and released now, then the tap.
    interaction->pressChanged["settings.clock"] = start;
    flip->actions->onTap();
    if (!frame(start + 0.001, image).frameInterval()) {
        state.SkipWithError("the switch does not animate");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        const plumi::Time at = start + 0.002 + (i++ % 50) * 0.012;  // within the spring's first 0.6 s
        ViewLayout layout = frame(at, image);
        benchmark::DoNotOptimize(layout.frameInterval());
    }
}
BENCHMARK(settingsFrameWhileASwitchSlides)->Unit(benchmark::kMillisecond);

// A host window with still content, its main loop running: frames drawn
// per 100 ms of waiting (the goal is 0) and the CPU time that costs.
void idleHost(benchmark::State& state) {
    testsupport::PrivateDisplay display;
    if (!display.start()) {
        state.SkipWithError("Xvfb is not available");
        return;
    }
    setenv("DISPLAY", display.name().c_str(), 1);
    if (!startWindowing()) {
        state.SkipWithError("no display");
        return;
    }
    HostWindow host(
        HostWindowOptions{.size = {800, 640}, .panel = false},
        [] {
            return VStack({Text("Still"), Fill(Color::rgb(0x4080C0)).frame(FrameSpec{200, 100})});
        },
        resources());
    host.show();
    auto pump = [](double seconds) {
        bool done = false;
        g_timeout_add(
            static_cast<guint>(seconds * 1000),
            +[](gpointer flag) -> gboolean {
                *static_cast<bool*>(flag) = true;
                return G_SOURCE_REMOVE;
            },
            &done);
        while (!done) g_main_context_iteration(nullptr, TRUE);
    };
    pump(0.5);  // shown and drawn
    const std::uint64_t before = host.drawCount();
    for (auto _ : state) pump(0.1);
    state.counters["frames"] = benchmark::Counter(static_cast<double>(host.drawCount() - before));
    state.counters["clockRunning"] = host.frameClockRunning() ? 1 : 0;
    host.hide();
}
BENCHMARK(idleHost)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
