// Random and damaged bytes fed to every data file: the storage must not
// crash or hang, and must fall back to the defaults each file promises.

#include <gtest/gtest.h>

#include <bit>
#include <random>

#include "FileHelpers.hpp"
#include "HistoryCacheFixtures.hpp"
#include "PlumiCore/Storage/HistoryFile.hpp"
#include "PlumiCore/Settings/SettingsReading.hpp"
#include "PlumiCore/Storage/Storage.hpp"
#include "RecordFixtures.hpp"
#include "SampleValues.hpp"
#include "Support/TempFolder.hpp"
#include "PlumiCore/Foundation/JsonCoding.hpp"

using testsupport::TempFolder;

using namespace plumi;

namespace {

const std::string canonicalLine =
    "{\"end\":\"2026-01-05T10:00:20Z\",\"honestlyRested\":true,\"id\":\"AAAAAAAA-0000-4000-8000-000000000001\","
    "\"kind\":\"short\",\"outcome\":\"completed\",\"scheduledDuration\":20.5,\"snoozes\":2,"
    "\"start\":\"2026-01-05T10:00:00Z\"}";

// Fragments that make JSON readers take their rarer paths.
const std::vector<std::string> spice = {
    "\\u0041",
    "\\\"",
    "\\n",
    "\"",
    "{",
    "}",
    "[",
    "]",
    ",",
    ":",
    " ",
    "\t",
    "\r",
    "\n",
    "\x00",
    "\xC3\xA9",
    "\xFF",
    "\xEF\xBB\xBF",
    "-0",
    "1e2",
    "01",
    "20.0",
    "1e400",
    "-1",
    "18446744073709551616",
    "9223372036854775808",
    "null",
    "true",
    "false",
    "0.1",
    "\"id\":\"BBBBBBBB-0000-4000-8000-000000000002\",",
    "\"extra\":[1,{}],",
    "\"snoozes\":3,",
    "2026-01-05T10:00:00.5Z",
    "+01:00",
    "NaN",
    "Infinity",
};

// Damaged variants of `base`: truncations, byte flips, inserted fragments.
std::string damage(const std::string& base, std::mt19937& random) {
    std::string s = base;
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < edits; ++i) {
        const std::size_t at = s.empty() ? 0 : random() % (s.size() + 1);
        switch (random() % 4) {
            case 0: s.resize(at); break;
            case 1:
                if (at < s.size()) s[at] = static_cast<char>(random() % 256);
                break;
            case 2: s.insert(at, spice[random() % spice.size()]); break;
            case 3:
                if (at < s.size()) s.erase(at, 1 + random() % 8);
                break;
        }
    }
    return s;
}

std::string randomBytes(std::mt19937& random) {
    std::string s(random() % 300, '\0');
    for (auto& c : s) c = static_cast<char>(random() % 256);
    return s;
}

// A few hundred inputs built from a well-formed document: random bytes,
// damaged copies, and the document cut at every length up to its end.
std::vector<std::string> inputs(const std::string& document, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::string> out = {"",
                                    "{}",
                                    "[]",
                                    "null",
                                    "0",
                                    std::string(100000, '['),
                                    std::string(50000, '[') + std::string(50000, ']'),
                                    std::string(3, '\0')};
    // Deep nesting under every key of the document.
    if (const auto parsed = json::parse(document); parsed && parsed->is_object()) {
        for (const auto& [key, value] : parsed->items()) {
            std::string deep = "{\"" + key + "\":" + std::string(20000, '[') + std::string(20000, ']') + "}";
            out.push_back(deep);
        }
    }
    for (std::size_t n = 0; n < document.size(); n += 1 + document.size() / 120) out.push_back(document.substr(0, n));
    for (int i = 0; i < 100; ++i) out.push_back(randomBytes(random));
    for (int i = 0; i < 300; ++i) out.push_back(damage(document, random));
    return out;
}

