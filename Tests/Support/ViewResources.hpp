#pragma once

// One set of fonts and caches for the whole test process (making a
// typesetter lists every installed font), and the folder where a suite
// leaves its renders for a person to look at.

#include <filesystem>
#include <string>
#include <system_error>

#include "Platform/View/Views.hpp"
#include "Support/BundledFonts.hpp"

namespace testsupport {

inline plumi::platform::ViewResources& sharedViewResources() {
    registerBundledFontsOnce();
    static plumi::platform::ViewResources shared;
    return shared;
}

// Beside the test executable, inside the build tree; the temporary folder
// only when the executable's place cannot be read.
inline std::filesystem::path rendersFolder(const std::string& name) {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const auto folder = (ec ? std::filesystem::temp_directory_path() : exe.parent_path()) / name;
    std::filesystem::create_directories(folder, ec);
    return folder;
}

}  // namespace testsupport
