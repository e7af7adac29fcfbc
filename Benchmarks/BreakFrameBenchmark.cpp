// One frame of the break screen at 1920x1080, running and celebrating:
// drawn into memory (goals: under 3 ms running, under 5 ms celebrating),
// and on the live path a window takes, onto an X11 surface of the window's
// size on a private Xvfb, straight (as windows drew before), through the
// client-side frame buffer sent whole, and sent only where a frame changed
// (as the windows do now). The live figures are wall
// time and include the server's share (each frame ends with a round trip).
// The ticking cases draw frame after frame as the host does when only time
// passes: whole, only where something moves, or also carrying the last
// layout on (only what animates laid out again), as the host does now.
// Each ticking case says how many heap allocations a frame makes (allocs),
// and how many a frame that carried the last layout on makes (carriedAllocs:
// the steady frames, without the whole ones a run starts again with).
// The paced cases draw frames only as often as the layout asks for them, as
// the host's frame clock does, and say how many that makes a second (fps)
// and how much of a core they take (cpu, the per-frame time times fps).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "BreakScreen/BreakScreenSupport.hpp"
#include "Platform/Host/FrameBuffer.hpp"
#include "Platform/Host/FrameDrawing.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/View/Views.hpp"
#include "AllocationCount.hpp"
#include "Support/ViewResources.hpp"
#include "Tamboro/UI/BreakScreen/BreakView.hpp"

// X11 last: its macros (None, Time) would clash with what comes before.
#include <cairo-xlib.h>

#include <X11/Xlib.h>

#include "Support/PrivateDisplay.hpp"

using namespace plumi;

namespace {

constexpr platform::Size screenSize{1920, 1080};

platform::ViewResources& resources() { return testsupport::sharedViewResources(); }

// A stage on a running quick break, or just after it with the reveal's
// confetti flying, or on the 12-second preview break from its start.
enum class Moment { running, celebrating, preview };

struct BreakScene {
    breaktest::Stage stage;
    plumi::Time start;
    plumi::Time at;
    std::unique_ptr<BreakView> view;

    explicit BreakScene(Moment moment) {
        if (moment == Moment::preview) stage.startPreview(12);
        else stage.startBreak(BreakKind::short_, 20);
        start = stage.world.clock;
        at = start + 5;
        if (moment == Moment::celebrating) {
            stage.world.tick(21);
            start = stage.world.clock;
            at = start + 0.8;
        } else if (moment == Moment::preview) {
            at = start;
        }
        view = std::make_unique<BreakView>(stage.model(), true, BreakView::settled());
    }

    platform::Environment environment(plumi::Time now) const {
        return platform::Environment{}.with(platform::fixedClockKey,
                                            std::optional<platform::FixedClock>(platform::FixedClock{now, start}));
    }
};

// Lays out and draws one frame the way a window host does, onto `cr`.
struct FrameDrawer {
    const platform::View body;
    std::shared_ptr<platform::InteractionState> interaction = std::make_shared<platform::InteractionState>();
    platform::ViewStateStore viewState;

    void draw(cairo_t* cr, const platform::Environment& env, plumi::Time time) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        auto layout = platform::drawViewFrame(
            cr, body, screenSize, 1, time,
            env.with(platform::interactionKey, std::shared_ptr<const platform::InteractionState>(interaction)),
            viewState, resources());
        benchmark::DoNotOptimize(layout.get());
    }
};

// Frame after frame into a window's frame buffer at the frame clock's 30
// frames a second, as a window host draws them when only time passes:
// whole, as every frame was drawn before, or only where things move (the
// break's page is drawn anew once a second, when its countdown steps),
// laying out everything or carrying the last layout on.
enum class Ticks { whole, onlyWhatMoves, carriedOn };

