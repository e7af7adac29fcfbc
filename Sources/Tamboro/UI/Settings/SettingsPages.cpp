// The five pages of the settings window.

#include <cctype>

#include "PlumiCore/Foundation/LocaleFormat.hpp"
#include "PlumiCore/Mascot/PlumiBase.hpp"
#include "Tamboro/App/Format.hpp"
#include "Tamboro/App/Toast.hpp"
#include "Tamboro/UI/Design/DashedRule.hpp"
#include "Tamboro/UI/Design/RevealDots.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/Segments.hpp"
#include "Tamboro/UI/Design/StickerButton.hpp"
#include "Tamboro/UI/Design/StickerSlider.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"
#include "Tamboro/UI/Settings/BreakLayers.hpp"
#include "Tamboro/UI/Settings/SettingsKit.hpp"
#include "Tamboro/UI/Settings/SettingsPageInfo.hpp"
#include "Tamboro/UI/Settings/SettingsWindow.hpp"

namespace plumi::settingsui {

using namespace platform;

namespace {

using Size_ = StickerButtonStyle::Size;

View stack24(std::vector<View> parts) {
    return VStack(VStackSpec{.alignment = HAlign::leading, .spacing = 24}, std::move(parts));
}

// The selected segment is read from the binding once, as the view is built; a press goes out
// through the setter alone. The array's length is deduced, so a list of options can grow without a
// change here.
template <class T, std::size_t N>
View segments(const std::string& id, const std::array<T, N>& options, const Binding<T>& value,
              std::function<std::string(const T&)> label) {
    // Copied so that the handler owns its setter: `value` is a reference and may be gone by the
    // time a segment is pressed.
    auto set = value.set;
    return Segments<T>{
        id,   std::vector<T>(options.begin(), options.end()), value(), [set](const T& v) { set(v); }, Size_::compact,
        label}
        .view();
}

// The member pointer picks the setting, so a switch row needs only its field and an id.
View sw(SettingsModel& m, bool PlumiSettings::*field, const std::string& id) {
    return settingSwitch(id, binding(m, field));
}

// A connector of a rhythm sentence: read by sight only, as the choosers
// around it carry names of their own.
View word(const std::string& text) { return accessibilityElement(captionText(text), AccessibleChildren::ignore); }

// Everything above 1 reads "two", so the label is right only for counts held to 0 to 2, as
// `nudgeCount` holds them.
std::string nudgeCountLabel(std::int64_t n) { return n <= 0 ? "none" : n == 1 ? "one" : "two"; }

View nudgeCount(SettingsModel& m) {
    // The count is clamped for display only. A stored 5 is shown as "two" and isn't written back
    // here; without the clamp it would equal none of the three options.
    auto b = binding(m, &PlumiSettings::nudgesBetween);
    auto set = b.set;
    return Segments<std::int64_t>{"settings.nudgesBetween",
                                  {0, 1, 2},
                                  std::clamp<std::int64_t>(b(), 0, 2),
                                  [set](const std::int64_t& v) { set(v); },
                                  Size_::compact,
                                  [](const std::int64_t& v) { return nudgeCountLabel(v); }}
        .view();
}

// A row's choosers are named for what each sets ("Quick breaks every",
// "Quick break length"), not all for the row.
std::function<Environment(const Environment&)> namedFor(std::string name) {
    // Merges the name into the accessibility values already in the environment instead of
    // replacing them. The name is held by value because the transform runs after this function has
    // returned.
    return [name](const Environment& env) {
        return env.with(accessibilityKey, mergedAccessibility(env[accessibilityKey], {.label = name}));
    };
}

View group(std::vector<View> pieces) {
    return HStack(HStackSpec{.alignment = VAlign::center, .spacing = 8}, std::move(pieces)).fixedSize();
}

}  // namespace

// --- Rhythm card ---------------------------------------------------------------

View nudgeEveryView(SettingsModel& m) {
    // The word "every" belongs to an interval above 0. At 0 it is left out, so that the off label
    // "none" doesn't follow it. There is no custom range, so only the menu's own values can be
    // picked.
    const PlumiSettings s = m.settings();
    std::vector<View> pieces;
    if (s.nudgeInterval > 0) pieces.push_back(word("every"));
    pieces.push_back(TimingChoice{nudgeEvery(m), BreakLayers::nudgeEveryMenu(s),
                                  PlumiSettings::defaults().nudgeInterval, std::string("none"), std::nullopt,
                                  BreakLayers::moveLabel, nullptr}
                         .view("settings.nudgeEvery")
                         .transformEnvironment(namedFor("Nudges every")));
    return group(std::move(pieces));
}

// Builds each row as a sentence, "every … for …", from one copy of the settings. The copy decides
// which pieces exist, while the choosers write to the model through their bindings.
View breakLayersCard(SettingsModel& m) {
    const PlumiSettings s = m.settings();
    const PlumiSettings& d = PlumiSettings::defaults();
    // Checked in order: quick breaks win over nudges, and the nudge interval matters only once
    // quick breaks are off.
    const std::string quickDetail = s.eyeBreaksEnabled    ? "A moment to rest your eyes."
                                    : s.nudgeInterval > 0 ? "Just the nudges between long breaks."
                                                          : "Just the long breaks.";
    std::vector<View> quick;
    if (s.eyeBreaksEnabled) quick.push_back(word("every"));
    // The custom range is in seconds: 300 to 5400 in steps of 60, starting at 1200, which is 5 to
    // 90 minutes by the minute from 20. The off label depends on the nudge interval, so it agrees
    // with the row's detail text above.
    quick.push_back(TimingChoice{eyeEvery(m), BreakLayers::eyeEveryMenu(), d.workInterval,
                                 std::string(s.nudgeInterval > 0 ? "nudges only" : "off"),
                                 CustomRange{"Quick breaks every", 300, 5400, 60, 1200}, BreakLayers::moveLabel,
                                 nullptr}
                        .view("settings.quickEvery")
                        .transformEnvironment(namedFor("Quick breaks every")));
    // A length means something only while quick breaks are on, so "for" and its chooser come and
    // go together. The custom length runs from 10 to 120 seconds in steps of 5, starting at 45.
    if (s.eyeBreaksEnabled) {
        quick.push_back(word("for"));
        quick.push_back(TimingChoice{some(m, &PlumiSettings::shortBreakDuration), BreakLayers::eyeLengthMenu(),
                                     d.shortBreakDuration, std::nullopt,
                                     CustomRange{"Each quick break", 10, 120, 5, 45}, BreakLayers::lengthLabel, nullptr}
                            .view("settings.quickLength")
                            .transformEnvironment(namedFor("Quick break length")));
    }
    std::vector<View> lng;
    if (s.longBreaksEnabled) lng.push_back(word("every"));
    // With quick breaks on, a long break takes the place of every so many of them, so its interval
    // is shown as a count of quick breaks. With them off there is nothing to count, and the
    // chooser below shows plain time.
    if (s.eyeBreaksEnabled) {
        // A plain number for the two label functions to copy; they outlive this function, and `s`
        // doesn't.
        const double eye = s.workInterval;
        lng.push_back(TimingChoice{longEvery(m), BreakLayers::longEveryMenu(s),
                                   PlumiSettings::fittedMove(d.moveInterval, eye), std::string("never"), std::nullopt,
                                   [eye](double v) {
                                       // Turns the interval into a count of quick breaks. With
                                       // quick breaks every 1200 seconds, 3600 gives 3 and the
                                       // label is `ordinal(3)` plus " break"; 1200 gives 1 and
                                       // reads "break", as in "every break". The test for 0 avoids
                                       // a division by zero, and a result that is no valid integer
                                       // counts as 0, which also reads "break".
                                       const std::int64_t n = eye != 0 ? checkedInt64(std::round(v / eye)).value_or(0)
                                                                       : 0;
                                       return n >= 2 ? BreakLayers::ordinal(n) + " break" : std::string("break");
                                   },
                                   [eye](double v) { return BreakLayers::longEveryMenuLabel(v, eye); }}
                          .view("settings.longEvery")
                          .transformEnvironment(namedFor("Long break every")));
    } else {
        // Bound straight to `moveInterval` and without an off label, unlike the chooser above with
        // its "never". The custom range is 1200 to 10800 seconds in steps of 300, starting at
        // 3600: 20 minutes to 3 hours, from 1 hour.
        lng.push_back(TimingChoice{some(m, &PlumiSettings::moveInterval), BreakLayers::moveEveryMenu(), d.moveInterval,
                                   std::nullopt, CustomRange{"Long breaks every", 1200, 10800, 300, 3600},
                                   BreakLayers::moveLabel, nullptr}
                          .view("settings.moveEvery")
                          .transformEnvironment(namedFor("Long breaks every")));
    }
    // Tied to the same flag as the "every" at the start, so the sentence is either whole or just
    // the chooser. The custom length is 1 to 30 minutes by the minute, starting at 5.
    if (s.longBreaksEnabled) {
        lng.push_back(word("for"));
        lng.push_back(TimingChoice{some(m, &PlumiSettings::longBreakDuration), BreakLayers::moveLengthMenu(),
                                   d.longBreakDuration, std::nullopt, CustomRange{"Each long break", 60, 1800, 60, 300},
                                   BreakLayers::lengthLabel, nullptr}
                          .view("settings.longLength")
                          .transformEnvironment(namedFor("Long break length")));
    }
    // With nudges only, there are no breaks to count between, so the row offers an interval
    // instead of a number per gap.
    View nudges = s.nudgesOnly() ? nudgeEveryView(m)
                                 : group({nudgeCount(m).transformEnvironment(namedFor("Nudges between breaks")),
                                          word("between breaks")});
    // The last flag of each row is `combined`, off here because a row can hold several choosers,
    // each with an accessible name of its own. The third flag is the divider, off for the last
    // row.
    return card("Rhythm", "Plumi waits for a pause in your work before any break.", std::nullopt,
                {row({"Quick breaks", quickDetail, true, false}, group(std::move(quick))),
                 row({"Long breaks", BreakLayers::longDetail(s), true, false}, group(std::move(lng))),
                 row({"Nudges", "Blink, sit up, breathe.", false, false}, nudges)});
}

// --- Break titles -----------------------------------------------------------------

View titleList(SettingsModel& m, const std::string& label, const std::string& placeholder,
               std::vector<std::string> PlumiSettings::*field) {
    // One editor for both title lists; `field` says which. The id made from the label, such as
    // "settings.titles.Quick breaks", is also the key of the typed text and of the focus, so two
    // lists must not share a label.
    auto titles = binding(m, field);
    const std::vector<std::string> list = titles();
    const std::string fieldId = "settings.titles." + label;
    std::vector<View> parts{
        typeStyle(Text(label), TypeToken::label).foregroundColor(Role::textMuted()).padding(EdgeInsets{12, 16, 4, 16})};
    const StickerButtonStyle quiet{StickerButtonStyle::Kind::quiet, Size_::compact, false, true};
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Reads the list again when pressed instead of using the copy the rows were built from, so
        // other changes made since are kept. The index dates from the build, hence the bounds
        // check: past the end of a list that has shrunk, nothing happens.
        auto remove = [titles, i] {
            auto current = titles();
            if (i < current.size()) {
                current.erase(current.begin() + static_cast<std::ptrdiff_t>(i));
                titles.set(current);
            }
        };
        parts.push_back(HStack(HStackSpec{.alignment = VAlign::center, .spacing = 12},
                               {typeStyle(Text(list[i]), TypeToken::body, FontWeight::semibold), Spacer(12),
                                stickerButton(fieldId + ".remove." + std::to_string(i), ButtonLabel{"", "xmark"},
                                              remove, quiet, "Remove", {.label = "Remove " + list[i]})})
                            .padding(edgesHorizontal, 16)
                            .frame(FlexFrameSpec{.minHeight = 44}));
        parts.push_back(dashedRule(Role::rule()).padding(edgesHorizontal, 16));
    }
    // The outer function runs at once and leaves the real handler in `add`. That one takes the
    // window's state as an argument, because it is known only later, inside the
    // `EnvironmentReader` below.
    auto add = [&m, titles, fieldId] {
        (void)m;
        return [titles, fieldId](SettingsUi* ui) {
            // Outside a settings window there is no typed text to read, so the press does nothing.
            if (!ui) return;
            std::string t = ui->text(fieldId);
            // Trims whitespace at both ends. For two spaces, "Tea" and a space, `first` is 2 and
            // `last` is 4, so 3 characters are kept. Text of whitespace alone has no `first` and
            // becomes empty, which keeps `npos` out of `substr`.
            const auto first = t.find_first_not_of(" \t\n\r\v\f");
            const auto last = t.find_last_not_of(" \t\n\r\v\f");
            t = first == std::string::npos ? std::string() : t.substr(first, last - first + 1);
            auto current = titles();
            // Empty titles and exact repeats aren't stored. The comparison heeds case, so "Tea"
            // and "tea" can both be in the list.
            if (!t.empty() && std::find(current.begin(), current.end(), t) == current.end()) {
                current.push_back(t);
                titles.set(current);
            }
            // Done even when nothing was added: the field empties and keeps the focus, ready for
            // the next title.
            ui->setText(fieldId, "");
            ui->focus(fieldId);
        };
    }();
    std::string lower = label;
    // The cast to `unsigned char` matters: `std::tolower` is undefined for a negative `char`,
    // which bytes beyond ASCII can be.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Submitting the field and pressing Add run the same handler with the same window state, so
    // both trim and check for repeats alike.
    View entry = EnvironmentReader([add, fieldId, placeholder, lower](const Environment& env) {
        SettingsUi* ui = env[settingsUiKey];
        const StickerButtonStyle secondary{StickerButtonStyle::Kind::secondary, Size_::compact, false, false};
        return View(HStack(HStackSpec{.alignment = VAlign::center, .spacing = 8},
                           {textField(TextFieldSpec{.id = fieldId,
                                                    .placeholder = placeholder,
                                                    .submitted = [add, ui] { add(ui); },
                                                    .label = "Add a title for " + lower}),
                            stickerButton(
                                fieldId + ".add", ButtonLabel{"Add", "plus"}, [add, ui] { add(ui); }, secondary)
                                .fixedSize()}));
    });
    parts.push_back(entry.padding(EdgeInsets{12, 16, 12, 16}));
    return VStack(VStackSpec{.alignment = HAlign::leading, .spacing = 0}, std::move(parts));
}

