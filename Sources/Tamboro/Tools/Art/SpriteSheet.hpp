#pragma once

#include <filesystem>
#include <iosfwd>
#include <vector>

#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "Tamboro/Tools/Previews/StillOutput.hpp"

namespace plumi::platform {
class ViewResources;
}

// Contact sheets of the mascot drawn by the app's own code, and the six
// showcase mascots other tools draw.
namespace plumi::SpriteSheet {

// Six fully revealed sample mascots, built once.
const std::vector<PlumiDay>& showcase();

// The five sheets' file names, in the order they are written.
inline constexpr const char* sheetNames[] = {"flavors", "reveals", "items", "gestures", "moods"};

// Writes the five sheets into `folder`, one "wrote <full path>" line each;
// 1 when one could not be written.
int exportSheets(const std::filesystem::path& folder, std::ostream* out = nullptr, std::ostream* err = nullptr);

}  // namespace plumi::SpriteSheet
