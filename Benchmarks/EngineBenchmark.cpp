#include <benchmark/benchmark.h>

#include "PlumiCore/Engine/BreakEngine.hpp"
#include "PlumiCore/Foundation/JsonCoding.hpp"

using namespace plumi;

namespace {

Time start() { return Time::fromUnix(1772438400); }  // 2026-03-02 08:00 UTC

// One working tick: the app runs this once a second for as long as it lives.
void engineWorkingTick(benchmark::State& state) {
    const Calendar calendar("UTC", "en_US");
    BreakEngine engine(PlumiSettings::defaults(), start(), calendar);
    Signals s;
    s.now = start();
    s.secondsSinceKeyDown = 100;
    for (auto _ : state) {
        s.now = s.now + 1;
        auto events = engine.tick(s);
        benchmark::DoNotOptimize(events);
    }
}
BENCHMARK(engineWorkingTick);

// Saving the engine state: every 15 ticks, and at quit.
void engineSnapshotToText(benchmark::State& state) {
    const Calendar calendar("UTC", "en_US");
    BreakEngine engine(PlumiSettings::defaults(), start(), calendar);
    for (auto _ : state) {
        std::string text = json::dump(engine.snapshot(start()).toJson());
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(engineSnapshotToText);

}  // namespace
