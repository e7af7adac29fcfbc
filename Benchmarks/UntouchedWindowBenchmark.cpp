// An open window nobody touches: the settings page, the crew page, the
// welcome and the popover, each with its living mascot, drawn frame after
// frame into a frame buffer as the window host draws them when only time
// passes (the last layout carried on, only what moves drawn again). Frames
// come only as often as the layout asks for them, as the host's frame
// clock and timer bring them. Each case says how many frames a second that
// makes (fps), how much of a core they take (cpu%: the CPU time of the
// frames over the seconds they stand for), the share of the window a frame draws (drawn) and how many
// heap allocations a frame makes (allocs). The time per iteration is the
// CPU time of one frame.
//
// The live app sleeps between frames while the X server and the kernel run,
// and wakes with its caches cold. The Cold cases empty every cache before
// each frame (outside the time counted), so they bound what that costs from
// above, as the warm cases bound it from below.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "AllocationCount.hpp"
#include "MenuBar/MenuTesting.hpp"
#include "Platform/Host/FrameBuffer.hpp"
#include "Platform/Host/FrameDrawing.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
#include "Support/SettingsWindowFixture.hpp"
#include "Support/ViewResources.hpp"
#include "Tamboro/Plumi/PlumiView.hpp"
#include "Tamboro/Plumi/SoftPlumiFrameCache.hpp"
#include "Tamboro/UI/Crew/CollageView.hpp"
#include "Tamboro/UI/MenuBar/FittingSize.hpp"
#include "Tamboro/UI/MenuBar/MenuView.hpp"
#include "Tamboro/UI/Settings/SettingsPageInfo.hpp"
#include "Tamboro/UI/Welcome/WelcomeView.hpp"

using namespace plumi;

namespace {

platform::ViewResources& windowResources() { return testsupport::sharedViewResources(); }

double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Writes over more memory than any cache holds, so the next frame finds
// none of its code or data there.
void emptyCaches() {
    static std::vector<unsigned char> junk(std::size_t{64} << 20);
    for (std::size_t i = 0; i < junk.size(); i += 64) ++junk[i];
    benchmark::DoNotOptimize(junk.data());
    benchmark::ClobberMemory();
}

// A window's content as its host asks for it, the size it is shown at, and
// its world: the app's model ticks once a second while the window is open,
// and a change the window shows asks its host for a whole frame.
struct Window {
    std::function<platform::View()> view;
    platform::Size size;
    fakes::World* world = nullptr;
    bool* invalidated = nullptr;
};

// The settings window over a fakes world, at a page; the crew page makes
// its collage over the same model, as the app's does.
struct SettingsScene {
    std::unique_ptr<CollageView> collage;
    bool invalidated = false;
    testsupport::SettingsWindowFixture fixture;

    explicit SettingsScene(bool crew)
        : fixture([this](testsupport::SettingsWindowFixture::Services& services) {
              services.invalidate = [this] { invalidated = true; };
              services.crew = [this](std::optional<CrewAnchor>) {
                  if (!collage) {
                      AppModel& model = fixture.model;
                      collage = std::make_unique<CollageView>(model, Recap::Period::week, model.now());
                      collage->appeared();
                  }
                  return collage->view();
              };
          }) {
        fixture.window.setTab(settingsui::rawValue(crew ? SettingsPage::plumi : SettingsPage::breaks));
    }
    Window window() {
        return {[this] { return fixture.window.view(); },
                {settingsui::SettingsWindow::width, settingsui::SettingsWindow::minHeight},
                &fixture.world,
                &invalidated};
    }
};

struct WelcomeScene {
    fakes::World world;
    AppModel& model = world.make();
    WelcomeView page{model, false, [](bool) {}};

    WelcomeScene() { page.mascot = std::make_shared<PlumiViewState>(); }
    Window window() {
        const platform::View body = page.body();
        return {[this] { return page.body(); }, fittingSize(body, windowResources(), {}, std::nullopt, world.clock),
                &world};
    }
};

struct PopoverScene {
    fakes::World world;
    AppModel& model = world.make();
    MenuView menu{.model = &model, .mascot = std::make_shared<PlumiViewState>()};

    Window window() {
        return {[this] { return menu.body(); },
                fittingSize(menu.body(), windowResources(), {}, std::nullopt, world.clock), &world};
    }
};

// Frames of one window paced as its host paces them, from a start time.
struct PacedFrames {
    Window window;
    plumi::Time start;
    bool cold = false;
    std::shared_ptr<platform::InteractionState> interaction = std::make_shared<platform::InteractionState>();
    platform::ViewStateStore viewState;
    platform::FrameBuffer buffer;
    std::unique_ptr<platform::ViewLayout> layout;
    double at = 0;  // seconds since the start
    int frames = 0;
    double drawn = 0;
    std::uint64_t allocations = 0;
    double seconds = 0;
    double cpuSeconds = 0;

