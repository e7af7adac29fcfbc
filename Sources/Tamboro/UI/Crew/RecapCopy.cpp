/*
 * Puts a recap or a single day into words. `summary` asks `when` for the name of the period and
 * builds its sentences from counts over the Plumis present, while `storyLine` joins whichever
 * parts one day has. None of them keeps state.
 */
#include "Tamboro/UI/Crew/RecapCopy.hpp"

#include <algorithm>
#include <cctype>
#include <vector>

#include "PlumiCore/Mascot/PlumiBase.hpp"
#include "PlumiCore/Mascot/PlumiPersonality.hpp"

namespace plumi {

std::string RecapCopy::when(const Recap& recap, Time now, const Calendar& calendar) {
    const bool month = recap.period == Recap::Period::month;
    const std::string unit = month ? "month" : "week";
    if (recap.start <= now && now < recap.end) return "this " + unit;
    const auto current = month ? calendar.monthInterval(now) : calendar.weekInterval(now);
    if (current) {
        // One second before the current period starts lies in the previous one, whatever its
        // length: in March the probe falls on the last day of February, so February's recap is
        // "last month". Older and future periods both end up as "that".
        const Time probe = current->start - 1.0;
        if (recap.start <= probe && probe < recap.end) return "last " + unit;
    }
    return "that " + unit;
}

std::string RecapCopy::summary(const Recap& recap, Time now, const Calendar& calendar) {
    const std::string w = when(recap, now, calendar);
    const std::vector<PlumiDay> present = recap.presentPlumis();
    const auto n = present.size();
    if (n == 0) return "No Plumis " + w + ". That's okay; they'll be here when you are.";
    std::string out = "You met " + std::to_string(n) + " Plumi" + (n == 1 ? "" : "s") + " " + w;
    const auto k = recap.fullyRevealed();
    if (k >= 1) out += ", and " + std::to_string(k) + " grew all the way";
    const auto c = std::count_if(present.begin(), present.end(), [](const PlumiDay& d) { return d.revealed() == 0; });
    if (c >= 1) {
        out += ". ";
        out += c == 1 ? std::string("One stayed") : std::to_string(c) + " stayed";
        out += " a soft little clump, and that's fine too";
    }
    out += ".";
    return out;
}

std::string storyLine(const PlumiDay& day, const DaySummary& summary) {
    std::vector<std::string> parts;
    parts.emplace_back(name(day.base));
    // The personality is named only once the day has revealed it, and breaks only when there were
    // some, so the caption has one to three parts.
    if (day.shows(personalityShows)) {
        std::string p(name(day.traits.personality));
        std::transform(p.begin(), p.end(), p.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
        parts.push_back(std::move(p));
    }
    if (summary.completed > 0) {
        parts.push_back(std::to_string(summary.completed) + " break" + (summary.completed == 1 ? "" : "s"));
    }
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += " \u00B7 ";
        out += parts[i];
    }
    return out;
}

}  // namespace plumi
