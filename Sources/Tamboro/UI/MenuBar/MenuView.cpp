/*
 * Builds the popover's view tree from a MenuState and wires its controls to the MenuModel. popover
 * wraps body in the outer sticker; body takes one snapshot of the model and stacks the header, the
 * status group with its action row, and the closing block with today's numbers, footer and legal
 * links. What to show is decided by MenuRules, and how it looks is decided here. Taps act on the
 * live model, while menu titles and choices come from the snapshot the view was drawn with.
 * Between snapshots only the card's value reads the model again.
 */
#include "Tamboro/UI/MenuBar/MenuView.hpp"

#include "Platform/View/Accessibility.hpp"
#include "Platform/View/Views.hpp"
#include "Tamboro/App/MenuModel.hpp"
#include "Tamboro/App/Format.hpp"
#include "Tamboro/Plumi/PlumiView.hpp"
#include "Tamboro/Plumi/SoftPlumi.hpp"
#include "Tamboro/UI/BreakScreen/CelebrationPieces.hpp"
#include "Tamboro/UI/BreakScreen/DontWaitControls.hpp"
#include "Tamboro/UI/Design/ChangeEntrance.hpp"
#include "Tamboro/UI/Design/DashedRule.hpp"
#include "Tamboro/UI/Design/PageGround.hpp"
#include "Tamboro/UI/Design/ProgressBar.hpp"
#include "Tamboro/UI/Design/RevealDots.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/StatLine.hpp"
#include "Tamboro/UI/Design/Sticker.hpp"
#include "Tamboro/UI/Design/StickerButton.hpp"
#include "Tamboro/UI/Design/StickerSplitButton.hpp"
#include "Tamboro/UI/Design/TextModifiers.hpp"
#include "Tamboro/UI/Design/Theme.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"
#include "Tamboro/UI/Design/WindowText.hpp"
#include "Tamboro/UI/Legal/LegalView.hpp"
#include "Tamboro/UI/MenuBar/AfterEachTick.hpp"

