#pragma once

namespace plumi {

// What a mascot view animates.
enum class PlumiMood {
    idle,
    peek,
    demonstrate,
    resting,
    celebrate,
    humming,
    snoozed,
    waiting,
    talking,
    pulled,
    nodding,
    sleeping,
    blinking,
    stretching,
    sittingUp,
    breathing,
    gazing,
};

inline constexpr int plumiMoodCount = 17;

}  // namespace plumi
