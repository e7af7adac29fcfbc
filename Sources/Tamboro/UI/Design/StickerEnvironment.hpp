#pragma once

#include "Platform/View/Environment.hpp"

namespace plumi {

// Extra height, in points, of the floating stickers in a subtree (a note
// lifts them while it moves).
inline const platform::EnvironmentKey<double> stickerAirKey{0.0};
// The subtree sits on a pop-coloured sticker: no dark-mode keylines there.
inline const platform::EnvironmentKey<bool> onPopStickerKey{false};

}  // namespace plumi
