/*
 * Words break intervals and lengths for the settings and builds the menus that offer them. Values
 * come in as seconds and are rounded to whole minutes or seconds before a wording is chosen. Two
 * menus are worked out from the current settings; the others are fixed lists, built on first use
 * and returned by reference.
 */
#include "Tamboro/UI/Settings/BreakLayers.hpp"

#include <cmath>

#include "PlumiCore/Foundation/Time.hpp"
#include "Tamboro/App/Format.hpp"

namespace plumi::BreakLayers {

namespace {

// Halves away from zero; a value with no integer (NaN, out of range) reads 0
// so the labels stay defined.
std::int64_t rounded(double value) { return checkedInt64(std::round(value)).value_or(0); }

}  // namespace

std::string moveLabel(double seconds) {
    // 4500 s is 75, so "75 min"; 3600 s is 60, a whole hour, and goes to Format::duration, as does
    // 7500 s, which is 125 and past the limit.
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
    // 7200 s is 120 minutes and reads "2 hours"; 5400 s is 90 and falls through to "90 min".
    if (m % 60 == 0) return std::to_string(m / 60) + " hours";
    return moveLabel(seconds);
}

std::string ordinal(std::int64_t n) {
    std::string suffix = "th";
    const std::int64_t hundred = n % 100;
    // The teens are ruled out by the last two digits before the last one counts: 111 leaves 11 and
    // stays "th", while 21 ends in 1 and takes "st".
    if (hundred != 11 && hundred != 12 && hundred != 13) {
        switch (n % 10) {
            case 1: suffix = "st"; break;
            case 2: suffix = "nd"; break;
            case 3: suffix = "rd"; break;
            default: break;
        }
    }
    return std::to_string(n) + suffix;
}

std::string longEveryMenuLabel(double seconds, double eye) {
    // An eye of 0 gives an infinite ratio: no integer, so it names the quick interval.
    const std::int64_t n = (eye != 0) ? rounded(seconds / eye) : 0;
    // With an eye of 1200, 3600 s is the 3rd break. A ratio that rounds to 1 or less shows the
    // quick interval instead of `seconds`.
    if (n > 1) return "every " + ordinal(n) + " \u00B7 " + moveLabel(seconds);
    return "every break \u00B7 " + moveLabel(eye);
}

std::string longDetail(const PlumiSettings& s) {
    if (!s.longBreaksEnabled) return "Every break is a quick one.";
    if (!s.eyeBreaksEnabled) return "Time to stand up.";
    // An nth of 1 means each break is long; when there is no nth, the sentence falls back to the
    // interval.
    if (auto nth = s.moveBreakNth(); nth && *nth < 2) return "Every break is a long one.";
    return "About every " + aboutEvery(s.moveInterval) + ".";
}

std::vector<double> longEveryMenu(const PlumiSettings& s) {
    const double w = s.workInterval;
    // The cap rises to w once w itself passes 3 h, so a multiple of 1 still fits. It is inclusive:
    // with w at 1200, 9 times gives 10800 and would stay, 10 times gives 12000 and would not.
    const double cap = w < 10800 ? 10800 : w;
    std::vector<double> out;
    for (std::int64_t k : PlumiSettings::longBreakEveryChoices) {
        const double candidate = w * static_cast<double>(k);
        if (candidate <= cap) out.push_back(candidate);
    }
    return out;
}

std::vector<double> nudgeEveryMenu(const PlumiSettings& s) {
    std::vector<double> out;
    // A nudge as long as the long interval is left out too; the menu is empty when no choice is
    // shorter.
    for (double v : PlumiSettings::nudgeIntervalChoices)
        if (v < s.moveInterval) out.push_back(v);
    return out;
}

const std::vector<double>& eyeEveryMenu() {
    static const std::vector<double> list{600, 900, 1200, 1500, 1800, 2700, 3600};
    return list;
}
const std::vector<double>& eyeLengthMenu() {
    static const std::vector<double> list{20, 30, 45, 60, 90};
    return list;
}
const std::vector<double>& moveEveryMenu() {
    static const std::vector<double> list{1800, 2700, 3600, 4500, 5400, 7200};
    return list;
}
const std::vector<double>& moveLengthMenu() {
    static const std::vector<double> list{180, 300, 600, 900};
    return list;
}

}  // namespace plumi::BreakLayers
