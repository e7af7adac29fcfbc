// The day summary kept beside the history is a shortcut, never a source:
// whatever was done to the history or to the summary, a start gives what
// reading every record gives.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>

#include "FileHelpers.hpp"
#include "HistoryCacheFixtures.hpp"
#include "PlumiCore/Foundation/JsonCoding.hpp"
#include "PlumiCore/Foundation/Sha256.hpp"
#include "PlumiCore/Mascot/DayKey.hpp"
#include "PlumiCore/Storage/HistoryDaysFile.hpp"
#include "Support/Needs.hpp"
#include "Support/TempFolder.hpp"

using testsupport::TempFolder;

using namespace plumi;

namespace {

// The day summary, parsed for a forger's edit.
json::Json keptSummary(const std::filesystem::path& folder) {
    return *json::parse(readFile(folder / Storage::historyDaysFileName));
}

void writeSummary(const std::filesystem::path& folder, const json::Json& summary) {
    writeFile(folder / Storage::historyDaysFileName, json::dump(summary));
}

// A same-length edit well away from the start and end of the history, where
// a fingerprint of a few sampled parts would not look.
void editBetweenSamples(std::string& bytes) {
    const std::size_t sampleGap = (bytes.size() - 4096) / 63;
    const std::size_t at = bytes.find("\"outcome\":\"skipped\"", sampleGap * 31 + 4096 + 64);
    ASSERT_NE(at, std::string::npos);
    ASSERT_LT(at + 40, sampleGap * 32);
    bytes.replace(at + 11, 7, "ZZZZZZZ");  // a line that no longer decodes
}

// The bytes this process has read from files so far, as the kernel counts
// them; nothing where it does not.
std::optional<std::uint64_t> bytesRead() {
    std::ifstream io("/proc/self/io");
    for (std::string key; io >> key;) {
        std::uint64_t value = 0;
        if (!(io >> value)) break;
        if (key == "rchar:") return value;
    }
    return std::nullopt;
}

}  // namespace

