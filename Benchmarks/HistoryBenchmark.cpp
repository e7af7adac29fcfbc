// Loading the history at launch: a 10,000-line history.jsonl, read and
// decoded whole (goal: under 20 ms on one core).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/History/DaySummary.hpp"
#include "PlumiCore/Storage/HistoryFile.hpp"
#include "PlumiCore/Storage/Storage.hpp"

using namespace plumi;

namespace {

constexpr int historyLines = 10000;

BreakRecord sampleRecord(int i) {
    static constexpr BreakKind kinds[] = {BreakKind::short_, BreakKind::short_, BreakKind::long_, BreakKind::natural};
    BreakRecord r;
    r.id = Uuid::random();
    r.kind = kinds[i % 4];
    r.outcome = i % 7 == 0 ? BreakOutcome::skipped : BreakOutcome::completed;
    // About twelve breaks a day, a few years of use.
    r.start = Time::fromUnix(1767225600) + i * 7200.0;
    r.end = r.start + (r.kind == BreakKind::long_ ? 300 : 20);
    r.scheduledDuration = r.end - r.start;
    r.snoozes = i % 3;
    if (i % 5 == 0) r.honestlyRested = true;
    return r;
}

class HistoryFolder {
public:
    HistoryFolder() {
        std::string pattern = "/tmp/tamboro-history-bench-XXXXXX";
        if (!::mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
        Storage storage(path_);
        std::string bytes;
        for (int i = 0; i < historyLines; ++i) bytes += *HistoryFile::encodeLine(sampleRecord(i));
        if (!fileio::writeAtomically(path_ / Storage::historyFileName, bytes)) std::abort();
    }
    ~HistoryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

void BM_LoadHistory10000(benchmark::State& state) {
    HistoryFolder folder;
    Storage storage(folder.path());
    for (auto _ : state) {
        auto history = storage.loadHistory();
        if (history.size() != historyLines) state.SkipWithError("lost records");
        benchmark::DoNotOptimize(history.data());
    }
}
BENCHMARK(BM_LoadHistory10000)->Unit(benchmark::kMillisecond);

void BM_DaySummaries10000(benchmark::State& state) {
    HistoryFolder folder;
    const auto history = Storage(folder.path()).loadHistory();
    const Calendar calendar("Europe/Berlin", "en_US");
    for (auto _ : state) {
        auto days = DaySummary::summaries(history, calendar);
        benchmark::DoNotOptimize(days.size());
    }
}
BENCHMARK(BM_DaySummaries10000)->Unit(benchmark::kMillisecond);

}  // namespace