// --- Breaks page -------------------------------------------------------------------

std::string enforcementHelp(Enforcement e) {
    // The text under the "When it's time" card, so it changes with the segment chosen there. The
    // empty string after the switch is for a value that is no enumerator.
    switch (e) {
        case Enforcement::casual: return "Skip a break whenever you like.";
        case Enforcement::balanced: return "Skip shows up 5 seconds into a break.";
        case Enforcement::hardcore: return "No skipping. In an emergency, press Esc five times quickly.";
    }
    return "";
}

std::string headsUpDetail(const PlumiSettings& s) {
    // The order matters: `maximum()` is dereferenced only once the limit is known not to be
    // unlimited.
    auto allows = [](const Limit& l) { return l.isUnlimited() || *l.maximum() != 0; };
    // Snooze is promised only when heads-ups are set to all and neither limit is 0. With 2 per
    // break but 0 per day, the words ", with snooze" are left out.
    const bool snooze = s.headsUp == HeadsUpMode::all && allows(s.snoozesPerBreak) && allows(s.snoozesPerDay);
    return "A heads-up " + Format::duration(s.headsUpLead) + " before" + (snooze ? ", with snooze" : "") + ".";
}

// Must be kept in step with the rows `breaksPage` puts in the fold; nothing counts them for it.
std::int64_t breaksMoreCount(const PlumiSettings& s) {
    // The six break screen rows, one for the titles card, and the rows before a break: three with
    // heads-ups on (10 in all), only the pointer countdown with them off (8).
    const std::int64_t first = s.headsUp != HeadsUpMode::off ? 10 : 8;
    // Two snooze limits are there in each mode. Outside hardcore come the early-skip switch and
    // the Esc row, making 4, and the daily limit of early skips makes 5 while that switch is on.
    const std::int64_t second = s.enforcement == Enforcement::hardcore ? 2 : (s.allowSkipInAdvance ? 5 : 4);
    return first + second;
}

