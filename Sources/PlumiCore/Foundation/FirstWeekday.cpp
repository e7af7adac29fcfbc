#include "PlumiCore/Foundation/FirstWeekday.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <mutex>

#include <unicode/calendar.h>
#include <unicode/locid.h>

namespace plumi::FirstWeekday {

namespace {

// The regions whose week does not start on Monday, as the Unicode locale
// data has them (the calendar tests compare every region with ICU's).
constexpr std::array sundayRegions{"AG", "AS", "BD", "BR", "BS", "BT", "BW", "BZ", "CA", "CO", "DM", "DO", "ET", "GT",
                                   "GU", "HK", "HN", "ID", "IL", "IN", "JM", "JP", "KE", "KH", "KR", "LA", "MH", "MM",
                                   "MO", "MT", "MX", "MZ", "NI", "NP", "PA", "PE", "PH", "PK", "PR", "PT", "PY", "SA",
                                   "SG", "SV", "TH", "TT", "TW", "UM", "US", "VE", "VI", "WS", "YE", "ZA", "ZW"};
constexpr std::array saturdayRegions{"AE", "AF", "BH", "DJ", "DZ", "EG", "IQ", "IR",
                                     "JO", "KW", "LY", "OM", "QA", "SD", "SY"};
constexpr std::array fridayRegions{"MV"};

constexpr int sundayFirst = 1, mondayFirst = 2, fridayFirst = 6, saturdayFirst = 7;

template <std::size_t N>
bool listed(const std::array<const char*, N>& regions, std::string_view region) {
    return std::any_of(regions.begin(), regions.end(), [&](const char* r) { return region == r; });
}

int askICU(const std::string& localeId) {
    static std::mutex lock;
    static std::map<std::string, int> answers;
    const std::lock_guard guard(lock);
    if (auto found = answers.find(localeId); found != answers.end()) return found->second;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(icu::Locale(localeId.c_str()), status));
    const int day = U_SUCCESS(status) && calendar ? static_cast<int>(calendar->getFirstDayOfWeek()) : mondayFirst;
    // A handful of locales in a process's life; the bound only guards against a flood.
    if (answers.size() >= 64) answers.clear();
    answers.emplace(localeId, day);
    return day;
}

bool isRegionLetter(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

int ofRegion(std::string_view region) {
    if (listed(sundayRegions, region)) return sundayFirst;
    if (listed(saturdayRegions, region)) return saturdayFirst;
    if (listed(fridayRegions, region)) return fridayFirst;
    return mondayFirst;
}

int ofLocale(const std::string& localeId) {
    // Parsing the id is plain string work; only its data would load tables.
    const icu::Locale locale(localeId.c_str());
    const std::string_view region = locale.getCountry();
    const std::string_view name = locale.getName();
    if (region.size() != 2 || !isRegionLetter(region[0]) || !isRegionLetter(region[1]) ||
        name.find('@') != std::string_view::npos || localeId.find('@') != std::string::npos)
        return askICU(localeId);
    return ofRegion(region);
}

}  // namespace plumi::FirstWeekday
