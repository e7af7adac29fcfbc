#include "Platform/Resources.hpp"

#include <system_error>

namespace plumi::platform {

std::filesystem::path resourcesFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto beside = exe.parent_path() / "Resources";
        if (std::filesystem::is_directory(beside, ec)) return beside;
    }
#ifdef TAMBORO_RESOURCES
    const std::filesystem::path built(TAMBORO_RESOURCES);
    if (std::filesystem::is_directory(built, ec)) return built;
#endif
    return {};
}

}  // namespace plumi::platform
