// Frames per second of the motion review clips: each clip's frames drawn
// alone (the tool's own work on one core), and each clip filmed whole
// through the real ffmpeg. The seven videos run 33 s at 60 frames a second,
// so the tool keeps up with them at 60 frames a second or more.

#include <benchmark/benchmark.h>

#include <sstream>

#include "Platform/Fonts.hpp"
#include "Platform/Resources.hpp"
#include "Platform/Video/VideoEncoder.hpp"
#include "Support/TempFolder.hpp"
#include "Tamboro/Tools/Clips/MotionClips.hpp"
#include "Tamboro/Tools/DemoCast/VideoCast.hpp"

using namespace plumi;

namespace {

// The cast and every film, made once for all benchmarks.
struct Clips {
    VideoCast cast;
    std::vector<MotionClips::Film> films;
    Clips() : cast(VideoCast::make()) {
        for (const char* name : MotionClips::clipNames)
            for (auto& film : MotionClips::films(name, cast, false)) films.push_back(std::move(film));
    }
    static Clips& shared() {
        static const int fonts = platform::registerFontFolder(platform::resourcesFolder() / "Fonts");
        (void)fonts;
        static Clips clips;
        return clips;
    }
};

std::int64_t frameCount(const MotionClips::Film& film) {
    return platform::videoFrameCount(MotionClips::fps, film.duration);
}

// Frames from all over the film (every 17th, wrapping round), drawn into the
// video's bitmap, so a short run sees every part of the clip.
void BM_ClipFramesDrawn(benchmark::State& state) {
    const MotionClips::Film& film = Clips::shared().films[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(film.file);
    VideoMaker::FrameDrawer drawer(film.size, platform::videoPixels(film.size, 1));
    const std::int64_t count = frameCount(film);
    std::int64_t i = 0;
    for (auto _ : state) {
        const double t = static_cast<double>(i) / MotionClips::fps;
        film.state->setTime(t);
        benchmark::DoNotOptimize(drawer.draw(film.view, t).data());
        i = (i + 17) % count;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClipFramesDrawn)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->MinTime(2);

// The whole film through ffmpeg, as the mode writes it.
void BM_ClipFilmed(benchmark::State& state) {
    const MotionClips::Film& film = Clips::shared().films[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(film.file);
    testsupport::TempFolder folder;
    std::ostringstream out, err;
    for (auto _ : state) {
        if (!MotionClips::render(film, folder.path(), {.video = {.out = &out, .err = &err, .scale = 1}}))
            state.SkipWithError("ffmpeg could not write the clip");
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations() * frameCount(film)),
                                               benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClipFilmed)->DenseRange(0, 6)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
