/*
 * Feeds hand-set sensor and capture-log values to SmartPauseRules and checks two results of a
 * poll: the activity it returns, and the status it leaves behind, which often reports more than
 * the activity does. The rule tests change the fakes or the settings between polls of one
 * detector, so what it carries over is tested too: the ignore flag, the game cache and the last
 * status. The order of the steps inside such a test therefore matters. Time is passed in as a
 * constant, so no result depends on the clock. The last test stands apart and checks how the
 * user's settings become detector settings.
 */
#include <gtest/gtest.h>

#include "FakeSensors.hpp"
#include "PlumiCore/Sensing/SmartPauseRules.hpp"
#include "PlumiCore/Settings/PlumiSettings.hpp"

using namespace plumi;
using plumi::testing::appRef;
using plumi::testing::FakeCapture;
using plumi::testing::FakeSensors;

namespace plumi {
// GoogleTest finds this by argument-dependent lookup, so it has to sit in the activity's own
// namespace. A failure prints only the title, so two activities that differ in something else
// would print alike.
void PrintTo(const SmartActivity& a, std::ostream* os) { *os << a.title(); }
}  // namespace plumi

namespace {

// The settling test places its window relative to this value, so both sides of the limit can be
// hit exactly.
const Time rulesNow = Time{800'000'000};

// The detector is built from the two fakes, and members are initialised in declaration order, so
// the fakes must stay declared above it. It keeps working on these same objects: a change to a
// fake shows at the next poll.
struct Rig {
    FakeSensors sensors;
    FakeCapture capture;
    SmartPauseRules detector{sensors, &capture};
    DetectorSettings settings;

    // Settings are handed over at each call, so a test can switch a rule off and poll again
    // without building a new detector.
    std::optional<SmartActivity> poll() { return detector.poll(settings, rulesNow); }
    const DetectorStatus& status() const { return detector.status(); }
};

const AppRef zoom = appRef(100, "zoom.us", "us.zoom.xos");
// The default dictation list holds "Wispr Flow", which is this app's name and not its identifier,
// so the tests that use it rely on matching by name.
const AppRef wispr = appRef(200, "Wispr Flow", "com.wispr.flow");

}  // namespace

TEST(SmartPauseRules, EmptyPass) {
    Rig rig;
    // Without a watcher captureDetectionAvailable stays false, which lets the whole status be
    // compared with a default-made one.
    rig.sensors.watcherAvailable = false;
    EXPECT_EQ(rig.poll(), std::nullopt);
    EXPECT_EQ(rig.status(), DetectorStatus{});
}

TEST(SmartPauseRules, DictationOnlyIsNotACall) {
    Rig rig;
    rig.sensors.mic = std::vector<AppRef>{wispr};
    EXPECT_EQ(rig.poll(), std::nullopt);
    EXPECT_TRUE(rig.status().dictating);
    // False although an app is on the microphone: dictation is reported through its own flag and
    // does not count as use for a call.
    EXPECT_FALSE(rig.status().microphoneInUse);
    EXPECT_EQ(rig.status().microphoneApps, std::vector<std::string>{"Wispr Flow"});
    EXPECT_EQ(rig.status().meetingApp, std::nullopt);
    // With no sign of a call there is no meeting app to look for, so the list of running apps is
    // not even requested.
    EXPECT_EQ(rig.sensors.appIDsAsked, 0);
}

TEST(SmartPauseRules, DictationAndCallTogether) {
    Rig rig;
    // Same name under another pid and identifier: three microphone users, but only two names to
    // report.
    auto zoomHelper = appRef(101, "zoom.us", "us.zoom.xos.helper");
    rig.sensors.mic = std::vector<AppRef>{wispr, zoom, zoomHelper};
    EXPECT_EQ(rig.poll(), SmartActivity::meeting("zoom.us"));
    // One user that is not a dictation app is enough to turn the whole pass into a call, even with
    // a dictation app listed first.
    EXPECT_FALSE(rig.status().dictating);
    EXPECT_TRUE(rig.status().microphoneInUse);
    EXPECT_EQ(rig.status().meetingApp, "zoom.us");
    // Each name once, in order of first appearance.
    EXPECT_EQ(rig.status().microphoneApps, (std::vector<std::string>{"Wispr Flow", "zoom.us"}));
}

