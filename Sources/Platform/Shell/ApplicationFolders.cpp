/*
 * Builds the list of applications folders from the XDG environment variables, derives
 * desktop-entry ids against such a list, and walks a single folder. The list keeps its order of
 * precedence, and desktopEntryId takes the first folder holding the file, comparing path text
 * without touching the disk.
 */
#include "Platform/Shell/ApplicationFolders.hpp"

#include <cstdlib>

namespace plumi::platform {

std::vector<std::filesystem::path> applicationFolders() {
    std::vector<std::filesystem::path> folders;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (dataHome != nullptr && dataHome[0] == '/') folders.push_back(std::filesystem::path(dataHome) / "applications");
    else if (home != nullptr && home[0] == '/')
        folders.push_back(std::filesystem::path(home) / ".local/share/applications");
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    std::string dirs = dataDirs != nullptr && dataDirs[0] != '\0' ? dataDirs : "/usr/local/share:/usr/share";
    std::size_t start = 0;
    // With "/a:/b" the starts are 0 and 3, and the last piece moves start to 6, past the size of
    // 5, which ends the loop.
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string dir = dirs.substr(start, end - start);
        // Relative entries are invalid in the variable and would depend on the working folder.
        if (!dir.empty() && dir[0] == '/') folders.push_back(std::filesystem::path(dir) / "applications");
        start = end + 1;
    }
    return folders;
}

std::optional<std::string> desktopEntryId(const std::filesystem::path& file,
                                          const std::vector<std::filesystem::path>& folders) {
    if (file.extension() != ".desktop") return std::nullopt;
    const std::filesystem::path normal = file.lexically_normal();
    for (const std::filesystem::path& folder : folders) {
        const std::filesystem::path relative = normal.lexically_relative(folder.lexically_normal());
        // A path that climbs out with ".." lies outside this folder.
        if (relative.empty() || relative.is_absolute() || *relative.begin() == "..") continue;
        std::string id;
        for (const auto& part : relative) {
            if (!id.empty()) id += '-';
            id += part.string();
        }
        const std::string suffix = ".desktop";
        // kde/foo.desktop has become "kde-foo.desktop" here, and the extension check at the top
        // guarantees the suffix being cut.
        id.erase(id.size() - suffix.size());
        if (id.empty()) continue;
        return id;
    }
    return std::nullopt;
}

void walkApplicationFolder(const std::filesystem::path& folder,
                           const std::function<bool(const std::filesystem::directory_entry&)>& visit) {
    std::error_code error;
    std::filesystem::recursive_directory_iterator it(folder, error), end;
    // A missing or unreadable folder sets the error and ends the walk without an exception.
    for (; !error && it != end; it.increment(error)) {
        // Depth counts from 0, so 3 is the fourth level.
        if (it.depth() > 3) {
            it.disable_recursion_pending();
            continue;
        }
        if (visit(*it)) return;
    }
}

}  // namespace plumi::platform
