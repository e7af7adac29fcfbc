/*
 * Fills the break screen's text templates and tells whether an entry suits the moment. filled puts
 * the noun from keepsakeNoun into each slot, and holds weighs an entry's need against the hour in
 * the context's calendar or the day's rests and keepsake.
 */
#include "PlumiCore/Mascot/BreakWords.hpp"

namespace plumi::BreakWords {

Words signature() { return Words{"Look at something far away", "Plumi's looking too."}; }

std::string keepsakeNoun(PlumiTraits::Keepsake keepsake) {
    const std::string full(plumi::name(keepsake));
    if (full.starts_with("a ")) return full.substr(2);
    if (full.starts_with("an ")) return full.substr(3);
    return full;
}

std::string filled(std::string_view text, PlumiTraits::Keepsake keepsake) {
    const std::string noun = keepsakeNoun(keepsake);
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find(keepsakeSlot, from);
        if (at == std::string_view::npos) break;
        out.append(text.substr(from, at - from));
        out.append(noun);
        // The search goes on behind the slot in the source text, so an inserted noun is never
        // searched itself.
        from = at + keepsakeSlot.size();
    }
    out.append(text.substr(from));
    return out;
}

bool holds(Needs needs, const Context& context) {
    switch (needs) {
        case Needs::nothing: return true;
        case Needs::day: {
            const int hour = context.calendar.components(context.date).hour;
            // Both ends are included, so day runs from 7:00 to 18:59 and night is exactly the
            // rest.
            return hour >= 7 && hour <= 18;
        }
        case Needs::night: {
            const int hour = context.calendar.components(context.date).hour;
            return hour < 7 || hour >= 19;
        }
        case Needs::eyes: return context.day.rests >= 1;
        // The sixth rest is the first to pass.
        case Needs::keepsake: return context.day.rests > 5;
        case Needs::keepsakeHeld:
            return context.day.rests > 5 && context.day.traits.keepsake != PlumiTraits::Keepsake::balloon;
    }
    return false;
}

}  // namespace plumi::BreakWords
