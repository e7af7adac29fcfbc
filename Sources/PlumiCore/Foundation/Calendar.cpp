#include "PlumiCore/Foundation/Calendar.hpp"

#include <cmath>

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

namespace plumi {

namespace {

constexpr double msPerSecond = 1000.0;

UDate toUDate(Time t) { return t.unixSeconds() * msPerSecond; }
Time fromUDate(UDate d) { return Time::fromUnix(d / msPerSecond); }

std::unique_ptr<icu::Calendar> makeCalendar(const std::string& zoneId, const std::string& localeId,
                                            std::optional<int> firstWeekday) {
    UErrorCode status = U_ZERO_ERROR;
    icu::TimeZone* zone = zoneId.empty() ? icu::TimeZone::createDefault()
                                         : icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zoneId));
    const icu::Locale locale = localeId.empty() ? icu::Locale::getDefault() : icu::Locale(localeId.c_str());
    // The calendar takes ownership of the zone.
    auto cal = std::make_unique<icu::GregorianCalendar>(zone, locale, status);
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        cal = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::getGMT()->clone(), icu::Locale::getRoot(),
                                                       status);
    }
    cal->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    cal->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    if (firstWeekday && *firstWeekday >= 1 && *firstWeekday <= 7)
        cal->setFirstDayOfWeek(static_cast<UCalendarDaysOfWeek>(*firstWeekday));
    return cal;
}

int field(const icu::Calendar& cal, UCalendarDateFields f) {
    UErrorCode status = U_ZERO_ERROR;
    const int v = cal.get(f, status);
    return U_FAILURE(status) ? 0 : v;
}

std::optional<Time> timeOf(const icu::Calendar& cal) {
    UErrorCode status = U_ZERO_ERROR;
    const UDate d = cal.getTime(status);
    if (U_FAILURE(status) || !std::isfinite(d)) return std::nullopt;
    return fromUDate(d);
}

}  // namespace

Calendar::Calendar(const std::string& timeZoneId, const std::string& localeId, std::optional<int> firstWeekday)
    : prototype_(makeCalendar(timeZoneId, localeId, firstWeekday)),
      localeId_(localeId.empty() ? icu::Locale::getDefault().getName() : icu::Locale(localeId.c_str()).getName()) {}

Calendar Calendar::current() { return Calendar(); }

Calendar::Calendar(const Calendar& other) : prototype_(other.prototype_->clone()), localeId_(other.localeId_) {}
Calendar& Calendar::operator=(const Calendar& other) {
    if (this != &other) {
        prototype_.reset(other.prototype_->clone());
        localeId_ = other.localeId_;
    }
    return *this;
}
Calendar::Calendar(Calendar&&) noexcept = default;
Calendar& Calendar::operator=(Calendar&&) noexcept = default;
Calendar::~Calendar() = default;

std::string Calendar::timeZoneId() const {
    icu::UnicodeString id;
    prototype_->getTimeZone().getID(id);
    std::string out;
    id.toUTF8String(out);
    return out;
}

std::string Calendar::localeId() const { return localeId_; }

int Calendar::firstWeekday() const { return static_cast<int>(prototype_->getFirstDayOfWeek()); }

std::unique_ptr<icu::Calendar> Calendar::icuCalendar(Time t) const {
    std::unique_ptr<icu::Calendar> cal(prototype_->clone());
    UErrorCode status = U_ZERO_ERROR;
    cal->setTime(toUDate(t), status);
    return cal;
}

Calendar::Components Calendar::components(Time t) const {
    auto cal = icuCalendar(t);
    Components c;
    c.year = field(*cal, UCAL_EXTENDED_YEAR);
    c.month = field(*cal, UCAL_MONTH) + 1;
    c.day = field(*cal, UCAL_DATE);
    c.hour = field(*cal, UCAL_HOUR_OF_DAY);
    c.minute = field(*cal, UCAL_MINUTE);
    c.second = field(*cal, UCAL_SECOND);
    c.weekday = field(*cal, UCAL_DAY_OF_WEEK);
    return c;
}

Time Calendar::startOfDay(Time t) const {
    auto cal = icuCalendar(t);
    const int y = field(*cal, UCAL_EXTENDED_YEAR), m = field(*cal, UCAL_MONTH), d = field(*cal, UCAL_DATE);
    cal->clear();
    cal->set(UCAL_EXTENDED_YEAR, y);
    cal->set(UCAL_MONTH, m);
    cal->set(UCAL_DATE, d);
    return timeOf(*cal).value_or(t);
}

bool Calendar::isSameDay(Time a, Time b) const {
    const Components ca = components(a), cb = components(b);
    return ca.year == cb.year && ca.month == cb.month && ca.day == cb.day;
}

std::optional<Time> Calendar::addingDays(Time t, std::int64_t days) const {
    if (days > 1'000'000 || days < -1'000'000) return std::nullopt;
    auto cal = icuCalendar(t);
    UErrorCode status = U_ZERO_ERROR;
    cal->add(UCAL_DATE, static_cast<int32_t>(days), status);
    if (U_FAILURE(status)) return std::nullopt;
    return timeOf(*cal);
}

std::optional<Time> Calendar::addingMonths(Time t, std::int64_t months) const {
    if (months > 100'000 || months < -100'000) return std::nullopt;
    auto cal = icuCalendar(t);
    UErrorCode status = U_ZERO_ERROR;
    cal->add(UCAL_MONTH, static_cast<int32_t>(months), status);
    if (U_FAILURE(status)) return std::nullopt;
    return timeOf(*cal);
}

std::optional<Time> Calendar::settingTime(Time t, int hour, int minute, int second) const {
    const Components c = components(t);
    return date(c.year, c.month, c.day, hour, minute, second);
}

std::optional<Time> Calendar::date(int year, int month, int day, int hour, int minute, int second) const {
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59)
        return std::nullopt;
    std::unique_ptr<icu::Calendar> cal(prototype_->clone());
    cal->clear();
    cal->set(UCAL_EXTENDED_YEAR, year);
    cal->set(UCAL_MONTH, month - 1);
    cal->set(UCAL_DATE, day);
    cal->set(UCAL_HOUR_OF_DAY, hour);
    cal->set(UCAL_MINUTE, minute);
    cal->set(UCAL_SECOND, second);
    // The calendar is lenient (skipped wall times need it), so a day past the
    // month's end would roll over: refuse it instead.
    auto result = timeOf(*cal);
    if (!result) return std::nullopt;
    if (field(*cal, UCAL_EXTENDED_YEAR) != year || field(*cal, UCAL_MONTH) != month - 1 ||
        field(*cal, UCAL_DATE) != day)
        return std::nullopt;
    return result;
}

std::optional<Calendar::Interval> Calendar::weekInterval(Time t) const {
    const Time dayStart = startOfDay(t);
    const int back = (weekday(t) - firstWeekday() + 7) % 7;
    auto start = addingDays(dayStart, -back);
    if (!start) return std::nullopt;
    const Time first = startOfDay(*start);
    auto end = addingDays(first, 7);
    if (!end) return std::nullopt;
    return Interval{first, startOfDay(*end)};
}

std::optional<Calendar::Interval> Calendar::monthInterval(Time t) const {
    const Components c = components(t);
    auto start = date(c.year, c.month, 1);
    auto end = c.month == 12 ? date(c.year + 1, 1, 1) : date(c.year, c.month + 1, 1);
    if (!start || !end) return std::nullopt;
    return Interval{*start, *end};
}

}  // namespace plumi
