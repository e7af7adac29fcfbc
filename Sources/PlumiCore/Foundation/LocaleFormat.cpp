/*
 * Formats moments as text in a calendar's locale, zone and week settings through ICU. shortTime
 * uses the locale's ready-made short style, while weekdayName goes through skeleton, which first
 * finds the locale's best pattern for the requested fields. Both paths end in format, and a
 * failure to create a formatter gives an empty string.
 */
#include "PlumiCore/Foundation/LocaleFormat.hpp"

#include <map>
#include <memory>
#include <utility>

#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>

namespace plumi::LocaleFormat {

namespace {

// Takes ownership of `formatter` and frees it on return, so callers must not use it afterwards.
std::string format(icu::DateFormat* formatter, Time t, const Calendar& calendar) {
    if (!formatter) return "";
    std::unique_ptr<icu::DateFormat> owned(formatter);
    auto cal = calendar.icuCalendar(t);
    // Without this the formatter would use the process's default zone instead of the calendar's.
    owned->setCalendar(*cal);
    icu::UnicodeString out;
    // ICU counts time in milliseconds, hence the factor of 1000.
    owned->format(t.unixSeconds() * 1000.0, out);
    std::string text;
    out.toUTF8String(text);
    return text;
}

icu::Locale localeOf(const Calendar& calendar) { return icu::Locale(calendar.localeId().c_str()); }

}  // namespace

std::string shortTime(Time t, const Calendar& calendar) {
    return format(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, localeOf(calendar)), t, calendar);
}

std::string weekdayName(Time t, const Calendar& calendar) { return skeleton(t, calendar, "EEEE"); }

std::string skeleton(Time t, const Calendar& calendar, const std::string& pattern) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = localeOf(calendar);
    // Loading a locale's pattern generator costs far more than formatting;
    // views that format dates on every frame ask for the same few patterns.
    thread_local std::map<std::pair<std::string, std::string>, icu::UnicodeString> bestPatterns;
    // The locale is part of the key because one skeleton gives different patterns in different
    // locales.
    const std::pair<std::string, std::string> key{calendar.localeId(), pattern};
    auto found = bestPatterns.find(key);
    if (found == bestPatterns.end()) {
        std::unique_ptr<icu::DateTimePatternGenerator> generator(
            icu::DateTimePatternGenerator::createInstance(locale, status));
        // Failures return before anything is stored, so the next call tries again.
        if (U_FAILURE(status)) return "";
        const icu::UnicodeString best = generator->getBestPattern(icu::UnicodeString::fromUTF8(pattern), status);
        if (U_FAILURE(status)) return "";
        found = bestPatterns.emplace(key, best).first;
    }
    const icu::UnicodeString& best = found->second;
    auto* formatter = new icu::SimpleDateFormat(best, locale, status);
    if (U_FAILURE(status)) {
        delete formatter;
        return "";
    }
    return format(formatter, t, calendar);
}

}  // namespace plumi::LocaleFormat