    void next() {
        const plumi::Time now = start + at;
        while (window.world && window.world->clock + 1 <= now) window.world->tick();
        const bool whole = !layout || (window.invalidated && std::exchange(*window.invalidated, false));
        const platform::Environment env = platform::Environment{}.with(
            platform::interactionKey, std::shared_ptr<const platform::InteractionState>(interaction));
        if (cold) emptyCaches();
        const std::uint64_t before = benchalloc::count();
        const double cpuBefore = processSeconds();
        platform::BufferedFrame frame = !whole
                                            ? platform::drawViewFrameAfter(buffer, std::move(layout), window.view,
                                                                           window.size, 1, now, env, viewState,
                                                                           windowResources())
                                            : platform::drawViewFrame(buffer, layout.get(), window.view(), window.size,
                                                                      1, now, env, viewState, windowResources());
        layout = std::move(frame.layout);
        cpuSeconds += processSeconds() - cpuBefore;
        allocations += benchalloc::count() - before;
        drawn += buffer.drawnShare();
        ++frames;
        // The next frame comes when the layout asks; a still one asks for
        // none: a second passes without a frame.
        const double interval = layout->frameInterval().value_or(1.0);
        at += interval;
        seconds += interval;
    }
};

// Frames from `settle` seconds after the window opened: one a benchmark
// iteration, or all of `span` seconds in each.
void paced(benchmark::State& state, Window window, plumi::Time start, double settle, std::optional<double> span,
           bool cold) {
    PacedFrames frames{.window = std::move(window), .start = start};
    // The first frames make the caches a steady frame uses.
    for (int i = 0; i < 10; ++i) frames.next();
    while (frames.at < settle) frames.next();
    frames.frames = 0;
    frames.drawn = frames.seconds = frames.cpuSeconds = 0;
    frames.allocations = 0;
    frames.cold = cold;
    const SoftPlumi::FrameCache::Totals before = SoftPlumi::FrameCache::totals();
    for (auto _ : state) {
        if (!span) frames.next();
        while (span && frames.seconds < *span) frames.next();
    }
    const SoftPlumi::FrameCache::Totals after = SoftPlumi::FrameCache::totals();
    const double count = std::max(frames.frames, 1);
    const double fps = frames.frames / std::max(frames.seconds, 1e-9);
    state.counters["fps"] = fps;
    // The CPU time the frames took over the seconds they stand for, in
    // percent of a core.
    state.counters["cpu%"] = 100 * frames.cpuSeconds / std::max(frames.seconds, 1e-9);
    state.counters["drawn"] = frames.drawn / count;
    state.counters["allocs"] = double(frames.allocations) / count;
    const double draws = double(after.draws - before.draws);
    state.counters["misses"] = double(after.painted - before.painted) / std::max(draws, 1.0);
    state.counters["paints"] = double(after.painted - before.painted) / count;
}

// Three minutes in: the caches hold what they keep for good.
constexpr double steadyAfter = 180;
// As scripts/measure-window.sh measures: 8 s from 14 s after opening.
constexpr double openedAfter = 14, openedSpan = 8;

template <typename Scene>
void untouched(benchmark::State& state, double settle, std::optional<double> span, bool cold = false) {
    Scene scene;
    paced(state, scene.window(), scene.start(), settle, span, cold);
}

struct Settings : SettingsScene {
    Settings() : SettingsScene(false) {}
    plumi::Time start() const { return fixture.world.clock; }
};
struct Crew : SettingsScene {
    Crew() : SettingsScene(true) {}
    plumi::Time start() const { return fixture.world.clock; }
};
struct Welcome : WelcomeScene {
    plumi::Time start() const { return world.clock; }
};
struct Popover : PopoverScene {
    plumi::Time start() const { return world.clock; }
};

// Each window three times: steady, a frame an iteration; as just opened,
// its 8 s in one iteration; and the same 8 s with cold caches (the time
// per iteration counts the emptying; cpu% does not).
#define UNTOUCHED(Name, Scene)                                                                                 \
    void Name(benchmark::State& state) { untouched<Scene>(state, steadyAfter, std::nullopt); }                 \
    void Name##Opened(benchmark::State& state) { untouched<Scene>(state, openedAfter, openedSpan); }           \
    void Name##OpenedCold(benchmark::State& state) { untouched<Scene>(state, openedAfter, openedSpan, true); } \
    BENCHMARK(Name)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();                                   \
    BENCHMARK(Name##Opened)->Iterations(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();            \
    BENCHMARK(Name##OpenedCold)->Iterations(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()

UNTOUCHED(BM_UntouchedSettings, Settings);
UNTOUCHED(BM_UntouchedCrew, Crew);
UNTOUCHED(BM_UntouchedWelcome, Welcome);
UNTOUCHED(BM_UntouchedPopover, Popover);

}  // namespace
