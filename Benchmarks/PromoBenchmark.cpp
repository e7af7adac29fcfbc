// The cost of one 1080p video frame in each scene of the two timeline
// videos: the promo (1920 x 1080) and the social cut (1080 x 1920). Each
// benchmark cycles through its scene's frames at 30 fps, wipes included, so
// the figure is the scene's mean frame cost on one core without the encoder.
// BM_PromoFrames draws the whole promo on 1 and on 4 drawing threads, handed
// over in order as the encoder gets them: the frames a second the encoder
// could be fed.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "Platform/Fonts.hpp"
#include "Platform/Resources.hpp"
#include "Tamboro/Tools/DemoCast/VideoCast.hpp"
#include "Tamboro/Tools/Promo/PromoStage.hpp"
#include "Tamboro/Tools/Social/SocialStage.hpp"
#include "Tamboro/Tools/Video/FrameQueue.hpp"
#include "Tamboro/Tools/Video/VideoMaker.hpp"

using namespace plumi;

namespace {

constexpr double fps = 30;

// Both function statics are set up on the first call, in this order, so the fonts are registered
// before `VideoCast::make()` runs. Each scene benchmark asks for the cast before its timed loop,
// so making it never counts towards a frame, and later calls hand out the same read-only cast.
std::shared_ptr<const VideoCast> sharedCast() {
    static const int fonts = platform::registerFontFolder(platform::resourcesFolder() / "Fonts");
    (void)fonts;
    static const auto cast = std::make_shared<const VideoCast>(VideoCast::make());
    return cast;
}

// The scenes of the 15-second fixture timeline, with its cues.
VideoTimeline promoTimeline() {
    // The scenes carry no start times: a scene's start is worked out from its index with
    // `PromoStage::startOf`, so changing one duration moves the scenes after it. The durations add
    // up to 15 seconds.
    VideoTimeline timeline{.fps = fps, .scenes = {}};
    // Cues count from the scene's own start and stay below its duration: "week" lasts 1 second and
    // has cues at 0.3 and 0.6, though five scenes come before it.
    const auto scene = [&](const char* id, double duration, std::vector<double> cues) {
        timeline.scenes.push_back({.id = id,
                                   .duration = duration,
                                   .lines = {{std::string("a caption for ") + id, 0.1}},
                                   .lead = 0,
                                   .audio = 0,
                                   .cues = std::move(cues)});
    };
    scene("intro", 2, {1.0});
    scene("flavors", 2, {1.2});
    scene("headsup", 2, {});
    scene("break", 1, {});
    scene("reveal", 2, {0.2, 0.4, 0.6, 0.8, 1.0, 1.2});
    scene("nudges", 1.5, {0.3, 0.7, 1.0});
    scene("poke", 1.5, {0.2, 0.5, 0.8, 1.0});
    scene("week", 1, {0.3, 0.6});
    scene("month", 1, {0.2});
    scene("outro", 1, {});
    return timeline;
}

// Unlike the promo, each scene states its own start. The eight one-second scenes must follow on
// from each other up to `total`, because a scene's end is read from the next scene's start, and
// the last one's from `total`.
SocialTimeline socialTimeline() {
    SocialTimeline timeline{.width = 1080,
                            .height = 1920,
                            .fps = fps,
                            .total = 8,
                            .hook = "your screen break buddy\ngrows every day",
                            .scenes = {},
                            .words = {}};
    const auto scene = [&](const char* id, double start, std::vector<double> cues) {
        timeline.scenes.push_back({.id = id, .start = start, .duration = 1, .cues = std::move(cues)});
    };
    scene("hook", 0, {0.4, 0.7});
    scene("grow", 1, {0.1, 0.2, 0.3, 0.5, 0.8});
    scene("window", 2, {0.2, 0.9});
    scene("flavors", 3, {0.6});
    scene("nudges", 4, {0.1, 0.3, 0.5});
    scene("poke", 5, {0.2, 0.4, 0.6, 0.8});
    scene("week", 6, {0.6});
    scene("outro", 7, {});
    // Word times count from the start of the video, not of a scene: "Poke" at 5.1 falls in the
    // "poke" scene, which starts at 5.
    timeline.words = {{"Take", 0.1, 0.3},  {"a", 0.3, 0.4},    {"break,", 0.4, 0.8}, {"plumi", 1.2, 1.5},
                      {"grows", 1.5, 1.8}, {"with", 1.8, 1.9}, {"every", 1.9, 2.1},  {"rest.", 2.1, 2.5},
                      {"Poke", 5.1, 5.4},  {"it!", 5.4, 5.8}};
    return timeline;
}

std::int64_t frameCount(double start, double end) {
    return static_cast<std::int64_t>(std::ceil(end * fps)) - static_cast<std::int64_t>(std::ceil(start * fps));
}

// Draws frames [start, end) of `view` in turn; each run draws every frame once.
void drawFrames(benchmark::State& state, const platform::View& view, platform::Size size, VideoState& clock,
                double start, double end) {
    VideoMaker::FrameDrawer drawer(size, platform::videoPixels(size, 1));
    // Same rounding as in `frameCount`, so a run of that many iterations is exactly one pass. The
    // range must hold at least one frame, since `i` is compared with `last` only after it has been
    // stepped.
    const auto first = static_cast<std::int64_t>(std::ceil(start * fps));
    const auto last = static_cast<std::int64_t>(std::ceil(end * fps));
    std::int64_t i = first;
    for (auto _ : state) {
        const double t = static_cast<double>(i) / fps;
        // The view reads its time from the shared clock, so the clock has to be set before the
        // draw, and to the same `t` the drawer gets.
        clock.setTime(t);
        benchmark::DoNotOptimize(drawer.draw(view, t).data());
        // For the social scene from 2 to 3 seconds, `i` runs from 60 to 89 and then goes back to
        // 60.
        if (++i == last) i = first;
    }
}

// `index` counts into a freshly built `promoTimeline()`, the same function the registration loop
// walks, so name and scene agree. The stage and `drawFrames` hold the same `VideoState`; with
// separate ones the view would not follow the frame times.
void promoScene(benchmark::State& state, std::size_t index) {
    auto clock = std::make_shared<VideoState>();
    auto timeline = std::make_shared<const VideoTimeline>(promoTimeline());
    const PromoStage stage{.state = clock, .timeline = timeline, .cast = sharedCast()};
    const double start = PromoStage::startOf(*timeline, index);
    drawFrames(state, stage.view(), {1920, 1080}, *clock, start, start + timeline->scenes[index].duration);
}

void socialScene(benchmark::State& state, std::size_t index) {
    auto clock = std::make_shared<VideoState>();
    auto timeline = std::make_shared<const SocialTimeline>(socialTimeline());
    const SocialStage stage{.state = clock, .timeline = timeline, .cast = sharedCast()};
    const double start = timeline->scenes[index].start;
    const double end = index + 1 < timeline->scenes.size() ? timeline->scenes[index + 1].start : timeline->total;
    drawFrames(state, stage.view(), {timeline->width, timeline->height}, *clock, start, end);
}

void promoFrames(benchmark::State& state) {
    auto clock = std::make_shared<VideoState>();
    auto timeline = std::make_shared<const VideoTimeline>(promoTimeline());
    const PromoStage stage{.state = clock, .timeline = timeline, .cast = sharedCast()};
    const platform::View view = stage.view();
    const platform::Size size{1920, 1080};
    const std::int64_t count = platform::videoFrameCount(fps, timeline->total());
    for (auto _ : state) {
        // A new queue for each iteration, so starting and ending its threads is part of the time.
        // It gets plain pointers to `view` and `clock`, which are declared outside the loop and so
        // outlive it.
        VideoMaker::FrameQueue frames({.view = &view,
                                       .points = size,
                                       .pixels = platform::videoPixels(size, 1),
                                       .fps = fps,
                                       .count = count,
                                       .clock = clock.get()},
                                      static_cast<int>(state.range(0)));
        // Takes exactly the `count` frames the queue was told to make.
        for (std::int64_t i = 0; i < count; ++i) benchmark::DoNotOptimize(frames.next().data());
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(count * state.iterations()),
                                                    benchmark::Counter::kIsRate);
}
// The argument is the number of drawing threads. Real time is needed because the default, the CPU
// time of the benchmark's own thread, would leave out work done on other threads; the frames/s
// rate is divided by the same time.
BENCHMARK(promoFrames)->Name("BM_PromoFrames")->Arg(1)->Arg(4)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// Runs while the program's statics are set up, before `main`, because the names come from the
// scene ids and cannot be written as macros; the bool exists only to trigger it. Each scene gets
// as many iterations as it has frames, so the mean weighs each frame once: "grow", from 1 to 2
// seconds, gets 60 - 30 = 30.
const bool registered = [] {
    const VideoTimeline promo = promoTimeline();
    for (std::size_t i = 0; i < promo.scenes.size(); ++i)
        benchmark::RegisterBenchmark(("BM_PromoFrame/" + promo.scenes[i].id).c_str(), promoScene, i)
            ->Iterations(frameCount(PromoStage::startOf(promo, i), PromoStage::startOf(promo, i + 1)))
            ->Unit(benchmark::kMillisecond);
    const SocialTimeline social = socialTimeline();
    for (std::size_t i = 0; i < social.scenes.size(); ++i)
        benchmark::RegisterBenchmark(("BM_SocialFrame/" + social.scenes[i].id).c_str(), socialScene, i)
            ->Iterations(frameCount(social.scenes[i].start,
                                    i + 1 < social.scenes.size() ? social.scenes[i + 1].start : social.total))
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
