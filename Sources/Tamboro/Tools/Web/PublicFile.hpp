#pragma once

#include <filesystem>
#include <string>

namespace plumi::WebAssets {

// Writes `text` atomically, like the app's own data files, but readable by
// everyone (0644): these files are made to be published, not kept private.
// False when the file could not be written.
bool writePublicFile(const std::filesystem::path& file, const std::string& text);

}  // namespace plumi::WebAssets
