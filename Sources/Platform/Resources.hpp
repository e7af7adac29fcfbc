#pragma once

#include <filesystem>

namespace plumi::platform {

// The folder with the app's Fonts and Symbols, found from the executable's
// own place: "../share/tamboro" (an installed copy; the install rules set the
// relative path), else "Resources" beside
// it. Only a program inside the build folder it was built in falls back to
// the source checkout the build was made from, so an installed or copied
// program never reads the source tree. Empty when none of them exists.
std::filesystem::path resourcesFolder();

// The same search for an executable at `executable`; `buildFolder` and
// `sourceResources` are the compiled-in places (empty when unknown).
std::filesystem::path resourcesFolderFor(const std::filesystem::path& executable,
                                         const std::filesystem::path& buildFolder,
                                         const std::filesystem::path& sourceResources);

}  // namespace plumi::platform
