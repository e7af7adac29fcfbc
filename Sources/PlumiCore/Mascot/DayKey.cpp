#include "PlumiCore/Mascot/DayKey.hpp"

#include <charconv>
#include <cstdio>
#include <vector>

#include "PlumiCore/Foundation/CivilDate.hpp"

namespace plumi::DayKey {

std::string string(Time date, const Calendar& calendar) {
    // Only the zone of the caller's calendar counts; our Calendar is always Gregorian.
    const auto c = calendar.components(date);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", c.year, c.month, c.day);
    return buf;
}

std::optional<Time> date(const std::string& key, const Calendar& calendar) {
    std::vector<long long> numbers;
    size_t pos = 0;
    while (pos <= key.size()) {
        const size_t dash = key.find('-', pos);
        const size_t end = dash == std::string::npos ? key.size() : dash;
        if (end > pos) {
            long long value = 0;
            const char* first = key.data() + pos;
            const char* last = key.data() + end;
            if (*first == '+') ++first;  // a leading plus sign still reads as a decimal integer
            auto [ptr, ec] = std::from_chars(first, last, value);
            if (ec == std::errc() && ptr == last && first != last) numbers.push_back(value);
        }
        if (dash == std::string::npos) break;
        pos = dash + 1;
    }
    if (numbers.size() != 3) return std::nullopt;
    // Components a calendar cannot hold give no date rather than wrapping around.
    for (long long n : numbers)
        if (n < -1'000'000 || n > 1'000'000) return std::nullopt;
    // Lenient like a calendar asked for components: 2026-02-30 is 2 March.
    const CivilDate::YearMonth month = CivilDate::rolledMonth(numbers[0], numbers[1]);
    const std::int64_t firstOfMonth = CivilDate::daysFromCivil(month.year, month.month, 1);
    const CivilDate::Date day = CivilDate::civilFromDays(firstOfMonth + numbers[2] - 1);
    if (auto start = calendar.date(static_cast<int>(day.year), day.month, day.day)) return start;
    // A day the zone skipped whole begins where the next one does.
    const CivilDate::Date next = CivilDate::civilFromDays(firstOfMonth + numbers[2]);
    return calendar.date(static_cast<int>(next.year), next.month, next.day);
}

}  // namespace plumi::DayKey
