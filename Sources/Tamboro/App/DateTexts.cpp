#include "Tamboro/App/DateTexts.hpp"

#include <cmath>
#include <map>
#include <tuple>

#include "PlumiCore/Foundation/LocaleFormat.hpp"

namespace plumi::DateTexts {

namespace {

// What a text depends on: the instant (or its minute), the pattern, the
// calendar's locale and zone.
using Key = std::tuple<double, std::string, std::string, std::string>;

// A page shows a few dozen dates; the cache starts over well before it grows.
constexpr std::size_t mostKept = 512;

template <class Make>
const std::string& remembered(Key key, Make make) {
    thread_local std::map<Key, std::string> texts;
    if (auto found = texts.find(key); found != texts.end()) return found->second;
    if (texts.size() >= mostKept) texts.clear();
    return texts.emplace(std::move(key), make()).first->second;
}

}  // namespace

std::string shortTime(Time t, const Calendar& calendar) {
    // Zones are whole minutes off UTC: a UTC minute is a minute on the clock.
    const double minute = std::floor(t.unixSeconds() / 60) * 60;
    return remembered({minute, "", calendar.localeId(), calendar.timeZoneId()},
                      [&] { return LocaleFormat::shortTime(Time::fromUnix(minute), calendar); });
}

std::string skeleton(Time t, const Calendar& calendar, const std::string& pattern) {
    return remembered({t.unixSeconds(), pattern, calendar.localeId(), calendar.timeZoneId()},
                      [&] { return LocaleFormat::skeleton(t, calendar, pattern); });
}

}  // namespace plumi::DateTexts
