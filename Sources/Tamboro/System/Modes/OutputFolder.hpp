#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace plumi {

// Makes a mode's output folder with its parents and checks that files can be
// made in it. Nothing when they can; else the reason in plain words ("the
// folder out cannot be written (Permission denied)"), so a mode says what is
// wrong with the folder instead of the error of its first file.
std::optional<std::string> unwritableOutputFolder(const std::filesystem::path& folder);

}  // namespace plumi
