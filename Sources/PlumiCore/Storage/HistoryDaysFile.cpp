#include "PlumiCore/Storage/HistoryDaysFile.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string_view>

#include "PlumiCore/Foundation/JsonCoding.hpp"
#include "PlumiCore/Foundation/Sha256.hpp"
#include "PlumiCore/Foundation/Verify.hpp"
#include "PlumiCore/Mascot/DayKey.hpp"

namespace plumi::HistoryDaysFile {

namespace {

constexpr int formatVersion = 2;
constexpr std::size_t scanPart = 4 << 20;
// Far beyond the span of any record's start and end (some 12,000 years).
constexpr double longestSpan = 4e11;

std::uint64_t mixWord(std::uint64_t hash, std::uint64_t word) {
    hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
    return hash ^ (hash >> 29);
}

json::Json daysJson(const DaySummaries& days) {
    json::Json out = json::Json::object();
    for (const auto& [key, day] : days) {
        out[key] = json::Json{{"completed", day.completed},
                              {"skipped", day.skipped},
                              {"endedEarly", day.endedEarly},
                              {"natural", day.natural},
                              {"awayTime", json::number(day.awayTime)},
                              {"restTime", json::number(day.restTime)}};
    }
    return out;
}

json::Json growthJson(const BreakHistory::GrowthTimes& growth) {
    json::Json out = json::Json::object();
    for (const auto& [key, times] : growth) {
        json::Json list = json::Json::array();
        for (const Time t : times) list.push_back(json::number(t.sinceReference));
        out[key] = std::move(list);
    }
    return out;
}

// A count of at most `most`, written as a plain integer.
std::optional<std::uint64_t> count(const json::Json& value, std::uint64_t most) {
    if (!value.is_number_unsigned()) return std::nullopt;
    const auto n = value.get<std::uint64_t>();
    if (n > most) return std::nullopt;
    return n;
}

std::optional<double> seconds(const json::Json& value) {
    if (!value.is_number()) return std::nullopt;
    const auto s = value.get<double>();
    if (!std::isfinite(s)) return std::nullopt;
    return s;
}

// A real date of `calendar` as a day key writes it, and nothing else: no
// path, no empty text, no 31st of February.
bool isDayKey(const std::string& key, const Calendar& calendar) {
    if (key.size() != 10) return false;
    const auto date = DayKey::date(key, calendar);
    return date && DayKey::string(*date, calendar) == key;
}

// Records that count towards no day (long times away): the history's
// records less a recount of its days. Each record counts on one day at
// most, so days adding up to more would be kept as breaks that never were.
std::uint64_t uncounted(const BreakHistory& history) {
    std::uint64_t counted = 0;
    for (const auto& [key, day] : history.summaries())
        counted += std::uint64_t(day.completed + day.skipped + day.endedEarly + day.natural);
    PLUMI_VERIFY(counted <= history.size());
    return history.size() - counted;
}

// The days, each with at least one record behind it, and all of them
// together with `records` less `uncounted`.
std::optional<DaySummaries> readDays(const json::Json& in, std::uint64_t records, std::uint64_t uncounted,
                                     const Calendar& calendar) {
    if (!in.is_object() || in.size() > records) return std::nullopt;
    DaySummaries days;
    std::uint64_t counted = 0;
    for (const auto& [key, day] : in.items()) {
        if (!day.is_object() || !isDayKey(key, calendar)) return std::nullopt;
        const auto completed = count(day.at("completed"), records);
        const auto skipped = count(day.at("skipped"), records);
        const auto endedEarly = count(day.at("endedEarly"), records);
        const auto natural = count(day.at("natural"), records);
        const auto away = seconds(day.at("awayTime"));
        const auto rest = seconds(day.at("restTime"));
        if (!completed || !skipped || !endedEarly || !natural || !away || !rest) return std::nullopt;
        const std::uint64_t inDay = *completed + *skipped + *endedEarly + *natural;
        counted += inDay;
        if (inDay == 0 || counted > records) return std::nullopt;
        // Each time away counts less than four hours on its day; rest is
        // never below 0.
        const double rested = double(*completed + *endedEarly);
        if (*away > double(*natural) * DaySummary::longestAway || *away < -double(*natural) * longestSpan)
            return std::nullopt;
        if (*rest < 0 || *rest > rested * longestSpan) return std::nullopt;
        DaySummary summary(key);
        summary.completed = std::int64_t(*completed);
        summary.skipped = std::int64_t(*skipped);
        summary.endedEarly = std::int64_t(*endedEarly);
        summary.natural = std::int64_t(*natural);
        summary.awayTime = *away;
        summary.restTime = *rest;
        days.emplace(key, std::move(summary));
    }
    if (counted + uncounted != records) return std::nullopt;
    return days;
}

// The ends of each day's growing breaks: at most a few, in order, each on its day.
std::optional<BreakHistory::GrowthTimes> readGrowth(const json::Json& in, std::uint64_t records,
                                                    const Calendar& calendar) {
    if (!in.is_object() || in.size() > records) return std::nullopt;
    BreakHistory::GrowthTimes growth;
    std::uint64_t counted = 0;
    for (const auto& [key, list] : in.items()) {
        if (!list.is_array() || list.empty() || list.size() > BreakHistory::growthSteps || !isDayKey(key, calendar))
            return std::nullopt;
        counted += list.size();
        if (counted > records) return std::nullopt;
        std::vector<Time> times;
        for (const auto& t : list) {
            const auto s = seconds(t);
            if (!s || std::abs(*s) > longestSpan || DayKey::string(Time{*s}, calendar) != key) return std::nullopt;
            times.push_back(Time{*s});
        }
        if (!std::is_sorted(times.begin(), times.end())) return std::nullopt;
        growth.emplace(key, std::move(times));
    }
    return growth;
}

}  // namespace

namespace {

// The checksum leads the object (its key sorts first) and covers the text of
// everything else: the same object without it.
constexpr std::string_view checksumStart = "{\"checksum\":\"";
constexpr std::size_t checksumDigits = 64;

std::string withChecksum(const std::string& body) {
    return std::string(checksumStart) + sha256Hex(body) + "\"," + body.substr(1);
}

bool checksumHolds(const std::string& text) {
    const std::size_t after = checksumStart.size() + checksumDigits;
    if (text.size() < after + 3 || text.compare(0, checksumStart.size(), checksumStart) != 0) return false;
    if (text[after] != '"' || text[after + 1] != ',') return false;
    const std::string body = "{" + text.substr(after + 2);
    return text.compare(checksumStart.size(), checksumDigits, sha256Hex(body)) == 0;
}

}  // namespace

std::optional<Prefix> prefix(const fileio::FileReader& history, std::uint64_t length) {
    if (length > history.size()) return std::nullopt;
    std::uint64_t hash = mixWord(0xCBF29CE484222325ull, length);
    Prefix result;
    std::string part;
    part.reserve(scanPart);
    for (std::uint64_t at = 0; at < length;) {
        part.clear();
        const auto want = std::size_t(std::min<std::uint64_t>(scanPart, length - at));
        if (!history.readAppending(at, want, part) || part.size() != want) return std::nullopt;
        at += want;
        // Whole words (the parts are whole words long but the last), then the odd bytes.
        std::size_t i = 0;
        for (; i + 8 <= part.size(); i += 8) {
            std::uint64_t word;
            std::memcpy(&word, part.data() + i, 8);
            hash = mixWord(hash, word);
        }
        for (; i < part.size(); ++i) hash = mixWord(hash, static_cast<unsigned char>(part[i]));
        result.lineFeeds += std::uint64_t(std::count(part.begin(), part.end(), '\n'));
        if (at == length) result.endsAtLineFeed = part.back() == '\n';
    }
    char text[40];
    std::snprintf(text, sizeof text, "%llu:%016llx", static_cast<unsigned long long>(length),
                  static_cast<unsigned long long>(hash));
    result.fingerprint = text;
    return result;
}

std::optional<std::string> encode(const Kept& kept, const fileio::FileReader& historyFile) {
    const auto scanned = prefix(historyFile, kept.length);
    if (!scanned || !scanned->endsAtLineFeed) return std::nullopt;
    try {
        const BreakHistory& history = kept.history;
        const json::Json out{{"version", formatVersion},
                             {"timeZone", history.calendar().timeZoneId()},
                             {"length", kept.length},
                             {"fingerprint", scanned->fingerprint},
                             {"records", history.size()},
                             {"uncounted", uncounted(history)},
                             {"ids", kept.ids.text()},
                             {"days", daysJson(history.summaries())},
                             {"growth", growthJson(history.growth())}};
        return withChecksum(json::dump(out));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::uint64_t largestFor(const fileio::FileReader& historyFile) {
    // A record's line holds at least its id, kind, outcome and two dates
    // (some 100 bytes); it adds at most a day, a growth time and a few
    // bytes of the id filter (under 200). The rest is the summary's frame
    // and the smallest filter.
    constexpr std::uint64_t frame = 64 << 10;
    constexpr std::uint64_t perHistoryByte = 4;
    return frame + perHistoryByte * historyFile.size();
}

std::optional<Kept> decode(const std::string& text, const fileio::FileReader& historyFile, const Calendar& calendar) {
    // Damaged or edited anywhere: read the whole history instead.
    if (!checksumHolds(text)) return std::nullopt;
    const auto parsed = json::parse(text);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const json::Json& in = *parsed;
    try {
        if (in.at("version") != formatVersion) return std::nullopt;
        if (in.at("timeZone") != calendar.timeZoneId()) return std::nullopt;
        const auto length = count(in.at("length"), historyFile.size());
        if (!length) return std::nullopt;
        const auto scanned = prefix(historyFile, *length);
        if (!scanned || !scanned->endsAtLineFeed || in.at("fingerprint") != scanned->fingerprint) return std::nullopt;
        // Each record is a line of its own.
        const auto records = count(in.at("records"), scanned->lineFeeds);
        if (!records) return std::nullopt;
        if (!in.at("ids").is_string()) return std::nullopt;
        auto ids = HistoryIdFilter::fromText(in.at("ids").get<std::string>());
        // Room for the records, and no more than a summary of them makes:
        // a huge filter would cost every start its reading.
        if (!ids || ids->capacity() < *records ||
            ids->capacity() > HistoryIdFilter::sizedFor(static_cast<std::size_t>(*records)).capacity())
            return std::nullopt;
        const auto notCounted = count(in.at("uncounted"), *records);
        if (!notCounted) return std::nullopt;
        auto days = readDays(in.at("days"), *records, *notCounted, calendar);
        auto growth = readGrowth(in.at("growth"), *records, calendar);
        if (!days || !growth) return std::nullopt;
        return Kept{BreakHistory(calendar, std::move(*days), std::move(*growth), static_cast<std::size_t>(*records)),
                    *length, std::move(*ids)};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace plumi::HistoryDaysFile
