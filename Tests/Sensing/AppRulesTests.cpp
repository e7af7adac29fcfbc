/*
 * Checks the text rules that tie a process to an app: tidying its name, finding the bundles in its
 * path, matching its aliases against a list and recognising system dictation. The larger rules are
 * tables run by one loop, so a new case is a new row. Several rows come in near-identical pairs
 * that mark where a rule stops, and those borders matter most when a rule changes.
 */
#include <gtest/gtest.h>

#include "PlumiCore/Sensing/AppBundle.hpp"
#include "PlumiCore/Sensing/AppRef.hpp"

using namespace plumi;

TEST(NameCleaning, Table) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"com.apple.WebKit.GPU", "Safari"},
        {"Safari Technology Preview", "Safari"},
        {"Slack Helper (Renderer)", "Slack"},
        {"Google Chrome Helper", "Google Chrome"},
        {"zoom", "zoom"},
        {"webkit", "webkit"},  // case-sensitive
        {"My Helper", "My"},
        {"Helper", "Helper"},  // needs the leading blank
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(appnames::cleaned(c.in), c.out) << c.in;
}

TEST(AppBundlePaths, NestedBundlesOutermostFirst) {
    // The helper's path holds two bundles. Both are reported from the outside in, so the first
    // entry is the app a user would recognise.
    const std::string exe = "/Applications/Outer.app/Contents/Frameworks/Inner.app/Contents/MacOS/Inner";
    EXPECT_EQ(
        AppBundle::appPaths(exe),
        (std::vector<std::string>{"/Applications/Outer.app", "/Applications/Outer.app/Contents/Frameworks/Inner.app"}));
    EXPECT_EQ(AppBundle::outermostAppPath(exe), "/Applications/Outer.app");
    EXPECT_TRUE(AppBundle::appPaths("/usr/bin/firefox").empty());
    // A path without a bundle gives no value, not an empty string.
    EXPECT_EQ(AppBundle::outermostAppPath("/usr/bin/firefox"), std::nullopt);
    // ".APP" is not a bundle; relative paths keep their form.
    EXPECT_TRUE(AppBundle::appPaths("/x/Foo.APP/bin").empty());
    EXPECT_EQ(AppBundle::appPaths("Foo.app/x"), (std::vector<std::string>{"Foo.app"}));
    // The doubled slash survives: paths are cut, not normalised.
    EXPECT_EQ(AppBundle::appPaths("//a.app"), (std::vector<std::string>{"//a.app"}));
}

TEST(AppBundlePaths, ProductName) {
    EXPECT_EQ(AppBundle::productName("Code Helper (Plugin)"), "Code");
    EXPECT_EQ(AppBundle::productName("Slack (Beta)"), "Slack");
    EXPECT_EQ(AppBundle::productName(" \tZoom Workplace\t "), "Zoom Workplace");
    // Everything from the word "Helper" on is dropped, not just the bracketed part, so "Tool" goes
    // too.
    EXPECT_EQ(AppBundle::productName("Foo Helper Tool (GPU)"), "Foo");
    EXPECT_EQ(AppBundle::productName(""), "");
}

namespace {
// Aliases come first because matching depends on them; the name and id have defaults for tests
// that do not look at them.
AppRef app(std::vector<std::string> aliases, std::string name = "x", std::optional<std::string> id = std::nullopt) {
    return AppRef{1, std::move(name), std::move(id), std::move(aliases)};
}
}  // namespace

// An alias matches when it equals an entry, ignoring case, or when it continues the entry after a
// full stop, in the same case. So "com.openai.codex.helper" matches "com.openai.codex", but
// "com.openai.codexhelper" does not.
TEST(AppListMatching, Table) {
    struct Case {
        std::vector<std::string> aliases;
        std::vector<std::string> list;
        bool matches;
    } cases[] = {
        {{"com.openai.codex"}, {"com.openai.codex"}, true},
        {{"COM.OpenAI.Codex"}, {"com.openai.codex"}, true},          // equality ignores case
        {{"com.openai.codex.helper"}, {"com.openai.codex"}, true},   // a further process of the app
        {{"com.openai.codexhelper"}, {"com.openai.codex"}, false},   // same letters, no full stop
        {{"COM.OPENAI.CODEX.helper"}, {"com.openai.codex"}, false},  // the extension test is case-sensitive
        {{"com.foo", "Wispr Flow"}, {"wispr flow"}, true},
        {{"Élan"}, {"élan"}, true},
        {{"anything"}, {}, false},
        {{}, {"anything"}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(appnames::matchesList(app(c.aliases), c.list), c.matches) << c.aliases.size();
    }
    // Only aliases count, never the name.
    EXPECT_FALSE(appnames::matchesList(app({"com.x"}, "VoiceInk"), {"VoiceInk"}));
}

// Either the name or the id is enough: the name "x" counts once its id mentions dictation, in
// whatever case. The bare word "speech" is too little.
TEST(SystemDictation, Table) {
    struct Case {
        const char* name;
        std::optional<std::string> id;
        bool dictation;
    } cases[] = {
        {"corespeechd", std::nullopt, true},       {"localspeechrecognition", std::nullopt, true},
        {"My Dictation Tool", std::nullopt, true}, {"x", "com.apple.SpeechRecognitionCore", true},
        {"x", "org.example.DICTATION", true},      {"Zoom", "us.zoom.xos", false},
        {"speech", std::nullopt, false},
    };
    // The alias list is empty, so the verdict rests on the name and id alone.
    for (const auto& c : cases) EXPECT_EQ(app({}, c.name, c.id).isSystemDictation(), c.dictation) << c.name;
}
