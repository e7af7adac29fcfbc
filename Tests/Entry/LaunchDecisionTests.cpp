#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Tamboro/Tools/LaunchDecision.hpp"
#include "Tamboro/Tools/StartOptions.hpp"

using namespace plumi;

namespace {

LaunchDecision decide(std::vector<std::string> rest) {
    rest.insert(rest.begin(), "/usr/bin/Tamboro");
    return decideLaunch(rest);
}

const ModeRun& mode(const LaunchDecision& d) {
    static const ModeRun empty;
    auto* run = std::get_if<ModeRun>(&d);
    EXPECT_NE(run, nullptr);
    return run ? *run : empty;
}

std::string unknown(const std::string& option) { return "Unknown option " + option + ", so Tamboro isn't starting."; }

}  // namespace

TEST(LaunchDecision, NormalStartsAndRefusals) {
    struct Case {
        std::vector<std::string> args;
        int status;  // 0: a normal start
        std::string message;
    };
    const Case cases[] = {
        {{}, 0, ""},
        {{"--open-settings", "--demo-break"}, 0, ""},
        {{"--e2e-review", "out/e2e"}, 0, ""},
        {{"plain"}, 0, ""},
        // Only words that begin with "--" are options: the rest are ignored.
        {{"-x", "plain"}, 0, ""},
        {{"-h"}, 0, ""},
        {{"--open-settings", "-h"}, 0, ""},
        {{"-"}, 0, ""},
        {{"-open-settings"}, 0, ""},
        // Neither asks anything of Tamboro.
        {{"--help"}, 64, unknown("--help")},
        {{"--version"}, 64, unknown("--version")},
        {{"--open-settings", "--help"}, 64, unknown("--help")},
        {{"--demo"}, 64, unknown("--demo")},
        {{"--open-settings", "--nope", "--worse"}, 64, unknown("--nope")},
        {{"--appearance", "dark"}, 64, unknown("--appearance")},
        {{"--appearance", "sepia"}, 2, "--appearance takes light, dark or system"},
        // The look is the word after it, whatever it is.
        {{"--appearance", "--landing-shots"}, 2, "--appearance takes light, dark or system"},
        {{"--appearance", "--diagnose"}, 2, "--appearance takes light, dark or system"},
        {{"--diagnose", "--appearance", "sepia"}, 2, "--appearance takes light, dark or system"},
        {{"--check", "x.png"}, 64, unknown("--check")},
        {{"--sync", "x.icon"}, 64, unknown("--sync")},
        // A video switch without two words after it does not run: a normal
        // start then finds it an unknown option, and only the first one is named.
        {{"--make-video", "onlyone"}, 64, unknown("--make-video")},
        {{"--make-video"}, 64, unknown("--make-video")},
        {{"--make-social", "t.json"}, 64, unknown("--make-social")},
        {{"--demo-break", "--make-video", "out.mp4"}, 64, unknown("--make-video")},
        {{"--appearance", "dark", "--make-video", "t.json"}, 64, unknown("--appearance")},
        {{"--make-video", "t.json", "--appearance", "sepia"}, 2, "--appearance takes light, dark or system"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
        const auto d = decide(c.args);
        if (c.status == 0) {
            EXPECT_TRUE(std::holds_alternative<NormalStart>(d));
        } else {
            auto* r = std::get_if<Refusal>(&d);
            ASSERT_NE(r, nullptr) << c.message;
            EXPECT_EQ(r->status, c.status);
            EXPECT_EQ(r->message, c.message);
        }
    }
}

// Every start option's row reaches the delegate among the normal start's
// options, and the delegate finds it by its row.
TEST(LaunchDecision, EveryStartOptionRowIsHeard) {
    EXPECT_EQ(startOptions().size(), 5u);
    for (const StartOptionInfo& info : startOptions()) {
        const LaunchDecision d = decide({info.name, "-x"});
        const auto* start = std::get_if<NormalStart>(&d);
        ASSERT_NE(start, nullptr) << info.name;
        EXPECT_EQ(start->options, std::vector<std::string>{info.name});
        EXPECT_TRUE(asks(start->options, info.option)) << info.name;
        EXPECT_STREQ(switchName(info.option), info.name);
    }
}

// Of several developer switches the first in the table's order runs,
// wherever each stands; the words around it are not looked at.
TEST(LaunchDecision, TheFirstSwitchInTheTablesOrderRuns) {
    struct Case {
        std::vector<std::string> args;
        DeveloperMode runs;
    };
    for (const Case& c : {
             Case{{"--sprite-sheet", "--ux-review"}, DeveloperMode::spriteSheet},
             Case{{"--ux-review", "--sprite-sheet"}, DeveloperMode::spriteSheet},
             Case{{"--watch-mic", "1", "--export-sounds", "out"}, DeveloperMode::exportSounds},
             Case{{"--watch-mic", "0.5", "--watch-capture", "0.5"}, DeveloperMode::watchMic},
             Case{{"--make-video", "t.json", "--diagnose"}, DeveloperMode::makeVideo},
             Case{{"--diagnose", "--diagnose"}, DeveloperMode::diagnose},
             Case{{"--diagnose", "extra"}, DeveloperMode::diagnose},
             Case{{"extra", "--diagnose", "-v"}, DeveloperMode::diagnose},
             Case{{"--nosuch", "--motion-clips", "out", "only"}, DeveloperMode::motionClips},
             Case{{"--watch-mic", "5", "--demo-break"}, DeveloperMode::watchMic},
             Case{{"--sprite-sheet", "out", "more"}, DeveloperMode::spriteSheet},
             Case{{"--app-icon", "out", "--check", "a.png", "--force"}, DeveloperMode::appIcon},
             // Passed over without both its files, so the next switch runs.
             Case{{"--make-video", "t.json", "--looks-sheets"}, DeveloperMode::makeVideo},
             Case{{"--make-video", "--looks-sheets"}, DeveloperMode::looksSheets},
         }) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        EXPECT_EQ(mode(decide(c.args)).mode, c.runs);
    }
    // The watch's value is the word after its own switch.
    EXPECT_EQ(mode(decide({"--watch-mic", "0.5", "--watch-capture", "2"})).seconds, 0.5);
}

