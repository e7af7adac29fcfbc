// The Auto-pause page's live card and app lists, the same-hours help of the
// General page, and every page laid out at 800 pt with no text cut.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "Support/RendersFolder.hpp"
#include "Support/ViewResources.hpp"
#include "Support/SettingsWindowFixture.hpp"
#include "Platform/View/Views.hpp"
#include "PlumiCore/Sensing/GameDetection.hpp"
#include "Tamboro/UI/Settings/SettingsPageInfo.hpp"
#include "Tamboro/UI/Settings/SettingsWindow.hpp"

namespace plumi {
namespace {

using namespace settingsui;
using namespace platform;

// Each test opens the settings window on one page through the Page fixture, changes what the fake
// detector, the fake input or the settings say, and reads the texts and controls of a fresh
// layout. A change to a fake is followed by poll() before the page is read, while changes through
// model.update and clicks are checked straight away. The row wording is also tested directly on
// status values, without a window.
ViewResources& autoPauseResources() { return testsupport::sharedViewResources(); }

std::string folded(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The service lambdas capture this while the base is being built, before chosen exists. That works
// because chosen is read only when the picker is called, so nothing may call it during
// construction. A copied Page would still answer from the original's list.
struct Page : testsupport::SettingsWindowFixture {
    std::vector<std::string> chosen;
    Size size{SettingsWindow::width, 4000};

    explicit Page(SettingsPage page)
        : SettingsWindowFixture([this](Services& services) {
              // The app picker answers at once, inside the click, with what chosen holds at that
              // moment, so a test fills chosen before it clicks.
              services.chooseApps = [this](const std::function<void(std::vector<std::string>)>& done) { done(chosen); };
              // Firefox is the one installed app. Any other entry gives nullopt, which is what the
              // "not installed" rows in the app list test rest on.
              services.findApp = [](const std::string& entry) -> std::optional<InstalledApp> {
                  if (entry == "org.mozilla.firefox") return InstalledApp{"Firefox", nullptr};
                  return std::nullopt;
              };
          }) {
        // The tab is set in the body because the window belongs to the base and exists only once
        // that is built.
        window.setTab(rawValue(page));
    }
    // Opens the folds, so that options normally folded away count as shown and can be clicked.
    Environment env(ColorScheme scheme = ColorScheme::light) const {
        return Environment{}.with(colorSchemeKey, scheme).with(settingsShowsAllKey, true);
    }
    // Hides the base's layout, hence the qualified call. Each call lays the window out anew, so a
    // result kept from before a change still shows the old page.
    ViewLayout layout() { return SettingsWindowFixture::layout(size, env()); }
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (const auto& t : layout().texts()) out.push_back(t.text);
        return out;
    }
    bool shows(const std::string& text) {
        const auto all = texts();
        return std::any_of(all.begin(), all.end(), [&](const std::string& t) { return folded(t) == folded(text); });
    }
    // A press and release at the control's middle, through hit-testing.
    void click(const std::string& id) { testsupport::clickThroughHitTest(layout(), id); }
    // Runs the model on by three ticks, so that it has taken in what a test just changed in the
    // detector or the input.
    void poll() {
        for (int i = 0; i < 3; ++i) model.tick();
    }
};

TEST(LiveStatusCard, RowTexts) {
    struct Case {
        DetectorStatus status;
        LiveStatusTexts texts;
    };
    // The other cases, except blind, are copies of this one. Without captureDetectionAvailable the
    // screen row would say that nothing can be detected, whatever else is set.
    DetectorStatus quiet;
    quiet.captureDetectionAvailable = true;
    DetectorStatus busy = quiet;
    busy.microphoneApps = {"Zoom", "Slack"};
    // Dictation has no row of its own: it is added after the joined app names, as in "Zoom, Slack
    // (dictation)".
    busy.dictating = true;
    busy.cameraInUse = true;
    busy.screenCaptured = true;
    busy.captureApp = "OBS Studio";
    busy.videoApp = "mpv";
    busy.videoAppIsFrontmost = true;
    // A game found without a name reads "A game", and as gameFillsScreen is not set here, "(in a
    // window)" follows.
    busy.gameApp = GameDetection::unnamed;
    DetectorStatus looking = quiet;
    // A capture that is not sharing leaves breaks coming, and its kind picks the wording: an agent
    // is named, as in "Remmina is looking", while for a remote viewer the name "x" appears
    // nowhere.
    looking.captureNotSharing = DetectorStatus::NotSharing{"Remmina", CaptureAttribution::Kind::agent};
    looking.gameApp = "Celeste";
    looking.gameFillsScreen = true;
    DetectorStatus remote = quiet;
    remote.captureNotSharing = DetectorStatus::NotSharing{"x", CaptureAttribution::Kind::remote};
    // Detection stays unavailable here, and that must win over screenCaptured: the row says it
    // can't be detected, not "Detected".
    DetectorStatus blind;
    blind.screenCaptured = true;
    DetectorStatus ignored = quiet;
    ignored.captureIgnored = true;
    const Case cases[] = {
        {quiet, {"Not in use", "Not in use", "Not detected", "None", "None"}},
        {busy,
         {"Zoom, Slack (dictation)", "In use", "Detected \u00B7 OBS Studio", "mpv (in front)", "A game (in a window)"}},
        {looking,
         {"Not in use", "Not in use", "Remmina is looking \u00B7 breaks still come", "None",
          "Celeste (fills the screen)"}},
        {remote, {"Not in use", "Not in use", "Viewed from another computer \u00B7 breaks still come", "None", "None"}},
        {blind, {"Not in use", "Not in use", "Can't be detected on this system", "None", "None"}},
        {ignored, {"Not in use", "Not in use", "Ignored until it stops", "None", "None"}},
    };
    for (const Case& c : cases) {
        const LiveStatusTexts t = liveStatusTexts(c.status);
        EXPECT_EQ(t.microphone, c.texts.microphone);
        EXPECT_EQ(t.camera, c.texts.camera);
        EXPECT_EQ(t.screen, c.texts.screen);
        EXPECT_EQ(t.video, c.texts.video);
        EXPECT_EQ(t.game, c.texts.game);
    }
}

TEST(LiveStatusCard, ShowsTheDetectorAndIgnoresACaptureWhenAsked) {
    Page p(SettingsPage::smartPause);
    p.world.detector->seen.captureDetectionAvailable = true;
    p.world.detector->seen.screenCaptured = true;
    p.world.detector->seen.captureApp = "OBS Studio";
    p.world.detector->seen.microphoneApps = {"Zoom"};
    p.poll();
    const char* const dontWait =
        "\u201Cdon't wait this time\u201D lasts until your next break, then Plumi waits for calls, videos, games and "
        "focus apps again. It never lets a break past a screen share Plumi can see.";
    for (const char* text :
         {"Right now", "Plumi", "Microphone", "Zoom", "Camera", "Not in use", "Screen sharing",
          "Detected \u00B7 OBS Studio", "Ignore until it stops", "Video", "Game", "None", dontWait}) {
        EXPECT_TRUE(p.shows(text)) << text;
    }
    EXPECT_TRUE(p.shows(p.model.statusLine()));
    // No tick runs between this click and the checks below, so both the detector's flag and the
    // page's text must follow from the click alone.
    p.click("settings.live.ignoreCapture");
    EXPECT_TRUE(p.world.detector->ignoring);
    EXPECT_TRUE(p.shows("Ignored until it stops"));
    EXPECT_FALSE(p.layout().control("settings.live.ignoreCapture")) << "only while the screen is captured";

    // With screen sharing no longer waited for, the sentence about screen shares must go. As
    // shows() compares whole texts, the longer version would not pass for this one.
    p.model.update([](PlumiSettings& s) { s.smartPauseScreenSharing = false; });
    EXPECT_TRUE(
        p.shows("\u201Cdon't wait this time\u201D lasts until your next break, then Plumi waits for calls, "
                "videos, games and focus apps again."));
}

TEST(AutoPausePage, SaysOnceWhenTimeAwayCannotBeSeen) {
    Page p(SettingsPage::smartPause);
    EXPECT_FALSE(p.shows(timeAwayUnseenLine)) << "a desktop that tells idle time needs no word about it";

    p.world.input->seesIdle = false;
    p.poll();
    const ViewLayout layout = p.layout();
    const auto texts = layout.texts();
    const auto line = std::find_if(texts.begin(), texts.end(),
                                   [](const InspectedText& t) { return t.text == timeAwayUnseenLine; });
    // Stops the test if the line is missing, since the checks below dereference the iterator.
    ASSERT_NE(line, texts.end());
    EXPECT_FALSE(line->truncated);
    // It comes first, above the first card's title.
    const auto title = std::find_if(texts.begin(), texts.end(), [](const InspectedText& t) {
        // Folded, so that the title is found however the card capitalises it.
        return folded(t.text) == "breaks wait while you're";
    });
    ASSERT_NE(title, texts.end());
    // Half a point of slack lets the two frames touch or overlap slightly through rounding.
    EXPECT_LT(line->frame.maxY(), title->frame.minY() + 0.5);

    // The picture is written for people to look at. The test asserts only that the file could be
    // written and compares no pixels.
    Image image = render(p.window.view(), {SettingsWindow::width, 520}, 1, p.world.clock, p.env(),
                         &autoPauseResources());
    std::string error;
    ASSERT_TRUE(image.writePNG(testsupport::rendersFolder("SettingsRenders") / "AutoPauseNoTimeAway.png", &error))
        << error;
}

// Where the session tells no app of key presses (Wayland), the typing row
// says so on the page and to a screen reader, in place of a hold that
// typing cannot start there.
TEST(AutoPausePage, TheTypingRowSaysWhenKeyPressesCannotBeSeen) {
    Page p(SettingsPage::smartPause);
    const std::string holds = "A due break holds for up to a minute.";
    // Lays the page out on every call, so it sees the state after the latest poll. The element is
    // returned by value because the layout ends with the call. If the row is missing, an empty
    // element comes back and the label check fails.
    const auto typingSwitch = [&p] {
        const ViewLayout layout = p.layout();
        for (const AccessibleElement& e : layout.accessibleElements())
            if (e.id == "settings.sp.typing") return e;
        return AccessibleElement{};
    };
    EXPECT_TRUE(p.shows(holds));
    EXPECT_FALSE(p.shows(keyPressesUnseenLine));
    // The row reads as its switch, named by its title and its detail.
    EXPECT_EQ(typingSwitch().info.label, "Typing or dictating, " + holds);

    p.world.input->seesKeys = false;
    p.poll();
    EXPECT_FALSE(p.shows(holds));
    const ViewLayout layout = p.layout();
    const auto texts = layout.texts();
    const auto line = std::find_if(texts.begin(), texts.end(),
                                   [](const InspectedText& t) { return t.text == keyPressesUnseenLine; });
    ASSERT_NE(line, texts.end());
    EXPECT_FALSE(line->truncated);
    const AccessibleElement typing = typingSwitch();
    EXPECT_EQ(typing.info.label, "Typing or dictating, " + std::string(keyPressesUnseenLine));
    // The switch still works: dictating holds a due break.
    EXPECT_TRUE(typing.enabled);
}

TEST(AppListCard, NamesIconsNotInstalledAndNeverItself) {
    Page p(SettingsPage::smartPause);
    p.model.update([](PlumiSettings& s) {
        // Three kinds of entry: one that findApp knows, and two it doesn't, whose names must come
        // from the identifier alone. shows() ignores case, so the capital in "DeepWork" is not
        // really checked.
        s.focusApps = {"org.mozilla.firefox", "com.spotify.client", "org.example.deepWork"};
    });
    EXPECT_TRUE(p.shows("Firefox"));
    EXPECT_TRUE(p.shows("Spotify"));
    EXPECT_TRUE(p.shows("DeepWork"));
    const auto all = p.texts();
    // At least two, for the Spotify and deepWork entries; this count, unlike shows(), is
    // case-sensitive.
    EXPECT_GE(std::count(all.begin(), all.end(), std::string("not installed")), 2);
    const ViewLayout shown = p.layout();  // the control found points into it
    auto remove = shown.control("settings.apps.Deep focus apps.com.spotify.client");
    ASSERT_TRUE(remove);
    EXPECT_EQ(remove->actions->help, "Remove");

    // Covers what adding must leave out: the app itself, an entry already in the list, and a
    // repeat within the same choice. Only one org.gnome.Builder is added, at the end, and the
    // existing order stays.
    p.chosen = {"tamboro", "org.gnome.Builder", "org.mozilla.firefox", "org.gnome.Builder"};
    p.click("settings.apps.add.Deep focus apps");
    EXPECT_EQ(p.model.settings().focusApps, (std::vector<std::string>{"org.mozilla.firefox", "com.spotify.client",
                                                                      "org.example.deepWork", "org.gnome.Builder"}));
    // The control's id is made of the card's title and the entry, and a click on it removes that
    // entry: four become three.
    p.click("settings.apps.Deep focus apps.com.spotify.client");
    EXPECT_EQ(p.model.settings().focusApps.size(), 3u);
}

TEST(GeneralPage, SameHoursHelpSaysWhyOrWhose) {
    Page p(SettingsPage::general);
    p.model.update([](PlumiSettings& s) { s.officeHoursEnabled = true; });
    // Reads the help from a new layout each time, so each check sees the update just before it.
    auto help = [&] { return p.layout().control("settings.sameHours")->actions->help; };
    EXPECT_EQ(help(), "Your workdays already have the same hours.");
    // Index 2 is Tuesday, so Monday is index 1. The start is in minutes from midnight: 8 * 60 =
    // 480 is 8:00, and one differing day is enough to change the help.
    p.model.update([](PlumiSettings& s) { s.officeHours[2].startMinute = 8 * 60; });  // Tuesday starts earlier
    EXPECT_EQ(help(), "Gives every workday Monday's hours.");
    p.model.update([](PlumiSettings& s) {
        // Starts at Tuesday, so Monday keeps its setting but has no other workday left to share
        // its hours with.
        for (std::size_t i = 2; i < s.officeHours.size(); ++i) s.officeHours[i].enabled = false;
    });
    EXPECT_EQ(help(), "Turn on two or more workdays first.");
}

TEST(SettingsPages, NoTextIsCutAt800PointsInLightAndDark) {
    for (SettingsPage page : allSettingsPages) {
        Page p(page);
        // Both switches are turned on so that the pages are measured in that state as well, not
        // only with the defaults.
        p.model.update([](PlumiSettings& s) {
            s.officeHoursEnabled = true;
            s.smartPauseAlerts = true;
        });
        for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            // Uses its own height of 900 instead of the fixture's 4000, and lays out once per
            // colour scheme.
            ViewLayout layout(p.window.view(), {SettingsWindow::width, 900}, p.world.clock, autoPauseResources(),
                              p.env(scheme));
            for (const InspectedText& t : layout.texts()) {
                EXPECT_FALSE(t.truncated) << pageInfo(page).title << ": \"" << t.text << "\" ends in an ellipsis";
                // A single word broken over lines ("Auto-/pause") did not get the room it needs.
                if (t.text.find(' ') == std::string::npos) {
                    EXPECT_EQ(t.lines, 1) << pageInfo(page).title << ": \"" << t.text << "\" wraps";
                }
            }
        }
    }
}

}  // namespace
}  // namespace plumi
