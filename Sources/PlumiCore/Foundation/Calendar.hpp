#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Foundation/TimeZoneRules.hpp"

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace plumi {

// A Gregorian calendar in one time zone and locale. Everything that asks
// "which day, which weekday, what hour" goes through one of these, so tests
// pin the zone, the locale and the first weekday. It reads the system's
// time-zone database itself: asking it the day costs no ICU data, which only
// formatting (icuCalendar) loads.
//
// Wall-clock times that a daylight-saving change skips resolve to the next
// existing time; times that occur twice resolve to the first occurrence.
// Zones the database does not have (or malformed ids) keep UTC's offsets
// under the id "Etc/Unknown", as ICU has them.
class Calendar {
public:
    // Empty ids take the process's defaults (TZ / the system zone, LANG).
    // `firstWeekday` (1 = Sunday ... 7 = Saturday) overrides the locale's.
    explicit Calendar(const std::string& timeZoneId = "", const std::string& localeId = "",
                      std::optional<int> firstWeekday = std::nullopt);
    // The user's current calendar: system zone and locale.
    static Calendar current();

    Calendar(const Calendar& other);
    Calendar& operator=(const Calendar& other);
    Calendar(Calendar&&) noexcept;
    Calendar& operator=(Calendar&&) noexcept;
    ~Calendar();

    std::string timeZoneId() const;
    // The locale as asked for ("en_TH"), not the one ICU found data for
    // ("en"): the region carries the hour cycle and other preferences that
    // the language's data alone would lose.
    std::string localeId() const;
    int firstWeekday() const;  // 1 = Sunday ... 7 = Saturday

    struct Components {
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
        int weekday = 0;  // 1 = Sunday ... 7 = Saturday
    };
    Components components(Time t) const;
    int weekday(Time t) const { return components(t).weekday; }

    // First moment of the day of `t` (01:00 where midnight is skipped).
    Time startOfDay(Time t) const;
    bool isSameDay(Time a, Time b) const;
    // `t` moved by whole days, keeping the wall-clock time; nothing for a
    // moment that is not a number or a count past a million days.
    std::optional<Time> addingDays(Time t, std::int64_t days) const;
    std::optional<Time> addingMonths(Time t, std::int64_t months) const;
    // The day of `t` at the given wall-clock time.
    std::optional<Time> settingTime(Time t, int hour, int minute, int second) const;
    // A wall-clock date and time in this calendar.
    std::optional<Time> date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) const;

    struct Interval {
        Time start;
        Time end;  // exclusive
    };
    // The week (starting on the first weekday) and the month that contain `t`.
    std::optional<Interval> weekInterval(Time t) const;
    std::optional<Interval> monthInterval(Time t) const;

    // An ICU calendar of the same zone, locale and first weekday, set to `t`,
    // for formatting; callers get their own copy. Built on first use.
    std::unique_ptr<U_ICU_NAMESPACE::Calendar> icuCalendar(Time t) const;

private:
    struct IcuPrototype;
    std::int64_t wallMillisecondsInDay(double unixSeconds) const;
    double resolveLocal(std::int64_t localMilliseconds) const;

    std::string zoneId_;
    std::shared_ptr<const TimeZoneRules> zone_;  // never null
    bool fromDefault_ = false;                   // the process's zone, as ICU's default
    std::string localeId_;
    int firstWeekday_ = 1;
    // Shared by copies: the ICU calendar they would all build alike.
    std::shared_ptr<IcuPrototype> icu_;
};

}  // namespace plumi
