/*
 * Gives each nudge kind its title, with the blink title as the answer for a value outside the
 * cases.
 */
#include "PlumiCore/Mascot/NudgeCopy.hpp"

namespace plumi::NudgeCopy {

std::string_view title(WellnessKind kind) {
    switch (kind) {
        case WellnessKind::blink: return "Blink slowly 3 times";
        case WellnessKind::posture: return "Sit up tall";
        case WellnessKind::breath: return "Take 3 slow breaths";
    }
    return "Blink slowly 3 times";
}

}  // namespace plumi::NudgeCopy