struct TickingFrames {
    BreakScene scene;
    FrameDrawer drawer;
    platform::FrameBuffer buffer;
    std::unique_ptr<platform::ViewLayout> layout;
    int frame = 0;
    int partial = 0;
    double drawn = 0;  // shares of the screen drawn, summed over the frames
    std::uint64_t allocations = 0;
    // The frames that carried the last layout on, and their allocations:
    // the steady frames, without the whole ones the runs start again with.
    int carried = 0;
    std::uint64_t carriedAllocations = 0;
    // Paced: the seconds the frames so far stand for, and where the next one is.
    double seconds = 0;
    double paceOffset = 0;
    double paceEnd = 10;

    void restartCounts() {
        frame = partial = carried = 0;
        drawn = seconds = 0;
        allocations = carriedAllocations = 0;
    }

    explicit TickingFrames(bool celebrating) : TickingFrames(celebrating ? Moment::celebrating : Moment::running) {}
    explicit TickingFrames(Moment moment) : scene(moment), drawer{scene.view->body()} {}

    void next(Ticks ticks, bool paced = false) {
        // Ten seconds of frames, then from the start again (a whole frame).
        const bool restart = paced ? paceOffset >= paceEnd || !layout : frame % 300 == 0;
        if (paced && restart) paceOffset = 0;
        const plumi::Time now = scene.at + (paced ? paceOffset : (frame % 300) / 30.0);
        ++frame;
        const std::uint64_t allocatedBefore = benchalloc::count();
        // Paced frames are live ones: no fixed clock, so the mascot paces
        // itself by how far its pose moves, as in a window.
        const platform::Environment env =
            (paced ? platform::Environment{} : scene.environment(now))
                .with(platform::interactionKey, std::shared_ptr<const platform::InteractionState>(drawer.interaction));
        platform::BufferedFrame drawnFrame =
            ticks == Ticks::carriedOn && !restart
                ? platform::drawViewFrameAfter(
                      buffer, std::move(layout), [&] { return drawer.body; }, screenSize, 1, now, env, drawer.viewState,
                      resources())
                : platform::drawViewFrame(buffer, ticks != Ticks::whole && !restart ? layout.get() : nullptr,
                                          drawer.body, screenSize, 1, now, env, drawer.viewState, resources());
        layout = std::move(drawnFrame.layout);
        const std::uint64_t allocated = benchalloc::count() - allocatedBefore;
        allocations += allocated;
        if (drawnFrame.carriedOn) {
            ++carried;
            carriedAllocations += allocated;
        }
        partial += drawnFrame.partial;
        drawn += buffer.drawnShare();
        if (paced) {
            // The host's clock draws the next frame when the layout asks; a
            // still layout would draw none: then a second passes.
            const double interval = layout->frameInterval().value_or(1.0);
            paceOffset += interval;
            seconds += interval;
        }
    }
    void report(benchmark::State& state) const {
        const double frames = std::max(frame, 1);
        state.counters["partial"] = partial / frames;
        state.counters["drawn"] = drawn / frames;
        state.counters["allocs"] = double(allocations) / frames;
        if (carried > 0) state.counters["carriedAllocs"] = double(carriedAllocations) / carried;
        if (seconds > 0) {
            state.counters["fps"] = frame / seconds;
            // The time the frames took over the seconds they stand for: the share of a core.
            state.counters["cpu"] = benchmark::Counter(seconds,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        }
    }
};

void ticking(benchmark::State& state, bool celebrating, Ticks ticks, bool paced = false) {
    TickingFrames frames(celebrating);
    // The first frames make the caches a steady frame uses.
    for (int i = 0; i < 3; ++i) frames.next(ticks, paced);
    frames.restartCounts();
    for (auto _ : state) frames.next(ticks, paced);
    frames.report(state);
}

// The preview break as measure-break.sh measures the app on it: a fresh
// screen (its mascot's frames not drawn before), paced as the host paces
// it, over its seconds 2.5 to 10.5. Each run is those 8 seconds: cpu is
// the share of a core they take.
void BM_BreakPacedPreview(benchmark::State& state) {
    constexpr double from = 2.5, until = 10.5;
    double frames = 0, seconds = 0, allocations = 0, partial = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<TickingFrames>(Moment::preview);
        run->paceEnd = until + 1;
        while (run->paceOffset < from) run->next(Ticks::carriedOn, true);
        run->restartCounts();
        state.ResumeTiming();
        while (run->paceOffset < until) run->next(Ticks::carriedOn, true);
        state.PauseTiming();
        frames += run->frame;
        seconds += run->seconds;
        allocations += static_cast<double>(run->allocations);
        partial += run->partial;
        run.reset();
        state.ResumeTiming();
    }
    state.counters["fps"] = frames / std::max(seconds, 1e-9);
    state.counters["allocs"] = allocations / std::max(frames, 1.0);
    state.counters["partial"] = partial / std::max(frames, 1.0);
    state.counters["cpu"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BreakTickWhole(benchmark::State& state) { ticking(state, false, Ticks::whole); }
void BM_BreakTickOnlyWhatMoves(benchmark::State& state) { ticking(state, false, Ticks::onlyWhatMoves); }
void BM_BreakTickCarriedOn(benchmark::State& state) { ticking(state, false, Ticks::carriedOn); }
void BM_BreakTickCelebratingWhole(benchmark::State& state) { ticking(state, true, Ticks::whole); }
void BM_BreakTickCelebratingOnlyWhatMoves(benchmark::State& state) { ticking(state, true, Ticks::onlyWhatMoves); }
void BM_BreakTickCelebratingCarriedOn(benchmark::State& state) { ticking(state, true, Ticks::carriedOn); }
void BM_BreakPaced(benchmark::State& state) { ticking(state, false, Ticks::carriedOn, true); }
void BM_BreakPacedCelebrating(benchmark::State& state) { ticking(state, true, Ticks::carriedOn, true); }
BENCHMARK(BM_BreakTickWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BreakTickOnlyWhatMoves)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BreakTickCarriedOn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BreakTickCelebratingWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BreakTickCelebratingOnlyWhatMoves)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BreakTickCelebratingCarriedOn)->Unit(benchmark::kMillisecond);
// A fixed number of frames: paced frames differ through the seconds they
// stand for (a confetti burst, then only the mascot), so runs that stopped
// after different numbers of them would not compare.
BENCHMARK(BM_BreakPaced)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_BreakPacedCelebrating)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_BreakPacedPreview)->Unit(benchmark::kMillisecond)->Iterations(6);

