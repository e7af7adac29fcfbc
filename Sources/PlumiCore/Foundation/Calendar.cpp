/*
 * Does calendar arithmetic for one time zone, locale and first weekday. A moment becomes local
 * time by adding the zone's offset; CivilDate splits that into a date and a time of day, and
 * resolveLocal brings local milliseconds back to a moment. The day, month and date methods build
 * on these two directions, except addingDays, which moves by elapsed days and then corrects for a
 * changed offset. An ICU calendar is built only when icuCalendar is first called.
 */
#include "PlumiCore/Foundation/Calendar.hpp"

#include <algorithm>
#include <cmath>
#include <mutex>

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include "PlumiCore/Foundation/CivilDate.hpp"
#include "PlumiCore/Foundation/FirstWeekday.hpp"
#include "PlumiCore/Foundation/TimeZoneCatalog.hpp"

namespace plumi {

namespace {

constexpr std::int64_t msPerDay = CivilDate::secondsPerDay * 1000;
// The range ICU's calendar clamps moments to, in seconds since 1970, kept so
// that moments far out behave as they always have.
constexpr double earliestMoment = -184303902528000.0;
constexpr double latestMoment = 183882168921600.0;

double clampedToCalendar(double unixSeconds) { return std::clamp(unixSeconds, earliestMoment, latestMoment); }

// Rounds down, so that -0.5 gives -1 where a plain cast would give 0. Callers must rule out NaN
// and clamp first, since casting a value that does not fit is undefined.
std::int64_t floorSeconds(double unixSeconds) { return static_cast<std::int64_t>(std::floor(unixSeconds)); }

const std::shared_ptr<const TimeZoneRules>& unknownZoneRules() {
    static const auto rules = std::make_shared<const TimeZoneRules>(TimeZoneRules::fixed(0));
    return rules;
}

}  // namespace

// Copies of a Calendar share one prototype through icu_, so it is built at most once for all of
// them. It sits behind a pointer because a once_flag can be neither copied nor moved.
struct Calendar::IcuPrototype {
    std::once_flag built;
    std::unique_ptr<icu::Calendar> calendar;
};

// rules(zoneId_) reads a member set just before it, so zoneId_ must stay declared ahead of zone_
// in the class.
Calendar::Calendar(const std::string& timeZoneId, const std::string& localeId, std::optional<int> firstWeekday)
    : zoneId_(timeZoneId.empty() ? TimeZoneCatalog::defaultZone().id : timeZoneId),
      zone_(timeZoneId.empty() ? TimeZoneCatalog::defaultZone().rules : TimeZoneCatalog::rules(zoneId_)),
      fromDefault_(timeZoneId.empty()),
      localeId_(localeId.empty() ? icu::Locale::getDefault().getName() : icu::Locale(localeId.c_str()).getName()),
      icu_(std::make_shared<IcuPrototype>()) {
    // A zone id without rules becomes the unknown zone at offset 0, so zone_ is set from here on
    // and the methods use it unchecked.
    if (!zone_) {
        zoneId_ = TimeZoneCatalog::unknownId;
        zone_ = unknownZoneRules();
    }
    // Days count from 1 for Sunday, as in ICU. A value outside 1 to 7, such as 0, is treated like
    // none given and the locale decides.
    firstWeekday_ = firstWeekday && *firstWeekday >= 1 && *firstWeekday <= 7 ? *firstWeekday
                                                                             : FirstWeekday::ofLocale(localeId_);
}

Calendar Calendar::current() { return Calendar(); }

Calendar::Calendar(const Calendar& other) = default;
Calendar& Calendar::operator=(const Calendar& other) = default;
Calendar::Calendar(Calendar&&) noexcept = default;
Calendar& Calendar::operator=(Calendar&&) noexcept = default;
Calendar::~Calendar() = default;

std::string Calendar::timeZoneId() const { return zoneId_; }

std::string Calendar::localeId() const { return localeId_; }

int Calendar::firstWeekday() const { return firstWeekday_; }

std::unique_ptr<icu::Calendar> Calendar::icuCalendar(Time t) const {
    std::call_once(icu_->built, [this] {
        UErrorCode status = U_ZERO_ERROR;
        // The calendar takes ownership of the zone.
        auto cal = std::make_unique<icu::GregorianCalendar>(
            fromDefault_ ? icu::TimeZone::createDefault()
                         : icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zoneId_)),
            icu::Locale(localeId_.c_str()), status);
        // Falls back to GMT and the root locale, so there is still a calendar to clone.
        if (U_FAILURE(status)) {
            status = U_ZERO_ERROR;
            cal = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::getGMT()->clone(), icu::Locale::getRoot(),
                                                           status);
        }
        // Skipped times move to the next valid one, matching what resolveLocal does.
        cal->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
        cal->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
        cal->setFirstDayOfWeek(static_cast<UCalendarDaysOfWeek>(firstWeekday_));
        icu_->calendar = std::move(cal);
    });
    // Each caller gets its own clone, because setting the time changes the calendar and the
    // prototype is shared.
    std::unique_ptr<icu::Calendar> cal(icu_->calendar->clone());
    UErrorCode status = U_ZERO_ERROR;
    cal->setTime(t.unixSeconds() * 1000.0, status);
    return cal;
}

