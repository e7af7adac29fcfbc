// Layout and drawing of a view tree of about a hundred nodes at 800 x 640;
// and frame after frame of it with one small part turning, laid out whole
// or carried on from the frame before, with the heap allocations a frame
// makes (allocs).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "Platform/Fonts.hpp"
#include "Platform/Resources.hpp"
#include "Platform/View/Views.hpp"
#include "AllocationCount.hpp"

using namespace plumi;
using namespace plumi::platform;

namespace {

// Both statics are set up on the first call, in the order written, so the fonts are registered
// before the shared resources are built. The benchmarks get the same object, so whatever it caches
// for one is still there when the next one runs.
ViewResources& kitResources() {
    static const int fonts = registerFontFolder(resourcesFolder() / "Fonts");
    static ViewResources shared(standingClock());
    (void)fonts;
    return shared;
}

// The bar grows with the row: 120 * (i + 1) / 8 gives 15 for row 0 and 120 for row 7. Text and id
// carry the index as well, so the rows differ.
View row(int i) {
    return HStack(HStackSpec{.spacing = 12},
                  {
                      ShapeView(ViewShape::circle(), Color::rgb(0xC9F25C)).frame(FrameSpec{24, 24}),
                      VStack(VStackSpec{.alignment = HAlign::leading, .spacing = 2},
                             {
                                 Text("Break number " + std::to_string(i)),
                                 Text("rest your eyes").foregroundColor(Color::rgb(0x5C5C64)),
                             }),
                      Spacer(),
                      ShapeView(ViewShape::capsule(), Color::rgb(0x141418)).frame(FrameSpec{120.0 * (i + 1) / 8, 10}),
                  })
        .padding(10)
        .background(ShapeView(ViewShape::roundedRectangle(12), Color::white()))
        .id("row" + std::to_string(i));
}

// With `turning` set, a ninth child follows the eight rows. It is the one part whose content is
// computed from the frame's time.
View tree(bool turning = false) {
    std::vector<View> rows;
    for (int i = 0; i < 8; ++i) rows.push_back(row(i));
    if (turning) {
        // The angle follows the time given to the layout: a step of 1/30 s adds 90 / 30 = 3 to it.
        rows.push_back(TimelineView({}, [](Time t) {
            return ShapeView(ViewShape::roundedRectangle(4), Color::rgb(0x3C8D5A))
                .frame(FrameSpec{24, 24})
                .rotationEffect(90 * t.sinceReference);
        }));
    }
    return VStack(VStackSpec{.spacing = 8}, std::move(rows))
        .padding(24)
        .frame(FlexFrameSpec{.maxWidth = unbounded, .maxHeight = unbounded})
        .background(Fill(Color::rgb(0xF2F2EC)));
}

void BM_LayoutOnly(benchmark::State& state) {
    // Built outside the timed loop, so the loop measures laying out an existing tree.
    View root = tree();
    ViewResources& res = kitResources();
    std::size_t nodes = 0;
    for (auto _ : state) {
        ViewLayout layout(root, {800, 640}, Time{800000000}, res);
        nodes = layout.nodeCount();
        benchmark::DoNotOptimize(layout);
        // Ending the frame lies inside the loop and counts towards the measured time.
        res.endFrame();
    }
    state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_LayoutOnly)->Unit(benchmark::kMillisecond);

// What the host does per frame before drawing: build the values, lay out.
void BM_BuildAndLayout(benchmark::State& state) {
    ViewResources& res = kitResources();
    for (auto _ : state) {
        ViewLayout layout(tree(), {800, 640}, Time{800000000}, res);
        benchmark::DoNotOptimize(layout);
        res.endFrame();
    }
}
BENCHMARK(BM_BuildAndLayout)->Unit(benchmark::kMillisecond);

void BM_LayoutAndRender(benchmark::State& state) {
    View root = tree();
    ViewResources& res = kitResources();
    for (auto _ : state) {
        Image image = render(root, {800, 640}, 1, Time{800000000}, {}, &res);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_LayoutAndRender)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Runs one turning tree through both strategies, so the two results differ just by how the layout
// is obtained.
void ticking(benchmark::State& state, bool carriedOn) {
    const View root = tree(true);
    ViewResources& res = kitResources();
    std::unique_ptr<ViewLayout> layout;
    Time t{800000000};
    std::uint64_t allocations = 0;
    int frames = 0;
    for (auto _ : state) {
        t = t + 1.0 / 30;
        // Read before the layout work, so the difference taken after endFrame covers both.
        const std::uint64_t before = benchalloc::count();
        // The tests short-circuit: without `carriedOn`, advance is never called, and on the first
        // frame there is no layout to advance. When advance returns false, a whole layout is made
        // for the same time.
        if (!carriedOn || !layout || !layout->advance(t, {}))
            layout = std::make_unique<ViewLayout>(root, Size{800, 640}, t, res);
        benchmark::DoNotOptimize(layout.get());
        res.endFrame();
        // The first frame makes the layout and the caches a steady frame uses.
        if (frames++ > 0) allocations += benchalloc::count() - before;
    }
    state.counters["nodes"] = static_cast<double>(layout->nodeCount());
    // The first frame is not in the sum, so 11 frames are divided by 10. With a single frame the
    // divisor stays 1 and the result is 0.
    state.counters["allocs"] = static_cast<double>(allocations) / std::max(frames - 1, 1);
}

void BM_TickingLayoutWhole(benchmark::State& state) { ticking(state, false); }
void BM_TickingLayoutCarriedOn(benchmark::State& state) { ticking(state, true); }
BENCHMARK(BM_TickingLayoutWhole)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickingLayoutCarriedOn)->Unit(benchmark::kMicrosecond);

}  // namespace
