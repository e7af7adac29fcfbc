/*
 * Builds the larger pieces of the settings pages: the editable app lists, the rows for work hours,
 * and the pictures of the mascot's stages and flavors. They keep no state of their own: values are
 * read from the settings model, and edits go back to it through bindings or its update call.
 * Handlers read the current settings again when they run, so an edit starts from what is stored
 * then and not from what was drawn. App lists also need the SettingsUi from the environment, which
 * they fetch at drawing and which may be missing. The mascot pieces only read today's state and
 * draw altered copies of it.
 */
#include <algorithm>
#include <cctype>

#include "PlumiCore/Foundation/LocaleFormat.hpp"
#include "PlumiCore/Mascot/PlumiBase.hpp"
#include "Tamboro/Plumi/PlumiStill.hpp"
#include "Tamboro/UI/Design/DashedRule.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/StickerButton.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"
#include "Tamboro/UI/Settings/SettingsKit.hpp"
#include "Tamboro/UI/Settings/SettingsWindow.hpp"
#include "Tamboro/UI/Settings/TimePicker.hpp"

namespace plumi::settingsui {

using namespace platform;
using platform::InstalledApp;

namespace {

const StickerButtonStyle compactSecondary{StickerButtonStyle::Kind::secondary, StickerButtonStyle::Size::compact, false,
                                          false};

// Weekdays run from 1 for Sunday to 7 for Saturday. The name comes from a real date: 4 adds three
// days to the known Sunday and lands on 10 January 2001, a Wednesday, which is then formatted for
// the calendar. A number outside the range, or a date the calendar can't make, gives plain text
// such as "Day 9".
std::string weekdayName(std::int64_t weekday, const Calendar& calendar) {
    if (weekday < 1 || weekday > 7) return "Day " + std::to_string(weekday);
    // 2001-01-07 was a Sunday.
    auto sunday = calendar.date(2001, 1, 7, 12);
    if (!sunday) return "Day " + std::to_string(weekday);
    auto day = calendar.addingDays(*sunday, static_cast<int>(weekday - 1));
    return day ? LocaleFormat::weekdayName(*day, calendar) : "Day " + std::to_string(weekday);
}

// The mascot in the still pose, 64 pt square.
View still(const PlumiDay& day) { return PlumiStill(day, PlumiPose{}).frame(FrameSpec{.width = 64, .height = 64}); }

// A stage not reached yet: faded in the light look, a silhouette in the dark.
View laterStage(const PlumiDay& day) {
    // The color scheme is known only when the view is drawn, so the choice between the two looks
    // is made inside the reader.
    return EnvironmentReader([day](const Environment& env) -> View {
        if (env[colorSchemeKey] != ColorScheme::dark) return still(day).opacity(0.35);
        // The same picture with the sticker setting off. It masks the two upper layers, while the
        // bottom one uses the normal picture.
        View plain = still(day).environment(plumiStickerKey, false);
        auto fill = [](ViewColor color) { return Fill(ShapeStyle(color)).frame(FrameSpec{.width = 64, .height = 64}); };
        // Layers go from back to front. The opaque card color covers the text color wherever the
        // plain shape is, leaving that only where the normal picture reaches past it. The muted
        // layer then tints the inside, so no features of the stage show through.
        return ZStack(Alignment::center(),
                      {fill(Role::text()).opacity(0.62).mask(still(day)), fill(Role::card()).mask(plain),
                       fill(Role::textMuted()).opacity(0.62).mask(plain)});
    });
}

}  // namespace

// Makes a readable name from a stored entry when the desktop can't supply one. Known ids are
// looked up first. Otherwise a dotted id gives its last piece with a capital: "com.example.notes"
// becomes "Notes". An entry that doesn't look like such an id is returned unchanged.
std::string appName(const std::string& entry) {
    static const std::map<std::string, std::string> known{{"com.apple.FinalCut", "Final Cut Pro"},
                                                          {"com.blackmagic-design.DaVinciResolve", "DaVinci Resolve"},
                                                          {"com.spotify.client", "Spotify"},
                                                          {"com.endel.endel", "Endel"},
                                                          {"com.anthropic.claudefordesktop", "Claude"}};
    if (auto it = known.find(entry); it != known.end()) return it->second;
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : entry) {
        if (c == '.') {
            // Empty pieces are dropped, so doubled or trailing dots don't count, and the last
            // piece has at least one character to capitalize below.
            if (!piece.empty()) pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.empty()) pieces.push_back(piece);
    // Fewer than two pieces, or a space anywhere, means a plain name such as "My Notes". This also
    // catches an empty entry before front() and back() are called, which need a piece to be there.
    if (pieces.size() < 2 || entry.find(' ') != std::string::npos) return entry;
    // The first piece must be lowercase letters only, as in "com" or "org"; "Notes.app" fails here
    // and stays as it is.
    for (char c : pieces.front())
        if (!(c >= 'a' && c <= 'z')) return entry;
    std::string last = pieces.back();
    // The cast matters: toupper is undefined for a negative char, which a byte outside ASCII can
    // be.
    last[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(last[0])));
    return last;
}

