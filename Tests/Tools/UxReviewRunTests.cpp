// `Tamboro --ux-review` as a user runs it, without a display or a bus: every
// still of the review in its order and at its size at density 2, one line
// each, the same names and sizes in light and in dark, no two controls of a
// still sharing an id, no scratch folder left, and the user's data folder
// untouched.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <optional>

#include "Platform/Image.hpp"
#include "Support/HeadlessRun.hpp"
#include "Tamboro/Tools/Review/UxReview.hpp"

namespace fs = std::filesystem;

namespace {

struct Written {
    std::string lines;
    std::map<std::string, std::pair<int, int>> sizes;
};

// A PNG's size as its header says, without decoding it: nothing when the
// file does not start as a PNG does.
std::optional<std::pair<int, int>> pngHeaderSize(const fs::path& path) {
    std::array<unsigned char, 24> head{};
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
    constexpr std::array<unsigned char, 16> start{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    if (!std::equal(start.begin(), start.end(), head.begin())) return std::nullopt;
    const auto word = [&](int at) {
        return int(head[at]) << 24 | int(head[at + 1]) << 16 | int(head[at + 2]) << 8 | int(head[at + 3]);
    };
    return std::pair{word(16), word(20)};
}

// Decoding every still is most of this test's own cost under the
// sanitizers: one look's stills are decoded whole, the other's sizes are
// read from their headers (which must agree with what decoding says).
Written runReview(testsupport::HeadlessSetting& setting, const fs::path& out, const std::string& appearance,
                  bool decode) {
    // Every surface of the review is checked for controls sharing an id,
    // which would report on the error output.
    auto environment = setting.environment();
    environment["PLUMI_CHECK_CONTROL_IDS"] = "1";
    const testsupport::ProcessRun run =
        testsupport::runProcess(TAMBORO_EXECUTABLE, {"--ux-review", out.string(), "--appearance", appearance},
                                setting.root.path(), environment);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    Written written{run.out, {}};
    for (const auto& entry : fs::directory_iterator(out)) {
        const auto header = pngHeaderSize(entry.path());
        EXPECT_TRUE(header) << entry.path();
        if (!header) continue;
        if (decode) {
            const auto image = plumi::platform::Image::readPNG(entry.path());
            EXPECT_TRUE(image) << entry.path();
            if (image) {
                EXPECT_EQ(*header, std::pair(image->width(), image->height())) << entry.path();
            }
        }
        written.sizes[entry.path().stem().string()] = *header;
    }
    return written;
}

}  // namespace

TEST(UxReviewRun, WritesEveryStillInOrderHeadlessInLightAndDark) {
    testsupport::HeadlessSetting setting;
    std::string expected;
    for (const auto& still : plumi::PreviewRenderer::uxReviewStills)
        expected += std::string("wrote ") + still.name + "\n";

    const Written light = runReview(setting, setting.root.path() / "light" / "nested", "light", true);
    EXPECT_EQ(light.lines, expected);
    ASSERT_EQ(light.sizes.size(), std::size(plumi::PreviewRenderer::uxReviewStills)) << "nothing else in the folder";
    for (const auto& still : plumi::PreviewRenderer::uxReviewStills) {
        const auto found = light.sizes.find(still.name);
        ASSERT_NE(found, light.sizes.end()) << still.name;
        const auto [width, height] = found->second;
        if (still.width > 0) {
            EXPECT_EQ(width, static_cast<int>(still.width * 2)) << still.name;
            EXPECT_EQ(height, static_cast<int>(still.height * 2)) << still.name;
        } else {
            EXPECT_GT(width, 100) << still.name << " takes its own size";
            EXPECT_GT(height, 100) << still.name;
        }
    }

    const Written dark = runReview(setting, setting.root.path() / "dark", "dark", false);
    EXPECT_EQ(dark.lines, expected);
    EXPECT_EQ(dark.sizes, light.sizes) << "the same names and sizes in either look";

    EXPECT_TRUE(fs::is_empty(setting.tmp)) << "every scratch folder is removed";
    EXPECT_FALSE(fs::exists(setting.data)) << "the user's data folder is never touched";
    EXPECT_FALSE(fs::exists(setting.xdg));
}
