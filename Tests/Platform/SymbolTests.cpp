#include <gtest/gtest.h>

#include <set>

#include "Platform/Canvas.hpp"
#include "Platform/Resources.hpp"
#include "Platform/Symbols.hpp"
#include "PlatformTesting.hpp"

using namespace plumi::platform;

namespace {

::testing::AssertionResult symbolsInstalled() {
    const auto folder = resourcesFolder() / "Symbols";
    for (const SymbolEntry& e : symbolTable()) {
        if (!std::filesystem::is_regular_file(folder / symbolFile(e)))
            return ::testing::AssertionFailure() << "the symbol file " << symbolFile(e) << " for \"" << e.name
                                                 << "\" is missing from " << folder << ": run scripts/setup.sh first";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(Symbols, EveryNameInTheTableDrawsInItsColour) {
    ASSERT_TRUE(symbolsInstalled());
    SymbolLibrary library(resourcesFolder() / "Symbols");
    std::set<std::string_view> names;
    const Color mango = Color::rgb(0xFFC94A);
    for (const SymbolEntry& e : symbolTable()) {
        EXPECT_TRUE(names.insert(e.name).second) << "listed twice: " << e.name;
        Image image(52, 52, 4);
        Canvas canvas(image);
        EXPECT_TRUE(library.draw(canvas, e.name, {0, 0, 13, 13}, mango)) << e.name;
        int solid = 0;
        bool onlyMango = true;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const Pixel p = image.pixel(x, y);
                if (p.alpha != 255) continue;
                ++solid;
                onlyMango = onlyMango && p.red == 0xFF && p.green == 0xC9 && p.blue == 0x4A;
            }
        }
        EXPECT_GT(solid, 8) << e.name;
        EXPECT_TRUE(onlyMango) << e.name;
    }
    EXPECT_NE(findSymbol("gearshape.fill"), nullptr);
    EXPECT_EQ(symbolFile(*findSymbol("eye.fill")), std::filesystem::path("fill/eye-fill.svg"));
    EXPECT_EQ(symbolFile(*findSymbol("eye")), std::filesystem::path("regular/eye.svg"));
}

TEST(Symbols, FitsTheBoxKeepingItsShape) {
    ASSERT_TRUE(symbolsInstalled());
    SymbolLibrary library(resourcesFolder() / "Symbols");
    // A wide box: the square symbol sits in its middle.
    Image image(120, 40);
    Canvas canvas(image);
    ASSERT_TRUE(library.draw(canvas, "square.grid.2x2.fill", {0, 0, 120, 40}, Color::black()));
    EXPECT_EQ(image.pixel(10, 20).alpha, 0);
    EXPECT_EQ(image.pixel(110, 20).alpha, 0);
    EXPECT_EQ(image.pixel(47, 13).alpha, 255);
}

TEST(Symbols, UnknownNamesAndMissingFilesDrawNothing) {
    SymbolLibrary library(resourcesFolder() / "Symbols");
    Image image(20, 20);
    Canvas canvas(image);
    EXPECT_FALSE(library.draw(canvas, "no.such.symbol", {0, 0, 20, 20}, Color::black()));
    EXPECT_FALSE(library.draw(canvas, "no.such.symbol", {0, 0, 20, 20}, Color::black()));
    plumi::platform::testing::TemporaryFolder empty;
    SymbolLibrary nowhere(empty.path());
    EXPECT_FALSE(nowhere.draw(canvas, "eye.fill", {0, 0, 20, 20}, Color::black()));
    EXPECT_EQ(plumi::platform::testing::inkedPixels(image), 0);
}
