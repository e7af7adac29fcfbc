// The end-to-end review's harness: its log lines and file names, the gate
// that keeps it off real data, its waits, and a refused run of the real
// executable. The whole review in the live app is Tests/EndToEnd.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "Platform/Shell/SystemClock.hpp"
#include "PlumiCore/Foundation/Scheduler.hpp"
#include "PlumiCore/Storage/Storage.hpp"
#include "Shell/ShellTesting.hpp"
#include "Support/TempFolder.hpp"
#include "Tamboro/Tools/EndToEnd/ReviewGate.hpp"
#include "Tamboro/Tools/EndToEnd/ReviewScenario.hpp"
#include "Tamboro/Tools/EndToEnd/ReviewText.hpp"
#include "Support/TextFiles.hpp"

using namespace plumi;
namespace fs = std::filesystem;

namespace {

using testsupport::readFile;

}  // namespace

// The prefix pads the seconds to six characters with one decimal, then adds "s" and two spaces,
// nine characters in all: "   2.5s  " for 2.46, and 1234.56 fills the width exactly. Other tests
// here cut log lines at offsets 6 and 9, so changing this width means changing those offsets too.
TEST(EndToEndText, LinesAndRectanglesReadAsTheLogShowsThem) {
    EXPECT_EQ(e2e::logPrefix(2.46) + "first launch", "   2.5s  first launch");
    EXPECT_EQ(e2e::logPrefix(0.04), "   0.0s  ");
    EXPECT_EQ(e2e::logPrefix(1234.56), "1234.6s  ");
    EXPECT_EQ(e2e::secondsText(5.349), "5.3s");
    EXPECT_EQ(e2e::rectText({0, 25, 1440, 875}), "(0, 25) 1440\u00D7875");
    // Truncated toward zero, also below zero.
    EXPECT_EQ(e2e::rectText({-0.7, -1280.5, 99.99, 5}), "(0, -1280) 99\u00D75");
}

// Each row gives a window's identifier, class name and title, then the label expected from them
// and the file name expected from that label.
TEST(EndToEndText, WindowLabelsAndSnapshotNames) {
    struct Case {
        std::string identifier, className, title, label, file;
    };
    // A specific identifier beats the title: the break screen is titled "Break" but keeps the
    // label "break-screen". Without an identifier the title is the label, case and all, and an
    // empty title falls back to the class name. Only the file name is reduced to lower case and
    // dashes, so "Tamboro Settings Page" ends as "tamboro-settings-page".
    const std::vector<Case> cases{
        {"heads-up", "GtkWindow", "", "heads-up", "05-heads-up--heads-up.png"},
        {"break-screen", "GtkWindow", "Break", "break-screen", "05-heads-up--break-screen.png"},
        {"", "StatusPopoverWindow", "Menu", "menu", "05-heads-up--menu.png"},
        {"", "GtkWindow", "Tamboro Settings Page", "Tamboro Settings Page", "05-heads-up--tamboro-settings-page.png"},
        {"", "GtkWindow", "", "GtkWindow", "05-heads-up--gtkwindow.png"},
        // The app's own windows all carry one role: each is named by its title,
        // else by its kind; the menu-bar panel and its dropdown are the menu.
        {"tamboro.window", "GtkWindow", "Welcome to Tamboro", "Welcome to Tamboro",
         "05-heads-up--welcome-to-tamboro.png"},
        {"tamboro.window", "GtkWindow", "Tamboro settings", "Tamboro settings", "05-heads-up--tamboro-settings.png"},
        {"tamboro.window", "GtkWindow", "", "window", "05-heads-up--window.png"},
        {"tamboro.popover", "GtkWindow", "", "menu", "05-heads-up--menu.png"},
        {"tamboro.popover.menu", "GtkWindow", "", "menu", "05-heads-up--menu.png"},
        // Titles are outside text: no path separator or ".." reaches the file name.
        {"", "GtkWindow", "../../etc/x", "../../etc/x", "05-heads-up--.-.-etc-x.png"},
        {"", "GtkWindow", "a\\b..c", "a\\b..c", "05-heads-up--a-b.c.png"},
    };
    for (const Case& c : cases) {
        const std::string label = e2e::windowLabel(c.identifier, c.className, c.title);
        EXPECT_EQ(label, c.label);
        // The computed label goes in, not the expected one, so the two functions are checked as a
        // chain. The label itself may still hold "../../etc/x"; it is the file name step that
        // turns each slash into "-" and each ".." into ".", giving ".-.-etc-x".
        const std::string file = e2e::snapshotFileName("05-heads-up", label);
        EXPECT_EQ(file, c.file);
        // Checked apart from the table, so a new row whose expected name holds a separator or ".."
        // fails as well.
        EXPECT_EQ(file.find('/'), std::string::npos);
        EXPECT_EQ(file.find(".."), std::string::npos);
    }
}