// One entry: the app's icon and name, "not installed" when the desktop does
// not know it, and its remove button.
static View appEntryRow(const std::string& entry, const std::optional<InstalledApp>& app, const std::string& title,
                        std::function<void()> remove) {
    const StickerButtonStyle quiet{StickerButtonStyle::Kind::quiet, StickerButtonStyle::Size::compact, false, true};
    // The dashed symbol stands in both for an app that wasn't found and for one found without an
    // icon.
    View icon = app && app->icon ? View(ImageView(app->icon, true))
                                 : View(SymbolView("app.dashed", 15).foregroundColor(Role::textMuted()));
    const std::string name = app ? app->name : appName(entry);
    std::vector<View> names{typeStyle(Text(name), TypeToken::body, FontWeight::semibold)};
    if (!app) names.push_back(captionText("not installed").id("settings.apps.notInstalled"));
    // The name and its note read as one: "Claude, not installed".
    View nameStack = accessibilityElement(
        VStack(VStackSpec{.alignment = HAlign::leading, .spacing = 2}, std::move(names)), AccessibleChildren::combine);
    // The button id holds the card's title as well as the entry, so the same app in two lists gets
    // two different ids.
    return HStack(HStackSpec{.alignment = VAlign::center, .spacing = 12},
                  {icon.frame(FrameSpec{.width = 24, .height = 24}), nameStack, Spacer(),
                   stickerButton("settings.apps." + title + "." + entry, ButtonLabel{"", "xmark"}, std::move(remove),
                                 quiet, "Remove", {.label = "Remove " + name})})
        .padding(edgesHorizontal, 16)
        .frame(FlexFrameSpec{.minHeight = 44});
}

// The card for one list of apps; the member pointer says which list of the settings it edits. Each
// entry gets a row and a rule, and the add button closes the card, so an empty list shows just the
// button.
View appListCard(SettingsModel& m, const std::string& title, const std::string& footer,
                 std::vector<std::string> PlumiSettings::*field) {
    auto apps = binding(m, field);
    std::vector<View> content;
    for (const std::string& entry : apps()) {
        // The list is read again at the click, so changes made since the drawing are kept. Each
        // copy of the entry is removed, and the whole list is written back.
        auto remove = [apps, entry] {
            auto list = apps();
            list.erase(std::remove(list.begin(), list.end(), entry), list.end());
            apps.set(list);
        };
        // Looked up at every drawing: an app installed meanwhile shows.
        content.push_back(EnvironmentReader([entry, title, remove](const Environment& env) {
            // Without a SettingsUi nothing can be looked up, so the entry is drawn as not
            // installed, under the name appName gives it.
            SettingsUi* ui = env[settingsUiKey];
            return appEntryRow(entry, ui ? ui->findApp(entry) : std::nullopt, title, remove);
        }));
        content.push_back(dashedRule(Role::rule()).padding(edgesHorizontal, 16));
    }
    View add = EnvironmentReader([apps, title](const Environment& env) {
        SettingsUi* ui = env[settingsUiKey];
        return View(HStack({stickerButton(
                                "settings.apps.add." + title, ButtonLabel{"Add an app", "plus"},
                                [ui, apps] {
                                    if (!ui) return;
                                    // The callback holds the binding by value and so doesn't
                                    // depend on this function's locals.
                                    ui->chooseApps([apps](const std::vector<std::string>& ids) {
                                        for (const std::string& id : ids) {
                                            auto list = apps();
                                            // The list is read afresh for each id, so a repeat is
                                            // skipped whether it was there before or came earlier
                                            // in the same pick. With A stored, picking A, B and B
                                            // adds B once.
                                            if (std::find(list.begin(), list.end(), id) != list.end()) continue;
                                            list.push_back(id);
                                            apps.set(list);
                                        }
                                    });
                                },
                                compactSecondary),
                            Spacer()}));
    });
    content.push_back(add.padding(EdgeInsets{12, 16, 12, 16}));
    return card(title, footer, std::nullopt, std::move(content));
}

