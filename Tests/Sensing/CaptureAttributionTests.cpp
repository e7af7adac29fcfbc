/*
 * Follows a log line from raw text to a decision: the line yields the ids of the apps capturing
 * the screen, each id is sorted into a kind, and the kinds tell whether the capture is remote
 * control only. No value and an empty list mean different things throughout: the first says the
 * line told nothing usable, the second that nobody is capturing the screen.
 */
#include <gtest/gtest.h>

#include "PlumiCore/Sensing/CaptureAttribution.hpp"

using namespace plumi;
using Capturers = std::optional<std::vector<std::string>>;
using CaptureAttribution::Kind;

namespace {
// The argument is pasted in unescaped, so it must already be a JSON value; a string brings its own
// quotes and writes inner ones as \".
std::string line(const std::string& messageJson) { return R"({"timestamp":"x","eventMessage":)" + messageJson + "}"; }
}  // namespace

TEST(CaptureAttribution, PredicateAndMarker) {
    // The 40 characters include the blank after "to"; the list starts right behind them.
    EXPECT_EQ(CaptureAttribution::linePrefix.size(), 40u);
    EXPECT_EQ(CaptureAttribution::logPredicate(),
              "process == 'ControlCenter' AND subsystem == 'com.apple.controlcenter' AND category == "
              "'sensor-indicators' AND composedMessage BEGINSWITH 'Active activity attributions changed to '");
}

// The message must begin with the marker, and what follows must be a JSON array of strings.
// Entries starting with "scr:" are kept without that prefix and in order; "mic:" and "cam:"
// entries are passed over. One entry that is not a string voids the whole list, so [\"scr:a\", 1]
// gives no value rather than "a".
TEST(CaptureAttribution, LogLines) {
    struct Case {
        std::string text;
        Capturers expected;
    } cases[] = {
        {R"({"eventMessage":"hello"})", std::nullopt},                                  // no marker
        {"Active activity attributions changed to [", std::nullopt},                    // marker, not JSON
        {R"({"message":"Active activity attributions changed to []"})", std::nullopt},  // no eventMessage
        {R"({"eventMessage":5,"x":"Active activity attributions changed to "})", std::nullopt},
        {line(R"("Note: Active activity attributions changed to [\"scr:us.zoom.xos\"]")"), std::nullopt},
        {line(R"("Active activity attributions changed to []")"), std::vector<std::string>{}},
        {line(R"("Active activity attributions changed to [\"mic:us.zoom.xos\"]")"), std::vector<std::string>{}},
        {line(
             R"("Active activity attributions changed to  [ \"scr:com.apple.screencaptureui\", \"cam:x\", \"scr:us.zoom.xos\" ] ")"),
         std::vector<std::string>{"com.apple.screencaptureui", "us.zoom.xos"}},
        {line(R"("Active activity attributions changed to [\"SCR:us.zoom.xos\"]")"), std::vector<std::string>{}},
        {line(R"("Active activity attributions changed to [\"scr:a\", 1]")"), std::nullopt},
        {line(R"("Active activity attributions changed to [null]")"), std::nullopt},
        {line(R"("Active activity attributions changed to {}")"), std::nullopt},
        {line(R"("Active activity attributions changed to [\"scr: spaced \"]")"), std::vector<std::string>{" spaced "}},
        {"[" + line(R"("Active activity attributions changed to []")"), std::nullopt},  // not one object
    };
    for (const auto& c : cases) EXPECT_EQ(CaptureAttribution::screenCapturers(c.text), c.expected) << c.text;
}

// An agent's id also covers ids that continue it after a full stop, so "com.openai.chat.helper" is
// an agent but "com.openai.chatty" is not. Ids that fit no other kind, even the empty one, count
// as a share.
TEST(CaptureAttribution, Kinds) {
    struct Case {
        const char* id;
        Kind kind;
    } cases[] = {
        {"com.openai.chat", Kind::agent},
        {"com.openai.chat.helper", Kind::agent},
        {"com.openai.chatty", Kind::share},
        {"com.anthropic.claudefordesktop", Kind::agent},
        {"com.apple.RemoteDesktopAgent", Kind::remote},
        {"com.apple.screensharing.agent", Kind::remote},
        {"com.apple.screencaptureui", Kind::share},
        {"", Kind::share},
    };
    for (const auto& c : cases) EXPECT_EQ(CaptureAttribution::kind(c.id), c.kind) << c.id;
    // Compares characters; EXPECT_EQ on C strings would compare addresses.
    EXPECT_STREQ(CaptureAttribution::word(Kind::remote), "remote");
}

// True needs at least one remote id and no share. Agents are ignored but do not suffice: remote
// plus "com.openai.chat" is true, "com.openai.chat" alone is false, and adding "us.zoom.xos" to a
// remote id makes it false.
TEST(CaptureAttribution, OnlyRemote) {
    struct Case {
        Capturers ids;
        bool expected;
    } cases[] = {
        {std::nullopt, false},
        {std::vector<std::string>{}, false},
        {std::vector<std::string>{"com.apple.screensharing.agent"}, true},
        {std::vector<std::string>{"com.apple.screensharing.agent", "com.openai.chat"}, true},
        {std::vector<std::string>{"com.apple.screensharing.agent", "us.zoom.xos"}, false},
        {std::vector<std::string>{"com.openai.chat"}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(CaptureAttribution::onlyRemote(c.ids), c.expected);
}

// Several ids may share one name, so a name cannot be turned back into an id.
TEST(CaptureAttribution, KnownNames) {
    EXPECT_EQ(CaptureAttribution::knownName("com.apple.systemuiserver"), "the Screenshot toolbar");
    EXPECT_EQ(CaptureAttribution::knownName("com.apple.screencaptureui"), "the Screenshot toolbar");
    EXPECT_EQ(CaptureAttribution::knownName("com.openai.chat"), "ChatGPT");
    EXPECT_EQ(CaptureAttribution::knownName("com.openai.codex"), "ChatGPT");
    // An id without a known name gives no value, which leaves the choice of a substitute to the
    // caller.
    EXPECT_EQ(CaptureAttribution::knownName("us.zoom.xos.helper"), std::nullopt);
}
