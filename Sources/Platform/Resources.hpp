#pragma once

#include <filesystem>

namespace plumi::platform {

// The folder with the app's Fonts and Symbols: "Resources" next to the
// executable when it is there, else the source checkout's Resources folder
// the build was made from. Empty when neither exists.
std::filesystem::path resourcesFolder();

}  // namespace plumi::platform