TEST(SmartPauseRules, SystemDictationWhateverTheList) {
    Rig rig;
    // With the user's list empty, the match below can only come from the rules themselves.
    rig.settings.dictationApps.clear();
    rig.sensors.mic = std::vector<AppRef>{appRef(5, "Dictation Service")};
    rig.poll();
    EXPECT_TRUE(rig.status().dictating);
}

TEST(SmartPauseRules, CameraAloneFindsMeetingAppButCountsOnlyWhenAsked) {
    Rig rig;
    rig.sensors.camera = true;
    // Zoom is named below although it stands second here, so the first running app is not simply
    // taken.
    rig.sensors.appIDs = {"com.microsoft.teams", "us.zoom.xos"};
    EXPECT_EQ(rig.poll(), std::nullopt);  // the camera setting is off by default
    // The status names the meeting app even while the camera does not count, so it cannot be read
    // as "a meeting is holding breaks".
    EXPECT_EQ(rig.status().meetingApp, "Zoom");
    rig.settings.meetingUsesCamera = true;
    EXPECT_EQ(rig.poll(), SmartActivity::meeting("Zoom"));
    rig.settings.smartPauseMeetings = false;
    EXPECT_EQ(rig.poll(), std::nullopt);
}

TEST(SmartPauseRules, NoPerProcessMicrophoneFallsBackToDevices) {
    Rig rig;
    // No value means the platform cannot tell who uses the microphone, unlike an empty list, which
    // says nobody does. Only then does the device's own state decide, and the app's name has to
    // come from the running apps.
    rig.sensors.mic = std::nullopt;
    rig.sensors.physicalMic = true;
    rig.sensors.appIDs = {"slack"};
    EXPECT_EQ(rig.poll(), SmartActivity::meeting("Slack"));
    EXPECT_TRUE(rig.status().microphoneApps.empty());
    EXPECT_FALSE(rig.status().dictating);
    // The camera setting is off by default, so with the microphone switched off too nothing is
    // left that could make a meeting.
    rig.settings.meetingUsesMicrophone = false;
    EXPECT_EQ(rig.poll(), std::nullopt);
}

TEST(SmartPauseRules, RefreshDictationTouchesOnlyDictating) {
    Rig rig;
    rig.sensors.mic = std::vector<AppRef>{zoom};
    rig.poll();
    // A copy, since status() returns a reference that the refresh would change. Only dictating is
    // edited in it, so the full comparison also proves that microphoneApps still lists the earlier
    // zoom.us until the next poll.
    DetectorStatus before = rig.status();
    rig.sensors.mic = std::vector<AppRef>{wispr};
    rig.detector.refreshDictation(rig.settings);
    before.dictating = true;
    EXPECT_EQ(rig.status(), before);
    // An empty list is a real answer and clears the flag; a missing one, further down, leaves it
    // as it was.
    rig.sensors.mic = std::vector<AppRef>{};
    rig.detector.refreshDictation(rig.settings);
    EXPECT_FALSE(rig.status().dictating);
    rig.sensors.mic = std::vector<AppRef>{wispr};
    rig.detector.refreshDictation(rig.settings);
    rig.sensors.mic = std::nullopt;  // no answer: unchanged
    rig.detector.refreshDictation(rig.settings);
    EXPECT_TRUE(rig.status().dictating);
}

TEST(SmartPauseRules, RuleOrder) {
    // Everything at once; switching each winner off reveals the next rule.
    Rig rig;
    rig.sensors.mic = std::vector<AppRef>{zoom};
    rig.sensors.watched = true;
    rig.capture.list = std::vector<std::string>{"us.zoom.xos"};
    rig.sensors.front = FrontApp{300, "Hades", "com.supergiant.hades"};
    rig.sensors.executables[300] = "/steamapps/common/Hades/Hades";
    rig.sensors.names[300] = "Hades";
    rig.sensors.windows[300] = {{0, 0, 1440, 900}};
    // The display is held awake by another process than the front game, so the video rule has a
    // candidate of its own waiting behind the others.
    rig.sensors.holders = {appRef(400, "Firefox", "firefox")};
    rig.settings.focusApps = {"com.supergiant.hades"};
    // Hades is in front, not Firefox, so with the default setting the video step at the end would
    // find nothing.
    rig.settings.videoFrontmostOnly = false;

    EXPECT_EQ(rig.poll(), SmartActivity::meeting("zoom.us"));
    EXPECT_TRUE(rig.status().screenCaptured);  // still shown
    rig.settings.smartPauseMeetings = false;
    // The same app reads "zoom.us" as a meeting and "Zoom" here: the meeting takes the microphone
    // user's own name, while the capture log gives only an identifier to be named.
    EXPECT_EQ(rig.poll(), SmartActivity::screenSharing("Zoom"));
    rig.settings.smartPauseScreenSharing = false;
    EXPECT_EQ(rig.poll(), SmartActivity::focusApp("Hades"));
    rig.settings.focusApps = {"COM.SUPERGIANT.HADES"};  // exact match only
    EXPECT_EQ(rig.poll(), SmartActivity::game("Hades"));
    rig.settings.smartPauseGames = false;
    EXPECT_EQ(rig.poll(), SmartActivity::video("Firefox"));
    rig.settings.smartPauseVideo = false;
    EXPECT_EQ(rig.poll(), std::nullopt);
}

