#include "PlumiCore/Storage/HistoryDaysFile.hpp"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "PlumiCore/Foundation/JsonCoding.hpp"

namespace plumi::HistoryDaysFile {

namespace {

constexpr int formatVersion = 1;
constexpr std::size_t sampleLength = 4096;
constexpr std::uint64_t sampleCount = 64;

void mix(std::uint64_t& hash, std::string_view bytes) {
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3ull;  // FNV-1a
    }
}

json::Json daysJson(const DaySummaries& days) {
    json::Json out = json::Json::object();
    for (const auto& [key, day] : days) {
        out[key] = json::Json{{"completed", day.completed},    {"skipped", day.skipped},
                              {"endedEarly", day.endedEarly},  {"natural", day.natural},
                              {"awayTime", json::number(day.awayTime)}, {"restTime", json::number(day.restTime)}};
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

}  // namespace

std::optional<std::string> fingerprint(const fileio::FileReader& history, std::uint64_t length) {
    if (length > history.size()) return std::nullopt;
    std::uint64_t hash = 0xCBF29CE484222325ull;
    const auto take = [&](std::uint64_t from, std::uint64_t count) {
        const auto bytes = history.read(from, static_cast<std::size_t>(count));
        if (!bytes || bytes->size() != count) return false;
        mix(hash, *bytes);
        return true;
    };
    if (length <= sampleLength * sampleCount) {
        if (!take(0, length)) return std::nullopt;
    } else {
        // Evenly spread parts, the first and the last among them.
        const std::uint64_t last = length - sampleLength;
        for (std::uint64_t i = 0; i < sampleCount; ++i)
            if (!take(last * i / (sampleCount - 1), sampleLength)) return std::nullopt;
    }
    char text[40];
    std::snprintf(text, sizeof text, "%llu:%016llx", static_cast<unsigned long long>(length),
                  static_cast<unsigned long long>(hash));
    return std::string(text);
}

std::optional<std::string> encode(const Kept& kept, const fileio::FileReader& historyFile) {
    const auto print = fingerprint(historyFile, kept.length);
    if (!print) return std::nullopt;
    try {
        json::Json recent = json::Json::array();
        for (const auto& [high, low] : kept.recentIds) recent.push_back(json::Json::array({high, low}));
        const BreakHistory& history = kept.history;
        const json::Json out{{"version", formatVersion},
                             {"timeZone", history.calendar().timeZoneId()},
                             {"length", kept.length},
                             // The file as it was then: the same length with another
                             // time is a file rewritten in place.
                             {"fileLength", historyFile.size()},
                             {"modified", historyFile.modified()},
                             {"fingerprint", *print},
                             {"records", history.size()},
                             {"recentIds", std::move(recent)},
                             {"days", daysJson(history.summaries())},
                             {"growth", growthJson(history.growth())}};
        return json::dump(out);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<Kept> decode(const std::string& text, const fileio::FileReader& historyFile, const Calendar& calendar) {
    const auto parsed = json::parse(text);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const json::Json& in = *parsed;
    try {
        if (in.at("version").get<int>() != formatVersion) return std::nullopt;
        if (in.at("timeZone").get<std::string>() != calendar.timeZoneId()) return std::nullopt;
        const auto length = in.at("length").get<std::uint64_t>();
        if (length > historyFile.size()) return std::nullopt;
        if (in.at("fileLength").get<std::uint64_t>() == historyFile.size() &&
            in.at("modified").get<std::int64_t>() != historyFile.modified())
            return std::nullopt;
        if (fingerprint(historyFile, length) != in.at("fingerprint").get<std::string>()) return std::nullopt;

        DaySummaries days;
        for (const auto& [key, day] : in.at("days").items()) {
            DaySummary summary(key);
            summary.completed = day.at("completed").get<std::int64_t>();
            summary.skipped = day.at("skipped").get<std::int64_t>();
            summary.endedEarly = day.at("endedEarly").get<std::int64_t>();
            summary.natural = day.at("natural").get<std::int64_t>();
            summary.awayTime = day.at("awayTime").get<double>();
            summary.restTime = day.at("restTime").get<double>();
            days.emplace(key, summary);
        }
        BreakHistory::GrowthTimes growth;
        for (const auto& [key, list] : in.at("growth").items()) {
            std::vector<Time> times;
            for (const auto& t : list) times.push_back(Time{t.get<double>()});
            if (times.size() > BreakHistory::growthSteps || !std::is_sorted(times.begin(), times.end()))
                return std::nullopt;
            growth.emplace(key, std::move(times));
        }
        std::vector<HistoryFile::IdWords> recent;
        for (const auto& id : in.at("recentIds")) recent.emplace_back(id.at(0).get<std::uint64_t>(), id.at(1).get<std::uint64_t>());
        const auto records = in.at("records").get<std::uint64_t>();
        return Kept{BreakHistory(calendar, std::move(days), std::move(growth), static_cast<std::size_t>(records)),
                    length, std::move(recent)};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace plumi::HistoryDaysFile
