#include "PlumiCore/Mascot/PlumiLife.hpp"

#include <algorithm>
#include <limits>

#include "PlumiCore/Foundation/TextLength.hpp"
#include "PlumiCore/Mascot/DayKey.hpp"
#include "PlumiCore/Foundation/JsonCoding.hpp"

namespace plumi {

namespace {

// Counts only grow by one; saturate instead of overflowing on a forged file.
std::int64_t incremented(std::int64_t count) {
    return count == std::numeric_limits<std::int64_t>::max() ? count : count + 1;
}

std::optional<std::vector<std::string>> optionalStrings(const json::Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return std::nullopt;
    if (!it->is_array()) throw json::DecodeError(std::string(key) + " is not a list");
    std::vector<std::string> out;
    out.reserve(it->size());
    for (const json::Json& element : *it) out.push_back(json::asString(element));
    return out;
}

}  // namespace

PlumiDay PlumiLife::record(const BreakRecord& record, const Calendar& calendar) {
    return this->record(record, calendar, systemRandomIndex());
}

PlumiDay PlumiLife::record(const BreakRecord& record, const Calendar& calendar, const RandomIndex& random) {
    PlumiDay day = today(record.end, calendar, random);
    if (record.earnsGrowth(calendar)) {
        day.rests = incremented(day.rests);
    } else if (record.outcome == BreakOutcome::skipped) {
        day.skips = incremented(day.skips);
    }
    days.insert_or_assign(day.day, day);
    return day;
}

void PlumiLife::revokeRest(Time date, const Calendar& calendar) {
    const auto it = days.find(DayKey::string(date, calendar));
    if (it != days.end() && it->second.rests >= 1) it->second.rests -= 1;
}

std::vector<PlumiDay> PlumiLife::daysInMonthOf(Time date, const Calendar& calendar) const {
    const std::string month = DayKey::string(date, calendar).substr(0, 7);
    std::vector<PlumiDay> out;
    for (const auto& [key, day] : days)
        if (day.day.starts_with(month)) out.push_back(day);
    std::stable_sort(out.begin(), out.end(), [](const PlumiDay& a, const PlumiDay& b) { return a.day < b.day; });
    return out;
}

std::int64_t PlumiLife::currentStreak(Time now, const Calendar& calendar, const WorkdayPredicate& isWorkday) const {
    const auto stored = [&](const std::string& key) -> const PlumiDay* {
        const auto it = days.find(key);
        return it == days.end() ? nullptr : &it->second;
    };

    std::optional<Time> day = now;
    if (const PlumiDay* first = stored(DayKey::string(now, calendar)); !first || first->rests == 0)
        day = calendar.addingDays(now, -1);

    // Each step back lands on a stored day or on one of the few empty days
    // tolerated before the next, so the days held bound the walk; and where
    // the calendar can go back no further, the same day comes again and the
    // walk ends there.
    std::int64_t stepsLeft = static_cast<std::int64_t>(days.size() + 1) * (streakGapDays + 1);
    std::string previous;
    std::int64_t streak = 0;
    std::int64_t gap = 0;
    while (day && stepsLeft-- > 0) {
        std::string key = DayKey::string(*day, calendar);
        if (key == previous) break;
        const PlumiDay* plumi = stored(key);
        previous = std::move(key);
        if (plumi && plumi->rests >= 1) {
            streak += 1;
            gap = 0;
        } else if (plumi && plumi->skips >= 1 && (!isWorkday || isWorkday(*day))) {
            break;
        } else {
            if (gap == streakGapDays) break;
            gap += 1;
        }
        day = calendar.addingDays(*day, -1);
    }
    return streak;
}

json::Json PlumiLife::toJson() const {
    json::Json out = json::Json::object();
    json::Json dayObjects = json::Json::object();
    for (const auto& [key, day] : days) dayObjects[key] = day.toJson();
    out["days"] = std::move(dayObjects);
    out["name"] = name;
    if (announcedRecaps) out["announcedRecaps"] = *announcedRecaps;
    if (seenRecaps) out["seenRecaps"] = *seenRecaps;
    if (greetedDay) out["greetedDay"] = *greetedDay;
    if (welcomed) out["welcomed"] = *welcomed;
    return out;
}

std::optional<PlumiLife> PlumiLife::fromJson(const json::Json& value) {
    if (!value.is_object()) return std::nullopt;
    try {
        PlumiLife life;
        const json::Json& dayObjects = json::requireKey(value, "days");
        if (!dayObjects.is_object()) return std::nullopt;
        for (const auto& [key, object] : dayObjects.items()) {
            // The fallback traits of a day are seeded by the path of keys that
            // leads to them, so they stay the same on every read.
            auto day = PlumiDay::fromJson(object, "days" + key);
            if (!day) return std::nullopt;
            life.days.insert_or_assign(key, std::move(*day));
        }
        // A hand-edited name of any length is cut to one that fits.
        life.name = cappedName(json::requireString(value, "name"));
        life.announcedRecaps = optionalStrings(value, "announcedRecaps");
        life.seenRecaps = optionalStrings(value, "seenRecaps");
        life.greetedDay = json::optionalString(value, "greetedDay");
        life.welcomed = json::optionalBool(value, "welcomed");
        return life;
    } catch (const json::DecodeError&) {
        return std::nullopt;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

std::string PlumiLife::cappedName(std::string_view name) { return cappedCharacters(name, longestName); }

}  // namespace plumi