TEST(SmartPauseRules, FocusAppWithoutNameUsesIdentifier) {
    Rig rig;
    rig.sensors.front = FrontApp{1, std::nullopt, "org.gnome.Builder"};
    rig.settings.focusApps = {"org.gnome.Builder"};
    // Leaves the focus rule without competition from these three; screen sharing stays on but has
    // no capture to report.
    rig.settings.smartPauseMeetings = rig.settings.smartPauseGames = rig.settings.smartPauseVideo = false;
    EXPECT_EQ(rig.poll(), SmartActivity::focusApp("org.gnome.Builder"));
}

TEST(SmartPauseRules, CaptureGuessesRecorderWhenLogIsEmpty) {
    Rig rig;
    rig.sensors.watched = true;
    rig.capture.list = std::vector<std::string>{};
    // QuickTime is running and listed first, yet OBS is guessed, because QuickTime counts only
    // when it is in front.
    rig.sensors.appIDs = {"com.apple.QuickTimePlayerX", "com.obsproject.obs-studio"};
    EXPECT_EQ(rig.poll(), SmartActivity::screenSharing("OBS"));
    EXPECT_TRUE(rig.status().screenCaptured);
    EXPECT_EQ(rig.status().captureApp, "OBS");
}

TEST(SmartPauseRules, CaptureGuessOrder) {
    // The upper rows hold several candidates at once to show which one wins. In the first, CptHost
    // beats both the recorder in front and the one merely running; in the second, the front
    // recorder beats the running one. The fields caller and frontID are left empty where they play
    // no part.
    struct Case {
        const char* why;
        std::vector<std::string> processes;
        std::optional<std::string> frontID;
        std::vector<std::string> appIDs;
        std::optional<AppRef> caller;
        std::optional<std::string> expected;
    } cases[] = {
        {"zoom's share helper first", {"CptHost"}, "com.kap.app", {"com.loom.desktop"}, std::nullopt, "Zoom"},
        {"front recorder", {}, "com.apple.QuickTimePlayerX", {"com.loom.desktop"}, std::nullopt, "QuickTime Player"},
        {"QuickTime only in front",
         {"screencaptureui"},
         std::nullopt,
         {"com.apple.QuickTimePlayerX"},
         std::nullopt,
         "the Screenshot toolbar"},
        {"microphone user last", {}, std::nullopt, {}, appRef(9, "Meet", "meet"), "Meet"},
        {"nothing known", {}, std::nullopt, {}, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        Rig rig;
        rig.sensors.watched = true;
        rig.sensors.processNames = c.processes;
        rig.sensors.appIDs = c.appIDs;
        // The name is filler. The second row expects "QuickTime Player" and not "front", so the
        // identifier decides what is shown.
        if (c.frontID) rig.sensors.front = FrontApp{1, "front", c.frontID};
        if (c.caller) rig.sensors.mic = std::vector<AppRef>{*c.caller};
        rig.poll();
        // Holds for the last row as well: a capture nobody can name is still a capture, only
        // captureApp stays empty.
        EXPECT_TRUE(rig.status().screenCaptured) << c.why;
        EXPECT_EQ(rig.status().captureApp, c.expected) << c.why;
    }
}

TEST(SmartPauseRules, CapturerNaming) {
    Rig rig;
    rig.sensors.watched = true;
    // The two identifiers are known in one place each, one among running apps and one among
    // installed apps, so both lookups are exercised. Either name is tidied: "Recorder Helper"
    // becomes "Recorder" and "Capper.app" becomes "Capper".
    rig.sensors.runningNames["org.example.rec"] = "Recorder Helper";
    rig.sensors.installedNames["org.example.cap"] = "Capper.app";
    rig.capture.list = std::vector<std::string>{"org.example.rec"};
    rig.poll();
    EXPECT_EQ(rig.status().captureApp, "Recorder");
    rig.capture.list = std::vector<std::string>{"org.example.cap"};
    rig.poll();
    EXPECT_EQ(rig.status().captureApp, "Capper");
    // A share the log names but nobody can name is guessed.
    rig.capture.list = std::vector<std::string>{"org.unknown"};
    // The helper process supplies the guess, so the raw identifier "org.unknown" is not what the
    // user sees.
    rig.sensors.processNames = {"CptHost"};
    rig.poll();
    EXPECT_EQ(rig.status().captureApp, "Zoom");
}

TEST(SmartPauseRules, RemoteAgentIsNotASharingCapture) {
    Rig rig;
    rig.sensors.watched = true;
    // Set beforehand to show that a capture which is not sharing counts as no share: the poll
    // clears the flag, as it does when a share ends.
    rig.detector.setIgnoreCurrentCapture(true);
    rig.capture.list = std::vector<std::string>{"com.openai.chat", "com.apple.RemoteDesktopAgent"};
    EXPECT_EQ(rig.poll(), std::nullopt);
    EXPECT_FALSE(rig.status().screenCaptured);
    // The remote entry is reported although it comes second in the log.
    EXPECT_EQ(rig.status().captureNotSharing,
              (DetectorStatus::NotSharing{"Remote Management", CaptureAttribution::Kind::remote}));
    EXPECT_FALSE(rig.detector.ignoreCurrentCapture());
    rig.capture.list = std::vector<std::string>{"com.openai.chat.x"};
    // No name is set for this identifier, so the status shows the identifier itself.
    rig.poll();
    EXPECT_EQ(rig.status().captureNotSharing,
              (DetectorStatus::NotSharing{"com.openai.chat.x", CaptureAttribution::Kind::agent}));
}

TEST(SmartPauseRules, IgnoredShareHoldsUntilItEnds) {
    Rig rig;
    rig.sensors.watched = true;
    rig.capture.list = std::vector<std::string>{"us.zoom.xos"};
    EXPECT_EQ(rig.poll(), SmartActivity::screenSharing("Zoom"));
    rig.detector.setIgnoreCurrentCapture(true);
    // Two rounds, because a poll must not use the flag up: it lasts as long as the share does.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(rig.poll(), std::nullopt);
        EXPECT_FALSE(rig.status().screenCaptured);
        EXPECT_TRUE(rig.status().captureIgnored);
        EXPECT_EQ(rig.status().captureApp, "Zoom");  // the log's name, not guessed
    }
    rig.sensors.watched = false;  // the share ended
    // The flag is cleared by a poll that sees the share gone, so this poll between the two shares
    // is needed. Without it the second share would still be ignored.
    rig.poll();
    EXPECT_FALSE(rig.detector.ignoreCurrentCapture());
    rig.sensors.watched = true;  // a new share holds breaks again
    EXPECT_EQ(rig.poll(), SmartActivity::screenSharing("Zoom"));
}

