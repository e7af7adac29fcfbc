// The history's cost as it grows: loading it at launch, the model's work on
// each one-second tick, the menu's status refresh (today's totals and the
// status line), the minute's recap check and a crew page's week, each with a
// history of 10^4, 10^5 and 10^6 lines. Only the load may grow with the
// history; the rest must stay flat.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "Support/FakesWorld.hpp"
#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/History/DaySummary.hpp"
#include "PlumiCore/Storage/HistoryFile.hpp"
#include "PlumiCore/Storage/Storage.hpp"

using namespace plumi;

namespace {

// Monday, 14 December 2026, 10:00 UTC: the fake world's clock.
Time worldNow() { return *Calendar("UTC", "en_US").date(2026, 12, 14, 10, 0, 0); }

// A break every ten minutes up to the world's "now": a heavy user's years.
BreakRecord sampleRecord(std::int64_t i, std::int64_t count) {
    static constexpr BreakKind kinds[] = {BreakKind::short_, BreakKind::short_, BreakKind::long_, BreakKind::natural};
    BreakRecord r;
    r.id = Uuid::random();
    r.kind = kinds[i % 4];
    r.outcome = i % 7 == 0 ? BreakOutcome::skipped : BreakOutcome::completed;
    r.start = worldNow() - static_cast<double>(count - i) * 600.0;
    r.end = r.start + (r.kind == BreakKind::long_ ? 300 : r.kind == BreakKind::natural ? 420 : 20);
    r.scheduledDuration = r.end - r.start;
    r.snoozes = i % 3;
    if (i % 5 == 0) r.honestlyRested = true;
    return r;
}

std::string historyBytes(std::int64_t count) {
    std::string bytes;
    for (std::int64_t i = 0; i < count; ++i) bytes += *HistoryFile::encodeLine(sampleRecord(i, count));
    return bytes;
}

// One data folder per history length, made once and shared by the benchmarks.
fakes::World& worldWith(std::int64_t lines) {
    static std::map<std::int64_t, std::unique_ptr<fakes::World>> worlds;
    auto& world = worlds[lines];
    if (!world) {
        world = std::make_unique<fakes::World>();
        world->saveWelcomedLife();
        if (!fileio::writeAtomically(world->file(Storage::historyFileName), historyBytes(lines))) std::abort();
    }
    return *world;
}

AppModel& startedModel(fakes::World& world) {
    AppModel& model = world.make();
    model.start(false);
    return model;
}

// A start: the day summary the last start kept, and the lines added since
// (a day of breaks).
void BM_LoadHistory(benchmark::State& state) {
    fakes::World& world = worldWith(state.range(0));
    const Storage storage = world.storage();
    if (storage.loadHistory(world.calendar).size() != static_cast<std::size_t>(state.range(0)))
        state.SkipWithError("lost records");  // and the summary is kept
    const auto path = world.file(Storage::historyFileName);
    const std::string kept = fileio::readWholeFile(path).bytes;
    for (std::int64_t i = 0; i < 48; ++i) world.storage().append(sampleRecord(state.range(0) + i, state.range(0)));
    for (auto _ : state) {
        auto history = storage.loadHistory(world.calendar);
        if (history.size() != static_cast<std::size_t>(state.range(0) + 48)) state.SkipWithError("lost records");
        benchmark::DoNotOptimize(history.summaries().size());
    }
    fileio::writeAtomically(path, kept);
}
BENCHMARK(BM_LoadHistory)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The first start with a history and no day summary (or one that no longer fits).
void BM_LoadHistoryWhole(benchmark::State& state) {
    fakes::World& world = worldWith(state.range(0));
    const Storage storage = world.storage();
    const auto summary = world.file(Storage::historyDaysFileName);
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(summary);
        state.ResumeTiming();
        auto history = storage.loadHistory(world.calendar);
        if (history.size() != static_cast<std::size_t>(state.range(0))) state.SkipWithError("lost records");
        benchmark::DoNotOptimize(history.summaries().size());
    }
}
BENCHMARK(BM_LoadHistoryWhole)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// One second of the running app: the tick with everything that hangs on it
// (snapshot saves every 15 ticks, the recap check once a minute), averaged.
void BM_ModelTick(benchmark::State& state) {
    fakes::World& world = worldWith(state.range(0));
    AppModel& model = startedModel(world);
    for (auto _ : state) world.tick();
    benchmark::DoNotOptimize(model.tickCount());
}
BENCHMARK(BM_ModelTick)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// What the menu reads on each refresh: today's totals and the status line.
void BM_StatusRefresh(benchmark::State& state) {
    fakes::World& world = worldWith(state.range(0));
    AppModel& model = startedModel(world);
    for (auto _ : state) {
        benchmark::DoNotOptimize(model.todaySummary());
        benchmark::DoNotOptimize(model.statusLine());
    }
}
BENCHMARK(BM_StatusRefresh)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// The minute's check for a finished week or month to announce.
void BM_RecapCheck(benchmark::State& state) {
    fakes::World& world = worldWith(state.range(0));
    AppModel& model = startedModel(world);
    for (auto _ : state) benchmark::DoNotOptimize(model.unseenRecap());
}
BENCHMARK(BM_RecapCheck)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// The crew page's week: its Plumis and its totals.
void BM_CrewWeek(benchmark::State& state) {
    fakes::World& world = worldWith(state.range(0));
    AppModel& model = startedModel(world);
    for (auto _ : state) benchmark::DoNotOptimize(model.recap(Recap::Period::week, worldNow()));
}
BENCHMARK(BM_CrewWeek)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

void BM_DaySummaries10000(benchmark::State& state) {
    const auto history = HistoryFile::decode(historyBytes(10'000));
    const Calendar calendar("Europe/Berlin", "en_US");
    for (auto _ : state) {
        auto days = DaySummary::summaries(history, calendar);
        benchmark::DoNotOptimize(days.size());
    }
}
BENCHMARK(BM_DaySummaries10000)->Unit(benchmark::kMillisecond);

}  // namespace
