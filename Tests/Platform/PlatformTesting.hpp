#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Platform/Fonts.hpp"
#include "Platform/Image.hpp"
#include "Platform/Resources.hpp"

namespace plumi::platform::testing {

inline int alphaAt(const Image& image, int x, int y) { return image.pixel(x, y).alpha; }

// Pixels with any coverage.
inline int inkedPixels(const Image& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y).alpha > 0) ++count;
    return count;
}

// A private folder (0700) removed when the test ends.
class TemporaryFolder {
public:
    TemporaryFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/tamboro-test-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Whether setup has installed the bundled fonts; the message says what to do.
inline ::testing::AssertionResult bundledFontsInstalled() {
    const auto fonts = resourcesFolder() / "Fonts";
    for (const char* file : {"BricolageGrotesque.ttf", "Figtree.ttf"}) {
        if (!std::filesystem::is_regular_file(fonts / file))
            return ::testing::AssertionFailure() << "the font " << file << " is missing from " << fonts
                                                 << ": run scripts/setup.sh (or scripts/install-resources.sh) first";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace plumi::platform::testing