// Lines of the right shape with edge-case values, keys in any order and
// spaces between tokens: many of these are read by both readers.
std::string variantLine(std::mt19937& random) {
    const auto pick = [&](const std::vector<std::string>& options) { return options[random() % options.size()]; };
    const auto space = [&] { return pick({"", "", "", " ", "\t", " \r "}); };
    // Mostly well-formed values, sometimes an odd one.
    const auto value = [&](const std::vector<std::string>& good, const std::vector<std::string>& odd) {
        return random() % 8 == 0 ? pick(odd) : pick(good);
    };
    std::vector<std::pair<std::string, std::string>> members = {
        {"id", value({"\"AAAAAAAA-0000-4000-8000-000000000001\"", "\"aaaaaaaa-0000-4000-8000-00000000000f\""},
                     {"\"AAAAAAAA-0000-4000-8000-00000000001\"", "\"AAAAAAAA00000-4000-8000-000000000001\"", "17"})},
        {"kind",
         value({"\"short\"", "\"long\"", "\"custom\"", "\"natural\""}, {"\"Short\"", "\"\\u0073hort\"", "\"\""})},
        {"outcome", value({"\"completed\"", "\"skipped\"", "\"endedEarly\""}, {"\"ended\"", "null"})},
        {"start", value({"\"2026-01-05T10:00:00Z\"", "\"2026-01-05T10:00:00+01:00\"", "\"2024-02-29T23:59:60Z\"",
                         "\"2026-01-05t10:00:00z\""},
                        {"\"2026-01-05T10:00:00.5Z\"", "\"2026-02-30T10:00:00Z\""})},
        {"end", value({"\"2026-01-05T10:00:20Z\"", "\"2026-01-05T09:00:00-05:30\""}, {"\"2026-01-05 10:00:20Z\""})},
        {"scheduledDuration",
         value({"20", "0", "20.5", "0.1", "20.0", "123456789012345", "0.30000000000000004",
                "179769313486231.57000000000000000000000000000000000000000001", "9007199254740993"},
               {"1e2", "-0", "-20", "01", "1234567890123456", "1.7976931348623157e308", "4.9e-324", "\"20\"", "true"})},
        {"snoozes", value({"0", "2", "999999999999999"},
                          {"3.0", "-1", "9223372036854775807", "9223372036854775808", "1e1", "00", "null"})},
    };
    switch (random() % 5) {
        case 0: members.push_back({"honestlyRested", pick({"true", "false", "null", "1", "\"true\""})}); break;
        case 1: members.push_back({"extra", pick({"1", "[]", "{\"a\":null}"})}); break;
        case 2: members.push_back({pick({"kind", "snoozes"}), pick({"\"long\"", "5"})}); break;  // duplicate key
        default: break;
    }
    if (random() % 6 == 0) members.erase(members.begin() + static_cast<long>(random() % members.size()));
    std::shuffle(members.begin(), members.end(), random);
    std::string line = space() + "{";
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (i > 0) line += space() + "," + space();
        line += "\"" + members[i].first + "\"" + space() + ":" + space() + members[i].second;
    }
    return line + space() + "}" + space();
}

bool sameBits(const BreakRecord& a, const BreakRecord& b) {
    return a == b &&
           std::bit_cast<std::uint64_t>(a.scheduledDuration) == std::bit_cast<std::uint64_t>(b.scheduledDuration) &&
           std::bit_cast<std::uint64_t>(a.start.sinceReference) ==
               std::bit_cast<std::uint64_t>(b.start.sinceReference) &&
           std::bit_cast<std::uint64_t>(a.end.sinceReference) == std::bit_cast<std::uint64_t>(b.end.sinceReference);
}

}  // namespace

// The quick history reader may read fewer lines than the full JSON reader,
// never other records.
TEST(Fuzz, QuickHistoryReaderAgreesWithTheFullReader) {
    int readQuickly = 0;
    std::mt19937 random(3);
    auto lines = inputs(canonicalLine, 1);
    for (int i = 0; i < 3000; ++i) lines.push_back(variantLine(random));
    for (const auto& line : lines) {
        const auto quick = HistoryFile::decodePlainLine(line);
        const json::Json object = json::Json::parse(line.begin(), line.end(), nullptr, false);
        const auto full = object.is_discarded() ? std::nullopt : BreakRecord::fromJson(object);
        if (quick) {
            ++readQuickly;
            ASSERT_TRUE(full.has_value()) << line;
            EXPECT_TRUE(sameBits(*quick, *full)) << line;
        }
        EXPECT_EQ(HistoryFile::decodeLine(line), full) << line;
    }
    EXPECT_GT(readQuickly, 100);
    EXPECT_TRUE(HistoryFile::decodePlainLine(canonicalLine).has_value());
}

