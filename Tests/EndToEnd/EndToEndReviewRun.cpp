// The whole review in the live app: every step runs, no wait gives up, the
// sixteen snapshots are saved, the run ends with "done" and status 0, the
// data folder keeps the three breaks it took and gets its settings back.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "PlumiCore/Storage/Storage.hpp"
#include "Shell/ShellTesting.hpp"
#include "Tamboro/Tools/EndToEnd/ReviewGate.hpp"
#include "Support/TextFiles.hpp"

namespace {

using namespace shelltest;

using testsupport::readFile;

using testsupport::lines;

bool anyLineHas(const std::vector<std::string>& all, const std::string& text) {
    for (const auto& line : all)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

TEST(EndToEndReview, RunsEveryStepInTheLiveApp) {
    SHELL_NEEDS_DISPLAY();
    SHELL_NEEDS_BUS();
    TemporaryFolder temp;
    const std::filesystem::path data = temp / "data";
    const std::filesystem::path out = temp / "review";
    // A welcomed user on a folder marked as the review's own, with settings
    // of their own that the review must put back.
    {
        plumi::Storage storage(data);
        plumi::PlumiLife life = storage.loadLife();
        life.welcomed = true;
        storage.save(life);
        plumi::PlumiSettings settings;
        settings.workInterval = 1500;
        storage.save(settings);
    }
    ASSERT_TRUE(plumi::e2e::markReviewFolder(data));
    const std::string settingsBefore = readFile(data / plumi::Storage::settingsFileName);

    Child app({TAMBORO_EXECUTABLE, "--e2e-review", out.string()},
              environmentWith({{"PLUMI_DATA_DIR", data.string()},
                               {"HOME", temp.path().string()},
                               {"XDG_CONFIG_HOME", (temp / "config").string()},
                               {"XDG_DATA_HOME", (temp / "share").string()}}));
    ASSERT_TRUE(app.started());
    const std::optional<int> status = app.wait(420);
    ASSERT_TRUE(status.has_value()) << "the review did not end:\n" << app.out();
    EXPECT_EQ(*status, 0) << app.err();

    const std::vector<std::string> printed = lines(app.out());
    const std::vector<std::string> logged = lines(readFile(out / "log.txt"));
    EXPECT_EQ(logged, printed) << "every line goes to standard output as it is written";
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.back().substr(6), "s  done");
    for (const auto& line : logged) {
        EXPECT_EQ(line.find("gave up waiting for"), std::string::npos) << line;
        ASSERT_GE(line.size(), 9u);
        EXPECT_EQ(line.substr(6, 3), "s  ") << line;
    }
    for (const char* step :
         {"first launch", "blink reminder lasted ", "work stretch restarted \u00B7 ", "heads-up appeared with ",
          "heads-up stayed ", "countdown appeared with ", "break started: \"", "overlays: 1 for 1 screens",
          "one Esc \u2192 hint: ", "skip unlocked ", "celebrating: ", "celebration closed after ",
          "+1m from the heads-up \u2192 ", "Esc Esc right away \u2192 hint: ", "still on break: true",
          "Esc Esc after unlock \u2192 screen: ", "long break: \"", "Return on the celebration \u2192 closed: true",
          "resumed \u2192 "})
        EXPECT_TRUE(anyLineHas(logged, step)) << "no line with: " << step << "\n" << app.out();

    std::set<std::string> snapshots;
    for (const auto& entry : std::filesystem::directory_iterator(out)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".png") snapshots.insert(name.substr(0, name.find("--")));
    }
    for (const char* name :
         {"01-launch", "03-blink", "04-posture", "05-heads-up", "06-countdown", "07-break", "08-skip-unlocked",
          "09-celebrate", "10-snoozed", "12-long-break", "13-long-done", "14-paused", "16-settings", "17-crew"})
        EXPECT_TRUE(snapshots.count(name)) << "no snapshot " << name;
    // The app's own windows are named by their titles, not by the role they
    // all share (a welcome page beside them would keep a picture of its own).
    for (const char* file : {"16-settings--tamboro-settings.png", "17-crew--tamboro-settings.png"})
        EXPECT_TRUE(std::filesystem::exists(out / file)) << file;
    for (const char* breakShot : {"07-break", "08-skip-unlocked", "09-celebrate", "12-long-break", "13-long-done"})
        EXPECT_TRUE(std::filesystem::exists(out / (std::string(breakShot) + "--break-screen.png"))) << breakShot;

    // Three breaks: the first completed, the snoozed one skipped, the long one completed.
    const std::string history = readFile(data / plumi::Storage::historyFileName);
    EXPECT_EQ(lines(history).size(), 3u) << history;
    EXPECT_EQ(readFile(data / plumi::Storage::settingsFileName), settingsBefore);
    if (HasFailure()) std::cout << "The review's output:\n" << app.out() << app.err();
}

}  // namespace