// Two windows of one label in one snapshot (a note on two screens, the
// panel and its dropdown) each keep their picture.
TEST(EndToEndText, SnapshotNamesAreUniqueWithinASnapshot) {
    std::set<std::string> taken;
    std::vector<std::string> files;
    for (const char* label : {"menu", "menu", "heads-up", "menu"}) {
        // A taken name gets a number before its extension, counted per name: the second "menu"
        // becomes "-2", "heads-up" in between stays plain, and the last "menu" finds both earlier
        // ones taken and becomes "-3".
        files.push_back(e2e::uniqueFileName(e2e::snapshotFileName("02-menu", label), taken));
        // The returned name has to be in the set before the next call, or a repeated label would
        // not be seen as taken.
        taken.insert(files.back());
    }
    EXPECT_EQ(files, (std::vector<std::string>{"02-menu--menu.png", "02-menu--menu-2.png", "02-menu--heads-up.png",
                                               "02-menu--menu-3.png"}));
}

// The folder falls back to build/e2e when nothing follows the switch, and also when the next
// argument is itself a switch, so "--open-settings" does not become a folder name. The first
// argument is the program's own name, which is why a lone "--e2e-review" in that place asks for
// nothing.
TEST(EndToEndText, ReviewFolderIsTheArgumentAfterTheSwitch) {
    EXPECT_EQ(e2e::reviewFolder({"Tamboro", "--e2e-review", "out"}), fs::path("out"));
    EXPECT_EQ(e2e::reviewFolder({"Tamboro", "--e2e-review"}), fs::path("build/e2e"));
    EXPECT_EQ(e2e::reviewFolder({"Tamboro", "--e2e-review", "--open-settings"}), fs::path("build/e2e"));
    EXPECT_TRUE(e2e::asksForReview({"Tamboro", "--demo-break", "--e2e-review"}));
    EXPECT_FALSE(e2e::asksForReview({"--e2e-review"}));
}