// The rows, their dividers and the fold's count all follow from the one copy `s`, so they agree
// with each other within a build.
View breaksPage(SettingsModel& m) {
    const PlumiSettings s = m.settings();
    View whenCard = card(
        "When it's time", enforcementHelp(s.enforcement), std::nullopt,
        {row({"Plumi peeks in first", headsUpDetail(s), true, true},
             segments<HeadsUpMode>("settings.headsUp", allHeadsUpModes, binding(m, &PlumiSettings::headsUp),
                                   [](const HeadsUpMode& v) {
                                       return v == HeadsUpMode::off        ? "off"
                                              : v == HeadsUpMode::longOnly ? "long only"
                                                                           : "all";
                                   })),
         row({"Skip button", std::nullopt, false, true},
             segments<Enforcement>("settings.enforcement", allEnforcements, binding(m, &PlumiSettings::enforcement),
                                   [](const Enforcement& v) { return title(v); }))});
    std::vector<View> before;
    // Without heads-ups their two timings have nothing to act on. The countdown row is added
    // either way and comes last, so it is the one without a divider.
    if (s.headsUp != HeadsUpMode::off) {
        before.push_back(row(
            {"Heads-up comes", std::nullopt, true, true},
            durationChoice(binding(m, &PlumiSettings::headsUpLead), {15, 30, 60, 120}).view("settings.headsUpLead")));
        before.push_back(row({"Heads-up stays for", std::nullopt, true, true},
                             durationChoice(binding(m, &PlumiSettings::headsUpVisibleFor), {5, 10, 20, 30, 60})
                                 .view("settings.headsUpVisibleFor")));
    }
    before.push_back(
        row({"Countdown by your pointer", "The last seconds before the break.", false, true},
            durationChoice(binding(m, &PlumiSettings::countdownDuration), {0, 5, 10}).view("settings.countdown")));
    // In hardcore the snooze limits are the whole card, so "Snoozes per day" becomes the last row
    // and drops its divider; otherwise more rows follow it.
    const bool hard = s.enforcement == Enforcement::hardcore;
    std::vector<View> skipping{
        row({"Snoozes per break", std::nullopt, true, true},
            limitChoice(binding(m, &PlumiSettings::snoozesPerBreak), {0, 1, 2, 3, 5}).view("settings.snoozesPerBreak")),
        row({"Snoozes per day", std::nullopt, !hard, true},
            limitChoice(binding(m, &PlumiSettings::snoozesPerDay), {0, 3, 5, 10}).view("settings.snoozesPerDay"))};
    if (!hard) {
        skipping.push_back(
            row({"Skip a break before it starts",
                 m.statusItemShown() ? "From the pause menu, a few times a day."
                                     : "From the pause menu (start Tamboro again to open it), a few times a day.",
                 true, true},
                sw(m, &PlumiSettings::allowSkipInAdvance, "settings.allowSkipInAdvance")));
        // The limit shows only while early skips are allowed. Its choices start at 1, since the
        // switch above already stands for none.
        if (s.allowSkipInAdvance) {
            skipping.push_back(row({"Early skips per day", std::nullopt, true, true},
                                   limitChoice(binding(m, &PlumiSettings::advanceSkipsPerDay), {1, 2, 3, 5})
                                       .view("settings.advanceSkips")));
        }
        // Last in the card whether or not the early-skip limit is there, so its divider can be off
        // unconditionally.
        skipping.push_back(
            row({"Pressing Esc twice", std::nullopt, false, true},
                segments<EscapeAction>(
                    "settings.escape", allEscapeActions, binding(m, &PlumiSettings::doubleEscapeAction),
                    [](const EscapeAction& v) { return v == EscapeAction::skip ? "Skips" : "Snoozes"; })));
    }
    // These rows don't depend on other settings, so adding or removing one means changing both
    // sums in `breaksMoreCount`.
    View screen = card(
        "Break screen", std::nullopt, std::nullopt,
        {row({"Background", std::nullopt, true, true},
             segments<BreakScreenStyle>(
                 "settings.breakScreenStyle", allBreakScreenStyles, binding(m, &PlumiSettings::breakScreenStyle),
                 [](const BreakScreenStyle& v) { return v == BreakScreenStyle::blur ? "See-through" : "Solid"; })),
         row({"Cover all displays", std::nullopt, true, true},
             sw(m, &PlumiSettings::showBreakOnAllScreens, "settings.allScreens")),
         row({"Show the clock", std::nullopt, true, true}, sw(m, &PlumiSettings::showClockOnBreak, "settings.clock")),
         row({"Show a Lock Screen button", std::nullopt, true, true},
             sw(m, &PlumiSettings::showLockButtonOnBreak, "settings.lockButton")),
         row({"Lock my computer when a break starts", std::nullopt, true, true},
             sw(m, &PlumiSettings::lockMacWhenBreakStarts, "settings.lockOnStart")),
         row({"Wait for me to end the break", std::nullopt, false, true},
             sw(m, &PlumiSettings::holdUntilEndPressed, "settings.hold"))});
    View titles = card(
        "Your break titles", "Leave a list empty and Plumi picks its own.", std::nullopt,
        {titleList(m, "Quick breaks", "e.g. \"Look at the mango tree\"", &PlumiSettings::customShortTitles),
         dashedRule(Role::rule()).padding(edgesHorizontal, 16),
         titleList(m, "Long breaks", "e.g. \"Walk to the kitchen\"", &PlumiSettings::customLongTitles)});
    // The rhythm and "When it's time" cards stay in view; the rest goes into the fold. `before`
    // and `skipping` are moved from here and must not be used afterwards.
    return stack24(
        {breakLayersCard(m), whenCard,
         moreOptions(SettingsPage::breaks, breaksMoreCount(s),
                     {card("Before a break", std::nullopt, std::nullopt, std::move(before)),
                      card("Skipping & snoozing", std::nullopt, std::nullopt, std::move(skipping)), screen, titles})});
}

