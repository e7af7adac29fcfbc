/*
 * Tests the history file, which holds one JSON record to a line and grows by appends, and the day
 * summary kept beside it. Loading has two paths that must agree: one gives the records, the other
 * builds a BreakHistory for a calendar and may start from the summary. Small cases write lines by
 * hand and compare ids and outcomes. Large ones generate many lines, change the file or the
 * summary between loads, and compare the two paths with each other. Appends have to cope with torn
 * lines, links and folders in the way without harming what is there.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cmath>

#include "FileHelpers.hpp"
#include "PlumiCore/Storage/HistoryFile.hpp"
#include "PlumiCore/Storage/Storage.hpp"
#include "RecordFixtures.hpp"
#include "Support/TempFolder.hpp"

using testsupport::TempFolder;

using namespace plumi;

namespace {

// Writes one line in the stored key order, without the line feed. The start also serves as the
// end, so the record has no length. Text in extra goes between two keys and has to bring its own
// trailing comma.
std::string line(const char* id, const char* start, const char* kind = "short", const char* outcome = "completed",
                 const char* extra = "") {
    return std::string("{\"end\":\"") + start + "\"," + extra + "\"id\":\"" + id + "\",\"kind\":\"" + kind +
           "\",\"outcome\":\"" + outcome + "\",\"scheduledDuration\":20,\"snoozes\":0,\"start\":\"" + start + "\"}";
}

struct Loaded {
    std::string id;
    BreakOutcome outcome;
    friend bool operator==(const Loaded&, const Loaded&) = default;
};

std::vector<Loaded> summary(const std::vector<BreakRecord>& records) {
    std::vector<Loaded> out;
    for (const auto& r : records) out.push_back({r.id.text(), r.outcome});
    return out;
}

std::ostream& operator<<(std::ostream& os, const Loaded& l) {
    return os << l.id.substr(0, 1) << "/" << rawValue(l.outcome);
}

}  // namespace

TEST(StorageHistory, LoadsOneRecordPerIdInStartOrder) {
    using O = BreakOutcome;
    const std::string a = line(idA, "2026-01-05T10:00:00Z");
    const std::string b = line(idB, "2026-01-05T09:00:00Z");
    // Same id as A, later content, and a start equal to B's: it takes A's
    // place, which the stable sort keeps ahead of B.
    const std::string aLater = line(idA, "2026-01-05T09:00:00Z", "short", "skipped");
    const std::string c = line(idC, "2026-01-05T09:00:00Z");
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<Loaded> expected;
    };
    // A line that fails to decode costs only itself: the records around it still load, and an
    // incomplete line with a known id does not replace the good one. Ids compare by value, so the
    // lower-case id comes back in capitals. The last two cases put 5 << 20, or 5,242,880, bytes
    // without a line feed before and after a record that has to be found all the same.
    const std::vector<Case> cases = {
        {"empty file", "", {}},
        {"blank lines only", "\n\n\n", {}},
        {"A, B, broken, A' without final line feed",
         a + "\n" + b + "\n{\"id\": broken\n" + aLater,
         {{idA, O::skipped}, {idB, O::completed}}},
        {"sorted by start", a + "\n" + b + "\n", {{idB, O::completed}, {idA, O::completed}}},
        {"equal starts keep file order", b + "\n" + c + "\n", {{idB, O::completed}, {idC, O::completed}}},
        {"equal starts keep file order, reversed", c + "\n" + b + "\n", {{idC, O::completed}, {idB, O::completed}}},
        {"blank lines between records", "\n" + a + "\n\n\n" + b, {{idB, O::completed}, {idA, O::completed}}},
        {"carriage returns are whitespace", a + "\r\n" + b + "\r\n", {{idB, O::completed}, {idA, O::completed}}},
        {"an extra key loads",
         line(idA, "2026-01-05T10:00:00Z", "short", "completed", "\"mood\":\"sunny\","),
         {{idA, O::completed}}},
        {"lower-case id loads",
         line("aaaaaaaa-0000-4000-8000-000000000001", "2026-01-05T10:00:00Z"),
         {{idA, O::completed}}},
        {"unknown kind skipped", line(idA, "2026-01-05T10:00:00Z", "medium") + "\n" + b, {{idB, O::completed}}},
        {"capitalised kind skipped", line(idA, "2026-01-05T10:00:00Z", "Short") + "\n" + b, {{idB, O::completed}}},
        {"unknown outcome skipped",
         line(idA, "2026-01-05T10:00:00Z", "short", "abandoned") + "\n" + b,
         {{idB, O::completed}}},
        {"date with fractions skipped", line(idA, "2026-01-05T10:00:00.5Z") + "\n" + b, {{idB, O::completed}}},
        {"endedEarly read", line(idA, "2026-01-05T10:00:00Z", "long", "endedEarly"), {{idA, O::endedEarly}}},
        {"a later broken line does not undo a good one",
         a + "\n" + "{\"id\":\"" + idA + "\"}\n",
         {{idA, O::completed}}},
        {"not an object", "[1,2]\n42\n\"text\"\nnull\n" + a, {{idA, O::completed}}},
        {"megabytes without a line feed, then a record", std::string(5 << 20, '\0') + "\n" + a, {{idA, O::completed}}},
        {"a record, then megabytes without a line feed", a + "\n" + std::string(5 << 20, 'x'), {{idA, O::completed}}},
    };
    for (const auto& c : cases) {
        TempFolder temp;
        writeFile(temp / "history.jsonl", c.bytes);
        EXPECT_EQ(summary(Storage(temp.path()).loadHistory()), c.expected) << c.name;
        // The app's day-by-day reading keeps what the record reading keeps.
        const Calendar utc("UTC", "en_US");
        const BreakHistory kept = Storage(temp.path()).loadHistory(utc);
        EXPECT_EQ(kept, BreakHistory(Storage(temp.path()).loadHistory(), utc)) << c.name;
        // The size ties both paths to the expected list, since two loads that lost the same record
        // would still agree with each other.
        EXPECT_EQ(kept.size(), c.expected.size()) << c.name;
    }
}

TEST(StorageHistory, AppendCreatesThenExtendsTheFile) {
    TempFolder temp;
    Storage storage(temp.path());
    EXPECT_TRUE(storage.loadHistory().empty());

    auto first = record(idA, "2026-01-05T10:00:00Z", 20);
    first.honestlyRested = false;
    storage.append(first);
    EXPECT_EQ(readFile(temp / "history.jsonl"),
              "{\"end\":\"2026-01-05T10:00:20Z\",\"honestlyRested\":false,\"id\":\"" + std::string(idA) +
                  "\",\"kind\":\"short\",\"outcome\":\"completed\",\"scheduledDuration\":20,\"snoozes\":0,"
                  "\"start\":\"2026-01-05T10:00:00Z\"}\n");

    // Starts an hour before the first record but is appended after it, so the load has to put it
    // in front.
    const auto second = record(idB, "2026-01-05T09:00:00Z", 300, BreakKind::long_, BreakOutcome::skipped);
    storage.append(second);
    EXPECT_EQ(storage.loadHistory(), (std::vector<BreakRecord>{second, first}));
}

TEST(StorageHistory, AppendAfterATornLineKeepsTheNewRecord) {
    TempFolder temp;
    const std::string good = line(idA, "2026-01-05T10:00:00Z");
    // Half a record with no line feed, as a write cut short leaves it. Appending straight after it
    // would join both into one line that does not decode, and the new record would be lost too.
    const std::string torn = "{\"end\":\"2026-01-05T11:00:";
    writeFile(temp / "history.jsonl", good + "\n" + torn);
    Storage storage(temp.path());
    const auto next = record(idB, "2026-01-05T12:00:00Z", 20);
    storage.append(next);

    const auto history = storage.loadHistory();
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].id.text(), idA);
    EXPECT_EQ(history[1], next);
    // The torn line stays in the file, on its own line.
    EXPECT_EQ(readFile(temp / "history.jsonl").rfind(good + "\n" + torn + "\n{", 0), 0u);
}

TEST(StorageHistory, FractionsOfASecondAreDroppedOnWriting) {
    TempFolder temp;
    Storage storage(temp.path());
    auto r = record(idA, "2026-01-05T10:00:00Z", 20);
    // The start becomes 10:00:00.7 and the end 10:00:20.25; both are cut to the whole second on
    // writing. The duration is a plain number and keeps its half.
    r.start = r.start + 0.7;
    r.end = r.end + 0.25;
    r.scheduledDuration = 20.5;
    storage.append(r);

    const auto history = storage.loadHistory();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_NE(history[0], r);
    EXPECT_EQ(history[0].start, *parseISO8601("2026-01-05T10:00:00Z"));
    EXPECT_EQ(history[0].end, *parseISO8601("2026-01-05T10:00:20Z"));
    EXPECT_EQ(history[0].scheduledDuration, 20.5);
}

TEST(StorageHistory, ARecordThatCannotBeEncodedWritesNothing) {
    TempFolder temp;
    Storage storage(temp.path());
    auto bad = record(idA, "2026-01-05T10:00:00Z", 20);
    bad.scheduledDuration = std::nan("");
    storage.append(bad);
    // The encoding has to fail before the file is created, or an empty history would be left
    // behind.
    EXPECT_FALSE(std::filesystem::exists(temp / "history.jsonl"));

    storage.append(record(idB, "2026-01-05T10:00:00Z", 20));
    const std::string before = readFile(temp / "history.jsonl");
    bad.scheduledDuration = INFINITY;
    storage.append(bad);
    EXPECT_EQ(readFile(temp / "history.jsonl"), before);
}

// Whatever stands at history.jsonl, an append never puts a one-line file in
// its place.
TEST(StorageHistory, AnExistingHistoryIsNeverReplaced) {
    struct Case {
        const char* name;
        std::function<void(const TempFolder&)> prepare;
        std::function<void(const TempFolder&)> check;
    };
    // Each case puts something other than a plain file in the way, and its check looks at what was
    // there before. The dangling link is the subtle one: opening it for creation in the ordinary
    // way would make the target file.
    const Case cases[] = {
        {"a folder", [](const TempFolder& t) { std::filesystem::create_directories(t / "history.jsonl/keep"); },
         [](const TempFolder& t) { EXPECT_TRUE(std::filesystem::is_directory(t / "history.jsonl/keep")); }},
        {"a dangling link",
         [](const TempFolder& t) { std::filesystem::create_symlink(t / "elsewhere.jsonl", t / "history.jsonl"); },
         [](const TempFolder& t) {
             EXPECT_TRUE(std::filesystem::is_symlink(t / "history.jsonl"));
             EXPECT_FALSE(std::filesystem::exists(t / "elsewhere.jsonl"));
         }},
        {"a link to a history elsewhere",
         [](const TempFolder& t) {
             writeFile(t / "elsewhere.jsonl", line(idA, "2026-01-05T08:00:00Z") + "\n");
             std::filesystem::create_symlink(t / "elsewhere.jsonl", t / "history.jsonl");
         },
         // Never followed: the records would land in the link's target.
         [](const TempFolder& t) {
             EXPECT_TRUE(std::filesystem::is_symlink(t / "history.jsonl"));
             EXPECT_EQ(readFile(t / "elsewhere.jsonl"), line(idA, "2026-01-05T08:00:00Z") + "\n");
             EXPECT_TRUE(Storage(t.path()).loadHistory().empty());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        c.prepare(temp);
        Storage(temp.path()).append(record(idB, "2026-01-05T10:00:00Z", 20));
        c.check(temp);
    }
}

TEST(StorageHistory, AFolderThatCannotBeMadeDropsWritesQuietly) {
    TempFolder temp;
    writeFile(temp / "plain", "x");
    Storage storage(temp / "plain/Tamboro");
    storage.append(record(idA, "2026-01-05T10:00:00Z", 20));
    EXPECT_TRUE(storage.loadHistory().empty());
    EXPECT_FALSE(storage.hasSavedSettings());
    EXPECT_EQ(readFile(temp / "plain"), "x");
}

// A failed append is told, and its line goes with the next append that works.
TEST(StorageHistory, ALineThatCouldNotBeAppendedIsWrittenWithTheNext) {
    TempFolder temp;
    writeFile(temp / "elsewhere.jsonl", "");
    std::filesystem::create_symlink(temp / "elsewhere.jsonl", temp / "history.jsonl");
    Storage storage(temp.path());
    EXPECT_FALSE(storage.append(record(idA, "2026-01-05T10:00:00Z", 20)));
    // Opening a link with following turned off fails with ELOOP, so this value tells that the link
    // itself was refused.
    EXPECT_EQ(storage.writeError(), std::optional<int>(ELOOP));
    EXPECT_TRUE(storage.writeFailed(Storage::historyFileName));
    EXPECT_FALSE(storage.writeFailed(Storage::engineFileName));

    // With the link gone the next append can create the file. Both appends have to go through the
    // same Storage, as the waiting line is in neither file.
    std::filesystem::remove(temp / "history.jsonl");
    EXPECT_TRUE(storage.append(record(idB, "2026-01-05T11:00:00Z", 20)));
    EXPECT_EQ(storage.writeError(), std::nullopt);
    const auto history = storage.loadHistory();
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].id.text(), idA);
    EXPECT_EQ(history[1].id.text(), idB);
    EXPECT_EQ(readFile(temp / "elsewhere.jsonl"), "");
}

namespace {

// Many records over many days, of every kind and outcome.
std::string manyLines(int count, int seed) {
    static constexpr BreakKind kinds[] = {BreakKind::short_, BreakKind::long_, BreakKind::natural, BreakKind::custom};
    static constexpr BreakOutcome outcomes[] = {BreakOutcome::completed, BreakOutcome::skipped,
                                                BreakOutcome::endedEarly};
    std::string bytes;
    const Time first = *parseISO8601("2025-03-01T06:00:00Z");
    for (int i = 0; i < count; ++i) {
        BreakRecord r;
        r.id = Uuid::random();
        r.kind = kinds[(i + seed) % 4];
        // Four kinds and three outcomes share no factor, so each pairing comes up once in twelve
        // records.
        r.outcome = outcomes[(i * 7 + seed) % 3];
        r.start = first + (i + seed) * 3163.0;
        r.end = r.start + (r.kind == BreakKind::natural ? 600 + i % 900 : 20 + i % 300);
        r.scheduledDuration = 20;
        if (i % 5 == 0) r.honestlyRested = i % 2 == 0;
        bytes += *HistoryFile::encodeLine(r);
    }
    return bytes;
}

// The history as the app reads it at a start, and as every record reads.
void expectFaithful(const std::filesystem::path& folder, const Calendar& calendar, const char* step) {
    // A new Storage for each load means that only the files carry anything over from one step to
    // the next. The calendar load comes first because it must meet the summary as the step left
    // it; it also leaves a summary behind for the next step.
    const BreakHistory started = Storage(folder).loadHistory(calendar);
    EXPECT_EQ(started, BreakHistory(Storage(folder).loadHistory(), calendar)) << step;
    EXPECT_EQ(started.size(), Storage(folder).loadHistory().size()) << step;
}

}  // namespace

TEST(StorageHistory, AStartReadsTheDaySummaryAndOnlyTheLinesAddedSince) {
    const Calendar berlin("Europe/Berlin", "de_DE");
    TempFolder temp;
    const auto history = temp / Storage::historyFileName;
    const auto days = temp / Storage::historyDaysFileName;
    writeFile(history, manyLines(1500, 0));
    expectFaithful(temp.path(), berlin, "first start");
    ASSERT_TRUE(std::filesystem::exists(days));

    // Breaks of this run, then lines an older copy of the app added, the last unfinished.
    Storage(temp.path()).append(record(idA, "2027-06-01T10:00:00Z", 20));
    // 23:30 UTC is 01:30 on 2 June in Berlin summer time, so this break belongs to another day
    // than its UTC date says.
    Storage(temp.path()).append(record(idB, "2027-06-01T23:30:00Z", 300, BreakKind::long_));
    // Seed 5 places these records in the weeks already summed up, so they have to be added to
    // existing days and not just to new ones.
    std::string more = manyLines(900, 5);
    more.pop_back();
    writeFile(history, readFile(history) + more);
    expectFaithful(temp.path(), berlin, "lines added");
    expectFaithful(temp.path(), berlin, "again, from the summary the last start made");

    // A summary that no longer fits what it summed up is not used.
    const Calendar tokyo("Asia/Tokyo", "ja_JP");
    expectFaithful(temp.path(), tokyo, "days of another zone");
    expectFaithful(temp.path(), berlin, "back home");

    std::string edited = readFile(history);
    // The match has seven characters before the year, so middle is the year's first digit and
    // middle + 3 its last: 2025 turns into 2026.
    const std::size_t middle = edited.find("\"end\":\"2025-", edited.size() / 2) + 7;
    edited[middle + 3] = edited[middle + 3] == '5' ? '6' : '5';  // a year later, same length
    writeFile(history, edited);
    // The edit keeps the size, and two writes in quick succession could share a time stamp. Five
    // seconds more make the change visible in the modification time.
    std::filesystem::last_write_time(history, std::filesystem::last_write_time(history) + std::chrono::seconds(5));
    expectFaithful(temp.path(), berlin, "edited in place");

    edited.erase(edited.size() / 3, edited.find('\n', edited.size() / 3) - edited.size() / 3 + 1);
    // The ten added lines outweigh the cut, so the file is longer than before, just as after plain
    // appends. Growth alone must not count as proof that the earlier lines are the same.
    writeFile(history, edited + manyLines(10, 9));
    expectFaithful(temp.path(), berlin, "a line taken out, then more added");

    writeFile(history, manyLines(600, 3));
    expectFaithful(temp.path(), berlin, "a shorter history in its place");

    for (const char* broken : {"", "{}", "not json", "{\"version\":1,\"days\":[]}"}) {
        writeFile(days, broken);
        expectFaithful(temp.path(), berlin, broken);
    }
    // A repeated id replaces the earlier record, summary or not.
    const std::string repeated = readFile(history).substr(0, readFile(history).find('\n') + 1);
    writeFile(history, readFile(history) + repeated);
    expectFaithful(temp.path(), berlin, "a repeated line");

    // Ids alike in their first half, one repeated with the other between.
    const char* twin = "AAAAAAAA-0000-4000-9000-000000000001";
    // The two ids share AAAAAAAA-0000-4000 and differ from there on, 8000 against 9000. The third
    // line must replace the first and leave the one between alone, giving 602 records; matching on
    // the first half only would mix them up.
    writeFile(history, manyLines(600, 3) + *HistoryFile::encodeLine(record(idA, "2027-06-02T10:00:00Z", 20)) +
                           *HistoryFile::encodeLine(record(twin, "2027-06-02T11:00:00Z", 20)) +
                           *HistoryFile::encodeLine(
                               record(idA, "2027-06-02T10:00:00Z", 20, BreakKind::short_, BreakOutcome::skipped)));
    expectFaithful(temp.path(), berlin, "a repeated id beside one alike");
}

// Megabytes of lines are decoded in runs on several threads: the history
// comes out as one reader in file order gives it, whatever falls at the
// edge of a run.
TEST(StorageHistory, AHistoryOfMegabytesReadsAsOneReaderReadsIt) {
    const Calendar berlin("Europe/Berlin", "de_DE");
    TempFolder temp;
    const auto history = temp / Storage::historyFileName;
    std::string bytes = manyLines(12000, 1);
    ASSERT_GT(bytes.size(), 1u << 20);
    // Lines that do not decode and lines only the full reader reads, all over the file.
    for (std::size_t at = bytes.size() / 9; at < bytes.size(); at += bytes.size() / 9) {
        at = bytes.find('\n', at) + 1;
        const std::string id = Uuid::random().text();
        // The inserted records share one start time, so only their place in the file decides their
        // order in the history. That time falls among the generated ones, which run for about 439
        // days from March 2025.
        bytes.insert(at, "not json\n{\"id\":\"half a line\n" +
                             line(id.c_str(), "2026-01-05T10:00:00Z", "long", "skipped", "\"note\":\"by hand\",") +
                             "\n");
    }
    writeFile(history, bytes);
    expectFaithful(temp.path(), berlin, "first start");

    // The first line again at the end, a later outcome: it replaces the first.
    std::string first = bytes.substr(0, bytes.find('\n') + 1);
    const std::size_t outcome = first.find("\"outcome\":\"") + 11;
    first.replace(outcome, first.find('"', outcome) - outcome, "skipped");
    writeFile(history, bytes + first);
    // Without the summary the next load has to go through all the lines again, so it meets both
    // lines of the repeated id in one reading, with megabytes between them.
    std::filesystem::remove(temp / Storage::historyDaysFileName);
    expectFaithful(temp.path(), berlin, "the first id again at the end");
}
