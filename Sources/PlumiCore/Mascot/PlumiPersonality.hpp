#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "PlumiCore/Mascot/EnumCases.hpp"
#include "PlumiCore/Mascot/PlumiExpression.hpp"
#include "PlumiCore/Mascot/PlumiGesture.hpp"

namespace plumi {

// The day's temperament. Raw values are the case names. Its favourite
// keepsake is declared with the traits (PlumiTraits.hpp), which hold it.
enum class PlumiPersonality : std::uint8_t { curious, dreamy, playful, shy, caring, particular };

template <>
struct EnumCases<PlumiPersonality> {
    static constexpr std::array all{
        PlumiPersonality::curious, PlumiPersonality::dreamy, PlumiPersonality::playful,
        PlumiPersonality::shy,     PlumiPersonality::caring, PlumiPersonality::particular,
    };
};

std::string_view rawValue(PlumiPersonality personality);
// "Curious", "Dreamy", ...
std::string_view name(PlumiPersonality personality);
// The face that goes with it.
PlumiExpression expression(PlumiPersonality personality);
// Its characteristic movement.
PlumiGesture gesture(PlumiPersonality personality);
// The movement it greets with.
PlumiGesture greeting(PlumiPersonality personality);
// One line about it.
std::string_view quirk(PlumiPersonality personality);

}  // namespace plumi