TEST(LaunchDecision, SwitchValues) {
    EXPECT_EQ(mode(decide({"--sprite-sheet"})).folder, "build/sprites");
    EXPECT_EQ(mode(decide({"--sprite-sheet", "out"})).folder, "out");
    // An unguarded value takes the next word whatever it is.
    EXPECT_EQ(mode(decide({"--export-sounds", "--nosuch"})).folder, "--nosuch");
    EXPECT_EQ(mode(decide({"--export-sounds", "-n"})).folder, "-n");
    EXPECT_EQ(mode(decide({"--landing-shots", "--appearance", "light"})).folder, "--appearance");
    EXPECT_EQ(mode(decide({"--sprite-sheet", "--check", "a.png"})).folder, "--check");
    EXPECT_EQ(mode(decide({"--live-motion-probe", "--frames"})).folder, "--frames");
    EXPECT_FALSE(mode(decide({"--live-motion-probe"})).folder);
    EXPECT_EQ(mode(decide({"--export-sounds"})).folder, "build/sounds");

    // A guarded folder refuses a flag and keeps its default.
    EXPECT_EQ(mode(decide({"--ux-review", "--appearance", "dark"})).folder, "build/ux");
    EXPECT_EQ(mode(decide({"--ux-review", "--appearance", "dark"})).reviewAppearance, Appearance::dark);
    EXPECT_EQ(mode(decide({"--ux-review", "--appearance", "DARK"})).reviewAppearance, Appearance::dark);
    EXPECT_EQ(mode(decide({"--appearance", "dark", "--ux-review", "out"})).folder, "out");
    // The first "--appearance" counts; last on the line it leaves the light look.
    EXPECT_EQ(mode(decide({"--ux-review", "--appearance", "dark", "--appearance", "light"})).reviewAppearance,
              Appearance::dark);
    const auto lastLook = mode(decide({"--ux-review", "--appearance"}));
    EXPECT_EQ(lastLook.folder, "build/ux");
    EXPECT_EQ(lastLook.reviewAppearance, Appearance::light);
    EXPECT_EQ(mode(decide({"--nudge-cards", "--appearance", "system"})).reviewAppearance, Appearance::system);

    // Both values of the motion clips are guarded, each judged by itself.
    const auto motion = mode(decide({"--motion-clips", "--appearance", "dark"}));
    EXPECT_EQ(motion.folder, "build/motion");
    EXPECT_EQ(motion.second, "dark");
    EXPECT_EQ(motion.reviewAppearance, Appearance::dark);
    EXPECT_EQ(mode(decide({"--motion-clips", "out", "only"})).second, "only");
    EXPECT_EQ(mode(decide({"--motion-clips", "out", "--nosuch"})).second, std::nullopt);
    EXPECT_EQ(mode(decide({"--motion-clips", "out", "--nosuch"})).folder, "out");

    const auto video = mode(decide({"--make-video", "t.json", "out.mp4"}));
    EXPECT_EQ(video.folder, "t.json");
    EXPECT_EQ(video.second, "out.mp4");
    const auto flagged = mode(decide({"--make-video", "t.json", "--demo-break"}));
    EXPECT_EQ(flagged.second, "--demo-break");
}