// The folders cover what the gate must tell apart: the real data folder, data without a review's
// marker, data with the marker, an empty folder, a plain file and a path that does not exist yet.
TEST(EndToEndGate, RunsOnlyOnAScratchFolderNamedByTheVariable) {
    testsupport::TempFolder temp;
    const fs::path share = temp / "share";
    // XDG_DATA_HOME points at the share folder below, which makes this the app's real data folder
    // for the gate.
    const fs::path real = share / "Tamboro";
    fs::create_directories(real);
    std::ofstream(real / "history.jsonl") << "{}\n";
    const fs::path foreign = temp / "foreign";
    fs::create_directories(foreign);
    std::ofstream(foreign / "settings.json") << "{}";
    const fs::path marked = temp / "marked";
    // The folder does not exist yet, so marking it has to create it too. The history file written
    // next shows that a marked folder is accepted even when it holds data.
    ASSERT_TRUE(e2e::markReviewFolder(marked));
    std::ofstream(marked / "history.jsonl") << "{}\n";
    fs::create_directories(temp / "empty");
    std::ofstream(temp / "plain-file") << "x";

    struct Case {
        std::optional<std::string> variable;
        std::optional<std::string> refusalStart;  // none: it runs
    };
    const std::string unset = "refusing to run: set PLUMI_DATA_DIR to a scratch folder so real data stays untouched";
    // The real folder also appears as "share/./Tamboro/", so comparing the plain text of the paths
    // would not be enough. For the plain file just the common start of the message is fixed.
    const std::vector<Case> cases{
        {std::nullopt, unset},
        {"", unset},
        {real.string(), "refusing to run: PLUMI_DATA_DIR names the real data folder"},
        {(share / "." / "Tamboro" / "").string(), "refusing to run: PLUMI_DATA_DIR names the real data folder"},
        {foreign.string(), "refusing to run: " + foreign.string() + " holds data that no review made"},
        {(temp / "plain-file").string(), "refusing to run: "},
        {marked.string(), std::nullopt},
        {(temp / "empty").string(), std::nullopt},
        {(temp / "not-yet").string(), std::nullopt},
    };
    for (const Case& c : cases) {
        const std::map<std::string, std::optional<std::string>> values{
            {"PLUMI_DATA_DIR", c.variable}, {"XDG_DATA_HOME", share.string()}, {"HOME", temp.path().string()}};
        // The gate reads its variables through this function, so the cases need no change to the
        // test process's own environment. A name that is not in the map and a name mapped to
        // nullopt both read as unset.
        const Storage::Environment environment = [&values](const std::string& name) -> std::optional<std::string> {
            const auto found = values.find(name);
            return found == values.end() ? std::nullopt : found->second;
        };
        const std::optional<std::string> refusal = e2e::dataFolderRefusal(environment, temp.path());
        const std::string what = c.variable.value_or("(unset)");
        if (!c.refusalStart) {
            EXPECT_FALSE(refusal) << what << ": " << refusal.value_or("");
        } else {
            ASSERT_TRUE(refusal) << what;
            // rfind with position 0 can match only at the very start, so this asks whether the
            // message begins with the expected text.
            EXPECT_EQ(refusal->rfind(*c.refusalStart, 0), 0u) << *refusal;
        }
    }
    // Nothing was made or changed by looking.
    EXPECT_FALSE(fs::exists(temp / "not-yet"));
    // A marker left here by the check would make the next check accept the foreign folder, data
    // and all.
    EXPECT_FALSE(fs::exists(foreign / e2e::reviewMarkerName));
}

TEST(EndToEndGate, ARefusedRunWritesTwoLinesAndTouchesNoData) {
    testsupport::TempFolder temp;
    const fs::path home = temp / "home";
    // XDG_DATA_HOME is unset for the child, so its data home is the standard .local/share under
    // HOME.
    const fs::path real = home / ".local/share/Tamboro";
    fs::create_directories(real);
    std::ofstream(real / "settings.json") << "{\"workInterval\":1500}";
    const fs::path foreign = temp / "foreign";
    fs::create_directories(foreign);
    std::ofstream(foreign / "plumi.json") << "{}";
    const std::map<std::string, std::optional<std::string>> cases[] = {
        {{"PLUMI_DATA_DIR", std::nullopt}},
        {{"PLUMI_DATA_DIR", ""}},
        {{"PLUMI_DATA_DIR", real.string()}},
        {{"PLUMI_DATA_DIR", foreign.string()}},
    };
    int run = 0;
    // Taken by value, since the loop adds more variables to each case.
    for (auto changes : cases) {
        changes["HOME"] = home.string();
        changes["XDG_DATA_HOME"] = std::nullopt;
        // No display: a refused review never opens one.
        changes["DISPLAY"] = std::nullopt;
        // A folder per run, out0 to out3, so the log read below cannot be one that an earlier run
        // left.
        const fs::path out = temp / ("out" + std::to_string(run++));
        shelltest::Child app({TAMBORO_EXECUTABLE, "--e2e-review", out.string()}, shelltest::environmentWith(changes));
        ASSERT_TRUE(app.started());
        const std::optional<int> status = app.wait(20);
        ASSERT_TRUE(status);
        EXPECT_EQ(*status, e2e::reviewRefusedStatus) << "a refusal is a failed run\n" << app.err();
        // The shell counts a status of 0 as success, so the equality above would not prove a
        // failed run without this.
        EXPECT_NE(e2e::reviewRefusedStatus, 0);
        const std::string log = readFile(out / "log.txt");
        // The file has no newline after its last line, while standard output ends each line with
        // one.
        EXPECT_EQ(app.out(), log + "\n");
        const auto newline = log.find('\n');
        ASSERT_NE(newline, std::string::npos) << log;
        // The time varies from run to run, so its six characters are skipped; the next 20 are
        // exactly "s  refusing to run: ".
        EXPECT_EQ(log.substr(6, 20), "s  refusing to run: ") << log;
        EXPECT_EQ(log.substr(newline + 1 + 6), "s  done") << log;
        EXPECT_EQ(log.find('\n', newline + 1), std::string::npos) << "two lines: " << log;
    }
    // The real folder and the foreign one are as they were.
    EXPECT_EQ(readFile(real / "settings.json"), "{\"workInterval\":1500}");
    // One entry means that the settings file is still alone: neither a marker nor a log was put
    // beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(real), fs::directory_iterator()), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(foreign), fs::directory_iterator()), 1);
}

