// `Tamboro --ux-review` as a user runs it, without a display or a bus: every
// still of the review in its order and at its size at density 2, one line
// each, none cut by its frame, the same names and sizes in light and in dark,
// no two controls of a still sharing an id, no scratch folder left, and the
// user's data folder untouched.
//
// A run of the review costs minutes under the sanitizers: the release
// build's quick run (label "quick") runs every test here, the review in
// both looks. Tests/Tools/CMakeLists.txt registers the executable whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <vector>

#include "Platform/Image.hpp"
#include "Support/HeadlessRun.hpp"
#include "Tamboro/Tools/Previews/StillCapture.hpp"
#include "Tamboro/Tools/Review/UxReview.hpp"

namespace fs = std::filesystem;

namespace {

struct Written {
    std::string lines;
    std::map<std::string, std::pair<int, int>> sizes;
    std::vector<std::string> cut;  // stills on the backdrop whose subject reaches an edge
};

bool near(plumi::platform::Pixel p, std::uint32_t rgb, int tolerance) {
    return std::abs(p.red - int(rgb >> 16 & 0xFF)) <= tolerance &&
           std::abs(p.green - int(rgb >> 8 & 0xFF)) <= tolerance && std::abs(p.blue - int(rgb & 0xFF)) <= tolerance;
}

// The backdrop's colour at row y of an image `height` rows tall.
std::uint32_t backdropAt(int y, int height) {
    using plumi::PreviewRenderer::backdropBottom, plumi::PreviewRenderer::backdropTop;
    const double f = (y + 0.5) / height;
    std::uint32_t rgb = 0;
    for (int shift : {16, 8, 0}) {
        const double a = backdropTop >> shift & 0xFF, b = backdropBottom >> shift & 0xFF;
        rgb |= static_cast<std::uint32_t>(std::lround(a + (b - a) * f)) << shift;
    }
    return rgb;
}

// A still on the backdrop shows only the backdrop along its four edges (its
// top aside, for a subject that comes in from above): its subject is whole,
// never cut by the frame.
bool reachesAnEdge(const plumi::platform::Image& image, bool fromAbove) {
    const int w = image.width(), h = image.height();
    for (int y = 0; y < h; ++y)
        if (!near(image.pixel(0, y), backdropAt(y, h), 4) || !near(image.pixel(w - 1, y), backdropAt(y, h), 4))
            return true;
    for (int x = 0; x < w; ++x)
        if ((!fromAbove && !near(image.pixel(x, 0), backdropAt(0, h), 4)) ||
            !near(image.pixel(x, h - 1), backdropAt(h - 1, h), 4))
            return true;
    return false;
}

// The only stills whose subject cannot fit the size the review gives them
// with our fonts, and so grow by the room it needs: the countdown pill's
// (wider than its still) and the sit-up card's steps (hanging below its
// 146-point frame). Those that reach well beyond it.
constexpr const char* grownStills[] = {
    "03-countdown",           "03b-countdown-typing",    "03e-countdown-typing-early",
    "03c-countdown-dragging", "03d-countdown-dictating", "03f-countdown-long-snooze-typing",
    "07-reminder-posture",    "07i-reminder-posture-x"};
constexpr const char* wellBeyond[] = {"03-countdown", "03f-countdown-long-snooze-typing", "07-reminder-posture",
                                      "07i-reminder-posture-x"};

bool listed(const auto& list, const std::string& name) {
    return std::find(std::begin(list), std::end(list), name) != std::end(list);
}

Written runReview(testsupport::HeadlessSetting& setting, const fs::path& out, const std::string& appearance) {
    // Every surface of the review is checked for controls sharing an id,
    // which would report on the error output.
    auto environment = setting.environment();
    environment["PLUMI_CHECK_CONTROL_IDS"] = "1";
    const testsupport::ProcessRun run = testsupport::runProcess(
        TAMBORO_EXECUTABLE, {"--ux-review", out.string(), "--appearance", appearance}, setting.root.path(),
        environment);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    Written written{run.out, {}};
    for (const auto& entry : fs::directory_iterator(out)) {
        const auto image = plumi::platform::Image::readPNG(entry.path());
        EXPECT_TRUE(image) << entry.path();
        if (!image) continue;
        const std::string name = entry.path().stem().string();
        written.sizes[name] = {image->width(), image->height()};
        const bool onBackdrop = near(image->pixel(0, 0), plumi::PreviewRenderer::backdropTop, 4) &&
                                near(image->pixel(0, image->height() - 1), plumi::PreviewRenderer::backdropBottom, 4);
        // The sit-up card hangs from a string that comes in from above. A
        // still of its own size cuts what draws past it (a shadow) on purpose.
        const bool fromAbove = name.find("posture") != std::string::npos;
        if (onBackdrop && listed(grownStills, name) && reachesAnEdge(*image, fromAbove)) written.cut.push_back(name);
    }
    return written;
}

// The light run: every still in order, exactly at the size the table gives
// it, or grown where its subject needs the room and then whole.
Written checkLight(testsupport::HeadlessSetting& setting, const std::string& expected) {
    Written light = runReview(setting, setting.root.path() / "light" / "nested", "light");
    EXPECT_EQ(light.lines, expected);
    EXPECT_EQ(light.sizes.size(), std::size(plumi::PreviewRenderer::uxReviewStills)) << "nothing else in the folder";
    for (const auto& still : plumi::PreviewRenderer::uxReviewStills) {
        const auto found = light.sizes.find(still.name);
        EXPECT_NE(found, light.sizes.end()) << still.name;
        if (found == light.sizes.end()) continue;
        const auto [width, height] = found->second;
        if (still.width > 0 && !listed(grownStills, still.name)) {
            EXPECT_EQ(width, static_cast<int>(still.width * 2)) << still.name;
            EXPECT_EQ(height, static_cast<int>(still.height * 2)) << still.name;
        } else if (still.width > 0) {
            EXPECT_GE(width, static_cast<int>(still.width * 2)) << still.name;
            EXPECT_GE(height, static_cast<int>(still.height * 2)) << still.name;
            if (listed(wellBeyond, still.name)) {
                EXPECT_GT(width * height, static_cast<int>(still.width * 2 * still.height * 2) + 16 * 16 * 4)
                    << still.name << " reaches well beyond the size asked for";
            }
        } else {
            EXPECT_GT(width, 100) << still.name << " takes its own size";
            EXPECT_GT(height, 100) << still.name;
        }
    }
    EXPECT_EQ(light.cut, std::vector<std::string>{}) << "stills whose subject the frame cuts";
    return light;
}

std::string expectedLines() {
    std::string expected;
    for (const auto& still : plumi::PreviewRenderer::uxReviewStills)
        expected += std::string("wrote ") + still.name + "\n";
    return expected;
}

void expectNothingLeftOrTouched(const testsupport::HeadlessSetting& setting) {
    EXPECT_TRUE(fs::is_empty(setting.tmp)) << "every scratch folder is removed";
    EXPECT_FALSE(fs::exists(setting.data)) << "the user's data folder is never touched";
    EXPECT_FALSE(fs::exists(setting.xdg));
}

}  // namespace

TEST(UxReviewRunBothLooks, WritesEveryStillInOrderHeadlessInLightAndDark) {
    testsupport::HeadlessSetting setting;
    const std::string expected = expectedLines();
    const Written light = checkLight(setting, expected);

    const Written dark = runReview(setting, setting.root.path() / "dark", "dark");
    EXPECT_EQ(dark.cut, std::vector<std::string>{}) << "stills whose subject the frame cuts";
    EXPECT_EQ(dark.lines, expected);
    // The same names and sizes in either look; a subject whose ink ends
    // differently in the dark may take a few points more room.
    ASSERT_EQ(dark.sizes.size(), light.sizes.size());
    for (const auto& [name, size] : light.sizes) {
        const auto found = dark.sizes.find(name);
        ASSERT_NE(found, dark.sizes.end()) << name;
        EXPECT_NEAR(found->second.first, size.first, 16) << name;
        EXPECT_NEAR(found->second.second, size.second, 16) << name;
    }
    expectNothingLeftOrTouched(setting);
}
