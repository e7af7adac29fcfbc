/*
 * Turns a first day, a count and a seed into a list of mascot days by asking one PlumiLife for the
 * dates in turn. The life and the generator are shared by the whole run, so the dates must be
 * asked for in order from the first one; another order could change the picks. row then flattens a
 * day into plain strings.
 */
#include "Tamboro/Tools/Web/SiteSchedule.hpp"

#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/Mascot/DayKey.hpp"
#include "PlumiCore/Mascot/PlumiLife.hpp"
#include "Tamboro/Tools/Web/SeededDraw.hpp"

namespace plumi::SiteSchedule {

namespace {
// Each day is asked for at 09:00 UTC.
constexpr double morning = 32400;
}  // namespace

std::vector<PlumiDay> days(const std::string& epoch, std::int64_t count, std::uint64_t seed) {
    const Calendar calendar("UTC", "en_US_POSIX");
    WebAssets::SeededDraw draw(seed);
    const RandomIndex random = draw.function();
    PlumiLife life;
    std::vector<PlumiDay> out;
    const auto start = DayKey::date(epoch, calendar);
    // The count is checked before the reserve below, where a negative one would turn into a huge
    // unsigned size.
    if (!start || count <= 0) return out;
    out.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        // Calendar days, not multiples of 24 hours.
        const auto date = calendar.addingDays(*start, i);
        // A date the calendar cannot give ends the list early, so it may hold fewer days than
        // asked for.
        if (!date) break;
        out.push_back(life.today(*date + morning, calendar, random));
    }
    return out;
}

std::map<std::string, std::string> row(const PlumiDay& day) {
    const PlumiTraits& t = day.traits;
    return {
        {"day", day.day},
        {"base", std::string(rawValue(day.base))},
        {"personality", std::string(rawValue(t.personality))},
        {"eyes", std::string(rawValue(t.eyes))},
        {"mouth", std::string(rawValue(t.mouth))},
        {"cheeks", t.cheeks == PlumiTraits::Cheeks::freckles ? "freckles" : "blush"},
        {"accessory", std::string(rawValue(t.accessory))},
        {"keepsake", std::string(rawValue(t.keepsake))},
    };
}

}  // namespace plumi::SiteSchedule
