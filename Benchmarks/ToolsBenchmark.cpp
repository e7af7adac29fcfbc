// The developer tools' hot paths: one still of the break view at 1440 x 900
// (density 2), and one video frame at 708 x 320 drawn and pushed into the
// encoder's pipe (a drain stands in for ffmpeg, so only the tool's own work
// on its one core is measured).

#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <fstream>

#include "Platform/Shell/SystemClock.hpp"
#include "Platform/Fonts.hpp"
#include "Platform/Resources.hpp"
#include "Platform/Video/VideoEncoder.hpp"
#include "Platform/View/Views.hpp"
#include "Support/TempFolder.hpp"
#include "Tamboro/App/AppModel.hpp"
#include "Tamboro/Tools/Previews/ScratchData.hpp"
#include "Tamboro/Tools/Previews/StillCapture.hpp"
#include "Tamboro/Tools/Video/VideoMaker.hpp"
#include "Tamboro/UI/BreakScreen/BreakView.hpp"

using namespace plumi;

namespace {

// A staged model on a scratch folder with a short break running.
struct StagedBreak {
    // Declared before the model so that it is destroyed after it: the model's storage lies in this
    // folder.
    testsupport::TempFolder folder;
    std::unique_ptr<AppModel> model;
    StagedBreak() {
        static const int fonts = platform::registerFontFolder(platform::resourcesFolder() / "Fonts");
        (void)fonts;
        // The history is written before the model is made, so it is already there when the model
        // gets its storage.
        PreviewRenderer::seedHistory(folder.path(), platform::systemClock().now(), Calendar::current());
        model = std::make_unique<AppModel>(Storage(folder.path()),
                                           AppModel::Services{.clock = platform::systemClock().wall});
        // One reading of the clock serves both calls, so the break starts exactly at the model's
        // present time.
        const Time now = platform::systemClock().now();
        model->setNow(now);
        model->handle(model->engine().startBreak(BreakKind::short_, std::nullopt, now));
    }
};

void BM_BreakViewStill(benchmark::State& state) {
    StagedBreak staged;
    // The clock stands at the model's time, which is also the start of each capture, so all
    // iterations draw the same moment. The view is built once, outside the time counted.
    platform::ViewResources resources(standingClock(staged.model->now()));
    const platform::View view = BreakView(*staged.model, true).body();
    const Time start = staged.model->now();
    for (auto _ : state) {
        platform::Image image = PreviewRenderer::capture(view, {.size = {1440, 900}, .start = start}, resources);
        benchmark::DoNotOptimize(image.width());
    }
}
BENCHMARK(BM_BreakViewStill)->Unit(benchmark::kMillisecond);

void BM_VideoFramePushed(benchmark::State& state) {
    StagedBreak staged;
    testsupport::TempFolder bin;
    const auto drain = bin.path() / "drain";
    // The temporary stream closes at the end of this statement, so the script is complete before
    // it is made executable and the encoder starts it. `exec` puts `cat` in the shell's place,
    // leaving one process to read the pipe.
    std::ofstream(drain) << "#!/bin/sh\nexec cat > /dev/null\n";
    ::chmod(drain.c_str(), 0700);
    const platform::Size size{708, 320};
    const platform::VideoPixels pixels = platform::videoPixels(size, 1);
    platform::VideoEncoder encoder({.program = drain.string(),
                                    .pixels = pixels,
                                    .fps = 30,
                                    .output = bin.path() / "clip.mp4",
                                    .outputArguments = {},
                                    .quiet = true});
    // Drawer and encoder share one `pixels`, so the buffer drawn has the size `writeFrame` reads.
    VideoMaker::FrameDrawer drawer(size, pixels);
    const platform::View view = BreakView(*staged.model, true).body();
    double t = 0;
    for (auto _ : state) {
        const std::vector<std::uint8_t> rgba = drawer.draw(view, t);
        if (!encoder.writeFrame(rgba.data())) state.SkipWithError("the drain stopped reading");
        // Steps by one frame at the encoder's 30 fps, so the view moves on as in a real clip.
        t += 1.0 / 30;
    }
    // The rate is per second of this thread's CPU time, so waiting on a full pipe does not lower
    // it.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Outside the loop, so closing down the encoder is not counted.
    encoder.finish();
}
BENCHMARK(BM_VideoFramePushed)->Unit(benchmark::kMillisecond);

}  // namespace
