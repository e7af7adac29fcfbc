// The art sheets: sprite sheets, icon options, landing shots and looks
// sheets, their files, lines and sizes, and the looks' closest pairs.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "Platform/Image.hpp"
#include "Support/BundledFonts.hpp"
#include "Support/TempFolder.hpp"
#include "Support/HeadlessRun.hpp"
#include "Tamboro/Tools/Art/IconOptions.hpp"
#include "Tamboro/Tools/Art/LandingShots.hpp"
#include "Tamboro/Tools/Art/LooksSheets.hpp"
#include "Tamboro/Tools/Art/SpriteSheet.hpp"
#include "Support/TextFiles.hpp"

using namespace plumi;
namespace fs = std::filesystem;

namespace {

using testsupport::lines;

// Made absolute and normalised as text alone, so the path need not exist. The export tests compare
// whole printed lines, and a relative or unnormalised path would fail to match even when it names
// the same file.
std::string fullPath(const fs::path& p) { return fs::absolute(p).lexically_normal().string(); }

}  // namespace

TEST(SpriteSheet, ShowcaseIsSixFullyRevealedSamples) {
    const auto& showcase = SpriteSheet::showcase();
    // Asserted, not expected: the lines below index up to 5, which a shorter list would not have.
    ASSERT_EQ(showcase.size(), 6u);
    EXPECT_EQ(showcase[0].day, "sample-ramune-playful");
    EXPECT_EQ(showcase[4].day, "sample-black-sesame-particular");
    EXPECT_EQ(showcase[5].traits.accessory, PlumiTraits::Accessory::strawHat);
    for (const PlumiDay& d : showcase) EXPECT_TRUE(d.isFullyRevealed()) << d.day;
}

TEST(SpriteSheet, WritesTheFiveSheetsAtTwicePointSize) {
    testsupport::registerBundledFontsOnce();
    testsupport::TempFolder root;
    const fs::path out = root.path() / "sprites";
    std::ostringstream o, e;
    EXPECT_EQ(SpriteSheet::exportSheets(out, &o, &e), 0) << e.str();
    std::string expected;
    // The extension goes on after the path is built because sheetNames holds bare names. The lines
    // must also come in the order of sheetNames, since the output is compared as one string.
    for (const char* name : SpriteSheet::sheetNames) expected += "wrote " + fullPath(out / name) + ".png\n";
    EXPECT_EQ(o.str(), expected);

    // The least size of each sheet, worked out from its cells. Labels may add to it, so the width
    // gets a small allowance and the height only a lower bound. For flavors: 636 + 20 + 24 = 680
    // points across, or 1360 pixels, and 318 + 24 = 342 points down, or 684 pixels.
    struct Least {
        const char* name;
        int width, height;  // pixels the cells alone take at density 2
    };
    // 6 cells of 106 + 5 gaps of 4 + 24 of margin, in points, times two...
    for (const Least& l : {Least{"flavors", (6 * 106 + 5 * 4 + 24) * 2, (3 * 106 + 24) * 2},
                           {"reveals", (7 * 106 + 6 * 4 + 24) * 2, (3 * 106 + 24) * 2},
                           {"items", (11 * 92 + 7 * 70 + 17 * 4 + 24) * 2, (2 * 92 + 24) * 2},
                           {"gestures", (16 * 106 + 8 * 80 + 23 * 4 + 24) * 2, (2 * 106 + 24) * 2},
                           {"moods", (10 * 106 + 9 * 4 + 24) * 2, (4 * 106 + 24) * 2}}) {
        const auto image = platform::Image::readPNG(out / (std::string(l.name) + ".png"));
        // A sheet that can't be read ends the test here, before the image is dereferenced.
        ASSERT_TRUE(image) << l.name;
        EXPECT_GE(image->width(), l.width) << l.name;
        // Up to 39 pixels over the cells' own width pass. A label wider than its cell would push
        // the sheet past that.
        EXPECT_LT(image->width(), l.width + 40) << l.name << ": labels are narrower than their cells";
        EXPECT_GT(image->height(), l.height) << l.name << ": the labels add to the cells' height";
        // At two pixels per point a whole number of points is always even, so an odd width means a
        // fraction of a point crept into the layout.
        EXPECT_EQ(image->width() % 2, 0);
        // One point in from the corner at density 2, inside the margin, so the ground shows there
        // and not a cell.
        const platform::Pixel corner = image->pixel(2, 2);
        EXPECT_EQ(corner, (platform::Pixel{0xF9, 0xF5, 0xEE, 255})) << l.name << ": the sheet's ground";
    }
}

