#include <benchmark/benchmark.h>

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

}  // namespace

static void JoinConfettiCopies(benchmark::State& state) {
    std::mt19937 random(3);
    std::vector<std::vector<cairo_rectangle_int_t>> frames;
    for (int i = 0; i < 64; ++i) frames.push_back(confettiDamage(random));
    std::vector<cairo_rectangle_int_t> rects;
    std::vector<std::int64_t> scratch;
    std::size_t frame = 0;
    for (auto _ : state) {
        rects = frames[frame++ % frames.size()];
        joinCopies(rects, scratch);
        benchmark::DoNotOptimize(rects.data());
    }
}
BENCHMARK(JoinConfettiCopies)->Unit(benchmark::kMicrosecond);
