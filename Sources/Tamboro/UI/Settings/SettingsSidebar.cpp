/*
 * Builds the left column of the settings window as a tree of views: the mascot tile with its
 * names, the list of pages, and a status block held at the bottom. A tap on a page row hands that
 * page's raw number to the select callback, and the window answers by building the column again
 * with the new tab. Nothing is kept here between builds: the selection comes in as a tab number,
 * the status is read from the model, and the mascot's memory sits in a shared PlumiViewState.
 * Button and timeline closures hold the model by reference, so it must outlive the views built
 * here.
 */
#include <cctype>
#include <cmath>
#include <optional>
#include <span>

#include "PlumiCore/Mascot/PlumiPersonality.hpp"
#include "PlumiCore/Mascot/RevealStep.hpp"
#include "Platform/View/Accessibility.hpp"
#include "Platform/View/Animation.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
#include "Tamboro/Plumi/PlumiPalette.hpp"
#include "Tamboro/Plumi/PlumiView.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/Sticker.hpp"
#include "Tamboro/UI/Design/StickerButton.hpp"
#include "Tamboro/UI/Design/TextModifiers.hpp"
#include "Tamboro/UI/Design/Theme.hpp"
#include "Tamboro/UI/MenuBar/AfterEachTick.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"
#include "Tamboro/UI/Settings/SettingsPageInfo.hpp"
#include "Tamboro/UI/Settings/SettingsSidebar.hpp"
#include "Tamboro/UI/Settings/SettingsWindow.hpp"

