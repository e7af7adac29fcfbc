#include "Tamboro/UI/Settings/BreakLayers.hpp"

#include <cmath>

#include "PlumiCore/Foundation/Time.hpp"
#include "Tamboro/App/Format.hpp"

namespace plumi::BreakLayers {

namespace {

// Halves away from zero; values outside the integer range are held at its
// ends and not-a-number reads as 0, so nothing here is undefined.
std::int64_t rounded(double v) { return std::isnan(v) ? 0 : clampedInt64(std::round(v)); }

}  // namespace

std::string moveLabel(double seconds) {
    const std::int64_t m = rounded(seconds / 60);
    if (m < 120 && m % 60 != 0) return std::to_string(m) + " min";
    return Format::duration(seconds);
}

std::string lengthLabel(double seconds) {
    const std::int64_t n = rounded(seconds);
    if (n < 120 && n % 60 != 0) return std::to_string(n) + " sec";
    return Format::duration(seconds);
}

std::string aboutEvery(double seconds) {
    const std::int64_t m = rounded(seconds / 60);
    if (m == 60) return "hour";
    if (m % 60 == 0) return std::to_string(m / 60) + " hours";
    return moveLabel(seconds);
}

std::string ordinal(std::int64_t n) {
    const std::int64_t hundreds = n % 100;
    const char* suffix = "th";
    if (hundreds != 11 && hundreds != 12 && hundreds != 13) {
        switch (n % 10) {
            case 1: suffix = "st"; break;
            case 2: suffix = "nd"; break;
            case 3: suffix = "rd"; break;
            default: break;
        }
    }
    return std::to_string(n) + suffix;
}

}  // namespace plumi::BreakLayers
