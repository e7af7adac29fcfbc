/*
 * Finds the resources folder by testing candidate directories in a fixed order and returning the
 * first that exists, or an empty path. resourcesFolder() reads the running program's path and
 * passes it on with the compiled-in places; resourcesFolderFor() does the search from its
 * arguments alone.
 */
#include "Platform/Resources.hpp"

#include <system_error>

namespace plumi::platform {

namespace {

#ifdef TAMBORO_INSTALLED_RESOURCES
constexpr const char* installedFromBin = TAMBORO_INSTALLED_RESOURCES;
#else
constexpr const char* installedFromBin = "../share/tamboro";
#endif

// Compares whole path components with symbolic links resolved, so /a/build2 is not inside /a/build
// although the text begins alike. The folder counts as inside itself, and a path that cannot be
// resolved counts as outside.
bool inside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    std::error_code ec;
    const auto real = std::filesystem::weakly_canonical(path, ec);
    if (ec) return false;
    const auto root = std::filesystem::weakly_canonical(folder, ec);
    if (ec || root.empty()) return false;
    auto p = real.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++p) {
        if (r->empty()) continue;  // a trailing separator
        if (p == real.end() || *p != *r) return false;
    }
    return true;
}

}  // namespace

std::filesystem::path resourcesFolderFor(const std::filesystem::path& executable,
                                         const std::filesystem::path& buildFolder,
                                         const std::filesystem::path& sourceResources) {
    // Passing an error code keeps is_directory from throwing; it returns false on an error, so the
    // search moves on to the next candidate.
    std::error_code ec;
    if (!executable.empty()) {
        const auto folder = executable.parent_path();
        const auto installed = (folder / installedFromBin).lexically_normal();
        if (std::filesystem::is_directory(installed, ec)) return installed;
        const auto beside = folder / "Resources";
        if (std::filesystem::is_directory(beside, ec)) return beside;
        if (!buildFolder.empty() && !sourceResources.empty() && inside(executable, buildFolder) &&
            std::filesystem::is_directory(sourceResources, ec))
            return sourceResources;
    }
    return {};
}

std::filesystem::path resourcesFolder() {
    std::error_code ec;
    // If the link cannot be read, an empty path is passed on and the result is empty too.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
#if defined(TAMBORO_RESOURCES) && defined(TAMBORO_BUILD_FOLDER)
    return resourcesFolderFor(ec ? std::filesystem::path() : exe, TAMBORO_BUILD_FOLDER, TAMBORO_RESOURCES);
#else
    return resourcesFolderFor(ec ? std::filesystem::path() : exe, {}, {});
#endif
}

}  // namespace plumi::platform
