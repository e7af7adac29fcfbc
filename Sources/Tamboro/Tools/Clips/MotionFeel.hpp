#pragma once

#include <array>

#include "PlumiCore/Motion/NotePose.hpp"

namespace plumi::MotionClips {

// Four candidate ways for a nudge card to arrive, compared side by side.
enum class Feel { now, slap, settle, pop };
inline constexpr std::array allFeels{Feel::now, Feel::slap, Feel::settle, Feel::pop};

// The card's pose `t` seconds after it arrived (negative before) and `gone`
// seconds after it began to leave (negative while it stays).
NotePose pose(Feel feel, double t, double gone);

}  // namespace plumi::MotionClips