TEST(IconOptions, SixteenPicturesTransparentOutsideTheTile) {
    testsupport::TempFolder root;
    const fs::path out = root.path() / "options";
    std::ostringstream o, e;
    EXPECT_EQ(SpriteSheet::exportIconOptions(out, &o, &e), 0) << e.str();
    // One summary line that counts options, not files: four options at four sizes make the sixteen
    // pictures read below.
    EXPECT_EQ(o.str(), "wrote 4 icon options to " + fullPath(out) + "\n");
    for (const auto& option : SpriteSheet::iconOptions())
        for (int points : SpriteSheet::iconOptionSizes) {
            // The file name joins option and point size, as in a-peek-lime-512.png; the number is
            // in points, so that picture is 1024 pixels wide.
            const std::string name = option.name + "-" + std::to_string(points) + ".png";
            const auto image = platform::Image::readPNG(out / name);
            ASSERT_TRUE(image) << name;
            EXPECT_EQ(image->width(), points * 2) << name;
            EXPECT_EQ(image->height(), points * 2) << name;
            // Both top corners must be fully clear: a ground painted behind the tile would show up
            // here as alpha above 0.
            EXPECT_EQ(image->pixel(0, 0).alpha, 0) << name;
            EXPECT_EQ(image->pixel(points * 2 - 1, 0).alpha, 0) << name;
        }
    // At 512 points (1024 pixels, one per design unit): the tile's colour near
    // its top, the cream body rising out of its bottom edge when peeking,
    // whole above the tile's bottom when sprouting.
    const auto peek = platform::Image::readPNG(out / "a-peek-lime-512.png");
    EXPECT_EQ(peek->pixel(512, 160), (platform::Pixel{0xC9, 0xF2, 0x5C, 255}));
    EXPECT_EQ(peek->pixel(512, 500), (platform::Pixel{0xFF, 0xFB, 0xF2, 255})) << "the cream body";
    EXPECT_EQ(peek->pixel(512, 915), (platform::Pixel{0xF1, 0xE3, 0xCF, 255})) << "its belly cut by the tile's edge";
    const auto sprout = platform::Image::readPNG(out / "c-sprout-soda-512.png");
    EXPECT_EQ(sprout->pixel(512, 880), (platform::Pixel{0x7F, 0xD8, 0xEA, 255})) << "tile below the whole body";
    // Just the green channel is compared here, unlike the whole pixels above.
    EXPECT_EQ(sprout->pixel(450, 285).green, 0xC4) << "a leaf of the sprout";
    // Cheeks: a pink tint beside the mouth unless the option has none.
    const auto plainPeek = platform::Image::readPNG(out / "d-peek-tangerine-512.png");
    // The same spot in both pictures, x = 512 - 160 - 92 = 260 and y = 724, so the blush is what
    // should set them apart. Moving one sample without the other would make the comparison
    // meaningless.
    const platform::Pixel cheek = peek->pixel(512 - 160 - 92, 720 + 4), none = plainPeek->pixel(512 - 160 - 92, 724);
    // A margin of 40 keeps a slight shift in shade from passing as blush: beside cream with a
    // green of 0xFB, or 251, the cheek must come out below 211.
    EXPECT_LT(cheek.green, none.green - 40) << "blush on a-peek, cream on d-peek";
}

// None written: no "wrote" line, a line per picture and status 1.
TEST(IconOptions, AFailedWriteIsNoSuccess) {
    testsupport::TempFolder root;
    // A plain file stands where a parent folder is needed, so nothing can be created beneath it,
    // whatever rights the test runs with. The stream below closes at the end of its own block,
    // which puts the file on disk before the export starts.
    const fs::path blocker = root.path() / "file";
    { std::ofstream(blocker) << "x"; }
    std::ostringstream o, e;
    EXPECT_EQ(SpriteSheet::exportIconOptions(blocker / "options", &o, &e), 1);
    EXPECT_EQ(o.str().find("wrote"), std::string::npos) << o.str();
    // One line for each option at each size shows that the export goes on after a failure and
    // reports every picture, instead of stopping at the first.
    EXPECT_EQ(lines(e.str()).size(), SpriteSheet::iconOptions().size() * std::size(SpriteSheet::iconOptionSizes))
        << e.str();
}

TEST(LooksSheets, ClosestPairsLeaveOutLooksThatFailedToDraw) {
    // Flat pictures make the distances easy to work out: a and c differ by 1 in each byte, b and c
    // by 9, a and b by 10. The result for a and c is 1 and not 16, so distance doesn't grow with
    // the number of bytes.
    const std::vector<std::uint8_t> a(16, 10), b(16, 20), c(16, 11), none;
    // A look without a picture takes part in no pair, not even with another
    // failed look: two failures would otherwise read as identical (0.000).
    const auto pairs = LooksSheets::closestPairs({a, none, b, c, none}, {"a", "x", "b", "c", "y"});
    // Three drawn looks give three pairs. The labels show that leaving out the empty ones doesn't
    // shift names: b and c keep their own, though x sits between a and b.
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[0].label, "a / c");
    EXPECT_DOUBLE_EQ(pairs[0].distance, 1);
    EXPECT_EQ(pairs[1].label, "b / c");
    EXPECT_DOUBLE_EQ(pairs[1].distance, 9);
    EXPECT_EQ(pairs[2].label, "a / b");
    // Equal distances keep the order in which the pairs were made.
    const auto tied = LooksSheets::closestPairs({a, b, a, b}, {"p", "q", "r", "s"});
    std::vector<std::string> labels;
    for (const auto& p : tied) labels.push_back(p.label);
    // The pairs are made as p/q, p/r, p/s, q/r, q/s, r/s. The two at distance 0 move to the front
    // and the four at 10 follow, each group in its old order, which calls for a stable sort.
    EXPECT_EQ(labels, (std::vector<std::string>{"p / r", "q / s", "p / q", "p / s", "q / r", "r / s"}));
    EXPECT_DOUBLE_EQ(tied.front().distance, 0);
}

