/*
 * Answers quick taps with escalating gestures, keeping the run's only state in the caller's list.
 */
#include "Tamboro/Plumi/PlumiViewPokes.hpp"

#include <algorithm>

#include "PlumiCore/Mascot/PlumiPersonality.hpp"

namespace plumi {

PlumiGesture registerPoke(std::vector<Time>& pokes, Time now, const PlumiDay& day) {
    // A poke exactly 3 seconds old goes; one dated after `now` has a negative age and stays.
    std::erase_if(pokes, [now](Time poke) { return !(now - poke < 3); });
    pokes.push_back(now);
    switch (pokes.size()) {
        case 1: return PlumiGesture::boop;
        case 2: return day.shows(RevealStep::arms) ? greeting(day.traits.personality) : PlumiGesture::boop;
        case 3:
        case 4: return PlumiGesture::giggle;
        default: pokes.clear(); return PlumiGesture::dizzy;
    }
}

}  // namespace plumi
