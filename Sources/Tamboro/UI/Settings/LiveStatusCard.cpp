// The Auto-pause page's "Right now" card: what the smart-pause detector sees
// at its last poll, and the controls of a break that waits for it.

#include "PlumiCore/Sensing/GameDetection.hpp"
#include "Tamboro/UI/BreakScreen/DontWaitControls.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/Sticker.hpp"
#include "Tamboro/UI/Design/StickerButton.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"
#include "Tamboro/UI/Settings/SettingsKit.hpp"
#include "Tamboro/UI/Settings/SettingsWindow.hpp"

namespace plumi::settingsui {

using namespace platform;

namespace {

// Both states take the same 10 by 10 frame, so the text beside the dot keeps its place when a
// sensor switches on or off. Active is a filled circle with a rim, idle is just the rim.
View dot(bool active) {
    View circle = active ? View(ZStack({ShapeView(ViewShape::circle(), Role::live()),
                                        StrokeView(ViewShape::circle(), Role::onPop(), {.width = 1.5}, true)}))
                         : View(StrokeView(ViewShape::circle(), Role::line(), {.width = 1.5}, true));
    return keyline(circle.frame(FrameSpec{10.0, 10.0}), Shape::capsule(CornerStyle::circular), active);
}

// With oneLine false the text is returned before the line limit is set, which suits the longer
// screen-sharing text and the note about waiting.
View value(const std::string& text, bool oneLine) {
    View t = typeStyle(Text(text), TypeToken::caption).foregroundColor(Role::textMuted());
    if (!oneLine) return t;
    // The inherited text settings are copied and only the limit is changed, so whatever else was
    // set further up still applies.
    return t.transformEnvironment([](const Environment& env) {
        TextSettings s = env[textSettingsKey];
        s.lineLimit = 1;
        return env.with(textSettingsKey, s);
    });
}

View status(const std::string& title, const std::string& text, bool active, bool divider) {
    return row({title, std::nullopt, divider, true},
               HStack(HStackSpec{.alignment = VAlign::center, .spacing = 8}, {dot(active), value(text, true)}));
}

// Changes a plain ASCII a to z at the start and nothing else: "chess" becomes "Chess", while an
// empty string or one starting with another byte, such as part of a UTF-8 letter, comes back as it
// was.
std::string upperFirst(std::string s) {
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

}  // namespace

// Only the remote kind has a fixed text. Any other kind puts the app name at the front of the
// line, so app has to be filled for those.
std::string notSharingLine(const DetectorStatus::NotSharing& capturer) {
    if (capturer.kind == CaptureAttribution::Kind::remote)
        return "Viewed from another computer \u00B7 breaks still come";
    return capturer.app + " is looking \u00B7 breaks still come";
}

// Works from the status alone, without the model. It gives only the words: liveStatusCard decides
// separately which dots light up, so a new state usually has to be added in both places.
LiveStatusTexts liveStatusTexts(const DetectorStatus& s) {
    LiveStatusTexts t;
    if (s.microphoneApps.empty()) {
        t.microphone = "Not in use";
    } else {
        // The comma goes before each name but the first, so two apps "A" and "B" read "A, B". The
        // dictation note then follows the whole list once.
        for (std::size_t i = 0; i < s.microphoneApps.size(); ++i) t.microphone += (i ? ", " : "") + s.microphoneApps[i];
        if (s.dictating) t.microphone += " (dictation)";
    }
    t.camera = s.cameraInUse ? "In use" : "Not in use";
    // The first match wins. Missing detection hides the other states, and an ignored capture is
    // named as ignored even if it is still reported as captured.
    if (!s.captureDetectionAvailable) t.screen = "Can't be detected on this system";
    else if (s.captureIgnored) t.screen = "Ignored until it stops";
    else if (s.screenCaptured) t.screen = "Detected" + (s.captureApp ? " \u00B7 " + *s.captureApp : std::string());
    else if (s.captureNotSharing) t.screen = notSharingLine(*s.captureNotSharing);
    else t.screen = "Not detected";
    t.video = s.videoApp ? *s.videoApp + (s.videoAppIsFrontmost ? " (in front)" : "") : "None";
    if (s.gameApp) {
        const std::string name = *s.gameApp == GameDetection::unnamed ? upperFirst(*s.gameApp) : *s.gameApp;
        t.game = name + " (" + (s.gameFillsScreen ? "fills the screen" : "in a window") + ")";
    } else {
        t.game = "None";
    }
    return t;
}

// The ignore button's action keeps a reference to the model, so the model must outlive the
// returned view.
View liveStatusCard(SettingsModel& m) {
    const DetectorStatus& s = m.detectorStatus();
    const LiveStatusTexts texts = liveStatusTexts(s);
    View plumiControl;
    const auto& hold = m.hold();
    // Null when there is no hold or the hold is of another kind, so the branch below may read the
    // activity only after testing it.
    const hold::Smart* smart = hold ? std::get_if<hold::Smart>(&*hold) : nullptr;
    // At most one control is shown, in this order: the button to stop waiting, the tag with its
    // undo, then the note. If none applies, plumiControl stays an empty view.
    if (m.canIgnoreSmartPause() && smart) {
        plumiControl = DontWaitButton{&m, smart->activity}.view();
    } else if (m.notWaitingShown()) {
        const NotWaitingControls controls{&m, false};
        plumiControl = HStack(HStackSpec{.alignment = VAlign::center, .spacing = 8},
                              {controls.tag(), controls.undoButton()})
                           .padding(edgeTrailing, -10);
    } else if (m.shareKeepsWaitingNote()) {
        plumiControl = value("Sharing too, so it waits", false);
    }
    // This row is put together by hand instead of through status, because its text may take
    // several lines and a button can follow it.
    std::vector<View> screen{dot(s.screenCaptured), value(texts.screen, false).id("settings.live.screen")};
    if (s.screenCaptured) {
        screen.push_back(stickerButton(
                             "settings.live.ignoreCapture", ButtonLabel{"Ignore until it stops", ""},
                             [&m] { m.ignoreCurrentCapture(); },
                             StickerButtonStyle{.kind = StickerButtonStyle::Kind::secondary,
                                                .size = StickerButtonStyle::Size::compact})
                             .fixedSize());
    }
    const std::string dontWait =
        "\u201Cdon't wait this time\u201D lasts until your next break, then Plumi waits for calls, videos, games and "
        "focus apps again.";
    // The sentence about screen shares is added only while pausing for screen sharing is switched
    // on.
    const std::string footer = m.settings().smartPauseScreenSharing
                                   ? dontWait + " It never lets a break past a screen share Plumi can see."
                                   : dontWait;
    // The Game dot needs a game that fills the screen. A game in a window is still named in the
    // text, but its dot stays idle.
    return card("Right now", footer, std::nullopt,
                {row({"Plumi", m.statusLine(), true, true}, plumiControl),
                 status("Microphone", texts.microphone, !s.microphoneApps.empty(), true),
                 status("Camera", texts.camera, s.cameraInUse, true),
                 row({"Screen sharing", std::nullopt, true, true},
                     HStack(HStackSpec{.alignment = VAlign::center, .spacing = 8}, std::move(screen))),
                 status("Video", texts.video, s.videoApp.has_value(), true),
                 status("Game", texts.game, s.gameApp && s.gameFillsScreen, false)})
        .id("settings.live");
}

}  // namespace plumi::settingsui