TEST(LooksSheets, WritesSixSheetsAndEighteenLines) {
    testsupport::registerBundledFontsOnce();
    testsupport::TempFolder root;
    const fs::path out = root.path() / "looks";
    std::ostringstream o, e;
    EXPECT_EQ(LooksSheets::exportSheets(out, &o, &e), 0) << e.str();
    const auto printed = lines(o.str());
    // Two written files, two headings with five pairs each and four more files: 2 + 6 + 6 + 4 =
    // 18. The fixed indexes below rely on this count.
    ASSERT_EQ(printed.size(), 18u) << o.str();
    EXPECT_EQ(printed[0], "wrote eyes.png");
    EXPECT_EQ(printed[1], "wrote mouths.png");
    EXPECT_EQ(printed[2], "eyes, closest pairs at 76 pt:");
    EXPECT_EQ(printed[8], "mouths, closest pairs at 76 pt:");
    // Below any distance, so the first pair passes the order check.
    double last = -1;
    for (int i = 3; i < 8; ++i) {
        ASSERT_EQ(printed[i].substr(0, 2), "  ") << printed[i];
        // Reads the number after the two-space indent and stops at the first character that can't
        // belong to it, so the pair's label may follow on the same line.
        const double d = std::stod(printed[i].substr(2));
        EXPECT_GE(d, last) << "sorted, smallest first";
        EXPECT_GT(d, 0) << printed[i] << ": two different looks differ";
        EXPECT_NE(printed[i].find(" / "), std::string::npos);
        last = d;
    }
    EXPECT_EQ(std::vector<std::string>(printed.begin() + 14, printed.end()),
              (std::vector<std::string>{"wrote accessories-1.png", "wrote keepsakes-1.png", "wrote accessories-2.png",
                                        "wrote keepsakes-2.png"}));
    for (const char* name : {"eyes", "mouths", "accessories-1", "keepsakes-1", "accessories-2", "keepsakes-2"}) {
        const auto image = platform::Image::readPNG(out / (std::string(name) + ".png"));
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(image->pixel(4, 4), (platform::Pixel{0xF2, 0xF2, 0xEC, 255})) << name << ": light paper";
    }
    const auto grid = platform::Image::readPNG(out / "accessories-1.png");
    // The rows alone take 13 * 81 * 2 = 2106 pixels; the comparison is strict, so something beyond
    // the rows must add to the height.
    EXPECT_GT(grid->height(), 13 * (56 + 25) * 2) << "thirteen flavor rows";
}

TEST(LandingShots, FiveImagesHeadlessAndNoScratchLeft) {
    testsupport::HeadlessSetting setting;
    const fs::path out = setting.root.path() / "landing";
    // Runs the program itself with an environment of its own, so its scratch and data folders are
    // the setting's and can be inspected afterwards.
    const auto run = testsupport::runTamboro({"--landing-shots", out.string()}, setting.root.path(),
                                             setting.environment());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The app shots are printed with their extension and the nudges without, though the nudges are
    // PNG files too, saved in the folder "more".
    EXPECT_EQ(run.out,
              "wrote app-today.png\nwrote app-onboarding.png\nwrote nudge-blink\nwrote nudge-sit-up\n"
              "wrote nudge-breathe\n");
    for (const char* shot : {"app-today.png", "app-onboarding.png"}) {
        const auto image = platform::Image::readPNG(out / shot);
        ASSERT_TRUE(image) << shot;
        EXPECT_EQ(image->width(), 1840);
        EXPECT_EQ(image->height(), 1480);
    }
    // Heights in pixels; the sit-up card is the taller one, and the three share one width.
    for (const auto& [name, height] : {std::pair{"nudge-blink", 292}, {"nudge-sit-up", 396}, {"nudge-breathe", 292}}) {
        const auto image = platform::Image::readPNG(out / "more" / (std::string(name) + ".png"));
        ASSERT_TRUE(image) << name;
        // Exactly its size: a shadow past the frame is cut by it.
        EXPECT_EQ(image->width(), 680) << name;
        EXPECT_EQ(image->height(), height) << name;
    }
    EXPECT_TRUE(fs::is_empty(setting.tmp)) << "the scratch folders are removed";
    EXPECT_FALSE(fs::exists(setting.data)) << "the user's data folder is never touched";
}
