#include <benchmark/benchmark.h>

#include "Platform/Canvas.hpp"
#include "Platform/Fonts.hpp"
#include "Platform/PixelClip.hpp"
#include "Platform/Resources.hpp"
#include "Platform/Typesetter.hpp"

using namespace plumi::platform;

// One sticker as the design system draws it: shadow block, rim, face, outline.
static void StickerFrame(benchmark::State& state) {
    Image image = Image::ofPoints({200, 80}, 2);
    const Rect face{6, 6, 180, 60};
    const Color ink = Color::rgb(0x141418);
    for (auto _ : state) {
        Canvas canvas(image);
        canvas.fill(Path::roundedRect(face.insetBy(-3, -3).offsetBy(4, 4), 19), ink);
        canvas.fill(Path::roundedRect(face.insetBy(-3, -3), 19), Color::white());
        canvas.fill(Path::roundedRect(face, 16), Color::rgb(0xC9F25C));
        canvas.strokeBorder(Shape::roundedRectangle(16), face, ink, {.width = 2});
        benchmark::DoNotOptimize(image.surface());
    }
}
BENCHMARK(StickerFrame);

// A menu-sized card with a soft shadow of radius 22 at scale 2.
static void ShadowedCard(benchmark::State& state) {
    Image image = Image::ofPoints({420, 360}, 2);
    for (auto _ : state) {
        Canvas canvas(image);
        canvas.shadowed({Color::black().withOpacity(0.18), 22, {0, 10}}, [](Canvas& c) {
            c.fill(Path::roundedRect({40, 30, 340, 280}, 14), Color::white());
        });
        benchmark::DoNotOptimize(image.surface());
    }
}
BENCHMARK(ShadowedCard)->Unit(benchmark::kMillisecond);

static void LayoutParagraph(benchmark::State& state) {
    registerFontFolder(resourcesFolder() / "Fonts");
    Typesetter typesetter;
    TextStyle style;
    style.font = Font{bodyFamily, 14, 400, {{"wght", 500}}};
    style.tabularFigures = true;
    for (auto _ : state) {
        auto layout = typesetter.layout("Plumi waits while you\u2019re on a call, watching, playing, or typing.", style,
                                        {.width = 240, .lineLimit = 2});
        benchmark::DoNotOptimize(layout.size());
    }
}
BENCHMARK(LayoutParagraph);

// A page's dot grid under a ring-sized damage: one tile of `state.range(0)`
// cells a side repeated over a 280-point square of a full-screen window.
static void DotGridTiles(benchmark::State& state) {
    const int cells = static_cast<int>(state.range(0));
    Image tile(28 * cells, 28 * cells);
    {
        Canvas canvas(tile);
        Path dots;
        for (int y = 0; y < cells; ++y) {
            for (int x = 0; x < cells; ++x) dots.addEllipse({x * 28 + 12.8, y * 28 + 12.8, 2.4, 2.4});
        }
        canvas.fill(dots, Color::white().withOpacity(0.06));
    }
    Image window(1920, 1080);
    for (auto _ : state) {
        Canvas canvas(window);
        canvas.clip(Path::rect({820, 400, 280, 280}));
        canvas.fillTiled(tile, {0, 0, 1904, 1064});
        benchmark::DoNotOptimize(window.surface());
    }
}
BENCHMARK(DotGridTiles)->Arg(1)->Arg(5)->Arg(10);

// A full-screen fade: a window-sized layer each frame, with little drawn in it.
static void FullScreenLayer(benchmark::State& state) {
    Image image(1920, 1080);
    for (auto _ : state) {
        Canvas canvas(image);
        canvas.layer(0.6, [](Canvas& c) { c.fill(Path::ellipse({850, 430, 220, 220}), Color::rgb(0x8E6CF0)); });
        benchmark::DoNotOptimize(image.surface());
    }
}
BENCHMARK(FullScreenLayer)->Unit(benchmark::kMicrosecond);

// Confetti: sixty small pieces, each faded in a layer clipped to its own box.
static void SmallPieceLayers(benchmark::State& state) {
    Image image(1920, 1080);
    for (auto _ : state) {
        Canvas canvas(image);
        for (int i = 0; i < 60; ++i) {
            canvas.save();
            const int column = i % 10, row = i / 10;
            canvas.translate(600.0 + column * 70.0, 300.0 + row * 70.0);
            canvas.rotate(0.1 * i);
            clipToPixels(canvas, {-17, -17, 34, 34});
            canvas.layer(0.7, [](Canvas& c) { c.fill(Path::rect({-10, -6, 20, 12}), Color::rgb(0xF2A03C)); });
            canvas.restore();
        }
        benchmark::DoNotOptimize(image.surface());
    }
}
BENCHMARK(SmallPieceLayers)->Unit(benchmark::kMicrosecond);

// The same with the layer drawn over its whole size, as a faded page is.
static void FullScreenFilledLayer(benchmark::State& state) {
    Image image(1920, 1080);
    for (auto _ : state) {
        Canvas canvas(image);
        canvas.layer(0.6, [](Canvas& c) {
            c.paint(Color::rgb(0xF4EEE2).withOpacity(0.82));
            c.fill(Path::ellipse({850, 430, 220, 220}), Color::rgb(0x8E6CF0));
        });
        benchmark::DoNotOptimize(image.surface());
    }
}
BENCHMARK(FullScreenFilledLayer)->Unit(benchmark::kMicrosecond);
