#include <gtest/gtest.h>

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

}  // namespace

TEST(LaunchDecision, NormalStartsAndRefusals) {
    struct Case {
        std::vector<std::string> args;
        int status;  // 0: a normal start
        const char* message;
    };
    const Case cases[] = {
        {{}, 0, ""},
        {{"--open-settings", "--demo-break"}, 0, ""},
        {{"--e2e-review", "out/e2e"}, 0, ""},
        {{"plain"}, 0, ""},
        // A single dash is refused like an unknown "--" option.
        {{"-x", "plain"}, 64, "Unknown option -x, so Tamboro isn't starting."},
        {{"--open-settings", "-h"}, 64, "Unknown option -h, so Tamboro isn't starting."},
        {{"-"}, 64, "Unknown option -, so Tamboro isn't starting."},
        {{"--demo"}, 64, "Unknown option --demo, so Tamboro isn't starting."},
        {{"--open-settings", "--nope", "--worse"}, 64, "Unknown option --nope, so Tamboro isn't starting."},
        {{"--appearance", "dark"}, 64, "Unknown option --appearance, so Tamboro isn't starting."},
        {{"--appearance", "sepia"}, 2, "--appearance takes light, dark or system"},
        {{"--appearance", "--landing-shots"}, 2, "--appearance takes light, dark or system"},
        {{"--check", "x.png"}, 64, "Unknown option --check, so Tamboro isn't starting."},
        // A video switch without both its files does not run: a normal start
        // then finds it an unknown option, and only the first one is named.
        {{"--make-video", "onlyone"}, 64, "Unknown option --make-video, so Tamboro isn't starting."},
        {{"--make-video"}, 64, "Unknown option --make-video, so Tamboro isn't starting."},
        {{"--make-social", "t.json"}, 64, "Unknown option --make-social, so Tamboro isn't starting."},
        {{"--make-video", "t.json", "--demo-break"}, 64, "Unknown option --make-video, so Tamboro isn't starting."},
        {{"--demo-break", "--make-video", "-o", "out.mp4"},
         64,
         "Unknown option --make-video, so Tamboro isn't starting."},
        {{"--appearance", "dark", "--make-video", "t.json"},
         64,
         "Unknown option --appearance, so Tamboro isn't starting."},
        {{"--make-video", "t.json", "--appearance", "sepia"}, 2, "--appearance takes light, dark or system"},
    };
    for (const auto& c : cases) {
        const auto d = decide(c.args);
        if (c.status == 0) {
            EXPECT_TRUE(std::holds_alternative<NormalStart>(d)) << c.args.size();
        } else {
            auto* r = std::get_if<Refusal>(&d);
            ASSERT_NE(r, nullptr) << c.message;
            EXPECT_EQ(r->status, c.status);
            EXPECT_EQ(r->message, c.message);
        }
    }
}

TEST(LaunchDecision, HelpAndVersionAnswerWithoutStarting) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"},
                                                 {"--open-settings", "--help"},
                                                 {"--help", "--sprite-sheet"},
                                                 {"--nope", "--help"},
                                                 {"--version", "--help"}}) {
        const LaunchDecision d = decide(args);
        const auto* answer = std::get_if<Answer>(&d);
        ASSERT_NE(answer, nullptr) << args[0];
        EXPECT_EQ(answer->text, usageText());
    }
    const LaunchDecision v = decide({"--demo-break", "--version"});
    const auto* version = std::get_if<Answer>(&v);
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text, std::string("Tamboro ") + appVersion + "\n");

    // One line per start option and per developer switch, each named.
    const std::string usage = usageText();
    for (const StartOptionInfo& info : startOptions())
        EXPECT_NE(usage.find("\n  " + std::string(info.name) + " "), std::string::npos) << info.name;
    for (int i = 0; i <= static_cast<int>(DeveloperMode::diagnose); ++i) {
        const std::string name = switchName(static_cast<DeveloperMode>(i));
        EXPECT_NE(usage.find("\n  " + name + " "), std::string::npos) << name;
    }
    for (std::size_t from = 0, end; (end = usage.find('\n', from)) != std::string::npos; from = end + 1)
        EXPECT_LE(end - from, 80u) << usage.substr(from, end - from);
}