Calendar::Components Calendar::components(Time t) const {
    double seconds = t.unixSeconds();
    // NaN is read as the start of 1970, since it could not be cast to whole seconds.
    if (std::isnan(seconds)) seconds = 0;
    seconds = clampedToCalendar(seconds);
    const std::int64_t whole = floorSeconds(seconds);
    const std::int64_t local = whole + zone_->offsetAt(whole);
    // Floor division keeps the time of day from going negative before 1970: local second -1 is day
    // -1 with 86399 s in it, 23:59:59 on 31 December 1969.
    const std::int64_t days = CivilDate::floorDiv(local, CivilDate::secondsPerDay);
    const std::int64_t inDay = local - days * CivilDate::secondsPerDay;
    const CivilDate::Date date = CivilDate::civilFromDays(days);
    return {.year = static_cast<int>(date.year),
            .month = date.month,
            .day = date.day,
            .hour = static_cast<int>(inDay / 3600),
            .minute = static_cast<int>(inDay / 60 % 60),
            .second = static_cast<int>(inDay % 60),
            .weekday = CivilDate::weekdayOfDays(days)};
}

// Milliseconds since local midnight by the wall clock. At offset 0, 90061.5 s is 90061500 ms; less
// one day that leaves 3661500, or 01:01:01.5.
std::int64_t Calendar::wallMillisecondsInDay(double unixSeconds) const {
    const auto ms = static_cast<std::int64_t>(std::floor(unixSeconds * 1000));
    const std::int64_t local = ms + std::int64_t{zone_->offsetAt(CivilDate::floorDiv(ms, 1000))} * 1000;
    return local - CivilDate::floorDiv(local, msPerDay) * msPerDay;
}

double Calendar::resolveLocal(std::int64_t localMilliseconds) const {
    const std::int64_t local = CivilDate::floorDiv(localMilliseconds, 1000);
    // The result is checked by adding the offset back: a local time the clocks jumped over does
    // not come out the same.
    const std::int64_t utc = zone_->fromLocal(local);
    // A skipped time lands on the change itself, with no fraction left over.
    if (utc + zone_->offsetAt(utc) != local) return static_cast<double>(utc);
    return static_cast<double>(utc) + static_cast<double>(localMilliseconds - local * 1000) / 1000;
}

Time Calendar::startOfDay(Time t) const {
    // NaN is handed back as it is; components would otherwise turn it into a day in 1970.
    if (std::isnan(t.unixSeconds())) return t;
    const Components c = components(t);
    // Where the clocks skip midnight, the day starts at the change, so the result need not read
    // 00:00.
    return Time::fromUnix(resolveLocal(CivilDate::daysFromCivil(c.year, c.month, c.day) * msPerDay));
}

bool Calendar::isSameDay(Time a, Time b) const {
    const Components ca = components(a), cb = components(b);
    return ca.year == cb.year && ca.month == cb.month && ca.day == cb.day;
}