TEST(Fuzz, DamagedHistoryLinesAreSkipped) {
    const std::string good = canonicalLine;
    for (const auto& bytes : inputs(canonicalLine, 2)) {
        TempFolder temp;
        // The damaged line between two good ones: each good record loads.
        const std::string other = std::string(canonicalLine).replace(canonicalLine.find("AAAAAAAA"), 8, "BBBBBBBB");
        std::string withoutNewlines = bytes;
        std::replace(withoutNewlines.begin(), withoutNewlines.end(), '\n', ' ');
        writeFile(temp / "history.jsonl", good + "\n" + withoutNewlines + "\n" + other + "\n");
        Storage storage(temp.path());
        const auto history = storage.loadHistory();
        ASSERT_GE(history.size(), 1u);
        ASSERT_LE(history.size(), 3u);
        EXPECT_TRUE(std::any_of(history.begin(), history.end(),
                                [](const BreakRecord& r) { return r.id.text().starts_with("BBBBBBBB"); }));

        // Whole files of damage load without trouble, and appending still works.
        writeFile(temp / "history.jsonl", bytes);
        const auto before = storage.loadHistory().size();
        storage.append(record(idC, "2030-01-01T00:00:00Z", 20));
        const auto after = storage.loadHistory();
        ASSERT_EQ(after.size(), before + 1) << bytes;
        EXPECT_EQ(after.back().id.text(), idC);
    }
}

namespace {

bool decodesAsObject(const std::string& bytes) {
    const auto parsed = json::parse(bytes);
    return parsed && parsed->is_object();
}

bool keptCopyExists(const std::filesystem::path& file) {
    return !keptCopies(file.parent_path(), file.filename().string()).empty();
}

}  // namespace

// Settings: bytes that are no JSON object give the defaults; an object goes
// through the tolerant decoder, key by key. Bytes that give no settings of
// their own (no object) or hold a value of the wrong form (which costs that
// setting) are kept aside on saving; anything else is read, so nothing is lost.
TEST(Fuzz, DamagedSettingsFiles) {
    PlumiSettings custom = PlumiSettings::defaults();
    custom.volume = 0.25;
    int index = 0;
    for (const auto& bytes : inputs(custom.encode(), 4)) {
        TempFolder temp;
        writeFile(temp / "settings.json", bytes);
        Storage storage(temp.path());
        const PlumiSettings loaded = storage.loadSettings();
        const bool object = decodesAsObject(bytes);
        if (!object) EXPECT_EQ(loaded, PlumiSettings::defaults()) << bytes;
        else EXPECT_EQ(loaded, PlumiSettings::decode(bytes)) << bytes;
        if (index++ % 4 == 0) {  // saving is slower; a share of the inputs is plenty
            const bool givesNothing = !PlumiSettings::decodeStored(bytes).has_value();
            if (givesNothing) {
                EXPECT_EQ(loaded, PlumiSettings::defaults()) << bytes;
            }
            EXPECT_TRUE(object || givesNothing) << bytes;
            // A value that could not be read costs that setting alone, and
            // the file is kept aside like one that gives nothing.
            const auto reading = SettingsReading::read(bytes);
            const bool keptAside = !reading || !reading->reset.empty();
            storage.save(loaded);
            EXPECT_EQ(keptCopyExists(temp / "settings.json"), keptAside) << bytes;
            EXPECT_EQ(Storage(temp.path()).loadSettings(), loaded) << bytes;
        }
    }
}