// The icon's check and sync files follow their flags wherever they stand;
// either given last names no file, and the export runs plain.
TEST(LaunchDecision, TheIconsCheckAndSyncFiles) {
    const auto icon = mode(decide({"--app-icon", "--check", "a.icon", "--sync", "b.icon"}));
    EXPECT_EQ(icon.folder, "build/app-icon");
    EXPECT_EQ(icon.checkFile, "a.icon");
    EXPECT_EQ(icon.syncFile, "b.icon");
    const auto before = mode(decide({"--sync", "b.icon", "--app-icon", "out"}));
    EXPECT_EQ(before.folder, "out");
    EXPECT_EQ(before.syncFile, "b.icon");

    for (const std::vector<std::string>& args : {std::vector<std::string>{"--app-icon", "--sync"},
                                                 {"--app-icon", "out", "--check"},
                                                 {"--app-icon", "out", "--check", "a.icon", "--sync"}}) {
        const auto run = mode(decide(args));
        EXPECT_EQ(run.syncFile, std::nullopt) << args.back();
        EXPECT_EQ(run.checkFile, args.size() == 5 ? std::optional<std::string>("a.icon") : std::nullopt);
    }
    // Unguarded: the word after "--check" is its file, a flag included.
    const auto flagged = mode(decide({"--app-icon", "--check", "--sync", "b.icon"}));
    EXPECT_EQ(flagged.checkFile, "--sync");
    EXPECT_EQ(flagged.syncFile, "b.icon");

    EXPECT_EQ(mode(decide({"--app-icon", "out", "--png", "16,24"})).pngSides, "16,24");
}

// Numbers that do not read as numbers take the default; those that do are
// taken as given.
TEST(LaunchDecision, NumbersThatDoNotReadTakeTheDefault) {
    struct Case {
        const char* given;
        double seconds;
    };
    for (const Case& c : {Case{"0", 0}, Case{"2.5", 2.5}, Case{"+7", 7}, Case{"-5", -5}, Case{"86401", 86401},
                          Case{"abc", 120}, Case{"", 120}, Case{"1x", 120}, Case{"nan", 120}, Case{"inf", 120},
                          Case{"--diagnose", 120}, Case{"+-5", 120}}) {
        EXPECT_EQ(mode(decide({"--watch-mic", c.given})).seconds, c.seconds) << c.given;
        EXPECT_EQ(mode(decide({"--watch-capture", c.given})).seconds, c.seconds) << c.given;
    }
    EXPECT_EQ(mode(decide({"--watch-mic"})).seconds, 120);

    const auto web = mode(decide({"--web-assets", "out", "2026-02-01"}));
    EXPECT_EQ(web.folder, "out");
    EXPECT_EQ(web.second, "2026-02-01");
    EXPECT_EQ(web.days, 120);
    EXPECT_EQ(mode(decide({"--web-assets"})).second, webAssetsDefaultEpoch);
    EXPECT_EQ(mode(decide({"--web-assets"})).folder, "build/web-assets");
    struct Days {
        const char* given;
        std::int64_t days;
    };
    for (const Days& c :
         {Days{"7", 7}, Days{"0", 0}, Days{"+7", 7}, Days{"-3", -3}, Days{"seven", 120}, Days{"12x", 120},
          Days{"7.5", 120}, Days{"", 120}, Days{"99999999999999999999", 120}, Days{"--nosuch", 120}}) {
        EXPECT_EQ(mode(decide({"--web-assets", "out", "2027-01-01", c.given})).days, c.days) << c.given;
    }
    // Every value is taken as given: a flag becomes the folder, any text the epoch.
    const auto taken = mode(decide({"--web-assets", "--nosuch", "soon"}));
    EXPECT_EQ(taken.folder, "--nosuch");
    EXPECT_EQ(taken.second, "soon");
    EXPECT_EQ(taken.days, 120);
}

