#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "PlumiCore/Mascot/EnumCases.hpp"

namespace plumi {

// The order in which a day's Plumi shows itself, one step per rest that earns
// growth. The raw value is the position plus one: after n rests the step with
// raw value n is the newest one shown. Compares in declaration order.
enum class RevealStep : int { eyes = 1, expression = 2, arms = 3, cheeks = 4, accessory = 5, keepsake = 6 };

template <>
struct EnumCases<RevealStep> {
    static constexpr std::array all{
        RevealStep::eyes,   RevealStep::expression, RevealStep::arms,
        RevealStep::cheeks, RevealStep::accessory,  RevealStep::keepsake,
    };
};

constexpr int rawValue(RevealStep step) { return static_cast<int>(step); }

// 1 ... 6; nothing for any other number.
constexpr std::optional<RevealStep> revealStepFromRawValue(int raw) {
    if (raw < rawValue(RevealStep::eyes) || raw > rawValue(RevealStep::keepsake)) return std::nullopt;
    return static_cast<RevealStep>(raw);
}

// The noun phrase of the step ("eyes", "an expression", "tiny paws", ...),
// shown after "next: " by the reveal dots.
constexpr std::string_view title(RevealStep step) {
    switch (step) {
        case RevealStep::eyes: return "eyes";
        case RevealStep::expression: return "an expression";
        case RevealStep::arms: return "tiny paws";
        case RevealStep::cheeks: return "rosy cheeks";
        case RevealStep::accessory: return "an accessory";
        case RevealStep::keepsake: return "a keepsake";
    }
    return "";
}

// The personality counts as shown once this step is revealed.
inline constexpr RevealStep personalityShows = RevealStep::arms;

}  // namespace plumi
