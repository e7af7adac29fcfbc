#pragma once

// Where a suite leaves its renders for a person to look at: beside the test
// executable, inside the build tree, never in the folder a test was started
// from (that may be the source tree).

#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

// The temporary folder only when the executable's place cannot be read.
inline std::filesystem::path rendersFolder(const std::string& name) {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const auto folder = (ec ? std::filesystem::temp_directory_path() : exe.parent_path()) / name;
    std::filesystem::create_directories(folder, ec);
    return folder;
}

}  // namespace testsupport