std::optional<Time> Calendar::addingDays(Time t, std::int64_t days) const {
    if (days > 1'000'000 || days < -1'000'000 || !std::isfinite(t.unixSeconds())) return std::nullopt;
    const double start = clampedToCalendar(t.unixSeconds());
    if (days == 0) return Time::fromUnix(start);
    // Elapsed days, then put back the wall-clock time a change of offset
    // moved, the way ICU's calendar adds days.
    const std::int32_t before = zone_->offsetAt(floorSeconds(start));
    const std::int64_t wallBefore = wallMillisecondsInDay(start);
    // For example noon at +1 h is 11:00 UTC. A day later at +2 h that reads 13:00, so adjust is
    // 3600 - 7200 = -3600 and the result is noon again.
    const double moved = clampedToCalendar(start + static_cast<double>(days * CivilDate::secondsPerDay));
    double result = moved;
    std::int64_t wall = wallMillisecondsInDay(moved);
    if (wall == wallBefore) return Time::fromUnix(result);
    const std::int32_t after = zone_->offsetAt(floorSeconds(moved));
    if (after == before) return Time::fromUnix(result);
    std::int64_t adjust = std::int64_t{before} - after;
    // Only the part below a whole day is put back: going from -11 h to +14 h gives -25 h, which
    // corrects by -1 h and leaves the date alone.
    adjust = adjust >= 0 ? adjust % CivilDate::secondsPerDay : -(-adjust % CivilDate::secondsPerDay);
    if (adjust != 0) {
        result = clampedToCalendar(moved + static_cast<double>(adjust));
        wall = wallMillisecondsInDay(result);
    }
    if (wall != wallBefore) {
        // The wall-clock time was skipped on that day: the next existing one.
        const double probe = adjust > 0 ? result : moved;
        if (const auto change = zone_->previousTransition(floorSeconds(probe))) result = static_cast<double>(*change);
    }
    return Time::fromUnix(result);
}

std::optional<Time> Calendar::addingMonths(Time t, std::int64_t months) const {
    if (months > 100'000 || months < -100'000 || !std::isfinite(t.unixSeconds())) return std::nullopt;
    const double start = clampedToCalendar(t.unixSeconds());
    if (months == 0) return Time::fromUnix(start);
    const Components c = components(Time::fromUnix(start));
    const CivilDate::YearMonth later = CivilDate::rolledMonth(c.year, std::int64_t{c.month} + months);
    // The day is kept, or the month's last when the month is shorter.
    const int day = std::min(c.day, CivilDate::daysInMonth(later.year, later.month));
    // Day and time of day are joined as local time and resolved afresh, so the hour stays the same
    // when the new month has another offset.
    const std::int64_t local = CivilDate::daysFromCivil(later.year, later.month, day) * msPerDay +
                               wallMillisecondsInDay(start);
    return Time::fromUnix(resolveLocal(local));
}

// Keeps the local date of t. A time out of range, or one whose day cannot be resolved, gives
// nothing, as in date().
std::optional<Time> Calendar::settingTime(Time t, int hour, int minute, int second) const {
    const Components c = components(t);
    return date(c.year, c.month, c.day, hour, minute, second);
}

std::optional<Time> Calendar::date(int year, int month, int day, int hour, int minute, int second) const {
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59)
        return std::nullopt;
    // Years past the range a moment can have give nothing.
    if (year < -5'800'000 || year > 5'800'000) return std::nullopt;
    // A day past the month's end is refused rather than rolled over.
    if (day > CivilDate::daysInMonth(year, month)) return std::nullopt;
    const std::int64_t local = CivilDate::daysFromCivil(year, month, day) * CivilDate::secondsPerDay + hour * 3600 +
                               minute * 60 + second;
    const Time result = Time::fromUnix(resolveLocal(local * 1000));
    // A whole day can be skipped (Samoa, 2011): it has no times at all.
    const Components c = components(result);
    // A time skipped within the day still passes, moved to the change; only a result on another
    // date is refused.
    if (c.year != year || c.month != month || c.day != day) return std::nullopt;
    return result;
}

std::optional<Calendar::Interval> Calendar::weekInterval(Time t) const {
    const Time dayStart = startOfDay(t);
    // Adding 7 keeps the remainder from going negative: with weeks from Monday (2), a Sunday (1)
    // gives (1 - 2 + 7) % 7 = 6 days back.
    const int back = (weekday(t) - firstWeekday() + 7) % 7;
    auto start = addingDays(dayStart, -back);
    if (!start) return std::nullopt;
    // Taken again because addingDays keeps the time of day: if midnight was skipped on the day of
    // t, its start at 01:00 would carry over to the week's first day.
    const Time first = startOfDay(*start);
    auto end = addingDays(first, 7);
    if (!end) return std::nullopt;
    return Interval{first, startOfDay(*end)};
}

std::optional<Calendar::Interval> Calendar::monthInterval(Time t) const {
    const Components c = components(t);
    auto start = date(c.year, c.month, 1);
    // The end is the first moment of the next month, so December needs January of the following
    // year; date() refuses month 13.
    auto end = c.month == 12 ? date(c.year + 1, 1, 1) : date(c.year, c.month + 1, 1);
    if (!start || !end) return std::nullopt;
    return Interval{*start, *end};
}

}  // namespace plumi