// Every start option's row is one the entry knows: one that starts the app
// reaches the delegate among the normal start's options, one that answers
// answers, and the delegate finds it by its row.
TEST(LaunchDecision, EveryStartOptionRowIsHeard) {
    for (const StartOptionInfo& info : startOptions()) {
        const LaunchDecision d = decide({info.name});
        if (info.starts) {
            const auto* start = std::get_if<NormalStart>(&d);
            ASSERT_NE(start, nullptr) << info.name;
            EXPECT_EQ(start->options, std::vector<std::string>{info.name});
            EXPECT_TRUE(asks(start->options, info.option)) << info.name;
        } else {
            EXPECT_TRUE(std::holds_alternative<Answer>(d)) << info.name;
        }
        EXPECT_STREQ(switchName(info.option), info.name);
    }
}

TEST(LaunchDecision, SwitchValues) {
    EXPECT_EQ(mode(decide({"--sprite-sheet"})).folder, "build/sprites");
    EXPECT_EQ(mode(decide({"--sprite-sheet", "out"})).folder, "out");

    // A folder never begins with a dash: the switch after the mode is its own.
    EXPECT_EQ(mode(decide({"--ux-review", "--appearance", "dark"})).folder, "build/ux");
    EXPECT_EQ(mode(decide({"--ux-review", "--appearance", "dark"})).reviewAppearance, Appearance::dark);
    EXPECT_EQ(mode(decide({"--landing-shots", "--appearance", "light"})).folder, "build/landing-kit/images");
    EXPECT_EQ(mode(decide({"--ux-review", "--appearance", "DARK"})).reviewAppearance, Appearance::dark);
    EXPECT_EQ(mode(decide({"--appearance", "dark", "--ux-review", "out"})).folder, "out");

    const auto motion = mode(decide({"--motion-clips", "--appearance", "dark"}));
    EXPECT_EQ(motion.folder, "build/motion");
    EXPECT_EQ(motion.second, std::nullopt);
    EXPECT_EQ(motion.reviewAppearance, Appearance::dark);
    EXPECT_EQ(mode(decide({"--motion-clips", "out", "only"})).second, "only");

    const auto web = mode(decide({"--web-assets", "out", "2026-02-01"}));
    EXPECT_EQ(web.folder, "out");
    EXPECT_EQ(web.second, "2026-02-01");
    EXPECT_EQ(web.days, 120);
    EXPECT_EQ(mode(decide({"--web-assets", "out", "e", "30"})).days, 30);
    EXPECT_EQ(mode(decide({"--web-assets"})).second, webAssetsDefaultEpoch);

    EXPECT_EQ(mode(decide({"--watch-mic", "0"})).seconds, 0);
    EXPECT_EQ(mode(decide({"--watch-mic"})).seconds, 120);
    EXPECT_EQ(mode(decide({"--watch-capture", "2.5"})).seconds, 2.5);

    const auto video = mode(decide({"--make-video", "t.json", "out.mp4"}));
    EXPECT_EQ(video.folder, "t.json");
    EXPECT_EQ(video.second, "out.mp4");

    const auto icon = mode(decide({"--app-icon", "--check", "a.png", "--sync", "b.png"}));
    EXPECT_EQ(icon.folder, "build/app-icon");
    EXPECT_EQ(icon.checkFile, "a.png");
    EXPECT_EQ(icon.syncFile, "b.png");
    EXPECT_EQ(mode(decide({"--app-icon", "out", "--png", "16,24"})).pngSides, "16,24");

    EXPECT_FALSE(mode(decide({"--live-motion-probe"})).folder);
    EXPECT_EQ(mode(decide({"--export-sounds"})).folder, "build/sounds");
}