// --- Nudges page ----------------------------------------------------------------------

std::string capitalised(std::string_view s) {
    std::string out(s);
    // The test keeps `out[0]` off an empty string. Only the first byte is changed, which suits
    // names that begin with an ASCII letter.
    if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

// The rhythm row comes first, then one row per kind of nudge and the dimming switch; size, place
// and capture settings go into the fold.
View remindersPage(SettingsModel& m) {
    const PlumiSettings s = m.settings();
    const StickerButtonStyle quiet{StickerButtonStyle::Kind::quiet, Size_::compact, false, false};
    // The three rows' buttons look alike; each row, read as one group, says whose it is.
    auto preview = [&m, quiet](const std::string& id, std::function<Toast()> make) {
        // The toast is made when the button is pressed, not when the page is built, so it uses the
        // `today()` of that moment. The handler holds the model by reference, so the model must
        // outlive the page.
        return stickerButton(
            id, ButtonLabel{"Preview", "play.fill"}, [&m, make] { m.previewToast(make()); }, quiet);
    };
    // One `id` gives two: "blink" becomes "settings.preview.blink" for the button and
    // "settings.blink" for the switch. Capturing by reference is fine here because the helper is
    // called only while this function runs.
    auto nudgeRow = [&](const char* title, const char* detail, const char* id, std::function<Toast()> make,
                        bool PlumiSettings::*field) {
        return row({title, std::string(detail), true, true},
                   HStack(HStackSpec{.alignment = VAlign::center, .spacing = 12},
                          {preview(std::string("settings.preview.") + id, make),
                           sw(m, field, std::string("settings.") + id)}));
    };
    std::vector<View> first;
    // With long breaks alone, nudges run on an interval, as in the rhythm card; otherwise the row
    // sets how many come between breaks.
    if (!s.eyeBreaksEnabled && s.longBreaksEnabled) {
        first.push_back(
            row({"Between long breaks", "Never in the minutes around one.", true, true}, nudgeEveryView(m)));
    } else {
        first.push_back(
            row({"Between breaks", "Spread out, never in the minutes around a break.", true, true}, nudgeCount(m)));
    }
    first.push_back(nudgeRow(
        "Blink with Plumi", "Three slow, full blinks.", "blink", [&m] { return Toast::blink(1, m.today()); },
        &PlumiSettings::blinkEnabled));
    first.push_back(nudgeRow(
        "Sit up tall", "Relax shoulders, back straight, head up.", "posture",
        [&m] { return Toast::posture(1, m.today()); }, &PlumiSettings::postureEnabled));
    first.push_back(nudgeRow(
        "Breathe with Plumi", "Three slow breaths, about half a minute.", "breath",
        [&m] { return Toast::breath(1, m.today()); }, &PlumiSettings::breathEnabled));
    first.push_back(row({"Dim the screen behind them", "Just while one's up, so it's hard to miss.", false, true},
                        sw(m, &PlumiSettings::dimBehindNudges, "settings.dim")));
    // `Choice` holds its options in a vector, so the fixed arrays are copied into one.
    auto sizes = std::vector<ReminderSize>(allReminderSizes.begin(), allReminderSizes.end());
    auto spots = std::vector<NudgeSpot>(allNudgeSpots.begin(), allNudgeSpots.end());
    // The two pull-downs take their labels from the raw names with a capital first letter, so a
    // changed raw name shows up in the menu as well.
    View appear = card("How they appear", std::nullopt, std::nullopt,
                       {row({"Size", "Clicks pass straight through them.", true, true},
                            Choice<ReminderSize>{sizes, binding(m, &PlumiSettings::reminderSize),
                                                 [](const ReminderSize& v) { return capitalised(rawValue(v)); }}
                                .view("settings.reminderSize")),
                        row({"Where on the screen", std::nullopt, true, true},
                            Choice<NudgeSpot>{spots, binding(m, &PlumiSettings::nudgeSpot),
                                              [](const NudgeSpot& v) { return capitalised(rawValue(v)); }}
                                .view("settings.nudgeSpot")),
                        row({"Show on every screen", "Off, they show on the screen you're working on.", true, true},
                            sw(m, &PlumiSettings::nudgesOnAllScreens, "settings.nudgesAllScreens")),
                        row({"Hide them from screenshots, recordings, and shares",
                             "They still show when you look in from another computer.", false, true},
                            sw(m, &PlumiSettings::hideRemindersFromScreenRecordings, "settings.hideFromCapture"))});
    // The 4 is the number of rows in `appear`, written by hand; a row added there needs it raised.
    return stack24({card("How often, and which ones", "They take turns: blink, sit up, breathe, and around again.",
                         std::nullopt, std::move(first)),
                    moreOptions(SettingsPage::reminders, 4, {appear})});
}

}  // namespace plumi::settingsui
