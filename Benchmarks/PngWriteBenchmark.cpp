// Writing one app still of 1600 x 1200 pixels (800 x 600 points at density
// 2, as the review draws them) as a PNG file: the shipped setting, the quick
// one for a developer's working pictures, and the drawing library's own
// writer for reference. Two pictures: a settings page (flat colour and text)
// and the break screen (gradients and the mascot). The "bytes" counter is
// the file's size.

#include <benchmark/benchmark.h>

#include <cairo.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "Platform/Shell/SystemClock.hpp"
#include "Platform/Fonts.hpp"
#include "Platform/Image.hpp"
#include "Platform/Resources.hpp"
#include "Platform/View/Views.hpp"
#include "Support/TempFolder.hpp"
#include "Tamboro/App/AppModel.hpp"
#include "Tamboro/Tools/Previews/ScratchData.hpp"
#include "Tamboro/Tools/Previews/StillCapture.hpp"
#include "Tamboro/UI/BreakScreen/BreakView.hpp"
#include "Tamboro/UI/Settings/SettingsWindow.hpp"

using namespace plumi;

namespace {

enum class Writer { small, quick, cairo };

const platform::Image& still(bool breakScreen) {
    static const auto make = [](bool breaking) {
        static const int fonts = platform::registerFontFolder(platform::resourcesFolder() / "Fonts");
        (void)fonts;
        testsupport::TempFolder folder;
        const Time now = platform::systemClock().now();
        PreviewRenderer::seedHistory(folder.path(), now, Calendar::current());
        AppModel model(Storage(folder.path()), AppModel::Services{.clock = platform::systemClock().wall});
        model.setNow(now);
        platform::ViewResources resources(standingClock(now));
        const PreviewRenderer::Snap snap{.size = {800, 600}, .start = now};
        if (breaking) {
            model.handle(model.engine().startBreak(BreakKind::short_, std::nullopt, now));
            return PreviewRenderer::capture(BreakView(model, true).body(), snap, resources);
        }
        settingsui::SettingsWindow window(model, settingsui::SettingsWindowServices{});
        return PreviewRenderer::capture(window.view(), snap, resources);
    };
    static const platform::Image settings = make(false);
    static const platform::Image breaking = make(true);
    return breakScreen ? breaking : settings;
}

void BM_PngWrite(benchmark::State& state) {
    const platform::Image& image = still(state.range(0) == 1);
    const auto writer = static_cast<Writer>(state.range(1));
    testsupport::TempFolder folder;
    const std::filesystem::path file = folder.path() / "still.png";
    for (auto _ : state) {
        bool ok = false;
        if (writer == Writer::cairo)
            ok = cairo_surface_write_to_png(image.surface(), file.c_str()) == CAIRO_STATUS_SUCCESS;
        else
            ok = image.writePNG(
                file, nullptr,
                writer == Writer::quick ? platform::PngCompression::quick : platform::PngCompression::small);
        if (!ok) state.SkipWithError("cannot write the still");
    }
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(file, ec);
    if (!ec) state.counters["bytes"] = static_cast<double>(bytes);
    state.SetLabel(std::string(state.range(0) == 1 ? "break" : "settings") + ", " +
                   (writer == Writer::cairo   ? "cairo"
                    : writer == Writer::quick ? "quick"
                                              : "small"));
}
BENCHMARK(BM_PngWrite)->ArgsProduct({{0, 1}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

}  // namespace
