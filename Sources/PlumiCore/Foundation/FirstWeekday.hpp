#pragma once

#include <string>
#include <string_view>

namespace plumi::FirstWeekday {

// The day a week starts on in a region (1 = Sunday ... 7 = Saturday), for a
// two-letter region code; most of the world starts on Monday.
int ofRegion(std::string_view region);

// The same for a locale id ("en_US"), from its region. A locale without a
// region, or with keywords that may change the answer ("@fw=mon"), is asked
// of ICU once and remembered: ICU's locale data stays unloaded for the
// locales people run with.
int ofLocale(const std::string& localeId);

}  // namespace plumi::FirstWeekday
