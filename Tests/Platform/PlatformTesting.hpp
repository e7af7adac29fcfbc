#pragma once

#include "Support/TempFolder.hpp"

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

using TemporaryFolder = testsupport::TempFolder;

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
