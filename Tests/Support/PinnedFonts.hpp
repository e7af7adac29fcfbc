#pragma once

// The fonts a test process and every app it starts can find: a fontconfig
// configuration of the tests' own (FONTCONFIG_FILE), so no result depends on
// the fonts the machine has installed. It names DejaVu's core fonts
// (fonts-dejavu-core, which scripts/setup.sh installs) as the generic
// families, sans-serif, serif and monospace, and no system font folder and
// none of the machine's rules: a machine with Noto Sans Mono (which
// ghostscript brings) draws "monospace" as one without it does. The app's
// own fonts are not named here: the app registers them from its resources
// at start, as the tests that draw do (Support/BundledFonts.hpp), and a
// copy that lost them must draw without them.
// Support/HermeticEnvironment.hpp calls this before any test runs.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace testsupport {

// The fonts every test sees, as Debian installs them.
inline const std::vector<std::filesystem::path>& pinnedFontFiles() {
    static const std::vector<std::filesystem::path> files = [] {
        const std::filesystem::path folder = "/usr/share/fonts/truetype/dejavu";
        std::vector<std::filesystem::path> out;
        for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf",
                                 "DejaVuSansMono-Bold.ttf", "DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf"})
            out.push_back(folder / name);
        return out;
    }();
    return files;
}

// The pinned fonts this machine lacks (empty when setup ran).
inline std::vector<std::filesystem::path>& missingPinnedFonts() {
    static std::vector<std::filesystem::path> missing;
    return missing;
}

// The configuration: the pinned files (linked into a folder of their own,
// as fontconfig reads folders), a cache in `root`, the generic families
// and the rendering settings Debian's defaults give.
inline std::string pinnedFontsConfig(const std::filesystem::path& fonts, const std::filesystem::path& cache) {
    std::string out = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>)" + fonts.string() +
                      R"(</dir>
  <cachedir>)" + cache.string() +
                      R"(</cachedir>
  <alias binding="same"><family>sans</family><prefer><family>sans-serif</family></prefer></alias>
  <alias binding="same"><family>system-ui</family><prefer><family>sans-serif</family></prefer></alias>
  <alias binding="same"><family>mono</family><prefer><family>monospace</family></prefer></alias>
  <alias binding="same"><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>serif</family><prefer><family>DejaVu Serif</family></prefer></alias>
  <alias binding="same"><family>monospace</family><prefer><family>DejaVu Sans Mono</family></prefer></alias>
  <!-- A family no font here has falls back to sans-serif. -->
  <match target="pattern">
    <test qual="all" name="family" compare="not_eq"><string>sans-serif</string></test>
    <test qual="all" name="family" compare="not_eq"><string>serif</string></test>
    <test qual="all" name="family" compare="not_eq"><string>monospace</string></test>
    <edit name="family" mode="append_last"><string>sans-serif</string></edit>
  </match>
  <match target="font">
    <edit name="antialias" mode="assign"><bool>true</bool></edit>
    <edit name="hinting" mode="assign"><bool>true</bool></edit>
    <edit name="hintstyle" mode="assign"><const>hintslight</const></edit>
    <edit name="lcdfilter" mode="assign"><const>lcddefault</const></edit>
  </match>
  <!-- Oblique and bold made from the upright and regular faces where a
       family has none, as fontconfig's own defaults do. -->
  <match target="font">
    <test name="slant"><const>roman</const></test>
    <test target="pattern" name="slant" compare="not_eq"><const>roman</const></test>
    <edit name="matrix" mode="assign"><times><name>matrix</name><matrix><double>1</double><double>0.2</double><double>0</double><double>1</double></matrix></times></edit>
    <edit name="slant" mode="assign"><const>oblique</const></edit>
    <edit name="embeddedbitmap" mode="assign"><bool>false</bool></edit>
  </match>
  <match target="font">
    <test name="weight" compare="less_eq"><const>medium</const></test>
    <test target="pattern" name="weight" compare="more"><const>medium</const></test>
    <edit name="embolden" mode="assign"><bool>true</bool></edit>
    <edit name="weight" mode="assign"><const>bold</const></edit>
  </match>
</fontconfig>
)";
    return out;
}

// Writes the configuration into `root` and points FONTCONFIG_FILE at it;
// notes the pinned fonts the machine lacks.
inline void pinFonts(const std::filesystem::path& root) {
    std::error_code ignored;
    const std::filesystem::path fonts = root / "fonts";
    std::filesystem::create_directories(fonts, ignored);
    missingPinnedFonts().clear();
    for (const auto& file : pinnedFontFiles()) {
        if (!std::filesystem::is_regular_file(file, ignored)) {
            missingPinnedFonts().push_back(file);
            continue;
        }
        std::filesystem::create_symlink(file, fonts / file.filename(), ignored);
    }
    const std::filesystem::path config = root / "fonts.conf";
    std::ofstream(config) << pinnedFontsConfig(fonts, root / "fontconfig-cache");
    ::setenv("FONTCONFIG_FILE", config.c_str(), 1);
    ::unsetenv("FONTCONFIG_PATH");
}

}  // namespace testsupport
