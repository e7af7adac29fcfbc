/*
 * Checks the exact text that the microphone watch, the capture watch and the one-shot diagnosis
 * write to a stream. The timed watches poll a SmartPauseRules fed by fake sensors, on a clock that
 * advances only when they sleep, so stamps and round counts are predictable and no real time
 * passes. Report wording is tested apart from sensing by filling a Diagnosis by hand and handing
 * it to writeDiagnosis. The runDiagnose tests go the whole way on the real machine and so compare
 * only what does not depend on it. Report lines are picked by index, which makes their order and
 * spacing part of what is pinned.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "Platform/Shell/SystemClock.hpp"
#include "FakeSensors.hpp"
#include "Tamboro/System/Capture/CaptureLog.hpp"
#include "Tamboro/System/Modes/KeyPressTime.hpp"
#include "Tamboro/System/Modes/SensingModes.hpp"
#include "Support/TextFiles.hpp"

using namespace plumi;
using plumi::testing::appRef;
using plumi::testing::FakeSensors;

namespace {

// A clock that moves only when the mode sleeps.
struct ScriptedClock {
    // Starts at 1000 because stamp subtracts 1000 again, so the first line of a watch reads "T+0".
    Time t{1000};
    std::vector<double> sleeps;
    // The returned callbacks hold a pointer to this object, so it must stay in place and outlive
    // the watch that uses them.
    WatchClock clock() {
        WatchClock c;
        c.now = [this] { return t; };
        c.sleep = [this](double s) {
            sleeps.push_back(s);
            t = t + s;
        };
        // The cast drops fractions of a second: a round at 1000.75 would still be stamped "T+0".
        c.stamp = [](Time at) { return "T+" + std::to_string(static_cast<int>(at.sinceReference - 1000)); };
        return c;
    }
};

using testsupport::lines;

}  // namespace

// A watch of no length succeeds without even a line for its starting moment, whereas the
// four-second watch below does print one at T+0.
TEST(WatchMic, ZeroSecondsPrintsNothing) {
    std::ostringstream out;
    EXPECT_EQ(runWatchMic(0, DetectorSettings{}, platform::systemClock(), out), 0);
    EXPECT_EQ(out.str(), "");
}

TEST(WatchMic, LineEveryTwoSeconds) {
    FakeSensors sensors;
    // Two apps hold the microphone at once. Both are listed, but the call in Zoom decides the
    // outcome: dictating stays false and the auto-pause names Zoom.
    sensors.mic = std::vector<AppRef>{appRef(1, "Wispr Flow", "com.wispr"), appRef(2, "Zoom", "Zoom")};
    SmartPauseRules detector(sensors, nullptr);
    ScriptedClock clock;
    std::ostringstream out;
    watchMicrophone(4, detector, DetectorSettings{}, out, clock.clock());
    EXPECT_EQ(lines(out.str()),
              (std::vector<std::string>{
                  "T+0  mic apps: [Wispr Flow, Zoom]  dictating: false  auto-pause: On a call in Zoom",
                  "T+2  mic apps: [Wispr Flow, Zoom]  dictating: false  auto-pause: On a call in Zoom"}));
    // The second sleep takes the clock from 1002 to 1004, where the four seconds are used up, so
    // there is a closing sleep but no line at T+4.
    EXPECT_EQ(clock.sleeps, (std::vector<double>{2, 2}));
}

TEST(WatchCapture, PrintsOnlyChanges) {
    FakeSensors sensors;
    // With no tool to run, the log cannot name capturers, which the line below shows as
    // "[unknown]" rather than as an empty list.
    CaptureLog log(CaptureSource{{"/nonexistent/tool"}, {"/nonexistent/tool"}, makeLogEventDecoder}, {});
    SmartPauseRules detector(sensors, &log);
    ScriptedClock clock;
    std::ostringstream out;
    watchCapture(1, detector, log, DetectorSettings{}, out, clock.clock());
    EXPECT_EQ(lines(out.str()), (std::vector<std::string>{"T+0  capturers: [unknown]  share: no  auto-pause: none"}));
    // Four sleeps within the one second mean the state was looked at repeatedly, yet only one line
    // came out because nothing changed after the first.
    EXPECT_EQ(clock.sleeps.size(), 4u);
}

TEST(Diagnose, TwelveLabelledLines) {
    Diagnosis d;
    d.dataFolder = "/home/u/.local/share/Tamboro";
    // 3.25 is exact in binary and lies midway between two one-decimal values; the expected "3.2"
    // is the tie going to the even digit.
    d.idleSeconds = 3.25;
    d.status.microphoneInUse = false;
    d.status.microphoneApps = {"Wispr Flow"};
    d.status.dictating = true;
    d.status.captureDetectionAvailable = true;
    // A capture that is known not to be a share is reported with its name and kind instead of as
    // detected.
    d.status.captureNotSharing = DetectorStatus::NotSharing{"Remote Management", CaptureAttribution::Kind::remote};
    d.status.cameraInUse = true;
    d.status.videoApp = "Firefox";
    d.status.videoAppIsFrontmost = true;
    d.status.gameApp = "Hades";
    d.status.frontmostName = "Firefox";
    // An empty list means the log answered and found nobody ("none"); the reset further down means
    // there is no answer ("unknown").
    d.capturers = std::vector<std::string>{};
    d.activity = SmartActivity::video("Firefox");
    std::ostringstream out;
    writeDiagnosis(out, d);
    EXPECT_EQ(lines(out.str()), (std::vector<std::string>{
                                    "data folder:      /home/u/.local/share/Tamboro",
                                    "idle seconds:     3.2",
                                    "since key press:  unavailable",
                                    "microphone:       idle  apps: Wispr Flow (dictation)",
                                    "screen capture:   not a share (Remote Management, remote)",
                                    "capturers (log):  none",
                                    "camera:           in use",
                                    "meeting app:      none running",
                                    "video/keep-awake: Firefox (frontmost)",
                                    "game in front:    Hades (in a window)",
                                    "frontmost app:    Firefox [?]",
                                    "auto-pause now:  Watching video in Firefox",
                                }));

    // The same Diagnosis is reused with a blank status, so only the capture fields set here matter
    // to the two lines checked.
    d.status = DetectorStatus{};
    d.status.captureDetectionAvailable = true;
    d.status.screenCaptured = true;
    d.capturers.reset();
    std::ostringstream second;
    writeDiagnosis(second, d);
    auto text = lines(second.str());
    EXPECT_EQ(text[4], "screen capture:   detected (unknown app)");
    EXPECT_EQ(text[5], "capturers (log):  unknown");
    // screenCaptured is still true from the step above, so this shows that missing detection takes
    // precedence over a capture flag.
    d.status.captureDetectionAvailable = false;
    std::ostringstream third;
    writeDiagnosis(third, d);
    EXPECT_EQ(lines(third.str())[4], "screen capture:   unavailable");
}

TEST(Diagnose, RunsOnThisMachine) {
    std::ostringstream out;
    EXPECT_EQ(runDiagnose("/tmp/data", DetectorSettings{}, platform::systemClock(), out), 0);
    const auto text = lines(out.str());
    // Twelve lines, and no more: the idle time's source has no line of its own.
    ASSERT_EQ(text.size(), 12u);
    // The last label is padded to 17 characters where the others take 18, so its value starts one
    // column earlier.
    const char* labels[] = {"data folder:      ", "idle seconds:     ", "since key press:  ", "microphone:       ",
                            "screen capture:   ", "capturers (log):  ", "camera:           ", "meeting app:      ",
                            "video/keep-awake: ", "game in front:    ", "frontmost app:    ", "auto-pause now:  "};
    // Searching backwards from position 0 can match only at the very start, making this a prefix
    // test; the values after the labels vary by machine.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(text[i].rfind(labels[i], 0), 0u) << text[i];
    EXPECT_EQ(text[0], "data folder:      /tmp/data");
}

// The key-press time from the smart pause's input source: as it read it, at
// least the time it listened (and the idle time) when it heard no key, and
// "unavailable" with the reason where it hears no keys at all.
TEST(Diagnose, TheKeyPressTimeIsTheInputSourcesOrWhyItHasNone) {
    struct Source final : platform::ActivitySource {
        const char* name;
        bool keys;
        Source(const char* n, bool k) : name(n), keys(k) {}
        // An empty reading suffices, since keyPressTime is handed its reading as an argument
        // below.
        platform::ActivityReading read() override { return {}; }
        const char* sourceName() const override { return name; }
        bool seesKeys() const override { return keys; }
    };
    struct Case {
        const char* source;
        bool keys;
        double sinceKeyDown;
        const char* line;
    };
    // Every row is 4.5 s idle after 1.5 s of listening. A key press that was seen is printed as it
    // is (2.3); with none seen, the larger of the two times is the lower bound (4.5). Where keys
    // cannot be heard, the source's name selects the reason.
    const Case cases[] = {
        {"x11", true, 2.3, "since key press:  2.3"},
        {"x11", true, platform::noKeyPressSeen, "since key press:  4.5 or more (no key press since the report began)"},
        {"x11", false, platform::noKeyPressSeen,
         "since key press:  unavailable (the X server has no XInput2 to tell key presses)"},
        {"mutter", false, platform::noKeyPressSeen,
         "since key press:  unavailable (a Wayland session tells no app of key presses)"},
        {"screensaver", false, platform::noKeyPressSeen,
         "since key press:  unavailable (a Wayland session tells no app of key presses)"},
        {"none", false, platform::noKeyPressSeen, "since key press:  unavailable (no input source in this session)"},
    };
    for (const Case& c : cases) {
        const Source source(c.source, c.keys);
        const KeyPressTime time = keyPressTime(source, {.idleSeconds = 4.5, .secondsSinceKeyDown = c.sinceKeyDown},
                                               1.5);
        Diagnosis d;
        d.secondsSinceKeyPress = time.seconds;
        d.keyPressNote = time.note;
        std::ostringstream out;
        writeDiagnosis(out, d);
        EXPECT_EQ(lines(out.str())[2], c.line) << c.source;
    }
    // Listening longer than the session was idle bounds it by the listening.
    const Source x11("x11", true);
    // Here the order is reversed: 0.5 s idle against 1.5 s of listening, so the bound is 1.5.
    EXPECT_EQ(keyPressTime(x11, {.idleSeconds = 0.5, .secondsSinceKeyDown = platform::noKeyPressSeen}, 1.5).seconds,
              1.5);
}

// The idle line holds the time where the source can tell it, and otherwise
// "unavailable" with the reason, never a 0.0 that reads as someone at the keys.
TEST(Diagnose, TheIdleLineSaysWhyWhereNoTimeCanBeRead) {
    struct Source final : platform::ActivitySource {
        const char* name;
        std::string why;
        Source(const char* n, std::string w) : name(n), why(std::move(w)) {}
        // The reading is 4.5 in every case, so the "unavailable" rows prove that the number is
        // held back because of the source, not because it is missing.
        platform::ActivityReading read() override { return {.idleSeconds = 4.5}; }
        const char* sourceName() const override { return name; }
        std::string whyNone() const override { return why; }
    };
    struct Case {
        const char* source;
        const char* why;
        const char* line;
    };
    // For "none", the source's own explanation is used when it gives one, and a general sentence
    // stands in when it is empty. The two idle-notification protocols get a reason that repeats
    // their name.
    const Case cases[] = {
        {"x11", "", "idle seconds:     4.5"},
        {"mutter", "", "idle seconds:     4.5"},
        {"none", "the compositor offers nothing", "idle seconds:     unavailable (the compositor offers nothing)"},
        {"none", "", "idle seconds:     unavailable (no idle source in this session)"},
        {"ext-idle-notify-v1", "",
         "idle seconds:     unavailable (ext-idle-notify-v1 tells the idle time only to an app that keeps running)"},
        {"org_kde_kwin_idle", "",
         "idle seconds:     unavailable (org_kde_kwin_idle tells the idle time only to an app that keeps running)"},
    };
    for (const Case& c : cases) {
        Source source(c.source, c.why);
        std::ostringstream out;
        EXPECT_EQ(runDiagnose("/tmp/data", DetectorSettings{}, platform::systemClock(), out, &source), 0);
        const auto text = lines(out.str());
        // Stops the test before text[1] is read if the report came out short.
        ASSERT_EQ(text.size(), 12u) << c.source;
        EXPECT_EQ(text[1], c.line) << c.source;
    }
}
