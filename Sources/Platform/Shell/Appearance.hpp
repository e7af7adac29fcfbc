#pragma once

#include <optional>

namespace plumi::platform {

// The look the app asks of GTK: dark, light, or (nothing) whatever the
// desktop prefers.
void applyApplicationLook(std::optional<bool> dark);

// Whether GTK's dark preference is the app's now, not the desktop's.
bool applicationLookSet();

}  // namespace plumi::platform