// One day of the work hours: the two time pickers while the day is on, "Day off" otherwise, and
// the switch in both cases. A position past the end of the list gives an empty view.
View dayRow(SettingsModel& m, std::size_t index) {
    const PlumiSettings& s = m.settings();
    if (index >= s.officeHours.size()) return View();
    const DaySchedule day = s.officeHours[index];
    // Each pick is written to the settings at once.
    auto minuteBinding = [&m, index](std::int64_t DaySchedule::*field) {
        return Binding<std::int64_t>{[&m, index, field] {
                                         const auto& hours = m.settings().officeHours;
                                         return index < hours.size() ? hours[index].*field : std::int64_t{0};
                                     },
                                     [&m, index, field](std::int64_t v) {
                                         // The inner function refers to the new value by
                                         // reference, so this relies on update running it before
                                         // returning.
                                         m.update([&](PlumiSettings& st) {
                                             if (index < st.officeHours.size()) st.officeHours[index].*field = v;
                                         });
                                     }};
    };
    std::vector<View> parts;
    if (day.enabled) {
        const std::string id = "settings.day." + std::to_string(index);
        const std::string weekday = weekdayName(day.weekday, m.calendar());
        parts.push_back(accessibility(timeChoice(id + ".start", minuteBinding(&DaySchedule::startMinute), m.calendar()),
                                      {.label = weekday + ": from"}));
        parts.push_back(captionText("to").fixedSize());
        parts.push_back(accessibility(timeChoice(id + ".end", minuteBinding(&DaySchedule::endMinute), m.calendar()),
                                      {.label = weekday + ": to"}));
    } else {
        parts.push_back(captionText("Day off").fixedSize());
    }
    // Changes only the flag. The start and end minutes stay stored while the day is off, so
    // turning it on again brings back the same hours.
    Binding<bool> enabled{
        [&m, index] { return index < m.settings().officeHours.size() && m.settings().officeHours[index].enabled; },
        [&m, index](bool on) {
            m.update([&](PlumiSettings& st) {
                if (index < st.officeHours.size()) st.officeHours[index].enabled = on;
            });
        }};
    parts.push_back(settingSwitch("settings.day." + std::to_string(index) + ".on", enabled));
    return row({weekdayName(day.weekday, m.calendar()), std::nullopt, true, true},
               HStack(HStackSpec{.alignment = VAlign::center, .spacing = 8}, std::move(parts)).layoutPriority(1));
}

// Explains the button's state in order. Too few workdays comes first, which also makes sure there
// is a first day to name. Then come hours that already match. Otherwise it names the first enabled
// day in list order: with Monday off and Tuesday next, it's Tuesday's hours.
std::string sameHoursHelp(const PlumiSettings& s, const Calendar& calendar) {
    std::vector<const DaySchedule*> on;
    for (const auto& d : s.officeHours)
        if (d.enabled) on.push_back(&d);
    if (on.size() < 2) return "Turn on two or more workdays first.";
    if (s.workdaysShareHours()) return "Your workdays already have the same hours.";
    return "Gives every workday " + weekdayName(on.front()->weekday, calendar) + "'s hours.";
}

