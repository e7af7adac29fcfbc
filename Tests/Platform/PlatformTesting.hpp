#pragma once

#include "Support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Platform/Fonts.hpp"
#include "Platform/Image.hpp"
#include "Platform/Resources.hpp"
#include "Platform/Typesetter.hpp"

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

// Suites that set text: the bundled fonts registered and one typesetter for
// the whole suite; each test fails up front when setup left the fonts out.
class TypesettingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (bundledFontsInstalled()) registerBundledFonts();
        typesetter = std::make_unique<Typesetter>();
    }
    static void TearDownTestSuite() { typesetter.reset(); }
    void SetUp() override { ASSERT_TRUE(bundledFontsInstalled()); }

    static inline std::unique_ptr<Typesetter> typesetter;
};

}  // namespace plumi::platform::testing
