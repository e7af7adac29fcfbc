/*
 * Builds the spoken label from the day's base, personality and reveal count, and pairs it with the
 * hint and button flag.
 */
#include "Tamboro/Plumi/PlumiViewAccessibility.hpp"

#include <cctype>

#include "PlumiCore/Mascot/EnumCases.hpp"
#include "PlumiCore/Mascot/PlumiBase.hpp"
#include "PlumiCore/Mascot/PlumiPersonality.hpp"

namespace plumi {

std::string accessibilityName(const PlumiDay& day) {
    std::string out(name(day.base));
    out += " Plumi";
    if (day.shows(RevealStep::arms)) {
        out += ", ";
        // std::tolower is only defined for unsigned char values and EOF, so each char is cast
        // first in case it is negative.
        for (char c : name(day.traits.personality))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    out += ", ";
    out += std::to_string(day.revealed());
    out += " of ";
    out += std::to_string(allCases<RevealStep>().size());
    out += " revealed";
    return out;
}

PlumiAccessibility plumiAccessibility(const PlumiDay& day, bool pokable) {
    return {accessibilityName(day), pokable ? "Poke Plumi" : "", pokable};
}

}  // namespace plumi