namespace {

// Just the lock is reported, with displays and system awake, so a refusal can come from the lock
// alone.
class LockedScreen final : public app::ActivityMonitor {
public:
    bool screenLocked() const override { return true; }
    bool displaysAsleep() const override { return false; }
    bool systemAsleep() const override { return false; }
};

AppModel::Services servicesWith(bool locked) {
    AppModel::Services services{.clock = platform::systemClock().wall};
    if (locked) services.activity = std::make_unique<LockedScreen>();
    return services;
}

// A review over a staged model, with its pauses on a clock of the test's own.
struct StagedReview {
    // The model is built from a path inside temp, so temp has to be declared before it: members
    // are constructed in order of declaration, whatever the order written here.
    explicit StagedReview(bool locked = false, std::optional<std::string> settings = std::nullopt)
        : model(prepared(temp / "data", settings), servicesWith(locked)) {}

    // Static because it runs while the object is still being built. The settings are written
    // before the Storage is made, so the model starts from them.
    static Storage prepared(const fs::path& data, const std::optional<std::string>& settings) {
        fs::create_directories(data);
        if (settings) std::ofstream(data / Storage::settingsFileName) << *settings;
        return Storage(data);
    }

    testsupport::TempFolder temp;
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    std::ostringstream out;
    AppModel model;
    int quits = 0;
    // Declared last because it uses the model, scheduler and stream above, and so it is also
    // destroyed first. The terminate callback captures this, so a StagedReview must stay where it
    // was built. Elapsed time comes from the scheduler, so log times move only when a test
    // advances it.
    e2e::ReviewScenario review{
        e2e::ReviewApp{.model = &model, .clock = model.clock(), .terminate = [this] { ++quits; }}, temp / "review",
        scheduler, [s = scheduler] { return s->elapsed(); }, out};
};

}  // namespace

TEST(EndToEndWaits, AWaitThatHoldsReturnsAtOnceAndOneThatNeverHoldsGivesUpWithItsWarning) {
    StagedReview staged;
    int asked = 0;
    e2e::ReviewTask ready = staged.review.waitUntil("anything", 5, [&asked] { return ++asked > 0; });
    // The task does nothing until it is first resumed, as the count of one look after this call
    // shows.
    ready.resume();
    EXPECT_TRUE(ready.done()) << "no pause before the first look";
    EXPECT_EQ(asked, 1);

    asked = 0;
    e2e::ReviewTask never = staged.review.waitUntil("the dim behind it to lift", 1, [&asked] {
        ++asked;
        return false;
    });
    // This makes the first look at time 0 and then leaves the task paused on the scheduler, so
    // from here on advance() drives it.
    never.resume();
    staged.scheduler->advance(0.95);
    EXPECT_FALSE(never.done());
    EXPECT_TRUE(staged.review.log().lines().empty());
    // Brings the total to 1.15 s, enough for an extra pause ending at 1.1 s. Looks at 0, 0.1 and
    // so on up to 0.9 make ten; rounding may add the eleventh.
    staged.scheduler->advance(0.2);
    ASSERT_TRUE(never.done());
    ASSERT_EQ(staged.review.log().lines().size(), 1u);
    const std::string& line = staged.review.log().lines()[0];
    // Ten pauses of 0.1 s may add up to a hair under 1 s: then one more look.
    EXPECT_TRUE(line.rfind("   1.0s  ", 0) == 0 || line.rfind("   1.1s  ", 0) == 0) << line;
    // Offset 9 skips the time prefix. The "1s" is the limit that was asked for, not the time
    // measured, so it stays the same when the prefix reads 1.1.
    EXPECT_EQ(line.substr(9), "\u26A0\uFE0F gave up waiting for the dim behind it to lift after 1s \u00B7 " +
                                  staged.model.statusLine());
    EXPECT_GE(asked, 10) << "looked every 0.1 s";
    EXPECT_LE(asked, 11) << "and not again once the time was up";
    // The wait that held at once logged nothing, so this one warning is the whole output of both.
    EXPECT_EQ(staged.out.str(), staged.review.log().lines()[0] + "\n");
}