// A value a mode cannot use, a word it does not take or a second mode is
// refused with status 2 and named, never replaced by a default or passed
// over in a way that would look like the run asked for.
TEST(LaunchDecision, ModeValuesThatCannotBeUsedAreRefused) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    for (const Case& c :
         {Case{{"--web-assets", "out", "2026-02-01", "abc"},
               "--web-assets takes a number of days from 0 to 36500, not abc"},
          Case{{"--web-assets", "out", "2026-02-01", "12x"},
               "--web-assets takes a number of days from 0 to 36500, not 12x"},
          Case{{"--web-assets", "out", "2026-02-01", ""}, "--web-assets takes a number of days from 0 to 36500, not "},
          Case{{"--app-icon", "--sync"},
               "--sync takes the icon document to bring in step, such as Resources/AppIcon.icon"},
          Case{{"--app-icon", "out", "--check", "a.icon", "--sync"},
               "--sync takes the icon document to bring in step, such as Resources/AppIcon.icon"},
          // Durations are numbers within a day.
          Case{{"--watch-mic", "abc"}, "--watch-mic takes a number of seconds from 0 to 86400, not abc"},
          Case{{"--watch-mic", "1e308"}, "--watch-mic takes a number of seconds from 0 to 86400, not 1e308"},
          Case{{"--watch-mic", "-5"}, "--watch-mic takes a number of seconds from 0 to 86400, not -5"},
          Case{{"--watch-mic", "nan"}, "--watch-mic takes a number of seconds from 0 to 86400, not nan"},
          Case{{"--watch-capture", "86401"}, "--watch-capture takes a number of seconds from 0 to 86400, not 86401"},
          // A switch no mode knows is named, wherever it stands.
          Case{{"--motion-clips", "out", "--nosuch"}, "--motion-clips doesn't take --nosuch"},
          Case{{"--nosuch", "--motion-clips", "out", "only"}, "--motion-clips doesn't take --nosuch"},
          Case{{"--diagnose", "-v"}, "--diagnose doesn't take -v"},
          Case{{"--watch-mic", "5", "--demo-break"}, "--watch-mic doesn't take --demo-break"},
          Case{{"--app-icon", "out", "--check", "a.png", "--force"}, "--app-icon doesn't take --force"},
          // A misspelt switch is never taken for the folder to write into.
          Case{{"--export-sounds", "--nosuch"}, "--export-sounds doesn't take --nosuch"},
          Case{{"--export-sounds", "-n"}, "--export-sounds doesn't take -n"},
          Case{{"--web-assets", "out", "2026-02-01", "--nosuch"}, "--web-assets doesn't take --nosuch"},
          Case{{"--sprite-sheet", "--check", "a.png"}, "--sprite-sheet doesn't take --check"},
          // A word no value of the mode takes, before or after it.
          Case{{"--diagnose", "extra"}, "--diagnose doesn't take extra"},
          Case{{"extra", "--diagnose"}, "--diagnose doesn't take extra"},
          Case{{"--sprite-sheet", "out", "more"}, "--sprite-sheet doesn't take more"},
          Case{{"--motion-clips", "out", "only", "third"}, "--motion-clips doesn't take third"},
          Case{{"--watch-mic", "5", "6"}, "--watch-mic doesn't take 6"},
          // Two modes: one would run and the other be dropped.
          Case{{"--watch-mic", "1", "--export-sounds"},
               "--watch-mic and --export-sounds are two developer modes; give one"},
          Case{{"--watch-mic", "0.5", "--watch-capture", "0.5"},
               "--watch-mic and --watch-capture are two developer modes; give one"},
          Case{{"--ux-review", "--sprite-sheet"}, "--ux-review and --sprite-sheet are two developer modes; give one"},
          Case{{"--make-video", "t.json", "--diagnose"},
               "--make-video and --diagnose are two developer modes; give one"},
          Case{{"--diagnose", "--diagnose"}, "--diagnose and --diagnose are two developer modes; give one"},
          // A mode's own switches need their values, once each.
          // An empty word is no path: it would be the working folder.
          Case{{"--sprite-sheet", ""}, "--sprite-sheet takes a folder to write into, not \"\""},
          Case{{"--ux-review", ""}, "--ux-review takes a folder to write into, not \"\""},
          Case{{"--live-motion-probe", ""}, "--live-motion-probe takes a folder to write into, not \"\""},
          Case{{"--web-assets", ""}, "--web-assets takes a folder to write into, not \"\""},
          Case{{"--motion-clips", "out", ""}, "--motion-clips takes the name of a clip, not \"\""},
          Case{{"--make-video", "", "out.mp4"}, "--make-video takes a timeline file, not \"\""},
          Case{{"--make-social", "t.json", ""}, "--make-social takes the video file to write, not \"\""},
          Case{{"--app-icon", "--check", ""}, "--check takes an icon document, not \"\""},
          Case{{"--app-icon", "out", "--sync", ""}, "--sync takes an icon document, not \"\""},
          // Sides that cannot be drawn are refused before anything is.
          Case{{"--app-icon", "out", "--png", ""}, "--png takes sides from 1 to 4096 separated by commas, not \"\""},
          Case{{"--app-icon", "out", "--png", "abc"},
               "--png takes sides from 1 to 4096 separated by commas, not \"abc\""},
          Case{{"--app-icon", "out", "--png", "0"}, "--png takes sides from 1 to 4096 separated by commas, not \"0\""},
          Case{{"--app-icon", "out", "--png", "16,,32"},
               "--png takes sides from 1 to 4096 separated by commas, not \"16,,32\""},
          Case{{"--app-icon", "--check"}, "--check takes the icon document to compare with"},
          Case{{"--app-icon", "--check", "--sync", "b.icon"}, "--check takes the icon document to compare with"},
          Case{{"--app-icon", "out", "--png"}, "--png takes the sides to draw, such as 16,24,32"},
          Case{{"--app-icon", "--check", "a", "--check", "b"}, "--check is given twice"},
          Case{{"--ux-review", "--appearance"}, "--appearance takes light, dark or system"},
          Case{{"--ux-review", "--appearance", "dark", "--appearance", "light"}, "--appearance is given twice"},
          // A bad look refuses every mode, those that draw in one look of their own too.
          Case{{"--appearance", "purple", "--render-previews"}, "--appearance takes light, dark or system"},
          Case{{"--render-previews", "--appearance", "sepia"}, "--appearance takes light, dark or system"},
          Case{{"--diagnose", "--appearance", "sepia"}, "--appearance takes light, dark or system"}}) {
        SCOPED_TRACE(c.message);
        const LaunchDecision d = decide(c.arguments);
        const auto* refusal = std::get_if<Refusal>(&d);
        ASSERT_NE(refusal, nullptr);
        EXPECT_EQ(refusal->status, 2);
        EXPECT_EQ(refusal->message, c.message);
    }
    EXPECT_EQ(mode(decide({"--web-assets", "out", "2026-02-01", "+7"})).days, 7);
    EXPECT_EQ(mode(decide({"--watch-mic", "86400"})).seconds, 86400);
    EXPECT_EQ(mode(decide({"--motion-clips", "out", "--appearance", "dark"})).mode, DeveloperMode::motionClips);
}

// A good look is taken by every mode; those that draw in one look of their
// own keep it.
TEST(LaunchDecision, TheModesThatDrawInTheirOwnLookKeepIt) {
    const auto previews = mode(decide({"--render-previews", "out", "--appearance", "dark"}));
    EXPECT_EQ(previews.mode, DeveloperMode::renderPreviews);
    EXPECT_EQ(previews.folder, "out");
    EXPECT_EQ(previews.reviewAppearance, Appearance::light);
    EXPECT_EQ(mode(decide({"--nudge-cards", "--appearance", "system"})).reviewAppearance, Appearance::system);
}