View sameHoursButton(SettingsModel& m) {
    const bool shared = m.settings().workdaysShareHours();
    // The help says why the button is off, or whose hours it copies.
    return HStack({stickerButton(
                       "settings.sameHours", ButtonLabel{"Same for all workdays", "doc.on.doc.fill"},
                       [&m] { m.update([](PlumiSettings& s) { s.shareFirstWorkdayHours(); }); }, compactSecondary,
                       sameHoursHelp(m.settings(), m.calendar()))
                       .environment(isEnabledKey, !shared),
                   Spacer()})
        .padding(EdgeInsets{12, 16, 12, 16});
}

// Draws the stages of a day side by side, from the start to the last reveal. Both ends count, so
// there is one cell more than there are reveal steps. With two reveals so far the labels read
// "start", "1", "2 · now", "3" and so on; before the first one, the starting cell says "now".
View revealStrip(SettingsModel& m) {
    const std::int64_t r = m.today().revealed();
    std::vector<View> cells;
    for (std::int64_t i = 0; i <= PlumiDay::revealStepCount; ++i) {
        const bool current = r == i;
        const bool reached = r >= i;
        std::string text = current ? (i == 0 ? "now" : std::to_string(i) + " \u00B7 now")
                                   : (i == 0 ? "start" : std::to_string(i));
        View label = typeStyle(Text(text), TypeToken::label)
                         .foregroundColor(current   ? Role::onSelected()
                                          : reached ? Role::text()
                                                    : Role::textMuted())
                         .padding(edgesHorizontal, 8)
                         .frame(FrameSpec{.height = 20})
                         .background(ShapeView(ViewShape::capsule(),
                                               ShapeStyle(current ? Role::selected() : ViewColor(Color::clear()))));
        // A copy of today with its count of rests set to this cell's step, so the picture shows
        // that stage and the model's own day isn't changed.
        PlumiDay stage = m.today();
        stage.rests = i;
        // Stages still to come get today's picture, not the altered copy, so the strip doesn't
        // give away what they will look like.
        View picture = reached ? still(stage) : laterStage(m.today());
        cells.push_back(VStack(VStackSpec{.alignment = HAlign::center, .spacing = 4},
                               {picture.id("settings.plumi.stage." + std::to_string(i)), label})
                            .frame(FlexFrameSpec{.maxWidth = unbounded}));
    }
    return HStack(HStackSpec{.spacing = 0}, std::move(cells));
}

// Shows one sample per flavor in the order given, with today's flavor marked by a bold label on a
// filled capsule.
View flavorCard(SettingsModel& m, const std::string& title, const std::vector<PlumiBase>& flavors,
                const std::string& footer) {
    std::vector<View> cells;
    for (PlumiBase base : flavors) {
        const bool today = base == m.today().base;
        const std::string key = "flavor-" + std::string(rawValue(base));
        // The traits are seeded from a key made of the flavor, not from today's own, so a sample
        // doesn't depend on the day. Today's flavor shows as many reveals as today has; the others
        // use a fixed 2.
        const PlumiDay sample(key, base, PlumiTraits::seeded(key), today ? m.today().revealed() : 2, 0,
                              PlumiDay::currentSpriteVersion);
        // Long names ("Black Sesame") shrink a little rather than lose their end
        // in a column of the 800 pt window.
        View label = typeStyle(Text(std::string(name(base))), TypeToken::caption,
                               today ? FontWeight::bold : FontWeight::medium)
                         .lineLimit(1)
                         .minimumScaleFactor(0.8)
                         .foregroundColor(today ? Role::onSelected() : Role::textMuted())
                         .padding(edgesHorizontal, 8)
                         .frame(FrameSpec{.height = 20})
                         .background(ShapeView(ViewShape::capsule(),
                                               ShapeStyle(today ? Role::selected() : ViewColor(Color::clear()))));
        cells.push_back(VStack(VStackSpec{.alignment = HAlign::center, .spacing = 4},
                               {still(sample).id("settings.plumi.flavor." + std::string(rawValue(base))), label}));
    }
    // Six columns, filled row by row: 14 flavors would make two full rows and a third with two.
    std::vector<GridItem> columns(6, GridItem::flexible(10));
    return card(title, footer, std::nullopt, {Grid(columns, std::move(cells), 4, 8).padding(12)});
}

}  // namespace plumi::settingsui
