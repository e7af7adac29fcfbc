#include "Platform/Fonts.hpp"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

namespace plumi::platform {

int registerFontFolder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> ttf;
    std::vector<std::filesystem::path> otf;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string ext = it->path().extension().string();
        if (ext == ".ttf") ttf.push_back(it->path());
        if (ext == ".otf") otf.push_back(it->path());
    }
    std::sort(ttf.begin(), ttf.end());
    std::sort(otf.begin(), otf.end());
    ttf.insert(ttf.end(), otf.begin(), otf.end());
    int added = 0;
    for (const auto& file : ttf) {
        // The current configuration is fontconfig's process-wide one: the
        // files stay registered until the process ends.
        if (FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(file.c_str())) == FcTrue) ++added;
    }
    return added;
}

}  // namespace plumi::platform