// Into an image in memory that lives from frame to frame, as a window's does.
void inMemory(benchmark::State& state, bool celebrating) {
    BreakScene scene(celebrating ? Moment::celebrating : Moment::running);
    FrameDrawer drawer{scene.view->body()};
    platform::Image image(1920, 1080);
    int frame = 0;
    for (auto _ : state) {
        // Each frame a moment later, as the frame clock would draw them.
        const plumi::Time now = scene.at + (frame++ % 30) / 30.0;
        platform::CairoContext cr(cairo_create(image.surface()));
        drawer.draw(cr.get(), scene.environment(now), now);
    }
}

void BM_BreakFrameRunning(benchmark::State& state) { inMemory(state, false); }
void BM_BreakFrameCelebrating(benchmark::State& state) { inMemory(state, true); }
BENCHMARK(BM_BreakFrameRunning)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BreakFrameCelebrating)->Unit(benchmark::kMillisecond);

// A window-sized X11 surface on a private server.
class XSurface {
public:
    bool open() {
        if (!server_.start("1920x1080x24")) return false;
        ::setenv("DISPLAY", server_.name().c_str(), 1);
        display_ = XOpenDisplay(nullptr);
        if (!display_) return false;
        const int screen = DefaultScreen(display_);
        pixmap_ = XCreatePixmap(display_, RootWindow(display_, screen), 1920, 1080,
                                static_cast<unsigned>(DefaultDepth(display_, screen)));
        surface_ = cairo_xlib_surface_create(display_, pixmap_, DefaultVisual(display_, screen), 1920, 1080);
        return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
    }
    ~XSurface() {
        if (surface_) cairo_surface_destroy(surface_);
        if (display_) {
            if (pixmap_) XFreePixmap(display_, pixmap_);
            XCloseDisplay(display_);
        }
    }
    cairo_surface_t* surface() const { return surface_; }
    // Waits until the server has done everything asked of it.
    void sync() const {
        cairo_surface_flush(surface_);
        XSync(display_, False);
    }

private:
    testsupport::PrivateDisplay server_;
    Display* display_ = nullptr;
    Pixmap pixmap_ = 0;
    cairo_surface_t* surface_ = nullptr;
};