namespace plumi::settingsui {

using namespace platform;

namespace {

// Works on a copy, one byte at a time, so it suits plain ASCII words such as the personality names
// and not text with multi-byte letters.
std::string lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is required: a negative char passed to std::tolower is undefined
    // behavior.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The tile is 68 wide and high: a 60 mascot frame with 4 of padding on each side. The mascot state
// is passed on as a shared pointer, so a rebuilt row goes on with the same state instead of
// starting the mascot afresh.
View brandRow(SettingsModel& model, std::shared_ptr<PlumiViewState> mascot) {
    const PlumiDay& today = model.today();
    // The tile's ground depends on the day's body color: where that color clashes with the usual
    // one, the warm surface takes its place.
    const bool warm = Theme::clashesWithSoda(SoftPlumi::palette(today.base).body);
    PlumiViewInputs inputs{today, model.mood(), std::nullopt, true, std::nullopt, false};
    View tile = sticker(
        // Read as the day's creature, as it is wherever it shows.
        View(PlumiView(inputs, std::move(mascot))).frame(FrameSpec{.width = 60, .height = 60}).padding(4),
        warm ? Surface::plumiTileWarm : Surface::plumiTile, Radius::control, Lift::raised);
    std::vector<View> names{
        lineLimit(typeStyle(Text(model.life().name), TypeToken::title), 1),
        lineLimit(typeStyle(Text(std::string(name(today.base))), TypeToken::caption).foregroundColor(Role::textMuted()),
                  1)};
    // The personality stays out of the names until the day's reveal has reached the arms step, so
    // this row doesn't give it away early. The column therefore holds two or three lines.
    if (today.shows(RevealStep::arms)) {
        names.push_back(lineLimit(typeStyle(Text(lower(name(today.traits.personality))), TypeToken::caption)
                                      .foregroundColor(Role::textMuted()),
                                  1));
    }
    return HStack(HStackSpec{.alignment = VAlign::center, .spacing = 12},
                  {tile.id("settings.sidebar.plumi"),
                   VStack(VStackSpec{.alignment = HAlign::leading, .spacing = 2}, std::move(names))})
        .padding(EdgeInsets{40, 8, 24, 8});
}

// pageList multiplies these two to find the pill's place, so every row must be exactly this high
// and the stack must use exactly this spacing.
constexpr double rowHeight = 40;
constexpr double rowSpacing = 4;

// Builds one row as a control whose look is fixed by the selected flag passed in; the row keeps no
// selection of its own. The callback is taken by value because the tap closure outlives this call.
View pageRow(SettingsPage page, bool selected, std::function<void(int)> select) {
    const SettingsPageInfo& info = pageInfo(page);
    // The general page's icon uses the text and line colors where the other pages' icons use the
    // color meant for their accent fills.
    const bool general = page == SettingsPage::general;
    const ViewShape tileShape = ViewShape::roundedRectangle(8);
    View icon = SymbolView(info.symbol, rawValue(IconSize::small))
                    .foregroundColor(general ? Role::text() : Role::onPop())
                    .frame(FrameSpec{.width = 24, .height = 24})
                    .background(ShapeView(tileShape, ShapeStyle(fill(info.accent))))
                    .overlay(StrokeView(tileShape, ShapeStyle(general ? Role::line() : Role::onPop()),
                                        StrokeStyle{.width = 1.5}, true));
    // The keyline is asked for on unselected rows only; the selected row has the pill behind it.
    icon = keyline(icon, Shape::roundedRectangle(8), !selected);
    // The trailing Spacer stretches the row over the full width of the list, and equal minimum and
    // maximum heights pin it to rowHeight whatever the text needs.
    View label = HStack(HStackSpec{.alignment = VAlign::center, .spacing = 12},
                        {icon,
                         typeStyle(Text(info.title), TypeToken::body, FontWeight::bold)
                             .foregroundColor(selected ? Role::onSelected() : Role::text()),
                         Spacer()})
                     .padding(edgesHorizontal, 8)
                     .frame(FlexFrameSpec{.minHeight = rowHeight, .maxHeight = rowHeight});
    // The raw page number serves twice: it ends the control's id, which keeps ids distinct between
    // rows, and it is the value sent to select.
    const int raw = rawValue(page);
    // The label was built above and is returned as it is for every control state. The rectangular
    // content shape makes the empty part of the row, under the Spacer, take taps too. All rows
    // name the same arrow group, which ties them together as one list.
    return Control("settings.sidebar." + std::to_string(raw),
                   ControlActions{
                       .onTap = [select, raw] { select(raw); },
                       .accessibility = {.role = AccessibleRole::tab, .label = info.title, .selected = selected}},
                   [label](const ControlState&) { return label; })
        .contentShape(ViewShape::rectangle())
        .environment(arrowGroupKey, ArrowGroup{.id = "settings.sidebar", .presses = true});
}

// The rows with the selection pill behind the selected one: a change of
// page slides it from the old row to the new one on the navigation spring
// (at once with Reduce Motion).
View pageList(SettingsPage shown, std::function<void(int)> select) {
    std::vector<View> rows;
    // Stays 0 when the shown page isn't in the list: the pill then rests behind the first row
    // while no row is drawn as selected.
    double index = 0;
    for (std::size_t i = 0; i < allSettingsPages.size(); ++i) {
        const SettingsPage page = allSettingsPages[i];
        if (page == shown) index = static_cast<double>(i);
        rows.push_back(pageRow(page, page == shown, select));
    }
    // The reader is needed because Reduce Motion is known only from the environment the view is
    // drawn in. The index is captured by value, so each build carries its own target for the pill.
    View pill = EnvironmentReader([index](const Environment& env) {
        const std::optional<Animation> slide = env[reduceMotionKey] ? std::nullopt
                                                                    : std::optional(Animation::spring({0.3, 0.86}));
        // The fixed id lets the animation recognize the pill from one build to the next and start
        // from its last position. The value runs through fractions on the way: row 3 rests at 3 *
        // (40 + 4) = 132, and halfway between rows 2 and 3 the offset is 2.5 * 44 = 110.
        return animated<double>("settings.sidebar.pill", index, slide, [](const double& at) {
            return ShapeView(ViewShape::roundedRectangle(12), ShapeStyle(Role::selected()))
                .frame(FlexFrameSpec{.maxWidth = unbounded, .minHeight = rowHeight, .maxHeight = rowHeight})
                .id("settings.sidebar.pill")
                .offset(0, at * (rowHeight + rowSpacing));
        });
    });
    // The pill is a background aligned to the top, so its offset counts from the first row's upper
    // edge and it adds nothing to the list's size.
    return VStack(VStackSpec{.alignment = HAlign::leading, .spacing = rowSpacing}, std::move(rows))
        .background(pill, Alignment::top());
}

// Sets a text of two lines with its lines evened out: at the narrowest
// width that keeps it to the lines it takes at the width offered, so a short
// last word ("go" of "18:36 to go") never stands alone on the second line.
// The text as shown (with its line limit) comes first; the same text
// without the limit comes second, hidden, to tell a text that fits from one
// the limit cuts.
class EvenLines final : public CustomLayout {
public:
    // Expects exactly the two subviews in the order given above: the hidden one is measured to
    // pick the width, the shown one gives the size.
    Size sizeThatFits(ProposedSize proposal, std::span<const LayoutSubview> subviews) const override {
        return subviews[0].sizeThatFits(evened(proposal, subviews[1]));
    }
    void placeSubviews(const Rect& bounds, ProposedSize proposal,
                       std::span<const LayoutSubview> subviews) const override {
        // Computes the width the same way as sizeThatFits does, so the text breaks into lines just
        // as it was measured. Both copies get the same place and proposal.
        const ProposedSize evenly = evened(proposal, subviews[1]);
        for (const auto& s : subviews) s.place(bounds.origin(), UnitPoint::topLeading(), evenly);
    }

private:
    // Returns the proposal unchanged when there is nothing to even out, otherwise a narrower width
    // found by bisection on the unlimited text's height.
    static ProposedSize evened(ProposedSize proposal, const LayoutSubview& free) {
        // Without a finite width there is no starting point for the search.
        if (!proposal.width || !std::isfinite(*proposal.width)) return proposal;
        const double width = *proposal.width;
        // Unspecified width gives the height of the text set on one line, the unit for counting
        // lines below. With a line of 16, heights under 24 count as one line and heights over 40
        // as three or more; 32 goes on to the search.
        const double oneLine = free.sizeThatFits(ProposedSize::unspecified()).height;
        const double lines = free.sizeThatFits({width, std::nullopt}).height;
        // One line, or more than the limit holds: nothing to even out.
        if (lines < 1.5 * oneLine || lines > 2.5 * oneLine) return proposal;
        // Throughout the search, fits is a width that keeps the line count, and tooNarrow is the
        // lower bound, assumed at half the width without being measured. For a width of 180 the
        // search runs between 90 and 180: if 135 still gives two lines it becomes fits, and the
        // next try is 112.5.
        double fits = width, tooNarrow = width / 2;
        // Each step halves the gap, so 90 shrinks below 0.5 after 8 steps. The cap of 12 bounds
        // the work at very large widths, where the result is merely less tight.
        for (int step = 0; step < 12 && fits - tooNarrow > 0.5; ++step) {
            const double middle = (fits + tooNarrow) / 2;
            // The extra 0.5 absorbs rounding in measured heights and is far less than a line.
            if (free.sizeThatFits({middle, std::nullopt}).height <= lines + 0.5) fits = middle;
            else tooNarrow = middle;
        }
        // Rounded up, since rounding down could fall below the width that was found to fit and
        // push a word onto a third line.
        return {std::ceil(fits), proposal.height};
    }
};

}  // namespace

// The layout takes two copies of one text, so both come from the same lambda and can't differ in
// style.
View sidebarStatusLine(const std::string& line) {
    const auto text = [&line] { return typeStyle(Text(line), TypeToken::caption).foregroundColor(Role::textMuted()); };
    // The measuring copy is hidden from the eye and from accessibility; otherwise the line could
    // be read out twice.
    View measure = accessibilityElement(text().hidden(), AccessibleChildren::ignore);
    // The order matters: EvenLines takes the limited text first and the measuring copy second. The
    // vertical fixedSize lets the line have its full height instead of being squeezed by the
    // column.
    return LayoutView(std::make_shared<EvenLines>(), {lineLimit(text(), 2), measure}).fixedSize(false, true);
}

// Shows one of two blocks by the model's phase, the off card with its wake button or the running
// status line, and then the preview button in both cases.
View sidebarStatus(SettingsModel& model) {
    std::vector<View> parts;
    const StickerButtonStyle primary{StickerButtonStyle::Kind::primary, StickerButtonStyle::Size::regular, false,
                                     false};
    const StickerButtonStyle secondary{StickerButtonStyle::Kind::secondary, StickerButtonStyle::Size::regular, false,
                                       false};
    if (std::holds_alternative<phase::Stopped>(model.phase())) {
        View offCard = VStack(VStackSpec{.alignment = HAlign::leading, .spacing = 4},
                              {typeStyle(Text("Plumi is off"), TypeToken::label),
                               typeStyle(Text("No breaks or nudges until you wake Plumi up."), TypeToken::caption)
                                   .foregroundColor(Role::textMuted())
                                   .fixedSize(false, true)})
                           .padding(12)
                           .frame(FlexFrameSpec{.maxWidth = unbounded, .alignment = Alignment::leading()});
        // Read as one element that says both lines, not as two labels.
        parts.push_back(
            accessibilityElement(sticker(offCard, Surface::card, Radius::card, Lift::flat), AccessibleChildren::combine)
                .padding(edgeBottom, 4));
        parts.push_back(
            stickerButton(
                "settings.wake", ButtonLabel{"Wake Plumi up", "power"}, [&model] { model.toggleRunning(); }, primary)
                .fixedSize());
    } else {
        // The line counts down every second. It reads the model again by
        // itself just after each tick, so a tick draws only the line, not
        // the whole window; a line that takes another size lays the window
        // out again.
        parts.push_back(TimelineView(afterEachTick([&model] { return model.now() + model.nextTickDelay(); }),
                                     [&model](Time) { return sidebarStatusLine(model.statusLine()); })
                            .padding(edgeBottom, 4)
                            .id("settings.sidebar.status"));
    }
    // The clock is called inside the closure, so the preview starts from the moment of the press
    // and not from the moment the view was built.
    parts.push_back(stickerButton(
                        "settings.previewBreak", ButtonLabel{"Preview a break", "play.fill"},
                        [&model] { model.previewBreak(10, model.clock()()); }, secondary)
                        .fixedSize());
    return VStack(VStackSpec{.alignment = HAlign::leading, .spacing = 8}, std::move(parts));
}

// Takes the tab as a raw number and lets shownPage turn it into a page, the same conversion the
// window uses, so the sidebar and the page beside it agree.
View settingsSidebar(SettingsModel& model, int tab, std::function<void(int)> select,
                     std::shared_ptr<PlumiViewState> mascot) {
    const SettingsPage shown = shownPage(tab);
    std::vector<View> parts{brandRow(model, std::move(mascot))};
    parts.push_back(pageList(shown, std::move(select)));
    // Takes up the free height, which keeps the status block at the bottom however tall the window
    // is.
    parts.push_back(Spacer());
    parts.push_back(sidebarStatus(model).padding(EdgeInsets{0, 8, 24, 8}));
    // The width is pinned to sidebarWidth: 212 less 12 on each side leaves 188 for the page rows.
    // The background and the 2 wide trailing line come after the frame, so they cover the whole
    // column and not just its content.
    return VStack(VStackSpec{.alignment = HAlign::leading, .spacing = 4}, std::move(parts))
        .padding(edgesHorizontal, 12)
        .frame(FlexFrameSpec{.minWidth = SettingsWindow::sidebarWidth,
                             .maxWidth = SettingsWindow::sidebarWidth,
                             .maxHeight = unbounded,
                             .alignment = Alignment::top()})
        .background(Fill(ShapeStyle(Role::sidebar())))
        .overlay(ShapeView(ViewShape::rectangle(), ShapeStyle(Role::line()))
                     .frame(FlexFrameSpec{.minWidth = 2, .maxWidth = 2, .maxHeight = unbounded}),
                 Alignment::trailing())
        .id("settings.sidebar");
}

}  // namespace plumi::settingsui
