#pragma once

// Where the tools' tests leave their pictures to look at: beside the test
// executable, so they stay inside the build folder.

#include <filesystem>
#include <system_error>

namespace testsupport {

inline std::filesystem::path toolsRendersFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const auto folder = (ec ? std::filesystem::temp_directory_path() : exe.parent_path()) / "ToolsRenders";
    std::filesystem::create_directories(folder, ec);
    return folder;
}

}  // namespace testsupport
