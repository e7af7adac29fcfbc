#include <benchmark/benchmark.h>

#include "Platform/Canvas.hpp"
#include "Platform/Resources.hpp"
#include "Platform/Symbols.hpp"

using namespace plumi::platform;

namespace {

// A 24 pixel symbol at a sub-pixel position, as a live window redraws it
// every frame: `limits` says whether the library keeps its mask.
void drawSymbolRepeatedly(benchmark::State& state, const char* name, SymbolMaskLimits limits) {
    SymbolLibrary library(resourcesFolder() / "Symbols", limits);
    Image image(120, 80);
    Canvas canvas(image);
    const Color ink = Color::rgb(0x141418);
    if (!library.draw(canvas, name, {40.5, 20.25, 24, 24}, ink)) state.SkipWithError("symbols are not installed");
    for (auto _ : state) {
        library.draw(canvas, name, {40.5, 20.25, 24, 24}, ink);
        benchmark::DoNotOptimize(image.surface());
    }
}

// The same symbol scrolled by a fraction of a pixel every frame: each draw
// renders a new mask (and the library drops old ones).
void drawSymbolScrolling(benchmark::State& state, const char* name) {
    SymbolLibrary library(resourcesFolder() / "Symbols");
    Image image(120, 80);
    Canvas canvas(image);
    const Color ink = Color::rgb(0x141418);
    double y = 20;
    for (auto _ : state) {
        y += 0.0137;
        if (y > 40) y -= 20;
        library.draw(canvas, name, {40.5, y, 24, 24}, ink);
        benchmark::DoNotOptimize(image.surface());
    }
}

}  // namespace

BENCHMARK_CAPTURE(drawSymbolRepeatedly, FillAfresh, "gearshape.fill", SymbolMaskLimits{.masks = 0});
BENCHMARK_CAPTURE(drawSymbolRepeatedly, FillFromMask, "gearshape.fill", SymbolMaskLimits{});
BENCHMARK_CAPTURE(drawSymbolRepeatedly, StrokeAfresh, "eye", SymbolMaskLimits{.masks = 0});
BENCHMARK_CAPTURE(drawSymbolRepeatedly, StrokeFromMask, "eye", SymbolMaskLimits{});
BENCHMARK_CAPTURE(drawSymbolScrolling, FillNewMaskEachFrame, "gearshape.fill");
