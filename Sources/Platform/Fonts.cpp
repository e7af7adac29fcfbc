#include "Platform/Fonts.hpp"

#include "Platform/Resources.hpp"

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

int registerBundledFonts() {
    const std::filesystem::path resources = resourcesFolder();
    return resources.empty() ? 0 : registerFontFolder(resources / "Fonts");
}

}  // namespace plumi::platform

// Fontconfig links a font pattern to its elements by a stored offset rather
// than a pointer, so LeakSanitizer cannot see the patterns of registered
// fonts as referenced and reports them as leaked when the process ends. They
// live, by design, as long as the process. Cairo 1.16's FreeType backend
// copies a string into its font options when it makes a scaled font and
// never frees it (a few bytes per scaled font): a leak inside the library,
// not a handle of ours. Sanitizer builds read these suppressions
// (quietly); other builds never call these.
// The sanitizer runtime looks these up by their reserved names.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {  // NOLINT(bugprone-reserved-identifier)
    return "leak:libfontconfig.so\nleak:libcairo.so\n";
}
extern "C" __attribute__((used)) const char* __lsan_default_options() {  // NOLINT(bugprone-reserved-identifier)
    return "print_suppressions=0";
}
