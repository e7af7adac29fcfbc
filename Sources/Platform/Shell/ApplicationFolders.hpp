#pragma once

// Where the session keeps its desktop files: one answer for every part of
// the app that looks for installed applications.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace plumi::platform {

// The applications folders of the session, most important first:
// $XDG_DATA_HOME/applications (else ~/.local/share/applications), then those
// of $XDG_DATA_DIRS (else /usr/local/share and /usr/share). Relative entries
// are invalid in these variables and are left out.
std::vector<std::filesystem::path> applicationFolders();

// The desktop-entry id of the desktop file `file` when it lies in one of the
// applications folders `folders` (its path below the folder, "/" as "-",
// without ".desktop"); nothing for any other file.
std::optional<std::string> desktopEntryId(const std::filesystem::path& file,
                                          const std::vector<std::filesystem::path>& folders);

// Calls `visit` with each file and folder below the applications folder
// `folder`, at most four levels down (deeper ones hold no app, and a loop of
// links ends there), until it answers true.
void walkApplicationFolder(const std::filesystem::path& folder,
                           const std::function<bool(const std::filesystem::directory_entry&)>& visit);

}  // namespace plumi::platform