TEST(SmartPauseRules, IgnoreSurvivesWhileTheReaderSettlesOrHasNoAnswer) {
    Rig rig;
    rig.sensors.watched = true;
    rig.capture.list = std::vector<std::string>{"us.zoom.xos"};
    rig.detector.setIgnoreCurrentCapture(true);

    // The reader restarted: its settling window hides the share for a while.
    rig.capture.settle = rulesNow + 5;
    EXPECT_EQ(rig.poll(), std::nullopt);
    EXPECT_FALSE(rig.status().screenCaptured);
    // While settling, the share is neither captured nor ignored in the status, yet the flag itself
    // is kept for when it shows again.
    EXPECT_FALSE(rig.status().captureIgnored);
    EXPECT_TRUE(rig.detector.ignoreCurrentCapture());

    // Between stream end and restart the platform cannot say.
    rig.capture.settle.reset();
    // No value is not the same as false: false would end the share and drop the flag.
    rig.sensors.watched = std::nullopt;
    EXPECT_EQ(rig.poll(), std::nullopt);
    EXPECT_TRUE(rig.detector.ignoreCurrentCapture());

    // The same share is still on afterwards: still ignored.
    rig.sensors.watched = true;
    EXPECT_EQ(rig.poll(), std::nullopt);
    EXPECT_TRUE(rig.status().captureIgnored);

    // A settle time already past does not hold anything back.
    rig.capture.settle = rulesNow;
    rig.detector.setIgnoreCurrentCapture(false);
    // The settle time equals the poll's time here, so the window is already over at its end and
    // the share counts at once.
    EXPECT_EQ(rig.poll(), SmartActivity::screenSharing("Zoom"));
}

