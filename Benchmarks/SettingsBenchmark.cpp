/*
 * Times turning settings into JSON text and back in memory, with no file touched, and reading a
 * short fixed text on its own.
 */
#include <benchmark/benchmark.h>

#include "PlumiCore/Settings/PlumiSettings.hpp"

using namespace plumi;

namespace {

// Saving and loading settings.json: the app does this after every settings change.
void settingsRoundTrip(benchmark::State& state) {
    // Filled before the loop, so each pass encodes the same values.
    PlumiSettings settings;
    settings.focusApps = {"org.gnome.Builder", "code", "blender"};
    settings.officeHoursEnabled = true;
    for (auto _ : state) {
        const std::string bytes = settings.encode();
        PlumiSettings loaded = PlumiSettings::decode(bytes);
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(settingsRoundTrip);

void settingsDecodeOldFile(benchmark::State& state) {
    // Just four keys, so this times `decode` alone on a partial file.
    const std::string bytes = R"({"workInterval":1500,"longBreakEvery":3,"headsUpEnabled":false,"volume":0.4})";
    for (auto _ : state) {
        PlumiSettings loaded = PlumiSettings::decode(bytes);
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(settingsDecodeOldFile);

}  // namespace
