/*
 * Builds a day's story by pairing growth times from the history with a fixed list of step titles.
 * The overloads that take plain records wrap them in a `BreakHistory` and pass on to the others.
 */
#include "PlumiCore/Mascot/DayStory.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace plumi {

namespace {

std::string lowercased(std::string text) {
    // `std::tolower` is undefined for negative values, hence the cast to unsigned first.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// `story` joins titles and times by position, so these must stay in reveal order.
std::array<std::string, 6> stepTitles(const PlumiTraits& traits) {
    return {
        "Opened its eyes",
        "Found its expression",
        "Grew tiny paws and turned out " + lowercased(std::string(plumi::name(traits.personality))),
        "Cheeks turned rosy",
        "Found " + std::string(plumi::name(traits.accessory)),
        "Brought home " + std::string(plumi::name(traits.keepsake)),
    };
}

}  // namespace

std::vector<Time> revealTimes(const PlumiDay& day, const BreakHistory& history) {
    std::vector<Time> times = history.growthTimes(day.day);
    // Clamped before the cast, as a negative count would turn into a huge size and cut nothing.
    // With 2 rests and 4 times, the first 2 remain.
    const auto wanted = static_cast<std::size_t>(std::clamp<std::int64_t>(day.rests, 0, 6));
    if (times.size() > wanted) times.resize(wanted);
    return times;
}

std::vector<Time> revealTimes(const PlumiDay& day, const std::vector<BreakRecord>& history, const Calendar& calendar) {
    return revealTimes(day, BreakHistory(history, calendar));
}

std::vector<StoryEvent> story(const PlumiDay& day, const BreakHistory& history) {
    const auto titles = stepTitles(day.traits);
    const auto times = revealTimes(day, history);
    std::vector<StoryEvent> events;
    for (std::size_t i = 0; i < times.size() && i < titles.size(); ++i) events.push_back({times[i], titles[i]});
    return events;
}

std::vector<StoryEvent> story(const PlumiDay& day, const std::vector<BreakRecord>& history, const Calendar& calendar) {
    return story(day, BreakHistory(history, calendar));
}

}  // namespace plumi