TEST(SmartPauseRules, NoWatcherMeansNeverCaptured) {
    Rig rig;
    rig.sensors.watcherAvailable = false;
    // The availability check wins over this contradictory value, and unlike a missing answer it
    // also drops the ignore flag.
    rig.sensors.watched = true;
    rig.capture.list = std::vector<std::string>{"us.zoom.xos"};
    rig.detector.setIgnoreCurrentCapture(true);
    EXPECT_EQ(rig.poll(), std::nullopt);
    EXPECT_FALSE(rig.status().captureDetectionAvailable);
    EXPECT_FALSE(rig.detector.ignoreCurrentCapture());
    // With capture ruled out there is nothing to guess a recorder for, so the process list is not
    // read.
    EXPECT_EQ(rig.sensors.processNamesAsked, 0);
}

TEST(SmartPauseRules, GamesAndTheirCache) {
    Rig rig;
    rig.sensors.front = FrontApp{300, "Hades", std::nullopt};
    rig.sensors.executables[300] = "/home/u/.steam/steamapps/common/Hades/Hades";
    rig.sensors.facts[300] = ApplicationFacts{std::nullopt, "Hades", std::nullopt, {}};
    rig.sensors.windows[300] = {{0, 0, 700, 500}};
    EXPECT_EQ(rig.poll(), std::nullopt);  // in a window
    // The game is recognised before its size matters: the status names it, but no activity is
    // returned until it fills the screen.
    EXPECT_EQ(rig.status().gameApp, "Hades");
    EXPECT_FALSE(rig.status().gameFillsScreen);
    EXPECT_EQ(rig.sensors.factsAsked, 1);
    // One large window among several is enough, and it may overshoot: from -1 a width of 1442
    // reaches 1441, past both edges of a 1440 wide area.
    rig.sensors.windows[300] = {{0, 0, 700, 500}, {-1, -1, 1442, 902}};
    EXPECT_EQ(rig.poll(), SmartActivity::game("Hades"));
    EXPECT_EQ(rig.sensors.factsAsked, 1);  // cached

    // The pid is reused by another program: asked again.
    rig.sensors.executables[300] = "/usr/bin/gedit";
    rig.sensors.facts[300] = ApplicationFacts{
        "org.gnome.gedit", "Text Editor", std::nullopt, {"public.app-category.utility"}};
    EXPECT_EQ(rig.poll(), std::nullopt);
    EXPECT_EQ(rig.sensors.factsAsked, 2);
    EXPECT_EQ(rig.status().gameApp, std::nullopt);

    // A front app that is no game never reads the window list.
    const int windowsAsked = rig.sensors.windowsAsked;
    // Compared with a saved count and not with zero, since the earlier polls of this test did read
    // the windows.
    rig.poll();
    EXPECT_EQ(rig.sensors.windowsAsked, windowsAsked);
}

TEST(SmartPauseRules, WineGameNamedFromProcess) {
    Rig rig;
    // Many games share this loader, so its path cannot name one. The process name is used instead,
    // without ".exe"; when that is only the loader's name again, the answer is a general "a game".
    rig.sensors.executables[7] = "/Applications/CrossOver.app/Contents/SharedSupport/CrossOver/bin/wine64-preloader";
    rig.sensors.names[7] = "Witcher3.exe";
    EXPECT_EQ(rig.detector.gameName(7), "Witcher3");
    rig.sensors.executables[8] = rig.sensors.executables[7];
    rig.sensors.names[8] = "wine64-preloader";
    EXPECT_EQ(rig.detector.gameName(8), "a game");
}

TEST(SmartPauseRules, GameCacheIsEmptiedPastItsLimit) {
    Rig rig;
    // The size is checked before a new entry goes in, and only more than 64 empties the cache. The
    // 65th call finds 64 entries and adds one; the 66th finds 65, drops them all and stores just
    // its own, leaving 1.
    for (std::int32_t pid = 1; pid <= 65; ++pid) rig.detector.gameName(pid);
    EXPECT_EQ(rig.detector.gameCacheSize(), 65u);
    rig.detector.gameName(66);
    EXPECT_EQ(rig.detector.gameCacheSize(), 1u);
}

