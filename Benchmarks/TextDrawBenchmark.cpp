#include <benchmark/benchmark.h>

#include "Platform/Canvas.hpp"
#include "Platform/Fonts.hpp"
#include "Platform/Typesetter.hpp"

using namespace plumi::platform;

namespace {

void registerFontsOnce() {
    static const int registered = registerBundledFonts();
    benchmark::DoNotOptimize(registered);
}

TextLayout twoLineLabel(const Typesetter& setter) {
    TextStyle style;
    style.font = Font{bodyFamily, 14, 400, {{"wght", 560}}};
    style.color = Color::rgb(0x202830);
    return setter.layout("Remind me to look away\nevery twenty minutes", style);
}

// A two-line label on a doubled screen, redrawn each frame inside the 40 by
// 40 point area a mascot beside it damages, as a live window does.
void drawLabelClipped(benchmark::State& state, bool fromPicture) {
    registerFontsOnce();
    const Typesetter setter;
    const TextLayout label = twoLineLabel(setter);
    if (label.lineCount() != 2) state.SkipWithError("the label is not set in two lines");
    Image image = Image::ofPoints({240, 80}, 2);
    Canvas canvas(image);
    canvas.clip(Path::rect({60, 10, 40, 40}));
    const Point origin{12.5, 14.25};
    for (auto _ : state) {
        if (fromPicture) label.draw(canvas, origin);
        else label.drawDirectly(canvas, origin);
        benchmark::DoNotOptimize(image.surface());
    }
}

// The label moved by a fraction of a pixel every frame (a page scrolling):
// no picture is kept, each drawing passes through one of its own, so this
// is what pictures cost when they cannot help.
void drawLabelScrolling(benchmark::State& state, bool throughPicture) {
    registerFontsOnce();
    const Typesetter setter;
    const TextLayout label = twoLineLabel(setter);
    Image image = Image::ofPoints({240, 80}, 2);
    Canvas canvas(image);
    canvas.clip(Path::rect({60, 10, 40, 40}));
    double y = 10;
    for (auto _ : state) {
        y += 0.0137;
        if (y > 20) y -= 10;
        if (throughPicture) label.draw(canvas, {12.5, y});
        else label.drawDirectly(canvas, {12.5, y});
        benchmark::DoNotOptimize(image.surface());
    }
}

}  // namespace

BENCHMARK_CAPTURE(drawLabelClipped, Direct, false);
BENCHMARK_CAPTURE(drawLabelClipped, FromPicture, true);
BENCHMARK_CAPTURE(drawLabelScrolling, Direct, false);
BENCHMARK_CAPTURE(drawLabelScrolling, ThroughPicture, true);
