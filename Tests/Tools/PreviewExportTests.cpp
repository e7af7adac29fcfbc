// `Tamboro --render-previews` as a user runs it, without a display or a bus:
// the eight stills in order and at their sizes, one line each, no scratch
// folder left, the data folder untouched, and truthful failures.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Platform/Image.hpp"
#include "Support/HeadlessRun.hpp"
#include "Support/TempFolder.hpp"
#include "Tamboro/Tools/Previews/PreviewExport.hpp"

namespace fs = std::filesystem;

using testsupport::ProcessRun;
using testsupport::runTamboro;
using Setting = testsupport::HeadlessSetting;

TEST(PreviewExport, WritesTheEightStillsHeadlessAndLeavesNothingBehind) {
    Setting setting;
    // The test makes neither level itself, so the export has to create both the parent and the
    // child folder before its first write.
    const fs::path out = setting.root.path() / "out" / "nested";
    const testsupport::ProcessRun run = runTamboro({"--render-previews", out.string()}, setting.root.path(),
                                                   setting.environment());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");

    // Built from exportStills, so the run must print one line per still in that array's order and
    // nothing else. A still added there is expected here without an edit.
    std::string expected;
    for (const char* name : plumi::PreviewRenderer::exportStills)
        expected += "wrote " + (out / name).string() + ".png\n";
    EXPECT_EQ(run.out, expected);

    struct Size {
        const char* name;
        int width, height;  // 0: the view's own
    };
    // Names and sizes are spelled out rather than taken from the renderer, so renaming one of
    // these stills or changing its width needs an edit here too.
    for (const Size& s : {Size{"menu", 700, 0},
                          {"heads-up", 820, 264},
                          {"toast", 760, 192},
                          {"collage-week", 1920, 0},
                          {"collage-month", 1920, 0},
                          {"story", 520, 0},
                          {"break-resting", 2560, 1600},
                          {"break-secondary", 1600, 1000}}) {
        const auto image = plumi::platform::Image::readPNG(out / (std::string(s.name) + ".png"));
        // ASSERT rather than EXPECT, because the checks below dereference the image.
        ASSERT_TRUE(image) << s.name;
        EXPECT_EQ(image->width(), s.width) << s.name;
        // A height of 0 skips the exact comparison: the menu must be 700 wide but merely taller
        // than 100.
        if (s.height) {
            EXPECT_EQ(image->height(), s.height) << s.name;
        }
        EXPECT_GT(image->height(), 100) << s.name;
    }
    EXPECT_TRUE(fs::is_empty(setting.tmp)) << "the scratch folder is removed";
    EXPECT_FALSE(fs::exists(setting.data)) << "the user's data folder is never touched";
    EXPECT_FALSE(fs::exists(setting.xdg));
}

TEST(PreviewExport, FailuresAreReportedPerStillAndEndWithStatusOne) {
    Setting setting;
    // A file where the output folder should be: nothing can be written.
    const fs::path blocked = setting.root.path() / "blocked";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // program starts.
    std::ofstream(blocked) << "not a folder";
    const testsupport::ProcessRun run = runTamboro({"--render-previews", blocked.string(), "--appearance", "dark"},
                                                   setting.root.path(), setting.environment());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "") << "no still claims to be written";
    std::istringstream lines(run.err);
    std::string line;
    std::getline(lines, line);
    // Searching backwards from position 0 can only match at the start, so this is a prefix check
    // that leaves the reason after the colon free.
    EXPECT_EQ(line.rfind("could not make " + blocked.string() + ": ", 0), 0u) << line;
    // Reading goes on in the same stream, so the second error line must name the first still, the
    // third line the second, and so on. One failed still therefore must not end the export.
    for (const char* name : plumi::PreviewRenderer::exportStills) {
        ASSERT_TRUE(std::getline(lines, line)) << name;
        EXPECT_EQ(line.rfind(std::string("could not write ") + name + ": ", 0), 0u) << line;
    }
    EXPECT_TRUE(fs::is_empty(setting.tmp));
    EXPECT_FALSE(fs::exists(setting.data));
}
