#pragma once

#include <optional>

namespace plumi::platform {

// The look the app asks of GTK: dark, light, or (nothing) whatever the
// desktop prefers.
void applyApplicationLook(std::optional<bool> dark);

}  // namespace plumi::platform
