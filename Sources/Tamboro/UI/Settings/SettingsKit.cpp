/*
 * Builds the shared parts of the settings pages: cards, rows, menus, time choices, the fold and
 * text fields. Controls show the binding's value as it is when they are built, and write back
 * through its setter. Menus, popovers and typed text go through the SettingsUi found in the
 * environment, which can be null, so it is tested before use. A time choice passes from
 * TimingChoice::view through menuButton to the window's menu, and its custom entry opens a
 * CustomTime popover that writes to the same binding. A row hands its title down to its control,
 * which uses it to name itself and its menu.
 */
#include "Tamboro/UI/Settings/SettingsKit.hpp"

#include <algorithm>
#include <cmath>

#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/View/Transition.hpp"
#include "Tamboro/App/Format.hpp"
#include "Tamboro/UI/Design/DashedRule.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/Sticker.hpp"
#include "Tamboro/UI/Design/StickerButton.hpp"
#include "Tamboro/UI/Design/StickerSwitch.hpp"
#include "Tamboro/UI/Design/TextModifiers.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"

namespace plumi::settingsui {

using namespace platform;

namespace {

const StickerButtonStyle compactSecondary{StickerButtonStyle::Kind::secondary, StickerButtonStyle::Size::compact, false,
                                          false};

SettingsUi* uiOf(const Environment& env) { return env[settingsUiKey]; }

}  // namespace

View captionText(const std::string& text) {
    return typeStyle(Text(text), TypeToken::caption).foregroundColor(Role::textMuted());
}

// Only the content sits on the raised surface; title, footer and link are placed around it. A part
// that is not given is not added at all, so it leaves no empty gap in the stack.
View card(std::optional<std::string> title, std::optional<std::string> footer, std::optional<FooterLink> footerLink,
          std::vector<View> content) {
    std::vector<View> parts;
    if (title) {
        parts.push_back(
            typeStyle(Text(*title), TypeToken::label).foregroundColor(Role::textMuted()).padding(edgeLeading, 16));
    }
    View body = VStack(VStackSpec{.alignment = HAlign::center, .spacing = 0}, std::move(content));
    parts.push_back(sticker(body, Surface::card, Radius::card, Lift::raised, false, false));
    if (footer) {
        View text = typeStyle(Text(*footer), TypeToken::caption).lineSpacing(2);
        parts.push_back(text.foregroundColor(Role::textMuted()).fixedSize(false, true).padding(edgesHorizontal, 16));
    }
    if (footerLink) {
        const StickerButtonStyle link{StickerButtonStyle::Kind::link, StickerButtonStyle::Size::compact, false, false};
        // The id comes from the link's title, so two links with the same title would share one id.
        parts.push_back(stickerButton("card.link." + footerLink->title, ButtonLabel{footerLink->title, "arrow.right"},
                                      footerLink->go, link)
                            .fixedSize()
                            .padding(edgesHorizontal, 8));
    }
    return VStack(VStackSpec{.alignment = HAlign::leading, .spacing = 8}, std::move(parts));
}

// The title serves both as the view's id and as the key compared with the highlight's row. It must
// match exactly for the flash to show, so renaming a row means renaming it wherever it is looked
// up.
View findable(const View& content, const std::string& title) {
    View light = EnvironmentReader([title](const Environment& env) -> View {
        const auto& highlight = env[settingsHighlightKey];
        if (!highlight || highlight->row != title) return View();
        // Strength is held within 0 to 1 and scaled to at most 0.4 opacity, so the text stays
        // readable: a strength of 0.5 gives 0.2, and 3 still gives 0.4.
        return ShapeView(ViewShape::roundedRectangle(8),
                         ShapeStyle(fill(highlight->surface).opacity(0.4 * std::clamp(highlight->strength, 0.0, 1.0))))
            .padding(4);
    });
    return content.background(light).id(title);
}

View row(const RowSpec& details, View control) {
    std::vector<View> labels{typeStyle(Text(details.title), TypeToken::body, FontWeight::semibold)};
    if (details.detail) {
        labels.push_back(captionText(*details.detail).fixedSize(false, true));
    }
    // The controls know the row's title ("Size"), for the menu they open and
    // for a second control of a combined row, which keeps its own name.
    View line =
        HStack(HStackSpec{.alignment = VAlign::center, .spacing = 12},
               {VStack(VStackSpec{.alignment = HAlign::leading, .spacing = 2}, std::move(labels)).layoutPriority(1),
                Spacer(12), accessibility(control, {.label = details.title})})
            .padding(EdgeInsets{12, 16, 12, 16})
            .frame(FlexFrameSpec{.minHeight = 48, .alignment = Alignment::center()});
    // Combined, the row is its control named "title, detail" (a group of
    // them when it has several); otherwise a group "title, detail" holding
    // each control apart.
    std::vector<View> parts{
        accessibilityElement(line, details.combined ? AccessibleChildren::combine : AccessibleChildren::contain)};
    // The rule is added outside the accessibility element, so it is no part of the row's spoken
    // content, but inside findable, so the flash lies behind it too.
    if (details.divider) parts.push_back(dashedRule(Role::rule()).padding(edgesHorizontal, 16));
    return findable(VStack(VStackSpec{.alignment = HAlign::center, .spacing = 0}, std::move(parts)), details.title);
}

// The state is read once, while the view is built, and only the setter is kept for later. The
// switch shows a new value when the page is built again.
View settingSwitch(const std::string& id, const Binding<bool>& isOn) {
    auto set = isOn.set;
    return stickerSwitch(id, isOn(), [set](bool value) { set(value); });
}

// The entries are asked for at the tap and not while drawing, so the menu reflects the settings at
// that moment. The title is fixed when the button is built.
View menuButton(const std::string& id, const std::string& title, std::function<std::vector<MenuEntry>()> entries) {
    return EnvironmentReader([id, title, entries](const Environment& env) {
        SettingsUi* ui = uiOf(env);
        View label = HStack(HStackSpec{.alignment = VAlign::center, .spacing = 8},
                            {Text(title), SymbolView("chevron.down", rawValue(IconSize::small))});
        // Named by its row ("Quick breaks every"), its value the choice shown.
        const std::string row = env[accessibilityKey].label;
        // Outside a row there is no inherited label, and the shown choice then serves as the name
        // as well.
        const std::string name = row.empty() ? title : row;
        View button = Control(
            id,
            ControlActions{.onTap =
                               [ui, id, name, entries] {
                                   if (ui) ui->showMenu(id, name, entries());
                               },
                           .accessibility = {.role = AccessibleRole::comboBox, .label = name, .value = title}},
            [label](const ControlState& state) {
                // The environment is read again inside the control, so the button style gets the
                // one in force there and not the one around the button.
                return EnvironmentReader([label, state](const Environment& e) {
                    return compactSecondary.body(typeStyle(label, compactSecondary.metrics().token, FontWeight::bold),
                                                 state, e);
                });
            });
        return button.fixedSize();
    });
}

// --- Choices ------------------------------------------------------------

std::vector<double> TimingChoice::values() const {
    // A stored value that is not among the options is added and the list sorted, so the menu can
    // always mark the current choice: options 600 and 1200 with 900 stored give 600, 900, 1200.
    // The comparison is exact. If nothing is added, the options keep the order they were given in.
    std::vector<double> list = options;
    const std::optional<double> current = seconds();
    if (current && std::find(list.begin(), list.end(), *current) == list.end()) {
        list.push_back(*current);
        std::sort(list.begin(), list.end());
    }
    return list;
}

// Puts the times first, then "off" if there is one, then the custom entry. openCustom may be an
// empty function, which happens when there is no window to show a popover.
std::vector<MenuEntry> TimingChoice::entries(std::function<void()> openCustom) const {
    std::vector<MenuEntry> out;
    const std::optional<double> current = seconds();
    // The menu may word a time differently from the button; without a wording of its own it uses
    // the button's.
    const auto& itemLabel = menuLabel ? menuLabel : label;
    auto set = seconds.set;
    for (double v : values()) {
        std::string title = itemLabel(v);
        if (recommended && *recommended == v) title += " (recommended)";
        out.push_back({title, current && *current == v, [set, v] { set(v); }, false});
    }
    if (offLabel) {
        // With a custom entry the divider comes before that entry instead, so the menu has one
        // divider at most.
        if (!custom) out.push_back(MenuEntry::separator());
        // An empty binding means off, so this entry is marked exactly when none of the times is.
        out.push_back({*offLabel, !current, [set] { set(std::nullopt); }, false});
    }
    if (custom) {
        out.push_back(MenuEntry::separator());
        out.push_back({"custom\u2026", false, openCustom, false});
    }
    return out;
}

// An empty binding without an off label gives an empty title.
std::string TimingChoice::buttonTitle() const {
    if (auto current = seconds()) return label(*current);
    return offLabel.value_or("");
}

View TimingChoice::view(const std::string& id) const {
    // The closures below run after this call has returned, so they hold a copy and not a pointer
    // to this object.
    TimingChoice copy = *this;
    return EnvironmentReader([copy, id](const Environment& env) {
        SettingsUi* ui = uiOf(env);
        std::function<void()> openCustom;
        if (copy.custom && ui) {
            openCustom = [ui, copy, id] {
                // The popover's content can be built more than once, so the value being stepped
                // lives in shared storage that the plus, minus and "set" actions all use. Until
                // "set" is pressed the binding is untouched, and closing the popover without it
                // drops the steps.
                auto value = std::make_shared<double>(CustomTime::clampedStart(copy.seconds(), *copy.custom));
                ui->showPopover(id, [copy, value, id](std::function<void()> close) {
                    auto set = copy.seconds.set;
                    // "set" stores the latest step, also when Return comes
                    // before a frame has shown that step.
                    CustomTime stepper{*copy.custom, copy.label, [set, close, value](double) {
                                           set(*value);
                                           close();
                                       }};
                    // A desktop popover's margin around the stepper's own room.
                    return stepper.view(id + ".custom", *value, [value](double v) { *value = v; })
                        .padding(CustomTime::popoverMargin);
                });
            };
        }
        // Both the title and the entries read the binding, but the entries do so only when the
        // menu opens.
        return menuButton(id, copy.buttonTitle(), [copy, openCustom] { return copy.entries(openCustom); });
    });
}

// Moves to the next multiple of the step in the given direction, which must be 1 or -1. With a
// step of 300, 1230 goes up to 1500 and down to 1200, because the quotient 4.1 is floored to 4 or
// raised to 5 before the direction is added. A value already on a multiple, such as 1200, moves a
// full step to 1500 or 900.
double CustomTime::step(double value, int direction, const CustomRange& range) {
    // Written as a negation so that a step of zero, below zero or NaN ends here, before the
    // division. The value is then only brought into range.
    if (!(range.step > 0)) return std::clamp(value, range.lower, range.upper);
    const double q = value / range.step;
    const double whole = direction > 0 ? std::floor(q) : std::ceil(q);
    const double next = range.step * (whole + direction);
    // A limit need not be a multiple of the step. With a lower limit of 100 and a step of 300,
    // going down from 300 gives 100, and going up from there returns to 300. The lower limit must
    // not exceed the upper one.
    return std::clamp(next, range.lower, range.upper);
}

double CustomTime::clampedStart(std::optional<double> seconds, const CustomRange& range) {
    // Off, NaN and infinity all begin at the range's start value. The finite check matters because
    // clamping would let NaN through.
    const double v = seconds.value_or(range.start);
    return std::clamp(std::isfinite(v) ? v : range.start, range.lower, range.upper);
}

// Draws one given value and keeps no state: a step button passes the next value to changed, and
// the caller has to build the view again with it.
View CustomTime::view(const std::string& id, double value, std::function<void(double)> changed) const {
    const CustomRange r = range;
    const StickerButtonStyle iconButton{StickerButtonStyle::Kind::secondary, StickerButtonStyle::Size::compact, false,
                                        true};
    // The buttons show only a symbol: a screen reader says their names.
    auto stepButton = [&](int direction, const char* symbol, const char* spoken) {
        // At a limit the button leading past it is disabled, since another step would give the
        // same value again.
        const bool enabled = direction < 0 ? value > r.lower : value < r.upper;
        View button = stickerButton(
                          id + (direction < 0 ? ".less" : ".more"), ButtonLabel{"", symbol},
                          [changed, value, direction, r] { changed(step(value, direction, r)); }, iconButton)
                          .environment(isEnabledKey, enabled);
        return accessibility(button, {.label = spoken});
    };
    // The value changes with every step: a screen reader reads each new one.
    View shown = accessibilityElement(typeStyle(Text(label(value)), TypeToken::numeralSmall),
                                      AccessibleChildren::combine, {.live = true})
                     .frame(FlexFrameSpec{.minWidth = 96});
    const StickerButtonStyle primary{StickerButtonStyle::Kind::primary, StickerButtonStyle::Size::compact, false,
                                     false};
    // The setter is copied because the button's action can run after this object is gone;
    // TimingChoice builds it as a local.
    auto store = set;
    return VStack(VStackSpec{.alignment = HAlign::leading, .spacing = 12},
                  {typeStyle(Text(r.title), TypeToken::label).foregroundColor(Role::textMuted()),
                   HStack(HStackSpec{.alignment = VAlign::center, .spacing = 12},
                          {stepButton(-1, "minus", "Less"), shown, stepButton(1, "plus", "More")}),
                   // Return presses "set".
                   HStack({Spacer(),
                           defaultAction(stickerButton(
                               id + ".set", ButtonLabel{"set", ""}, [store, value] { store(value); }, primary))})})
        .padding(4)
        .foregroundColor(Role::text());
}

// Here off is an ordinary value, 0, and not an empty optional. The current value is added if the
// options lack it, so a stored 0 appears as the off entry even when the caller did not list it.
Choice<double> durationChoice(const Binding<double>& seconds, std::vector<double> options,
                              std::optional<std::string> offLabel) {
    const double current = seconds();
    if (std::find(options.begin(), options.end(), current) == options.end()) {
        options.push_back(current);
        std::sort(options.begin(), options.end());
    }
    const std::string off = offLabel.value_or("Off");
    return Choice<double>{std::move(options), seconds,
                          [off](const double& v) { return v == 0 ? off : Format::duration(v); }};
}

// maximum is read only after the unlimited case has returned, since it is dereferenced without a
// further test. A limit of 0 reads "None", not "No limit".
std::string limitLabel(const Limit& limit) {
    if (limit.isUnlimited()) return "No limit";
    const std::int64_t n = *limit.maximum();
    return n == 0 ? "None" : std::to_string(n);
}

// Holds the given counts in their order with unlimited last. Unlike durationChoice it does not add
// the current value, so the caller's counts decide what can be chosen.
Choice<Limit> limitChoice(const Binding<Limit>& limit, const std::vector<std::int64_t>& counts) {
    std::vector<Limit> options;
    for (auto n : counts) options.push_back(Limit::count(n));
    options.push_back(Limit::unlimited());
    return Choice<Limit>{std::move(options), limit, [](const Limit& l) { return limitLabel(l); }};
}

// --- The fold -------------------------------------------------------------

std::string foldedText(std::int64_t count) {
    if (count == 1) return "1 more option";
    return std::to_string(count) + " more options";
}

bool foldIsOpen(SettingsPage page, const Environment& env) {
    // The show-all value overrides the stored set, so the fold is then open for any page.
    return env[settingsShowsAllKey] || env[settingsUnfoldedKey].contains(page);
}

View moreOptions(SettingsPage page, std::int64_t count, std::vector<View> content) {
    return EnvironmentReader([page, count, content](const Environment& env) {
        const bool open = foldIsOpen(page, env);
        const UnfoldedBinding& unfolded = env[settingsUnfoldedKey];
        // The binding is captured as a copy, although its name here is a reference, so the action
        // does not depend on the environment still being there at the tap.
        auto toggle = [unfolded, page, open] {
            if (!unfolded.set) return;
            // The setter takes the whole set, so this page is changed in a copy and the other
            // pages' folds are passed on as they were.
            std::set<SettingsPage> pages = unfolded.pages;
            if (open) pages.erase(page);
            else pages.insert(page);
            unfolded.set(pages);
        };
        std::vector<View> parts{
            stickerButton(
                "settings.fold." + std::to_string(static_cast<int>(page)),
                open ? ButtonLabel{"fewer options", "chevron.up"} : ButtonLabel{foldedText(count), "chevron.down"},
                toggle, compactSecondary, {},
                {.hint = open ? "Hides the rest of this page's settings" : "Shows the rest of this page's settings",
                 .expanded = open})
                .fixedSize()};
        // The rest of the page comes down into place and fades in; it leaves
        // the same way (a plain fade with Reduce Motion).
        const Transition fold = env[reduceMotionKey] ? Transition::opacity()
                                                     : Transition::offset(0, 8).combined(Transition::opacity());
        // The transition view stays in the tree with an empty view while the fold is closed, which
        // gives the content something to leave from and come back into. Its id includes the page,
        // so folds of different pages are kept apart.
        parts.push_back(TransitionView(
            "settings.fold.content." + std::to_string(static_cast<int>(page)),
            open ? View(VStack(VStackSpec{.alignment = HAlign::leading, .spacing = 24}, content)) : View(), fold,
            Animation::spring({0.3, 0.86})));
        return View(VStack(VStackSpec{.alignment = HAlign::leading, .spacing = 24}, std::move(parts)));
    });
}

// --- Text fields ------------------------------------------------------------

View outlinedField(const View& field) {
    const ViewShape shape = ViewShape::roundedRectangle(8);
    // The border is drawn over the field but takes no clicks, so they still reach the text beneath
    // it.
    return field.padding(edgesHorizontal, 12)
        .frame(FrameSpec{.height = 30})
        .background(ShapeView(shape, ShapeStyle(Role::field())))
        .overlay(StrokeView(shape, ShapeStyle(Role::line()), StrokeStyle{.width = 2}, true).allowsHitTesting(false));
}

View darkPlaceholder(const View& field, const std::string& text, bool shown, Alignment alignment,
                     std::optional<FontWeight> weight) {
    // The look is read from the environment while drawing. Outside the dark look, or once there is
    // text, the overlay is empty and the field's own placeholder does the work.
    View overlay = EnvironmentReader([text, shown, weight](const Environment& env) -> View {
        if (!shown || env[colorSchemeKey] != ColorScheme::dark) return View();
        // Drawn for the eye only: the field's own label names it.
        return accessibilityElement(
            lineLimit(typeStyle(Text(text), TypeToken::body, weight).foregroundColor(Role::textMuted()), 1)
                .allowsHitTesting(false),
            AccessibleChildren::ignore);
    });
    return field.overlay(overlay, alignment);
}

View textField(const TextFieldSpec& details) {
    return EnvironmentReader([details](const Environment& env) {
        SettingsUi* ui = uiOf(env);
        // The text comes from the window and not from the spec, so it survives a rebuild of the
        // page. Without a window the field is drawn empty with its placeholder.
        const std::string value = ui ? ui->text(details.id) : std::string();
        // In the dark look the field's own placeholder gives way to darkPlaceholder.
        const bool dark = env[colorSchemeKey] == ColorScheme::dark;
        // The label falls back to the placeholder from the spec, so the field keeps its spoken
        // name even when the drawn placeholder is left blank.
        View field = platform::TextField(platform::TextFieldSpec{
            .id = details.id,
            .text = value,
            .changed =
                [ui, details](const std::string& text) {
                    // The window's copy is updated before the caller's callback runs, so a
                    // callback that asks the window for this field's text gets the new one.
                    if (!ui) return;
                    ui->setText(details.id, text);
                    if (details.changed) details.changed(text);
                },
            .placeholder = dark ? std::string() : details.placeholder,
            .submitted = details.submitted,
            .alignment = details.trailing ? TextAlignment::trailing : TextAlignment::leading,
            .placeholderColor = Role::textMuted(),
            .label = details.label.empty() ? details.placeholder : details.label,
        });
        // Follows the same flag as the text alignment above, so the drawn placeholder sits on the
        // side where typing begins.
        const Alignment align = details.trailing ? Alignment::trailing() : Alignment::leading();
        View styled = typeStyle(field, TypeToken::body, details.weight).frame(FlexFrameSpec{.maxWidth = unbounded});
        return outlinedField(darkPlaceholder(styled, details.placeholder, value.empty(), align, details.weight));
    });
}

}  // namespace plumi::settingsui
