#pragma once

// Views drawn with the app's own fonts and one chosen monospace family,
// loaded from its files, whatever fonts the machine has installed.

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <fontconfig/fontconfig.h>

#include "Platform/Handles.hpp"
#include "Platform/Resources.hpp"
#include "Platform/Shell/SystemClock.hpp"
#include "Platform/View/ViewResources.hpp"

namespace plumi::design::testing {

using FontConfigHandle = plumi::platform::UniqueHandle<FcConfig, FcConfigDestroy>;

// The files of a monospace family from its Debian package.
struct MonospaceFamily {
    std::string name;
    std::vector<std::filesystem::path> files;
    std::string package;
};

inline const std::vector<MonospaceFamily>& monospaceFamilies() {
    static const std::vector<MonospaceFamily> families{
        {"DejaVu Sans Mono",
         {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
          "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf"},
         "fonts-dejavu-core"},
        {"Noto Sans Mono",
         {"/usr/share/fonts/truetype/noto/NotoSansMono-Regular.ttf",
          "/usr/share/fonts/truetype/noto/NotoSansMono-Bold.ttf"},
         "fonts-noto-mono"},
    };
    return families;
}

inline bool installed(const MonospaceFamily& family) {
    std::error_code ec;
    for (const auto& file : family.files)
        if (!std::filesystem::is_regular_file(file, ec)) return false;
    return true;
}

// A fontconfig world of the app's bundled fonts and `family`, which serves
// every request for "monospace", current while this lives, and view
// resources that set text in it. The process's own world comes back after.
class PinnedMonospace {
public:
    explicit PinnedMonospace(const MonospaceFamily& family)
        : previous_(FcConfigReference(nullptr)), config_(FcConfigCreate()) {
        const std::string rules =
            "<?xml version=\"1.0\"?><fontconfig><alias binding=\"same\"><family>monospace</family>"
            "<prefer><family>" +
            family.name + "</family></prefer></alias></fontconfig>";
        ok_ = config_ && FcConfigParseAndLoadFromMemory(config_.get(), reinterpret_cast<const FcChar8*>(rules.c_str()),
                                                        FcTrue) == FcTrue;
        ok_ = ok_ && FcConfigBuildFonts(config_.get()) == FcTrue;
        std::vector<std::filesystem::path> files = family.files;
        std::error_code ec;
        const auto bundled = plumi::platform::resourcesFolder() / "Fonts";
        for (std::filesystem::directory_iterator it(bundled, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".ttf" || it->path().extension() == ".otf") files.push_back(it->path());
        for (const auto& file : files)
            ok_ = ok_ &&
                  FcConfigAppFontAddFile(config_.get(), reinterpret_cast<const FcChar8*>(file.c_str())) == FcTrue;
        ok_ = ok_ && FcConfigSetCurrent(config_.get()) == FcTrue;
        resources_ = std::make_unique<plumi::platform::ViewResources>(plumi::platform::systemClock());
        // The family is the one monospace requests end with.
        const auto face = resources_->typesetter().resolve({.family = "monospace", .size = 11, .weight = 700});
        ok_ = ok_ && face && face->family == family.name;
    }
    ~PinnedMonospace() {
        resources_.reset();
        FcConfigSetCurrent(previous_);
        FcConfigDestroy(previous_);
    }
    PinnedMonospace(const PinnedMonospace&) = delete;
    PinnedMonospace& operator=(const PinnedMonospace&) = delete;

    bool ready() const { return ok_; }
    plumi::platform::ViewResources& resources() { return *resources_; }

private:
    FcConfig* previous_;
    FontConfigHandle config_;
    std::unique_ptr<plumi::platform::ViewResources> resources_;
    bool ok_ = false;
};

}  // namespace plumi::design::testing
