/*
 * Creates the folder, then reports the first check that fails as one sentence.
 */
#include "Tamboro/System/Modes/OutputFolder.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace plumi {

std::optional<std::string> unwritableOutputFolder(const std::filesystem::path& folder) {
    std::error_code error;
    // A folder that already exists is no error here.
    std::filesystem::create_directories(folder, error);
    std::string why;
    // Making a file in a folder takes search permission (X_OK) as well as write permission.
    if (error) why = error.message();
    else if (!std::filesystem::is_directory(folder, error)) why = "it is not a folder";
    else if (::access(folder.c_str(), W_OK | X_OK) != 0) why = std::strerror(errno);
    else return std::nullopt;
    return "the folder " + folder.string() + " cannot be written (" + why + ")";
}

}  // namespace plumi