TEST(SmartPauseRules, Video) {
    Rig rig;
    rig.sensors.front = FrontApp{10, "Firefox", "firefox"};
    // Spotify also keeps the display awake and comes first, but it is on the default excluded
    // list, so the next holder is taken.
    rig.sensors.holders = {appRef(20, "Spotify", "com.spotify.client"), appRef(30, "Firefox Web Browser", "firefox")};
    EXPECT_EQ(rig.poll(), SmartActivity::video("Firefox Web Browser"));  // name prefix, other pid
    EXPECT_TRUE(rig.status().videoAppIsFrontmost);

    rig.sensors.front = FrontApp{10, "Terminal", "org.gnome.Terminal"};
    EXPECT_EQ(rig.poll(), std::nullopt);  // in the background
    // The background video is still named in the status; only the frontmost setting keeps it from
    // being returned.
    EXPECT_EQ(rig.status().videoApp, "Firefox Web Browser");
    EXPECT_FALSE(rig.status().videoAppIsFrontmost);
    rig.settings.videoFrontmostOnly = false;
    EXPECT_EQ(rig.poll(), SmartActivity::video("Firefox Web Browser"));

    // An empty front name is no prefix of everything.
    rig.settings.videoFrontmostOnly = true;
    rig.sensors.front = FrontApp{10, "", std::nullopt};
    rig.poll();
    EXPECT_FALSE(rig.status().videoAppIsFrontmost);
    // With neither name nor identifier, the pid alone links the front app to holder 30.
    rig.sensors.front = FrontApp{30, std::nullopt, std::nullopt};
    rig.poll();
    EXPECT_TRUE(rig.status().videoAppIsFrontmost);
}

TEST(SmartPauseRules, FullScreenGameThatKeepsTheDisplayAwakeIsAGame) {
    Rig rig;
    rig.sensors.front = FrontApp{300, "Hades", std::nullopt};
    rig.sensors.executables[300] = "/steamapps/common/Hades/Hades";
    rig.sensors.names[300] = "Hades";
    rig.sensors.windows[300] = {{0, 0, 1440, 900}};
    rig.sensors.holders = {appRef(300, "Hades")};
    EXPECT_EQ(rig.poll(), SmartActivity::game("Hades"));
    // The game is left out of the status as a video too, not merely outranked by the game rule.
    EXPECT_EQ(rig.status().videoApp, std::nullopt);
}

TEST(DetectorSettings, TakesTheSettingsFieldsAndDefaults) {
    PlumiSettings settings;
    // The settings record's defaults, and the detector's own, are these.
    for (const DetectorSettings& defaults : {detectorSettings(settings), DetectorSettings{}}) {
        // Run for both sources, so a default changed in the settings record but not in the
        // detector, or the other way round, fails here.
        EXPECT_EQ(defaults.dictationApps,
                  (std::vector<std::string>{"com.anthropic.claudefordesktop", "com.openai.codex", "Wispr Flow",
                                            "superwhisper", "MacWhisper", "VoiceInk"}));
        EXPECT_EQ(defaults.videoExcludedApps,
                  (std::vector<std::string>{"com.apple.FinalCut", "com.blackmagic-design.DaVinciResolve",
                                            "com.spotify.client", "com.endel.endel"}));
        EXPECT_TRUE(defaults.focusApps.empty());
        EXPECT_TRUE(defaults.smartPauseMeetings);
        EXPECT_TRUE(defaults.meetingUsesMicrophone);
        EXPECT_FALSE(defaults.meetingUsesCamera);
        EXPECT_TRUE(defaults.smartPauseScreenSharing);
        EXPECT_TRUE(defaults.smartPauseGames);
        EXPECT_TRUE(defaults.smartPauseVideo);
        EXPECT_TRUE(defaults.videoFrontmostOnly);
    }
    // These three values all differ from their defaults, so a field that was not carried over
    // would show up below.
    settings.focusApps = {"org.gnome.Builder"};
    settings.smartPauseScreenSharing = false;
    settings.meetingUsesCamera = true;
    const DetectorSettings changed = detectorSettings(settings);
    EXPECT_EQ(changed.focusApps, settings.focusApps);
    EXPECT_FALSE(changed.smartPauseScreenSharing);
    EXPECT_TRUE(changed.meetingUsesCamera);
}