// The mascot life: anything that does not decode gives a fresh life and is
// kept aside on saving.
TEST(Fuzz, DamagedLifeFiles) {
    int index = 0;
    for (const auto& bytes : inputs(json::dump(sampleLife().toJson()), 5)) {
        TempFolder temp;
        writeFile(temp / "plumi.json", bytes);
        Storage storage(temp.path());
        const PlumiLife loaded = storage.loadLife();
        const auto parsed = json::parse(bytes);
        const auto decoded = parsed ? PlumiLife::fromJson(*parsed) : std::nullopt;
        EXPECT_EQ(loaded, decoded.value_or(PlumiLife::fresh())) << bytes;
        if (index++ % 4 == 0) {
            storage.save(loaded);
            EXPECT_EQ(keptCopyExists(temp / "plumi.json"), !decoded.has_value()) << bytes;
            EXPECT_EQ(Storage(temp.path()).loadLife(), loaded) << bytes;
        }
    }
}

// The engine file: anything that does not decode gives no snapshot.
TEST(Fuzz, DamagedEngineFiles) {
    TempFolder temp;
    for (const auto& bytes : inputs(json::dump(sampleSnapshot().toJson()), 6)) {
        writeFile(temp / "engine.json", bytes);
        const auto parsed = json::parse(bytes);
        const auto decoded = parsed ? EngineSnapshot::fromJson(*parsed) : std::nullopt;
        EXPECT_EQ(Storage(temp.path()).loadSnapshot(), decoded) << bytes;
    }
}

// The history reader with its kept day summary beside it: whatever a step
// does to the history (lines added, old lines again, edits in place,
// damage, a shorter file) or to the summary (damage, a value changed), the
// next start gives what reading every record gives.
TEST(Fuzz, HistoryWithItsDaySummaryReadsAsEveryRecordReads) {
    const Calendar berlin("Europe/Berlin", "de_DE");
    std::mt19937 random(11);
    TempFolder temp;
    const auto historyPath = temp / Storage::historyFileName;
    const auto daysPath = temp / Storage::historyDaysFileName;
    writeFile(historyPath, historycache::lines(700, 0));
    const auto lineStarts = [](const std::string& bytes) {
        std::vector<std::size_t> starts{0};
        for (std::size_t at = bytes.find('\n'); at != std::string::npos && at + 1 < bytes.size();
             at = bytes.find('\n', at + 1))
            starts.push_back(at + 1);
        return starts;
    };
    for (int step = 0; step < 120; ++step) {
        std::string bytes = readFile(historyPath);
        const auto starts = lineStarts(bytes);
        const std::size_t some = starts[random() % starts.size()];
        std::string action;
        switch (random() % 8) {
            case 0:
                action = "new lines";
                bytes += historycache::lines(1 + int(random() % 500), step);
                break;
            case 1: {
                action = "old lines again";
                const std::size_t end = bytes.find('\n', some);
                bytes += bytes.substr(some, end == std::string::npos ? std::string::npos : end + 1 - some);
                break;
            }
            case 2:
                action = "a byte changed in place";
                if (!bytes.empty()) bytes[random() % bytes.size()] = "0123456789\"{}:"[random() % 14];
                break;
            case 3:
                action = "damage";
                bytes = damage(bytes, random);
                break;
            case 4:
                action = "cut short";
                bytes.resize(some + random() % 40);
                break;
            case 5:
                action = "an unfinished line";
                bytes += historycache::lines(1, step).substr(0, 10 + random() % 200);
                break;
            case 6:
                action = "the summary damaged";
                if (std::filesystem::exists(daysPath)) writeFile(daysPath, damage(readFile(daysPath), random));
                break;
            default: {
                action = "a value of the summary changed";
                auto summary = std::filesystem::exists(daysPath) ? json::parse(readFile(daysPath)) : std::nullopt;
                if (!summary || !summary->is_object()) break;
                const char* keys[] = {"records", "uncounted", "length"};
                json::Json& value = (*summary)[keys[random() % 3]];
                if (value.is_number_unsigned()) value = value.get<std::uint64_t>() + 1 - random() % 3;
                writeFile(daysPath, json::dump(*summary));
                break;
            }
        }
        if (bytes.size() < 20000) bytes += historycache::lines(200, step);
        writeFile(historyPath, bytes);
        const auto got = historycache::recount(temp.path(), berlin);
        ASSERT_EQ(got.started, got.whole) << "step " << step << ": " << action;
    }
}