TEST(EndToEndWaits, SkipUnlocksOnlyOnARunningBreak) {
    StagedReview staged;
    AppModel& model = staged.model;
    const Time now = platform::systemClock().now();
    EXPECT_FALSE(e2e::skipUnlocked(model, now)) << "no break ever started";
    model.update([](PlumiSettings& s) { s.enforcement = Enforcement::balanced; });
    model.setNow(now);
    model.handle(model.engine().startBreak(BreakKind::short_, std::nullopt, now));
    // Without a running break the refusal on the next line would prove nothing about the delay.
    ASSERT_TRUE(std::holds_alternative<phase::OnBreak>(model.phase()));
    EXPECT_FALSE(e2e::skipUnlocked(model, now + 1));
    // The limit is inclusive: skipping is unlocked at exactly the delay after the start, while one
    // second in it is still locked.
    EXPECT_TRUE(e2e::skipUnlocked(model, now + PlumiSettings::skipUnlockDelay));
}

// Runs once with a settings file and once with none, because putting settings back means restoring
// the exact text in the first case and removing the file in the second.
TEST(EndToEndRun, ALockedScreenRefusesEndsWithDoneAndPutsSettingsBack) {
    for (const std::optional<std::string>& settings :
         {std::optional<std::string>("{\"workInterval\":1500}"), std::optional<std::string>()}) {
        StagedReview staged(true, settings);
        const fs::path file = staged.temp / "data" / Storage::settingsFileName;
        staged.review.start();
        EXPECT_TRUE(staged.review.log().lines().empty()) << "it starts once the caller's work has returned";
        // Something changes the settings before the run ends; the end puts them back.
        staged.model.update([](PlumiSettings& s) { s.workInterval = 30; });
        // The update has written the file in both cases, so its absence at the end shows that the
        // run removed it.
        ASSERT_TRUE(fs::exists(file));
        // Runs the work that is already due without moving the clock, which is why both log lines
        // read 0.0s.
        staged.scheduler->advance(0);
        ASSERT_TRUE(staged.review.finished());
        EXPECT_EQ(staged.quits, 1);
        EXPECT_EQ(e2e::reviewExitStatus(), e2e::reviewRefusedStatus) << "the app quits with a failed status";
        const std::vector<std::string> expected{
            "   0.0s  refusing to run: the screen is locked, so windows can't be shown or saved", "   0.0s  done"};
        EXPECT_EQ(staged.review.log().lines(), expected);
        EXPECT_EQ(readFile(staged.temp / "review" / "log.txt"), expected[0] + "\n" + expected[1]);
        // Compared as raw text: the old file has to return unchanged, not as a fresh save of equal
        // values.
        if (settings) EXPECT_EQ(readFile(file), *settings);
        else EXPECT_FALSE(fs::exists(file)) << "a missing settings file is missing again";
        EXPECT_TRUE(std::none_of(fs::directory_iterator(staged.temp / "review"), fs::directory_iterator(),
                                 [](const fs::directory_entry& e) { return e.path().extension() == ".png"; }));
    }
}
