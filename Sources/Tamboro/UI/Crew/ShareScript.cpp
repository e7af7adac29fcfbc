/*
 * Turns the share enums into strings and back, and decides which gesture each mascot on the card
 * plays at a given second. The choice depends only on the arguments and the script's times, with
 * no state kept between calls, so frames can be asked for in any order.
 */
#include "Tamboro/UI/Crew/ShareScript.hpp"

#include <algorithm>
#include <vector>

#include "PlumiCore/Mascot/PlumiPersonality.hpp"

namespace plumi {

std::string_view rawValue(ShareShape shape) { return shape == ShareShape::tall ? "tall" : "wide"; }

// Matches exactly, including case; any other text gives nullopt and leaves the fallback to the
// caller.
std::optional<ShareShape> shareShapeFromRawValue(std::string_view raw) {
    if (raw == "wide") return ShareShape::wide;
    if (raw == "tall") return ShareShape::tall;
    return std::nullopt;
}

std::string_view rawValue(ShareFormat format) { return format == ShareFormat::video ? "video" : "picture"; }

std::optional<ShareFormat> shareFormatFromRawValue(std::string_view raw) {
    if (raw == "picture") return ShareFormat::picture;
    if (raw == "video") return ShareFormat::video;
    return std::nullopt;
}

// A month has more mascots, so their hellos follow each other faster. The 31st begins at 0.5 +
// 0.06 * 30 = 2.3 seconds, before the silly moves at 3.4; with the week's step it would begin at
// 5.3.
ShareScript ShareScript::forPeriod(Recap::Period period) {
    if (period == Recap::Period::week) return {0.5, 0.16, 3.2, 5.5};
    return {0.5, 0.06, 3.4, 5.5};
}

namespace {

// Lists what is left out, so a gesture added later counts as an encore move unless it is named
// here.
bool isEncoreMove(PlumiGesture g) {
    switch (g) {
        case PlumiGesture::wave:
        case PlumiGesture::bow:
        case PlumiGesture::sway:
        case PlumiGesture::peek:
        case PlumiGesture::stretch:
        case PlumiGesture::tidy:
        case PlumiGesture::dizzy:
        case PlumiGesture::flop: return false;
        default: return true;
    }
}

struct Step {
    double at;
    PlumiGesture gesture;
};

}  // namespace

// A mascot whose hello has not begun by `t` has no entry in the result.
CrewReactions ShareScript::reactions(const Recap& recap, double t, Time base) const {
    CrewReactions result;
    const std::vector<PlumiDay> present = recap.presentPlumis();
    for (std::size_t i = 0; i < present.size(); ++i) {
        const PlumiDay& day = present[i];
        const bool paws = day.shows(RevealStep::arms);
        const PlumiGesture hello = paws ? greeting(day.traits.personality) : PlumiGesture::boop;
        const std::vector<PlumiGesture>& deck = paws ? sillyGestures() : sillyGesturesWithoutPaws();
        const double index = static_cast<double>(i);
        std::vector<Step> steps;
        steps.push_back({hiAt + hiStep * index, hello});
        // The multipliers mix up neighbours so they don't move alike. For index 2 the delay is
        // 0.12 * (14 % 5) = 0.48 seconds, the longest possible, and the move is deck entry 13 %
        // size.
        steps.push_back({sillyAt + 0.12 * static_cast<double>((7 * i) % 5), deck[(5 * i + 3) % deck.size()]});
        // Picks the second, fifth, eighth mascot and so on.
        if (i % 3 == 1) {
            std::vector<PlumiGesture> encores;
            std::copy_if(deck.begin(), deck.end(), std::back_inserter(encores), isEncoreMove);
            if (!encores.empty()) {
                steps.push_back({encoreAt + 0.1 * static_cast<double>(i % 4), encores[(3 * i + 1) % encores.size()]});
            }
        }
        // Steps are added in order of time, so going backwards finds the latest one begun. In a
        // week, index 1 has steps at 0.66, 3.44 and 5.6; at t = 4 the one from 3.44 is playing.
        for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
            if (it->at <= t) {  // NaN compares false: no entry
                result[day.day] = {it->gesture, base + it->at};
                break;
            }
        }
    }
    return result;
}

}  // namespace plumi
