// The Auto-pause, General and Plumi pages.

#include "PlumiCore/Foundation/LocaleFormat.hpp"
#include "PlumiCore/Mascot/PlumiBase.hpp"
#include "Tamboro/App/Format.hpp"
#include "Tamboro/App/Services/LoginItem.hpp"
#include "Tamboro/UI/Design/RevealDots.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/Segments.hpp"
#include "Tamboro/UI/Design/StickerButton.hpp"
#include "Tamboro/UI/Design/StickerSlider.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"
#include "Tamboro/UI/Settings/SettingsKit.hpp"
#include "Tamboro/UI/Settings/SettingsWindow.hpp"

namespace plumi::settingsui {

using namespace platform;

namespace {

// Joins the finished cards of a page into one leading-aligned column, 24 apart. The three page
// builders below all end in it, so their spacing agrees.
View stack24(std::vector<View> parts) {
    return VStack(VStackSpec{.alignment = HAlign::leading, .spacing = 24}, std::move(parts));
}
// The member pointer picks which bool of the settings the switch reads and writes, through a
// binding on the model, so a row needs no getter or setter of its own.
View sw(SettingsModel& m, bool PlumiSettings::*field, const std::string& id) {
    return settingSwitch(id, binding(m, field));
}

}  // namespace

// --- Auto-pause -------------------------------------------------------------------

const char* const timeAwayUnseenLine =
    "Time away isn't noticed on this desktop: the timer keeps counting while you're gone.";
// Replaces the usual detail of the typing row in smartPausePage when the model reports that key
// presses aren't seen.
const char* const keyPressesUnseenLine =
    "Key presses aren't noticed on this desktop: only dictating holds a due break.";

// A small capsule that turns one bool on or off. The value is read once, here, and decides the
// checkmark, the colors, the accessibility state and what a tap writes, so these can't disagree
// within one drawing. The control's id is built from the title, so two tags with the same title
// would get the same id.
View tagToggle(const std::string& title, const Binding<bool>& isOn) {
    const bool on = isOn();
    // Only the setter goes into the tap handler. The tap writes the opposite of the value that was
    // drawn: a tag shown as on writes false, without reading the setting again.
    auto set = isOn.set;
    std::vector<View> parts;
    // The checkmark is there only while the tag is on, so its state is told by more than color.
    if (on) parts.push_back(SymbolView("checkmark", 11));
    parts.push_back(Text(title));
    View label = typeStyle(HStack(HStackSpec{.alignment = VAlign::center, .spacing = 4}, std::move(parts)),
                           TypeToken::caption, FontWeight::bold)
                     .textCase(TextCase::lower)
                     .foregroundColor(on ? Role::onSelected() : Role::textMuted())
                     .padding(edgesHorizontal, 12)
                     .frame(FrameSpec{.height = 24})
                     .background(ShapeView(ViewShape::capsule(), ShapeStyle(on ? Role::selected() : Role::field())))
                     .overlay(StrokeView(ViewShape::capsule(), ShapeStyle(on ? Role::selected() : Role::line()),
                                         StrokeStyle{.width = 2}, true));
    // A toggle to a screen reader, pressed and selected while on: said by
    // the control itself, so a change is told while it has the keyboard.
    return Control("settings.tag." + title,
                   ControlActions{.onTap = [set, on] { set(!on); },
                                  .cursor = CursorStyle::arrow,
                                  .accessibility = {.role = AccessibleRole::toggle, .checked = on, .selected = on}},
                   [label](const ControlState&) { return label; });
}

// The number handed to the fold of the Auto-pause page. The base of 6 matches what is always in
// there: three fine-tuning rows (nudges, breather, alerts) and three app lists; the live card
// isn't counted. Each condition adds the one row it brings: with meetings and video on but alerts
// off, 6 + 0 + 1 + 1 = 8. A row added to or taken from smartPausePage has to be matched here.
std::int64_t smartPauseMoreCount(const PlumiSettings& s) {
    return 6 + (s.smartPauseAlerts ? 1 : 0) + (s.smartPauseMeetings ? 1 : 0) + (s.smartPauseVideo ? 1 : 0);
}

// Builds the page from one reading of the settings: the five main switches stay in view, and
// everything finer goes in the fold. Turning on calls, video or alerts brings a further row there,
// so the rows and the fold's count both depend on these settings.
View smartPausePage(SettingsModel& m) {
    // A copy, so the conditions below and the fold's count are judged on the same state. The
    // switches don't use it: they go to the model through their bindings.
    const PlumiSettings s = m.settings();
    // Where the desktop tells no key presses, typing cannot hold a break: the row says so.
    const char* const typingDetail = m.keyPressesSeen() ? "A due break holds for up to a minute."
                                                        : keyPressesUnseenLine;
    View waits = card("Breaks wait while you're",
                      "Plumi only checks whether the mic or camera is on, never what they hear or see.", std::nullopt,
                      {row({"On a call", "When an app is using your microphone.", true, true},
                           sw(m, &PlumiSettings::smartPauseMeetings, "settings.sp.meetings")),
                       row({"Sharing your screen", "Or recording it.", true, true},
                           sw(m, &PlumiSettings::smartPauseScreenSharing, "settings.sp.sharing")),
                       row({"Watching a video", std::nullopt, true, true},
                           sw(m, &PlumiSettings::smartPauseVideo, "settings.sp.video")),
                       row({"Playing a game", "When it fills your screen.", true, true},
                           sw(m, &PlumiSettings::smartPauseGames, "settings.sp.games")),
                       row({"Typing or dictating", typingDetail, false, true},
                           sw(m, &PlumiSettings::holdOffWhileTyping, "settings.sp.typing"))});
    // Rows are added in the order they're read down the card. The alerts row, or the tags under
    // it, must stay last, because the rule below a row is decided by what follows it.
    std::vector<View> fine;
    // Refines the call switch above, so it's offered only while that one is on. Leaving the row
    // out doesn't touch the stored camera setting.
    if (s.smartPauseMeetings)
        fine.push_back(row({"Count the camera as a call too", std::nullopt, true, true},
                           sw(m, &PlumiSettings::meetingUsesCamera, "settings.sp.camera")));
    // Follows the video switch in the same way; smartPauseMoreCount tests the same setting to
    // count this row.
    if (s.smartPauseVideo)
        fine.push_back(row({"Only videos in front", std::nullopt, true, true},
                           sw(m, &PlumiSettings::videoFrontmostOnly, "settings.sp.front")));
    fine.push_back(row({"Keep nudges coming during auto-pause",
                        "Otherwise they stop on calls, shares, videos, games and focus apps.", true, true},
                       sw(m, &PlumiSettings::remindersDuringSmartPause, "settings.sp.nudges")));
    fine.push_back(row(
        {"Breather before a due break", "Always long enough for the heads-up and the countdown.", true, true},
        durationChoice(binding(m, &PlumiSettings::smartPauseCooldown), {0, 15, 30, 60, 120}, std::string("Shortest"))
            .view("settings.sp.cooldown")));
    // The third value of a row asks for a rule beneath it. Here it's on only while the row of tags
    // follows, so the card doesn't end in a rule.
    fine.push_back(row({"Tell me when auto-pause starts", std::nullopt, s.smartPauseAlerts, true},
                       sw(m, &PlumiSettings::smartPauseAlerts, "settings.sp.alerts")));
    if (s.smartPauseAlerts) {
        // Which kinds of auto-pause to tell about. Turning the switch above off hides these tags
        // but leaves their settings as they were.
        fine.push_back(row({"For", std::nullopt, false, true},
                           HStack(HStackSpec{.alignment = VAlign::center, .spacing = 8},
                                  {tagToggle("Calls", binding(m, &PlumiSettings::alertOnMeetings)),
                                   tagToggle("Sharing", binding(m, &PlumiSettings::alertOnScreenSharing)),
                                   tagToggle("Video", binding(m, &PlumiSettings::alertOnVideo)),
                                   tagToggle("Games", binding(m, &PlumiSettings::alertOnGames)),
                                   tagToggle("Focus apps", binding(m, &PlumiSettings::alertOnFocusApps))})));
    }
    // Both stay empty unless the test below holds, and they're filled together, so the link
    // doesn't appear without the sentence it belongs to.
    std::optional<std::string> footer;
    std::optional<FooterLink> link;
    // All three settings are needed for the note: alerts on, the sharing alert among them, and
    // nudges hidden from recordings. With any one of them off there's no conflict to explain.
    if (s.smartPauseAlerts && s.alertOnScreenSharing && s.hideRemindersFromScreenRecordings) {
        footer =
            "The sharing alert stays hidden while \u201CHide them from screenshots, recordings, and shares\u201D is "
            "on.";
        // Sends the settings window to the Nudges page and names the setting there by its title.
        // That title is also quoted in the footer, so the two strings should change together. The
        // random id makes each click a new turn, even when page and title are the same as last
        // time. The handler holds the model by reference, so the model must outlive the card.
        link = FooterLink{"change it in Nudges", [&m] {
                              m.setSettingsTurn(SettingsTurn{SettingsPage::reminders,
                                                             "Hide them from screenshots, recordings, and shares",
                                                             std::nullopt, Uuid::random()});
                          }};
    }
    std::vector<View> parts;
    // Said once, where a user looks for what pauses the timer.
    if (!m.timeAwaySeen()) parts.push_back(captionText(timeAwayUnseenLine));
    parts.push_back(waits);
    // App lists and the live card follow in the fold.
    parts.push_back(moreOptions(
        SettingsPage::smartPause, smartPauseMoreCount(s),
        {card("Fine-tuning", footer, link, std::move(fine)),
         appListCard(m, "Deep focus apps", "Breaks wait while one of these is in front.", &PlumiSettings::focusApps),
         appListCard(m, "Dictation apps",
                     "If one of these is using the mic, Plumi knows you're dictating, not on a call.",
                     &PlumiSettings::dictationApps),
         appListCard(m, "Never count as video",
                     "Apps that keep the screen awake but aren't something you're watching, like editors and music.",
                     &PlumiSettings::videoExcludedApps),
         liveStatusCard(m)}));
    return stack24(std::move(parts));
}

// --- General -------------------------------------------------------------------------

std::string steppingAwayHelp(const PlumiSettings& s) {
    // The 300 goes through the duration formatter instead of being written out in the sentence.
    // Only the name of the reward changes with the settings: "your long break" where long breaks
    // are on, otherwise "a break".
    return "Step away for a bit and the timer just waits for you. Away " + Format::duration(300) +
           " or more counts as " + (s.longBreaksEnabled ? "your long break" : "a break") +
           ", and Plumi can grow from it.";
}

// Builds the page from the model, plus a few services that come from the window. The window may be
// null, so whatever uses it needs a fallback: the login switch reads off and ignores clicks, and
// the play button does nothing.
View generalPage(SettingsModel& m, SettingsWindow* window) {
    const PlumiSettings s = m.settings();
    const StickerButtonStyle secondary{StickerButtonStyle::Kind::secondary, StickerButtonStyle::Size::compact, false,
                                       false};
    // A copy that cannot open at login reads off, even where another copy's
    // entry is there: on, it would show a state a click cannot change.
    Binding<bool> login{[window] {
                            // The login item is looked up again at each read, not kept from when
                            // the page was built.
                            const app::LoginItem* item = window ? window->services().loginItem : nullptr;
                            // Three things must hold to read on: there is a login item, it can
                            // register, and the window reports it as on. An unknown state counts
                            // as off.
                            return item && item->canRegister() && window->loginOn().value_or(false);
                        },
                        [window](bool on) {
                            if (window) window->setLoginOn(on);
                        }};
    // A copy that cannot open at login shows the switch off and out of
    // reach, and tells a screen reader why (a page drawn without a window
    // has no login item to ask).
    const app::LoginItem* loginItem = window ? window->services().loginItem : nullptr;
    // Holds a reason only when the switch must be disabled. No window gives none, and so does an
    // item that can register. The missing item has to be tested before the last two cases, which
    // both call through the pointer.
    const std::optional<std::string> loginUnavailable =
        !window                    ? std::nullopt
        : !loginItem               ? std::optional<std::string>(app::LoginItem::notInstalled)
        : loginItem->canRegister() ? std::nullopt
                                   : std::optional<std::string>(loginItem->unavailableReason());
    View loginSwitch = settingSwitch("settings.login", login);
    if (loginUnavailable)
        loginSwitch = accessibility(loginSwitch.environment(isEnabledKey, false), {.hint = *loginUnavailable});
    auto appearance = binding(m, &PlumiSettings::appearance);
    auto setAppearance = appearance.set;
    // The model's login item error is passed as this card's footer, so it appears with the switch
    // it concerns. In the menu bar row the tray is checked first: without one, whether the panel
    // shows text doesn't matter. A detail is given only where the time can't be shown as text.
    View basics = card(
        "Basics", m.loginItemError(), std::nullopt,
        {row({"Open Tamboro when I log in", std::nullopt, true, true}, loginSwitch),
         row({"Appearance", "The break screen is dark in all three.", true, true},
             Segments<plumi::Appearance>{"settings.appearance",
                                         {plumi::Appearance::system, plumi::Appearance::light, plumi::Appearance::dark},
                                         appearance(),
                                         [setAppearance](const plumi::Appearance& a) { setAppearance(a); },
                                         StickerButtonStyle::Size::compact,
                                         [](const plumi::Appearance& a) { return title(a); }}
                 .view()),
         row({"Show time until the break in the menu bar",
              !m.statusItemShown() ? std::optional<std::string>("This desktop has no tray to show it in.")
              : m.menuBarShowsText()
                  ? std::nullopt
                  : std::optional<std::string>("This panel shows only the icon. Point at it for the time."),
              false, true},
             sw(m, &PlumiSettings::showTimerInMenuBar, "settings.menuBarTimer"))});
    auto volume = binding(m, &PlumiSettings::volume);
    // An empty function when there's no window. The service itself may be empty too, which is why
    // the button tests it before calling.
    auto play = window ? window->services().playSample : std::function<void(double)>();
    View sounds = card(
        "Sounds", "All the way down for silence.", std::nullopt,
        {row({"Volume", std::nullopt, false, true},
             HStack(HStackSpec{.alignment = VAlign::center, .spacing = 12},
                    {stickerSlider("settings.volume", volume(), 0, 1, volume.set).frame(FrameSpec{.width = 148}),
                     stickerButton(
                         "settings.play", ButtonLabel{"Play", "speaker.wave.2.fill"},
                         [play, volume] {
                             // The volume is read at the click, not when the button was drawn, so
                             // a slider just moved to 0.4 is heard at 0.4. At 0 the sample isn't
                             // started at all.
                             if (play && volume() > 0) play(volume());
                         },
                         secondary)
                         .fixedSize()}))});
    // The rule under this row is wanted only while day rows follow. Turning work hours off just
    // leaves those rows out; the saved hours stay as they are.
    std::vector<View> hours{row({"Only during work hours", std::nullopt, s.officeHoursEnabled, true},
                                sw(m, &PlumiSettings::officeHoursEnabled, "settings.officeHours"))};
    if (s.officeHoursEnabled) {
        // Days are passed by position in the list, and dayRow uses that position for its reads,
        // its writes and its control ids.
        for (std::size_t i = 0; i < s.officeHours.size(); ++i) hours.push_back(dayRow(m, i));
        hours.push_back(sameHoursButton(m));
    }
    View work = card("Work hours", "Outside these hours Plumi sleeps and no breaks appear.", std::nullopt,
                     std::move(hours));
    // The four sound rows differ only in title, setting, id and rule; the last one passes false
    // because nothing follows it in the card.
    auto soundRow = [&m](const std::string& title, bool PlumiSettings::*field, const std::string& id, bool divider) {
        return row({title, std::nullopt, divider, true}, sw(m, field, id));
    };
    View sound = card(
        "What makes a sound", std::nullopt, std::nullopt,
        {soundRow("A break starting and ending", &PlumiSettings::breakSoundsEnabled, "settings.snd.break", true),
         soundRow("The heads-up", &PlumiSettings::alertSoundsEnabled, "settings.snd.alert", true),
         soundRow("Nudges", &PlumiSettings::reminderSoundsEnabled, "settings.snd.nudge", true),
         soundRow("Poking Plumi", &PlumiSettings::pokeSoundsEnabled, "settings.snd.poke", false)});
    View away = card("Stepping away", steppingAwayHelp(s), std::nullopt,
                     {row({"Pause the timer after no activity for", std::nullopt, true, true},
                          durationChoice(binding(m, &PlumiSettings::pauseAfterInactivity), {60, 120, 180, 300})
                              .view("settings.inactivity")),
                      row({"Say welcome back after 5+ min away", std::nullopt, false, true},
                          sw(m, &PlumiSettings::showReturnNotice, "settings.returnNotice"))});
    // The 6 is the number of rows in the fold: four for sounds and two for stepping away. It's a
    // plain number, so it must be changed along with those rows.
    return stack24({basics, sounds, work, moreOptions(SettingsPage::general, 6, {sound, away})});
}

// --- Plumi ----------------------------------------------------------------------------

View plumiPage(SettingsModel& m, std::optional<CrewAnchor> crew, SettingsWindow* window) {
    // Filled by one of the two branches below. The id and bottom padding are added at the end of
    // the page, so they're the same for the crew and its placeholder.
    View collage;
    // The crew view comes from a service of the window that may not be set, so both are tested
    // before the call.
    if (window && window->services().crew) {
        collage = window->services().crew(crew);
    } else {
        // CREW SLOT: the crew collage goes here once it is built.
        collage = captionText("Your crew shows here.")
                      .frame(FlexFrameSpec{.maxWidth = unbounded, .minHeight = 120})
                      .background(ShapeView(ViewShape::roundedRectangle(16), ShapeStyle(Role::field())));
    }
    // Named by its row: its placeholder is also the sidebar's "Plumi".
    View name = textField(TextFieldSpec{plumiNameField, "Plumi", FontWeight::semibold, true,
                                        [&m](const std::string& text) { m.renamePlumi(text); }, nullptr, "Name"})
                    .frame(FrameSpec{.width = 180});
    // The name is written to the model through renamePlumi, while the dots only show today's
    // state.
    View companion = card("Your companion", std::nullopt, std::nullopt,
                          {row({"Name", std::nullopt, true, true}, name),
                           row({"Today", std::nullopt, false, true}, RevealDots{m.today(), true, false}.view())});
    View strip = revealStrip(m).padding(EdgeInsets{12, 8, 12, 8});
    View grow = card(
        "Break by break",
        "Each day starts as a faceless clump in a random flavor. Every break you finish reveals one more thing: "
        "eyes, an expression, tiny bean paws (and its personality), rosy cheeks, an accessory, then a keepsake. "
        "Skipped breaks don't count, and nothing you've earned is taken away.",
        std::nullopt, {strip});
    // The title takes its count from this same list, so it stays right when flavors are added or
    // removed.
    const auto& daily = dailyBases();
    View flavors = flavorCard(m, "All " + std::to_string(daily.size()) + " flavors", daily,
                              "A new one each day. Every flavor comes around before any repeats.");
    return stack24({collage.id("settings.plumi.crew").padding(edgeBottom, 12), companion, grow, flavors});
}

}  // namespace plumi::settingsui