// How a frame reaches the window: drawn straight onto it, drawn in memory
// and sent whole, or sent only where it differs from the frame before.
enum class Path { straight, buffered, damaged, onlyWhatMoves };

void live(benchmark::State& state, bool celebrating, Path path) {
    static XSurface x;
    static const bool opened = x.open();
    if (!opened) {
        state.SkipWithError("no Xvfb");
        return;
    }
    BreakScene scene(celebrating ? Moment::celebrating : Moment::running);
    FrameDrawer drawer{scene.view->body()};
    platform::FrameBuffer buffer;
    auto ticks = path == Path::onlyWhatMoves ? std::make_unique<TickingFrames>(celebrating) : nullptr;
    int frame = 0;
    double damaged = 0;  // shares of the screen sent, summed over the frames
    for (auto _ : state) {
        const plumi::Time now = scene.at + (frame++ % 30) / 30.0;
        const platform::Environment env = scene.environment(now);
        auto draw = [&](cairo_t* cr) { drawer.draw(cr, env, now); };
        platform::CairoContext window(cairo_create(x.surface()));
        if (path == Path::onlyWhatMoves) {
            // As a window host does: the ticking frame drawn where things
            // move, the window sent the tiles that changed.
            ticks->next(Ticks::carriedOn);
            for (const auto& r : ticks->buffer.damage()) {
                cairo_rectangle(window.get(), r.x, r.y, r.width, r.height);
                damaged += r.width * r.height / (screenSize.width * screenSize.height);
            }
            cairo_clip(window.get());
            ticks->buffer.present(window.get());
        } else if (path == Path::straight) {
            draw(window.get());
        } else {
            buffer.render(screenSize, 1, draw);
            if (path == Path::damaged) {
                for (const auto& r : buffer.damage()) {
                    cairo_rectangle(window.get(), r.x, r.y, r.width, r.height);
                    damaged += r.width * r.height / (screenSize.width * screenSize.height);
                }
                cairo_clip(window.get());
            }
            buffer.present(window.get());
        }
        window.reset();
        x.sync();
    }
    if (path == Path::damaged || path == Path::onlyWhatMoves) state.counters["sent"] = damaged / std::max(frame, 1);
    if (ticks) ticks->report(state);
}

void BM_BreakFrameLiveStraight(benchmark::State& state) { live(state, false, Path::straight); }
void BM_BreakFrameLiveBuffered(benchmark::State& state) { live(state, false, Path::buffered); }
void BM_BreakFrameLiveDamaged(benchmark::State& state) { live(state, false, Path::damaged); }
void BM_BreakFrameLiveOnlyWhatMoves(benchmark::State& state) { live(state, false, Path::onlyWhatMoves); }
void BM_BreakFrameLiveCelebratingStraight(benchmark::State& state) { live(state, true, Path::straight); }
void BM_BreakFrameLiveCelebratingBuffered(benchmark::State& state) { live(state, true, Path::buffered); }
void BM_BreakFrameLiveCelebratingDamaged(benchmark::State& state) { live(state, true, Path::damaged); }
BENCHMARK(BM_BreakFrameLiveStraight)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BreakFrameLiveBuffered)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BreakFrameLiveDamaged)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BreakFrameLiveOnlyWhatMoves)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BreakFrameLiveCelebratingStraight)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BreakFrameLiveCelebratingBuffered)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BreakFrameLiveCelebratingDamaged)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