// The look is read only after the switches that draw in one look of their
// own: a bad one does not stop them, and the word after them is theirs.
TEST(LaunchDecision, TheModesThatDrawInTheirOwnLookDoNotReadIt) {
    const auto previews = mode(decide({"--render-previews", "out", "--appearance", "dark"}));
    EXPECT_EQ(previews.mode, DeveloperMode::renderPreviews);
    EXPECT_EQ(previews.folder, "out");
    EXPECT_EQ(previews.reviewAppearance, Appearance::light);
    EXPECT_EQ(mode(decide({"--render-previews", "--appearance", "sepia"})).folder, "--appearance");
    EXPECT_EQ(mode(decide({"--appearance", "purple", "--render-previews"})).mode, DeveloperMode::renderPreviews);
    EXPECT_EQ(mode(decide({"--appearance", "--sprite-sheet"})).mode, DeveloperMode::spriteSheet);
}

// Kept refusals: an empty word is no folder (it would write into the
// working folder), and plain PNG sides that cannot be drawn are refused
// before anything is.
TEST(LaunchDecision, AnEmptyFolderOrUndrawableSidesAreRefused) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    for (const Case& c :
         {Case{{"--sprite-sheet", ""}, "--sprite-sheet takes a folder to write into, not \"\""},
          Case{{"--ux-review", ""}, "--ux-review takes a folder to write into, not \"\""},
          Case{{"--export-sounds", ""}, "--export-sounds takes a folder to write into, not \"\""},
          Case{{"--live-motion-probe", ""}, "--live-motion-probe takes a folder to write into, not \"\""},
          Case{{"--web-assets", ""}, "--web-assets takes a folder to write into, not \"\""},
          Case{{"--motion-clips", "", "only"}, "--motion-clips takes a folder to write into, not \"\""},
          Case{{"--app-icon", ""}, "--app-icon takes a folder to write into, not \"\""},
          Case{{"--app-icon", "out", "--png", ""}, "--png takes sides from 1 to 4096 separated by commas, not \"\""},
          Case{{"--app-icon", "out", "--png", "abc"},
               "--png takes sides from 1 to 4096 separated by commas, not \"abc\""},
          Case{{"--app-icon", "out", "--png", "0"}, "--png takes sides from 1 to 4096 separated by commas, not \"0\""},
          Case{{"--app-icon", "out", "--png"}, "--png takes the sides to draw, such as 16,24,32"}}) {
        SCOPED_TRACE(c.message);
        const LaunchDecision d = decide(c.arguments);
        const auto* refusal = std::get_if<Refusal>(&d);
        ASSERT_NE(refusal, nullptr);
        EXPECT_EQ(refusal->status, 2);
        EXPECT_EQ(refusal->message, c.message);
    }
    // Where the empty word is no folder to write into, it is taken.
    EXPECT_EQ(mode(decide({"--motion-clips", "out", ""})).second, "");
    EXPECT_EQ(mode(decide({"--make-video", "", "out.mp4"})).folder, "");
    EXPECT_EQ(mode(decide({"--web-assets", "out", ""})).second, "");
}

// The README lists every start option and developer mode as the entry
// reads them.
TEST(LaunchDecision, TheReadmeListsEveryOptionAndMode) {
    const auto readme = std::filesystem::path(TAMBORO_FIXTURES).parent_path().parent_path() / "README.md";
    std::ifstream in(readme);
    ASSERT_TRUE(in) << readme;
    std::stringstream text;
    text << in.rdbuf();
    const auto line = [](const char* name, const char* arguments, const char* summary) {
        return std::string("- `") + name + (*arguments ? std::string(" ") + arguments : "") + "`: " + summary;
    };
    for (const StartOptionInfo& info : startOptions())
        EXPECT_NE(text.str().find(line(info.name, info.arguments, info.summary)), std::string::npos) << info.name;
    for (const DeveloperModeInfo& info : developerModes())
        EXPECT_NE(text.str().find(line(info.name, info.arguments, info.summary)), std::string::npos) << info.name;
    EXPECT_EQ(text.str().find("--help"), std::string::npos);
    EXPECT_EQ(text.str().find("--version"), std::string::npos);
}