namespace plumi {

using MenuRules::Action;
using MenuRules::StatusCard;
using platform::EdgeInsets;
using platform::FlexFrameSpec;
using platform::FrameSpec;
using platform::HStack;
using platform::HStackSpec;
using platform::Text;
using platform::View;
using platform::VStack;
using platform::VStackSpec;
using Kind = StickerButtonStyle::Kind;
using Size = StickerButtonStyle::Size;

namespace {

// The status card leans a degree to the left.
constexpr double cardTilt = -1;

// A button in the sticker style with a hover help, drawing any label.
View helpButton(const std::string& id, const View& label, std::function<void()> action, StickerButtonStyle style,
                const std::string& help) {
    // No role or expanded state is set here; callers whose button opens a menu add that around the
    // result.
    platform::ControlActions actions;
    actions.onTap = std::move(action);
    actions.help = help;
    actions.cursor = platform::CursorStyle::pointingHand;
    // The style is applied inside the reader, so the label is styled again for each control state
    // and environment instead of being fixed when the button is built.
    return platform::Control(id, actions, [style, label](const platform::ControlState& state) {
        return View(platform::EnvironmentReader(
            [style, label, state](const platform::Environment& env) { return style.body(label, state, env); }));
    });
}

// A hover help on a view that is no button: a control that does nothing.
View withHelp(const View& content, const std::string& id, const std::string& help) {
    // Without a help text the content comes back unwrapped, so no idle control is added to the
    // tree.
    if (help.empty()) return content;
    platform::ControlActions actions;
    actions.help = help;
    return platform::Control(id, actions, [content](const platform::ControlState&) { return content; });
}

// Decides between the two tile surfaces behind the mascot in header, by the body colour of the
// day's base.
bool clashes(const PlumiDay& day) { return Theme::clashesWithSoda(SoftPlumi::palette(day.base).body); }

// The status card's value, beside its progress bar when it counts down.
View cardValue(const MenuState& s) {
    // Card and surface come from the same state, so when the timeline passes in a refreshed one,
    // the digits, the bar and its colours move together.
    const StatusCard card = MenuRules::statusCard(s);
    const Surface surface = MenuRules::countdownSurface(s);
    View value;
    switch (card.style) {
        case StatusCard::Value::title: value = styled(card.value, TypeToken::title); break;
        case StatusCard::Value::mutedCallout: value = muted(styled(card.value, TypeToken::callout)); break;
        case StatusCard::Value::numeral: value = styled(card.value, TypeToken::numeral).fixedSize(); break;
        case StatusCard::Value::waits:
            // The hidden digits keep the card as tall as a countdown.
            value = platform::ZStack(
                platform::Alignment::topLeading(),
                {styled("0:00", TypeToken::numeral).fixedSize().hidden(), styled(card.value, TypeToken::title)});
            break;
    }
    if (card.countdown) {
        // In the last minute the card itself has the time surface, so the bar switches to its
        // on-pop look and gets no surface of its own.
        const bool onPop = surface == Surface::time;
        const double done = MenuRules::progress(s.secondsUntilBreak, s.breakTarget);
        // Named by the card's label; read when asked, never told each second.
        const ProgressBar bar{.value = done,
                              .onPop = onPop,
                              .job = onPop ? std::nullopt : std::optional<Surface>(Surface::time),
                              .label = card.label.value_or("Until the break")};
        value = HStack(HStackSpec{.spacing = 16.0}, {value.id("menu.cardValue"), bar.view().id("menu.progress")});
    } else {
        // The value has the same id with or without a bar beside it, so it can be found in each
        // kind of card.
        value = value.id("menu.cardValue");
    }
    return value;
}

}  // namespace

// Only asked with a model: the actions that stamp the time need one.
Time MenuView::currentTime() const { return model->clock()(); }

void MenuView::startBreak(std::optional<BreakKind> kind, std::optional<double> duration) const {
    // The popover goes before the break screen comes up.
    close();
    // Checked only after close(), so the popover goes away even when there is no model to start a
    // break on.
    if (!model) return;
    model->startBreak(kind, duration, currentTime());
}

// The items hold a copy of this view, so they still work if the view that built the menu has been
// replaced. The copy shares the model pointer, so the model has to outlive the menu.
std::vector<platform::MenuItemSpec> MenuView::breakNowChoices(const MenuState& state) const {
    std::vector<platform::MenuItemSpec> items;
    // The duration in the title is the setting at the time of the snapshot. The action passes only
    // the kind and leaves the length to the model.
    items.push_back({.title = "Quick break · " + Format::duration(state.shortBreakDuration),
                     .action = [self = *this] { self.startBreak(BreakKind::short_, std::nullopt); }});
    items.push_back({.title = "Long break · " + Format::duration(state.longBreakDuration),
                     .action = [self = *this] { self.startBreak(BreakKind::long_, std::nullopt); }});
    items.push_back(platform::MenuItemSpec::divider());
    for (int minutes : {2, 5, 10, 15, 30}) {
        // The model takes seconds: the 5 minute entry passes 300.
        items.push_back({.title = "Break · " + std::to_string(minutes) + " min",
                         .action = [self = *this, minutes] { self.startBreak(BreakKind::custom, minutes * 60.0); }});
    }
    return items;
}

std::vector<platform::MenuItemSpec> MenuView::pauseMenu(const MenuState& state) const {
    std::vector<platform::MenuItemSpec> items;
    MenuModel* m = model;
    // The skip entry and its divider come and go together, so the menu never opens with a lone
    // divider.
    if (std::holds_alternative<phase::Working>(state.phase) && state.canSkipNow) {
        items.push_back({.title = MenuRules::skipNextTitle(state.advanceSkipsPerDay, state.advanceSkipsToday),
                         .action = [self = *this] {
                             // currentTime dereferences the model, so the check has to come before
                             // it.
                             if (!self.model) return;
                             self.model->skipNextBreak(self.currentTime());
                         }});
        items.push_back(platform::MenuItemSpec::divider());
    }
    // Makes an action for a pause of the given seconds. These actions need no time stamp, so they
    // capture just the model pointer, not the whole view.
    auto pauseFor = [m](std::optional<double> seconds) {
        return [m, seconds] {
            if (m) m->pause(seconds);
        };
    };
    items.push_back({.title = "30 minutes", .action = pauseFor(1800)});
    items.push_back({.title = "1 hour", .action = pauseFor(3600)});
    items.push_back({.title = "2 hours", .action = pauseFor(7200)});
    items.push_back({.title = "Until tomorrow", .action = [m] {
                         if (m) m->pauseUntilTomorrow();
                     }});
    // No number of seconds stands for a pause without a set end.
    items.push_back({.title = "Until I resume", .action = pauseFor(std::nullopt)});
    return items;
}

std::vector<platform::MenuItemSpec> MenuView::moreMenu(const MenuState& state) const {
    std::vector<platform::MenuItemSpec> items;
    MenuModel* m = model;
    // With no break being counted down, as when paused or stopped, the restart entry is left out.
    if (std::holds_alternative<phase::Working>(state.phase)) {
        items.push_back({.title = "Restart break timers", .action = [m] {
                             if (m) m->restartTimers();
                         }});
    }
    const bool stopped = std::holds_alternative<phase::Stopped>(state.phase);
    // One toggle serves both titles. The title follows the snapshot, but the tap flips whatever
    // state the model is in by then.
    items.push_back({.title = stopped ? "Wake Plumi up" : "Turn Plumi off", .action = [m] {
                         if (m) m->toggleRunning();
                     }});
    items.push_back(platform::MenuItemSpec::divider());
    items.push_back({.title = "Quit Tamboro", .action = quit});
    return items;
}

View MenuView::header(const MenuState& s) const {
    PlumiViewInputs inputs{.day = s.today, .mood = s.mood, .pokable = true};
    // The warm tile is used when the mascot's body colour would clash with the usual one.
    View tile = sticker(View(PlumiView(inputs, mascot)).frame(FrameSpec{80, 80}).padding(4),
                        clashes(s.today) ? Surface::plumiTileWarm : Surface::plumiTile, Radius::card, Lift::raised)
                    .id("menu.mascot");
    std::vector<View> nameRow{lineLimit(styled(s.name, TypeToken::title), 1).id("menu.name")};
    // The chip starts at two days, so a streak of 1 shows nothing. It is lit once today has at
    // least one rest.
    if (s.streak >= 2) {
        nameRow.push_back(StreakChip{.days = s.streak, .lit = s.today.rests > 0}.view().id("menu.streak"));
    }
    View words = VStack(VStackSpec{.alignment = platform::HAlign::leading, .spacing = 4.0},
                        {HStack(HStackSpec{.spacing = 8.0}, std::move(nameRow)),
                         muted(styled(MenuRules::flavorLine(s.today), TypeToken::callout)).id("menu.flavor"),
                         RevealDots{s.today, true, false}.view().padding(platform::edgeTop, 4)});
    return HStack(HStackSpec{.spacing = 16.0}, {tile, words});
}

View MenuView::statusGroup(const MenuState& s) const {
    // Label, surface and the typing line come from the snapshot and stay put while the value
    // ticks. They are right only as long as a new snapshot is drawn when they would change, which
    // is the difference drawsAlike reports.
    const StatusCard card = MenuRules::statusCard(s);
    const Surface surface = MenuRules::countdownSurface(s);
    std::vector<View> lines;
    // On a break and while away the card has no label, and the status line stands alone as its
    // value.
    if (card.label) {
        View label = styled(*card.label, TypeToken::label).id("menu.cardLabel");
        // Tags belong to the working phase only: in other phases the label stands alone, even if
        // the state still carries a hold or a breather.
        if (std::holds_alternative<phase::Working>(s.phase)) {
            // Before the spacer, so the label keeps its words beside a tag.
            std::vector<View> row{label.layoutPriority(1), platform::Spacer(0)};
            if (auto tag = MenuRules::holdTag(s)) {
                const StickerTag holdSticker{.text = tag->text,
                                             .fill = Role::live(),
                                             .ink = Role::onPop(),
                                             .outline = Role::onPop(),
                                             .keyline = true};
                // Read as its help: the tag's one word says too little.
                row.push_back(platform::accessibleAs(withHelp(holdSticker.view(), "tag." + tag->text, tag->help),
                                                     {.role = platform::AccessibleRole::text, .label = tag->help})
                                  .id("menu.holdTag"));
            }
            label = HStack(HStackSpec{.spacing = 8.0}, std::move(row));
        }
        lines.push_back(label);
    }
    // The value counts down every second: live, it reads the model again
    // after each tick by itself, and only it is drawn again.
    lines.push_back(
        model ? View(platform::TimelineView(afterEachTick([m = model] { return m->now() + m->nextTickDelay(); }),
                                            [s, m = model](Time) { return cardValue(s.atMomentOf(*m)); }))
              : cardValue(s));
    // Added after the value, so it sits below the countdown inside the card.
    if (card.laterIfTyping)
        lines.push_back(styled("Later if you're still typing", TypeToken::callout, FontWeight::semibold));
    View cardView =
        sticker(VStack(VStackSpec{.alignment = platform::HAlign::leading, .spacing = 4.0}, std::move(lines))
                    .padding(EdgeInsets{12, 16, 8, 16})
                    .frame(FlexFrameSpec{.maxWidth = platform::unbounded, .alignment = platform::Alignment::leading()}),
                surface, Radius::card, Lift::flat)
            .rotationEffect(cardTilt)
            .id("menu.card");

    const MenuRules::Slot slot = MenuRules::slot(s);
    // Stays empty for the none case, and also when dontWait is asked for without a smart hold; the
    // group is then just the card.
    std::vector<View> slotViews;
    switch (slot) {
        case MenuRules::Slot::dontWait:
            // Only a smart hold names what the break waits for.
            if (const auto* smart = s.hold ? std::get_if<hold::Smart>(&*s.hold) : nullptr)
                slotViews.push_back(DontWaitButton{model, smart->activity}.view());
            break;
        case MenuRules::Slot::notWaiting: {
            const NotWaitingControls controls{model, true};
            slotViews = {controls.tag(), controls.undoButton()};
            break;
        }
        case MenuRules::Slot::shareKeepsWaiting:
            // The note can be dereferenced unchecked because MenuRules::slot picks this case only
            // when it is set.
            slotViews.push_back(muted(styled(*s.shareKeepsWaitingNote, TypeToken::callout))
                                    .padding(platform::edgesHorizontal, 16)
                                    .id("menu.shareNote"));
            break;
        case MenuRules::Slot::none: break;
    }
    // What the slot shows enters with a fade (and a small growth from its
    // leading edge, except the share note) whenever it changes.
    return View(platform::EnvironmentReader([cardView, slotViews, slot](const platform::Environment& env) {
        ChangeEntrance entrance;
        entrance.plainFade = slot == MenuRules::Slot::shareKeepsWaiting;
        // The slot's enum value is what gets compared, so the entrance plays when the kind of slot
        // changes, not when the text inside the same slot does.
        const auto elapsed = ChangeEntrance::sinceChange(env, "menu.slot", static_cast<int>(slot));
        // The card goes in without the entrance; only the slot's parts are animated.
        std::vector<View> group{cardView};
        for (const View& part : slotViews) group.push_back(entrance.apply(part, elapsed, env));
        return View(VStack(VStackSpec{.alignment = platform::HAlign::leading, .spacing = 8.0}, std::move(group)));
    }));
}

View MenuView::actions(const MenuState& s) const {
    std::vector<View> buttons;
    // Each handler tests the pointer when tapped, since body can also draw a given state without
    // any model.
    MenuModel* m = model;
    // The order of the buttons is the order actionRow returns; the switch only decides how each
    // one is built.
    for (Action action : MenuRules::actionRow(s)) {
        switch (action) {
            case Action::wake:
                buttons.push_back(stickerButton("menu.wake", {"Wake Plumi up", "power"},
                                                [m] {
                                                    if (m) m->toggleRunning();
                                                },
                                                {Kind::primary, Size::regular})
                                      .fixedSize());
                break;
            case Action::resume:
                buttons.push_back(stickerButton("menu.resume", {"Resume now", "play.fill"},
                                                [m] {
                                                    if (m) m->resumeNow();
                                                },
                                                {Kind::primary, Size::regular})
                                      .fixedSize());
                break;
            case Action::snooze:
                buttons.push_back(stickerButton("menu.snooze", {"Snooze 5 min", ""},
                                                [m] {
                                                    // 300 seconds has to agree with the "5 min" in the
                                                    // title above, as both are written by hand.
                                                    if (m) m->snooze(300, AskedFrom::menu);
                                                },
                                                {Kind::secondary, Size::regular})
                                      .fixedSize());
                break;
            case Action::breakNow:
                // The main part starts a break with neither kind nor length, leaving both to the
                // model. The choices are built when asked for, but from the state captured at
                // drawing time.
                buttons.push_back(
                    StickerSplitButton{.id = "menu.breakNow",
                                       .title = "Break now",
                                       .choicesLabel = "Other breaks",
                                       .action = [self = *this] { self.startBreak(std::nullopt, std::nullopt); },
                                       .showChoices = [self = *this, s] { self.showMenu(self.breakNowChoices(s)); },
                                       .style = {Kind::primary, Size::regular}}
                        .view());
                break;
            case Action::pause: {
                // The chevron marks that this button opens a menu and does not pause at once.
                View label = HStack(HStackSpec{.spacing = 8.0},
                                    {Text("Pause"), platform::SymbolView("chevron.down", rawValue(IconSize::small))});
                // It opens a menu: read as collapsed until it does.
                buttons.push_back(platform::accessibility(
                    helpButton(
                        "menu.pause", label, [self = *this, s] { self.showMenu(self.pauseMenu(s)); },
                        {Kind::secondary, Size::regular}, "")
                        .fixedSize(),
                    {.expanded = false}));
                break;
            }
        }
    }
    // On a break there are no actions. The empty view lets body leave the row out instead of
    // keeping a gap for it.
    if (buttons.empty()) return View();
    // A single button needs no stack, but it still gets the row's id, so the row is found under
    // one name in either form.
    if (buttons.size() == 1) return buttons.front().id("menu.actions");
    return HStack(HStackSpec{.spacing = 8.0}, std::move(buttons)).id("menu.actions");
}

View MenuView::footer(const MenuState& s) const {
    // The negative padding takes back 12 of the page's 16 points of side inset, so the link's box
    // starts 4 points from the edge. Its layout priority gives the words room before the icons
    // beside it.
    View crew = helpButton("menu.crew", stickerLabel({"plumi crew & stats", "square.grid.2x2.fill"}, IconSize::regular),
                           openCollage, {Kind::link, Size::regular}, MenuRules::crewHelp(unseenRecap))
                    .padding(platform::edgeLeading, -12)
                    .layoutPriority(1);
    std::vector<View> row{crew, platform::Spacer()};
    // Which windows get an icon is decided by the shared list, not here. The kind and the open
    // callback are copied into the tap handler, as it runs long after this loop is done.
    for (const WindowMenuEntry& entry : windowMenus())
        if (entry.inStatusItem())
            row.push_back(helpButton(
                std::string(entry.footerId),
                platform::SymbolView(std::string(entry.footerSymbol), rawValue(IconSize::regular)),
                [open = openWindow, kind = entry.kind] { open(kind); }, {Kind::link, Size::regular, false, true},
                std::string(entry.footerHelp)));
    // Like Pause, this opens a menu and is announced as collapsed. Its trailing padding of −4
    // moves it 4 points into the page's side inset.
    View more = platform::accessibility(helpButton(
                                            "menu.more", platform::SymbolView("ellipsis", rawValue(IconSize::regular)),
                                            [self = *this, s] { self.showMenu(self.moreMenu(s)); },
                                            {Kind::link, Size::regular, false, true}, "More"),
                                        {.expanded = false})
                    .fixedSize()
                    .padding(platform::edgeTrailing, -4);
    row.push_back(more);
    return HStack(HStackSpec{.spacing = 4.0}, std::move(row)).id("menu.footer");
}

View MenuView::body(const MenuState& s) const {
    std::vector<View> row2{statusGroup(s)};
    // Left out when empty, so the stack's 12-point spacing does not leave a blank strip under the
    // card.
    if (View row = actions(s); !row.isEmpty()) row2.push_back(row);

    std::vector<View> row3;
    const std::vector<Stat> stats = MenuRules::todayStats(s.todaySummary);
    // Before the first completed break of the day there are no stats, and the block starts with
    // the dashed rule.
    if (!stats.empty()) {
        row3.push_back(HStack(HStackSpec{.alignment = platform::VAlign::firstTextBaseline, .spacing = 8.0},
                              {muted(styled("Today", TypeToken::label)), StatLine{stats, TypeToken::callout}.view()})
                           .id("menu.today"));
    }
    row3.push_back(dashedRule(Role::rule()));
    row3.push_back(footer(s));
    // The links also get close, so they can dismiss the popover along with opening the legal page.
    row3.push_back(legalLinks(openLegal, close).id("menu.legal"));

    // Items within a block are 12 points apart. The outer stack has no spacing of its own; the two
    // lower blocks bring 24 points as top padding.
    const VStackSpec leading{.alignment = platform::HAlign::leading, .spacing = 12.0};
    // The order of the modifiers matters: the width is set after the padding, so it includes the
    // insets, and the ground comes last, so it fills the whole padded page and not just the
    // content.
    return VStack(VStackSpec{.alignment = platform::HAlign::leading, .spacing = 0.0},
                  {header(s), VStack(leading, std::move(row2)).padding(platform::edgeTop, 24),
                   VStack(leading, std::move(row3)).padding(platform::edgeTop, 24)})
        .foregroundColor(Role::text())
        .padding(EdgeInsets{24, 16, 12, 16})
        .frame(FrameSpec{.width = width})
        .background(pageGround());
}

View MenuView::popover() const {
    // The page ground is clipped to the sticker's corners; the outline and
    // the shadow block come round it.
    const double radius = rawValue(Radius::card);
    return sticker(body().clipShape(platform::ViewShape::roundedRectangle(radius)), Surface::card, Radius::card,
                   Lift::raised);
}

View MenuView::body() const {
    // Without a model the content is empty, but popover still draws its sticker around it.
    if (!model) return View();
    // One snapshot serves the whole page, so header, card and buttons cannot disagree about the
    // phase.
    return body(MenuState::of(*model));
}

}  // namespace plumi
