#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "Platform/Host/JoinedCopies.hpp"

using plumi::platform::joinCopies;

namespace {

// A frame of the break's celebration as its damage comes: about sixty
// confetti pieces, each changed in a few bands, over the burst's box.
std::vector<cairo_rectangle_int_t> confettiDamage(std::mt19937& random) {
    std::vector<cairo_rectangle_int_t> rects;
    for (int piece = 0; piece < 60; ++piece) {
        const int x = int(random() % 700) + 600, y = int(random() % 480) + 300;
        for (int band = 0; band < 3; ++band) {
            const cairo_rectangle_int_t r{x + int(random() % 6), y + band * 8, 14 + int(random() % 10), 8};
            bool overlaps = false;
            for (const auto& o : rects)
                overlaps = overlaps ||
                           (r.x < o.x + o.width && o.x < r.x + r.width && r.y < o.y + o.height && o.y < r.y + r.height);
            if (!overlaps) rects.push_back(r);
        }
    }
    return rects;
}

// A frame of the break's countdown as its damage comes: the ring's edge
// moved a pixel, a short run of changed pixels on each of its rows, on
// either side, and the mascot's outline beside it in tile-high pieces. Most
// of these join, many times over.
std::vector<cairo_rectangle_int_t> ringDamage(std::mt19937& random) {
    std::vector<cairo_rectangle_int_t> rects;
    const int cx = 960, cy = 700, radius = 130;
    for (int dy = -radius; dy < radius; dy += 2) {
        const int dx = int(std::sqrt(double(radius * radius - dy * dy)));
        const int run = 3 + int(random() % 6);
        rects.push_back({cx - dx - run, cy + dy, run, 2});
        rects.push_back({cx + dx, cy + dy, run, 2});
    }
    for (int y = 300; y < 520; y += 16) {
        rects.push_back({840 + int(random() % 8), y, 6 + int(random() % 10), 16});
        rects.push_back({1060 + int(random() % 8), y, 6 + int(random() % 10), 16});
    }
    return rects;
}

template <typename Make>
void joining(benchmark::State& state, Make make) {
    std::mt19937 random(3);
    std::vector<std::vector<cairo_rectangle_int_t>> frames;
    for (int i = 0; i < 64; ++i) frames.push_back(make(random));
    std::vector<cairo_rectangle_int_t> rects;
    std::vector<std::int64_t> scratch;
    std::size_t frame = 0;
    for (auto _ : state) {
        rects = frames[frame++ % frames.size()];
        joinCopies(rects, scratch);
        benchmark::DoNotOptimize(rects.data());
    }
}

}  // namespace

static void JoinConfettiCopies(benchmark::State& state) { joining(state, confettiDamage); }
BENCHMARK(JoinConfettiCopies)->Unit(benchmark::kMicrosecond);

static void JoinRingCopies(benchmark::State& state) { joining(state, ringDamage); }
BENCHMARK(JoinRingCopies)->Unit(benchmark::kMicrosecond);
