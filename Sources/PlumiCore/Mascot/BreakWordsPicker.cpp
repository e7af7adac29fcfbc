/*
 * Chooses the words of one break from the long or the quick tables, as `context.long_` says.
 * `next` draws a title, then lets `moment` offer a one-off line if the context allows moments, and
 * draws from the line table only when none came. `draw` keeps the undealt indices of each table in
 * `bags_` and the latest pick in `last_`, while `momentDays_` remembers the day each moment was
 * last shown. The chosen line goes through `filled` with the day's keepsake before it is returned.
 */
#include "PlumiCore/Mascot/BreakWordsPicker.hpp"

#include <algorithm>

namespace plumi {

using namespace BreakWords;

// Works on a copy of the stored bag, so a draw that finds nothing fitting leaves `bags_` and
// `last_` as they were.
std::optional<std::size_t> BreakWordPicker::draw(const std::string& key, std::span<const Entry> entries,
                                                 const Context& context, const RandomIndex& random) {
    std::vector<std::size_t> bag;
    if (auto found = bags_.find(key); found != bags_.end()) bag = found->second;

    auto fitting = [&](const std::vector<std::size_t>& indices) {
        std::vector<std::size_t> out;
        for (std::size_t index : indices)
            if (index < entries.size() && holds(entries[index].needs, context)) out.push_back(index);
        return out;
    };

    // What fits depends on the context of this call, so entries that do not fit now stay in the
    // bag for a later one.
    std::vector<std::size_t> candidates = fitting(bag);
    // The refill comes when nothing left fits, not only when the bag is empty: if just 2 and 5
    // remain and neither fits, every index goes back in.
    if (candidates.empty()) {
        bag.clear();
        for (std::size_t i = 0; i < entries.size(); ++i) bag.push_back(i);
        candidates = fitting(bag);
        // A fresh bag must not open with the pick just shown, unless it is the only one that fits.
        if (candidates.size() >= 2) {
            // Taken out of the candidates but not out of the bag, so the previous pick can come
            // again later in this round.
            if (auto previous = last_.find(key); previous != last_.end()) std::erase(candidates, previous->second);
        }
        if (candidates.empty()) return std::nullopt;
    }

    const std::size_t pick = candidates[drawIndex(random, candidates.size())];

    std::erase(bag, pick);
    bags_[key] = std::move(bag);
    last_[key] = pick;
    return pick;
}

// The order of the candidates is their priority, and one shown today gives way to the next. With
// no rests on a Friday and no call, the first request gives the `noEyes` line, the second `friday`
// and the third nothing.
std::optional<std::string_view> BreakWordPicker::moment(const Context& context) {
    const PlumiDay& day = context.day;
    const bool balloon = day.traits.keepsake == PlumiTraits::Keepsake::balloon;

    struct Candidate {
        const char* key;
        std::string_view line;
    };
    std::vector<Candidate> candidates;
    if (day.rests <= 0) candidates.push_back({"noEyes", context.long_ ? noEyesLong : noEyesQuick});
    if (day.rests == 5) candidates.push_back({"keepsakeNext", keepsakeNext});
    if (context.afterCall)
        candidates.push_back({"afterCall", (day.rests < 6 || balloon) ? afterCallHummed : afterCallHugged});
    if (context.calendar.weekday(context.date) == 6) candidates.push_back({"friday", friday});

    for (const Candidate& candidate : candidates) {
        auto shown = momentDays_.find(candidate.key);
        if (shown != momentDays_.end() && shown->second == day.day) continue;
        // Marked as shown on being returned; a later day overwrites the entry, so the map holds
        // one per kind.
        momentDays_[candidate.key] = day.day;
        return candidate.line;
    }
    return std::nullopt;
}

Words BreakWordPicker::next(const Context& context, const RandomIndex& random) {
    const std::span<const Entry> titles = context.long_ ? std::span<const Entry>(longTitles)
                                                        : std::span<const Entry>(quickTitles);
    const std::span<const Entry> lines = context.long_ ? std::span<const Entry>(longLines)
                                                       : std::span<const Entry>(quickLines);

    Words words;
    if (auto pick = draw(context.long_ ? "longTitles" : "quickTitles", titles, context, random))
        words.title = std::string(titles[*pick].text);
    else words.title = context.long_ ? "Time to move" : "Look at something far away";

    std::optional<std::string_view> line;
    if (context.moments) line = moment(context);
    if (!line) {
        if (auto pick = draw(context.long_ ? "longLines" : "quickLines", lines, context, random)) {
            line = lines[*pick].text;
        } else {
            for (const Entry& entry : lines) {
                if (holds(entry.needs, context)) {
                    line = entry.text;
                    break;
                }
            }
        }
    }
    if (!line)
        line = context.long_ ? std::string_view("Plumi's stretching. It's mostly just getting taller.")
                             : std::string_view("Plumi's looking too.");
    words.line = filled(*line, context.day.traits.keepsake);
    return words;
}

Words BreakWordPicker::next(const Context& context) { return next(context, systemRandomIndex()); }

}  // namespace plumi