TEST(HistoryCache, AStartGivesWhatEveryRecordGives) {
    const Calendar berlin("Europe/Berlin", "de_DE");
    struct Case {
        const char* name;
        // Done to the folder after a first start wrote the summary.
        std::function<void(const std::filesystem::path& folder)> change;
    };
    const auto history = [](const std::filesystem::path& folder) { return folder / Storage::historyFileName; };
    const std::vector<Case> cases = {
        {"old lines appended again, as a merged backup does",
         [&](const std::filesystem::path& folder) {
             const std::string bytes = readFile(history(folder));
             std::size_t cut = 0;
             for (int i = 0; i < 420; ++i) cut = bytes.find('\n', cut) + 1;
             writeFile(history(folder), bytes + bytes.substr(0, cut));
         }},
        {"one old line appended again with another outcome",
         [&](const std::filesystem::path& folder) {
             const std::string bytes = readFile(history(folder));
             std::string first = bytes.substr(0, bytes.find('\n') + 1);
             const std::size_t outcome = first.find("\"outcome\":\"") + 11;
             first.replace(outcome, first.find('"', outcome) - outcome, "skipped");
             writeFile(history(folder), bytes + first);
         }},
        {"an old line repeated as an unfinished last line",
         [&](const std::filesystem::path& folder) {
             const std::string bytes = readFile(history(folder));
             writeFile(history(folder), bytes + bytes.substr(0, bytes.find('\n')));
         }},
        {"a same-length edit between sampled parts, then one line more",
         [&](const std::filesystem::path& folder) {
             std::string bytes = readFile(history(folder));
             editBetweenSamples(bytes);
             writeFile(history(folder), bytes + historycache::lines(1, 7));
         }},
        {"counts far beyond the records",
         [&](const std::filesystem::path& folder) {
             json::Json summary = keptSummary(folder);
             for (auto& [key, day] : summary["days"].items())
                 day["completed"] = std::numeric_limits<std::int64_t>::max();
             writeSummary(folder, summary);
         }},
        {"a negative count and a fraction",
         [&](const std::filesystem::path& folder) {
             json::Json summary = keptSummary(folder);
             summary["days"].begin()->at("skipped") = -1;
             std::next(summary["days"].begin())->at("completed") = 1.5;
             writeSummary(folder, summary);
         }},
        {"time away no absence could give",
         [&](const std::filesystem::path& folder) {
             json::Json summary = keptSummary(folder);
             for (auto& [key, day] : summary["days"].items())
                 if (day["natural"].get<std::int64_t>() > 0) day["awayTime"] = 1e300;
             writeSummary(folder, summary);
         }},
        {"day keys that are no dates",
         [&](const std::filesystem::path& folder) {
             for (const char* key : {"../../../etc/passwd", "", "2026-02-31", "2026-1-05", "+2026-01-05"}) {
                 json::Json summary = keptSummary(folder);
                 summary["days"][key] = *summary["days"].begin();
                 summary["records"] = summary["records"].get<std::int64_t>() + 1;
                 writeSummary(folder, summary);
                 const auto got = historycache::recount(folder, Calendar("Europe/Berlin", "de_DE"));
                 EXPECT_EQ(got.started, got.whole) << key;
             }
         }},
        {"growth on a day it does not fall on",
         [&](const std::filesystem::path& folder) {
             json::Json summary = keptSummary(folder);
             // Still in order: the last end of the first day, three days on.
             json::Json& ends = *summary["growth"].begin();
             ends.back() = ends.back().get<double>() + 3 * 86400;
             writeSummary(folder, summary);
         }},
        {"invented days beyond the records",
         [&](const std::filesystem::path& folder) {
             json::Json summary = keptSummary(folder);
             const json::Json day = *summary["days"].begin();
             const Calendar calendar("Europe/Berlin", "de_DE");
             Time t = *parseISO8601("1990-01-01T12:00:00Z");
             for (int i = 0; i < 3000; ++i, t = t + 86400.0) summary["days"][DayKey::string(t, calendar)] = day;
             writeSummary(folder, summary);
         }},
        {"a record count no file of this length holds",
         [&](const std::filesystem::path& folder) {
             json::Json summary = keptSummary(folder);
             summary["records"] = std::numeric_limits<std::uint64_t>::max();
             writeSummary(folder, summary);
         }},
        {"fewer records than the days hold",
         [&](const std::filesystem::path& folder) {
             json::Json summary = keptSummary(folder);
             summary["records"] = 3;
             writeSummary(folder, summary);
         }},
        {"a filter of ids too small for its records",
         [&](const std::filesystem::path& folder) {
             json::Json summary = keptSummary(folder);
             summary["ids"] = HistoryIdFilter::sizedFor(0).text();
             writeSummary(folder, summary);
         }},
        // The forger's edits below keep every bound a summary could check and
        // rewrite the checksum only where said: the checksum must catch them.
        {"a day's counts moved between outcomes",
         [&](const std::filesystem::path& folder) {
             json::Json summary = keptSummary(folder);
             for (auto& [key, day] : summary["days"].items())
                 if (day["completed"].get<std::int64_t>() > 0) {
                     day["completed"] = day["completed"].get<std::int64_t>() - 1;
                     day["skipped"] = day["skipped"].get<std::int64_t>() + 1;
                     break;
                 }
             writeSummary(folder, summary);
         }},
        {"an all-zero filter, then old lines appended",
         [&](const std::filesystem::path& folder) {
             json::Json summary = keptSummary(folder);
             summary["ids"] = HistoryIdFilter::sizedFor(2000).text();
             writeSummary(folder, summary);
             const std::string bytes = readFile(history(folder));
             std::size_t cut = 0;
             for (int i = 0; i < 10; ++i) cut = bytes.find('\n', cut) + 1;
             writeFile(history(folder), bytes + bytes.substr(0, cut));
         }},
        {"a filter far larger than its records need, with its checksum made anew",
         [&](const std::filesystem::path& folder) {
             json::Json summary = keptSummary(folder);
             summary["ids"] = HistoryIdFilter::sizedFor(std::size_t(1) << 20).text();
             summary.erase("checksum");
             const std::string body = json::dump(summary);
             writeFile(folder / Storage::historyDaysFileName,
                       "{\"checksum\":\"" + sha256Hex(body) + "\"," + body.substr(1));
         }},
        {"no checksum at all",
         [&](const std::filesystem::path& folder) {
             json::Json summary = keptSummary(folder);
             summary.erase("checksum");
             writeSummary(folder, summary);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        writeFile(temp / Storage::historyFileName, historycache::lines(2000, 1));
        Storage(temp.path()).loadHistory(berlin);
        ASSERT_TRUE(std::filesystem::exists(temp / Storage::historyDaysFileName));
        c.change(temp.path());
        for (const char* start : {"the start after the change", "the start after that"}) {
            const auto got = historycache::recount(temp.path(), berlin);
            EXPECT_EQ(got.started, got.whole) << start;
            EXPECT_EQ(got.started.size(), Storage(temp.path()).loadHistory().size()) << start;
        }
    }
}

// A history whose ids repeat is read whole once; the summary that read
// leaves makes the next start read only what was added.
TEST(HistoryCache, AReadWholeForARepeatedIdKeepsItsSummary) {
    const Calendar berlin("Europe/Berlin", "de_DE");
    TempFolder temp;
    const auto history = temp / Storage::historyFileName;
    const std::string bytes = historycache::lines(3000, 2);
    writeFile(history, bytes + bytes.substr(0, bytes.find('\n') + 1));
    std::filesystem::remove(temp / Storage::historyDaysFileName);
    auto got = historycache::recount(temp.path(), berlin);
    EXPECT_EQ(got.started, got.whole);
    ASSERT_TRUE(std::filesystem::exists(temp / Storage::historyDaysFileName));
    const fileio::FileReader file(history);
    const auto kept = HistoryDaysFile::decode(readFile(temp / Storage::historyDaysFileName), file, berlin);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->length, file.size());
    EXPECT_EQ(kept->history, got.whole);
}

// Asked to quit while reading a long history, a start stops at the next part
// and leaves every file as it was.
TEST(HistoryCache, AStartAskedToQuitStopsReading) {
    const Calendar berlin("Europe/Berlin", "de_DE");
    TempFolder temp;
    const std::string bytes = historycache::lines(60000, 3);
    ASSERT_GT(bytes.size(), 8u << 20);  // several parts
    writeFile(temp / Storage::historyFileName, bytes + bytes.substr(0, bytes.find('\n') + 1));
    int asked = 0;
    Storage::stopReadingWhen([&] { return ++asked > 1; });
    const BreakHistory started = Storage(temp.path()).loadHistory(berlin);
    Storage::stopReadingWhen({});
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(started.empty());
    EXPECT_FALSE(std::filesystem::exists(temp / Storage::historyDaysFileName));
    EXPECT_EQ(Storage(temp.path()).loadHistory(berlin).size(), 60000u);
}

// A summary larger than any its history could give is refused from its size:
// the start reads the history as though there were none, and not a byte of
// the summary, which would cost seconds and hundreds of megabytes to parse.
// A summary the app writes, a record a day and each with its growth, stays
// well inside the bound.
TEST(HistoryCache, AnOversizedSummaryIsRefusedUnread) {
    const Calendar berlin("Europe/Berlin", "de_DE");
    TempFolder temp;
    const auto summaryFile = temp / Storage::historyDaysFileName;
    std::string history;
    const Time first = *parseISO8601("2020-01-01T10:00:00Z");
    for (int i = 0; i < 1500; ++i) {
        BreakRecord r;
        r.id = Uuid::random();
        r.kind = i % 2 ? BreakKind::long_ : BreakKind::short_;
        r.outcome = BreakOutcome::completed;
        r.start = first + i * 86400.0 + 0.123456789 * i;
        r.end = r.start + 300.987654321;
        r.scheduledDuration = 300;
        history += *HistoryFile::encodeLine(r);
    }
    writeFile(temp / Storage::historyFileName, history);
    Storage(temp.path()).loadHistory(berlin);
    ASSERT_TRUE(std::filesystem::exists(summaryFile));
    const fileio::FileReader historyFile(temp / Storage::historyFileName);
    EXPECT_LT(std::filesystem::file_size(summaryFile) * 2, HistoryDaysFile::largestFor(historyFile))
        << "a summary the app writes: " << std::filesystem::file_size(summaryFile) << " bytes";

    // A filter of ids for eight million records (all bits clear), with the
    // checksum made anew: some 90 MB that only its size or a whole parse can
    // refuse.
    json::Json summary = keptSummary(temp.path());
    summary.erase("checksum");
    summary["ids"] = "";
    std::string body = json::dump(summary);
    const std::size_t ids = body.find("\"ids\":\"\"");
    ASSERT_NE(ids, std::string::npos);
    body.insert(ids + 7, std::string((std::size_t(8) << 23) / 3 * 4, 'A'));
    writeFile(summaryFile, "{\"checksum\":\"" + sha256Hex(body) + "\"," + body.substr(1));
    body = {};
    const std::uintmax_t oversized = std::filesystem::file_size(summaryFile);
    ASSERT_GT(oversized, 85u << 20);

    const auto before = bytesRead();
    TESTS_NEED(before.has_value(), "/proc/self/io (a Linux kernel with task I/O accounting)");
    const BreakHistory started = Storage(temp.path()).loadHistory(berlin);
    const std::uint64_t read = *bytesRead() - *before;
    EXPECT_LT(read, oversized / 10) << "the start read " << read << " bytes";
    EXPECT_EQ(started, BreakHistory(Storage(temp.path()).loadHistory(), berlin));
    EXPECT_EQ(started.size(), 1500u);
    // And a summary that fits takes its place.
    EXPECT_LT(std::filesystem::file_size(summaryFile), 1u << 20);
}
