// Work hours: one schedule per weekday, tested in the calendar passed in.

#include <algorithm>

#include "PlumiCore/Settings/PlumiSettings.hpp"

namespace plumi {

namespace {

std::int64_t minuteOfDay(const Calendar::Components& c) { return std::int64_t{c.hour} * 60 + c.minute; }

// The day of `day` at `minute` after midnight, second 0. A skipped wall time
// moves to the next existing one and a repeated one takes the first (the
// calendar's policies). Nothing for minutes outside one day: hand-edited files
// can hold any number.
std::optional<Time> atMinute(const Calendar& calendar, Time day, std::int64_t minute) {
    const std::int64_t hour = minute / 60, rest = minute % 60;
    if (hour < 0 || hour > 23 || rest < 0) return std::nullopt;
    return calendar.settingTime(day, static_cast<int>(hour), static_cast<int>(rest), 0);
}

}  // namespace

const DaySchedule* PlumiSettings::schedule(std::int64_t weekday) const {
    auto it = std::find_if(officeHours.begin(), officeHours.end(),
                           [weekday](const DaySchedule& day) { return day.weekday == weekday; });
    return it == officeHours.end() ? nullptr : &*it;
}

bool PlumiSettings::isWithinOfficeHours(Time moment, const Calendar& calendar) const {
    if (!officeHoursEnabled) return true;
    const Calendar::Components c = calendar.components(moment);
    const DaySchedule* day = schedule(c.weekday);
    if (!day || !day->enabled) return false;
    return day->contains(minuteOfDay(c));
}

std::optional<Time> PlumiSettings::officeHoursEnd(Time moment, const Calendar& calendar) const {
    if (!officeHoursEnabled) return std::nullopt;
    const DaySchedule* day = schedule(calendar.weekday(moment));
    // Hours across midnight or all day have no end today.
    if (!day || !day->enabled || !(day->startMinute < day->endMinute)) return std::nullopt;
    return atMinute(calendar, moment, day->endMinute);
}

std::optional<Time> PlumiSettings::nextOfficeHoursStart(Time moment, const Calendar& calendar) const {
    if (!officeHoursEnabled || officeHours.empty()) return std::nullopt;
    if (std::none_of(officeHours.begin(), officeHours.end(), [](const DaySchedule& d) { return d.enabled; }))
        return std::nullopt;

    const Time day0 = calendar.startOfDay(moment);
    std::vector<Time> candidates;
    for (std::int64_t i = 0; i <= 7; ++i) {
        const auto day = calendar.addingDays(day0, i);
        if (!day) continue;
        const DaySchedule* hours = schedule(calendar.weekday(*day));
        if (!hours || !hours->enabled) continue;
        if (auto start = atMinute(calendar, *day, hours->startMinute)) candidates.push_back(*start);
        // Hours that run across midnight (or all day) also begin at midnight.
        if (hours->startMinute >= hours->endMinute) candidates.push_back(*day);
    }

    std::optional<Time> earliest;
    for (const Time candidate : candidates) {
        if (!(candidate > moment)) continue;
        // A real beginning: the minute before lies outside the hours of its own weekday.
        const Calendar::Components before = calendar.components(candidate - 60);
        const DaySchedule* hours = schedule(before.weekday);
        const bool continues = hours && hours->enabled && hours->contains(minuteOfDay(before));
        if (continues) continue;
        if (!earliest || candidate < *earliest) earliest = candidate;
    }
    return earliest;
}

bool PlumiSettings::workdaysShareHours() const {
    auto first = std::find_if(officeHours.begin(), officeHours.end(), [](const DaySchedule& d) { return d.enabled; });
    if (first == officeHours.end()) return true;
    return std::all_of(officeHours.begin(), officeHours.end(), [&](const DaySchedule& d) {
        return !d.enabled || (d.startMinute == first->startMinute && d.endMinute == first->endMinute);
    });
}

void PlumiSettings::shareFirstWorkdayHours() {
    auto first = std::find_if(officeHours.begin(), officeHours.end(), [](const DaySchedule& d) { return d.enabled; });
    if (first == officeHours.end()) return;
    const std::int64_t start = first->startMinute, end = first->endMinute;
    for (DaySchedule& day : officeHours) {
        if (!day.enabled) continue;
        day.startMinute = start;
        day.endMinute = end;
    }
}

}  // namespace plumi
