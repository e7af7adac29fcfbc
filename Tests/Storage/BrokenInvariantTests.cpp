// A kept count that differs from its recount stops the process, saying
// where and what, before a summary of breaks that never were is written.

#include <gtest/gtest.h>

#include "FileHelpers.hpp"
#include "PlumiCore/Storage/HistoryDaysFile.hpp"
#include "Support/TempFolder.hpp"

using namespace plumi;

TEST(BrokenInvariantDeathTest, ADaySummaryCountingMoreThanItsHistoryStops) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const testsupport::TempFolder folder;
    const std::filesystem::path history = folder.path() / "history.jsonl";
    writeFile(history, "{}\n");
    const fileio::FileReader file(history);
    ASSERT_EQ(file.status(), fileio::ReadStatus::ok);
    const Calendar calendar("UTC", "en_US", 2);
    DaySummary day("2026-03-02");
    day.completed = 3;
    const auto kept = [&](std::size_t records) {
        return HistoryDaysFile::Kept{BreakHistory(calendar, DaySummaries{{day.day, day}}, {}, records), 3,
                                     HistoryIdFilter::sizedFor(records)};
    };

    // The same days over as many records as they count are written.
    EXPECT_TRUE(HistoryDaysFile::encode(kept(3), file).has_value());
    // Over fewer, they would be three breaks where there is one record.
    EXPECT_DEATH(HistoryDaysFile::encode(kept(1), file),
                 "HistoryDaysFile\\.cpp:[0-9]+: invariant broken: counted <= history\\.size\\(\\)");
}
