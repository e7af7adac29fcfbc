/*
 * Builds three parts of the token sheet as still samples: the controls, their states, and a break
 * screen panel. Small local helpers make the repeated pieces, so the rows share one look, and
 * sizes are mostly set by the order of padding, frame and background. The switches and segments
 * read and write the sheet's shared State, while the buttons, menu and slider have handlers that
 * do nothing. Element ids are constants under "sheet.", so they must stay distinct across the
 * three parts.
 */
#include <limits>

#include "Platform/View/Views.hpp"
#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "Tamboro/Tools/TokenSheet/TokenSheet.hpp"
#include "Tamboro/Tools/TokenSheet/TokenSheetParts.hpp"
#include "Tamboro/UI/BreakScreen/CelebrationPieces.hpp"
#include "Tamboro/UI/BreakScreen/CountdownRing.hpp"
#include "Tamboro/UI/Design/PageGround.hpp"
#include "Tamboro/UI/Design/RevealDots.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/Segments.hpp"
#include "Tamboro/UI/Design/StatLine.hpp"
#include "Tamboro/UI/Design/Sticker.hpp"
#include "Tamboro/UI/Design/StickerBackground.hpp"
#include "Tamboro/UI/Design/StickerButton.hpp"
#include "Tamboro/UI/Design/StickerSlider.hpp"
#include "Tamboro/UI/Design/StickerSplitButton.hpp"
#include "Tamboro/UI/Design/StickerSwitch.hpp"
#include "Tamboro/UI/Design/TimeChip.hpp"
#include "Tamboro/UI/Welcome/CheckBadge.hpp"

namespace plumi {

using namespace platform;

namespace {

using Kind = StickerButtonStyle::Kind;
using ButtonSize = StickerButtonStyle::Size;

// Puts "sheet." before the id, so "gear" becomes "sheet.gear", and gives the button an empty
// action. onDark is false for the break screen's two buttons as well; there the whole row is
// wrapped in darkRoles instead.
View button(const std::string& id, ButtonLabel label, Kind kind, ButtonSize size, bool iconOnly = false) {
    return stickerButton(
        "sheet." + id, std::move(label), [] {},
        StickerButtonStyle{.kind = kind, .size = size, .onDark = false, .iconOnly = iconOnly});
}

// The pending or done mark: a 24-point disc with its outline and symbol.
View mark(bool done) {
    // One shape serves both the fill and the outline, so they share an edge. A pending mark gets a
    // thinner dashed line, 3 points drawn and 2.5 left open; a done one gets a solid 2-point line.
    const ViewShape circle = ViewShape::circle();
    const StrokeStyle outline = done ? StrokeStyle{.width = 2} : StrokeStyle{.width = 1.5, .dashes = {3, 2.5}};
    const View stack =
        ZStack({ShapeView(circle, done ? Role::go() : Role::field()),
                StrokeView(circle, done ? Role::onPop() : Role::line(), outline, true),
                SymbolView(done ? "checkmark" : "eye", 11).foregroundColor(done ? Role::onPop() : Role::textMuted())})
            .frame(FrameSpec{24, 24});
    // In the square 24 by 24 frame a capsule with circular corners is a circle, so the keyline
    // follows the disc. The two ids let both marks stand side by side in states().
    return keyline(stack, Shape::capsule(CornerStyle::circular), done)
        .id(done ? "sheet.mark.done" : "sheet.mark.pending");
}

// Gives the content a fixed height of 28 and leaves its width free, so the captions of
// neighbouring samples start at the same level although their contents differ in height. The id
// goes on the caption text, not on the whole sample, and is left off when captionId is empty.
View stateSample(const std::string& caption, const View& content, const std::string& captionId = {}) {
    View text = muted(Text(caption), TypeToken::caption);
    if (!captionId.empty()) text = text.id(captionId);
    return VStack(VStackSpec{HAlign::leading, 8.0}, {content.frame(FrameSpec{std::nullopt, 28}), text});
}

// Built from constants alone, so the sample depends on no real day.
PlumiDay sampleDay() { return PlumiDay("sheet", PlumiBase::hojicha, PlumiTraits::seeded("sheet"), 3, 0, 3); }

// The order matters: padding and height come before the background, so the capsule fills the
// padded box and not just the text. With sides 8 and height 22, "sat 3" gets a capsule 16 points
// wider than its text and 22 high. The closing fixedSize keeps a narrow row from squeezing it.
View pill(const std::string& text, TypeToken token, std::optional<FontWeight> weight, double sides, double height) {
    return typeStyle(Text(text), token, weight)
        .foregroundColor(Role::onSelected())
        .padding(edgesHorizontal, sides)
        .frame(FrameSpec{std::nullopt, height})
        .background(ShapeView(ViewShape(Theme::capsule()), Role::selected()))
        .fixedSize();
}

}  // namespace

View TokenSheet::controls() const {
    const View row1 = HStack(HStackSpec{VAlign::center, 8.0},
                             {button("primary", {"primary", ""}, Kind::primary, ButtonSize::regular),
                              button("secondary", {"secondary", ""}, Kind::secondary, ButtonSize::regular),
                              button("chip", {"chip", "hand.wave.fill"}, Kind::chip, ButtonSize::regular),
                              button("quiet", {"quiet", ""}, Kind::quiet, ButtonSize::regular),
                              button("gear", {"", "gearshape.fill"}, Kind::secondary, ButtonSize::regular, true)});
    // The menu's own chevron is its only arrow.
    const StickerButtonStyle compact{.kind = Kind::secondary, .size = ButtonSize::compact};
    const View menuLabel = HStack(HStackSpec{VAlign::center, 8.0},
                                  {Text("30 min"), SymbolView("chevron.down", rawValue(IconSize::small))});
    // The style is applied by hand through compact.body, since the label is a view of its own
    // rather than a ButtonLabel. Both captures are copies because the builder can run after
    // controls() has returned.
    const View menu = Button(
                          "sheet.menu", [] {},
                          [compact, menuLabel](const ControlState& state) {
                              // The style's body needs the environment as well as the control
                              // state, so it is built inside the reader, with the state copied in.
                              return EnvironmentReader([compact, menuLabel, state](const Environment& env) {
                                  return compact.body(typeStyle(menuLabel, compact.metrics().token, FontWeight::bold),
                                                      state, env);
                              });
                          })
                          .fixedSize();
    // The sizes in these titles are plain text, not read from the style's metrics, so a change of
    // metrics must be repeated here.
    const View row2 = HStack(HStackSpec{VAlign::center, 8.0},
                             {button("compact", {"compact 24", ""}, Kind::secondary, ButtonSize::compact),
                              button("regular", {"regular 30", ""}, Kind::secondary, ButtonSize::regular),
                              button("large", {"large 40", ""}, Kind::secondary, ButtonSize::large), menu,
                              StickerSplitButton{.id = "sheet.split",
                                                 .title = "split",
                                                 .choicesLabel = "Other choices",
                                                 .action = [] {},
                                                 .showChoices = [] {},
                                                 .style = StickerButtonStyle{}}
                                  .view()});
    // The handlers hold their own shared_ptr rather than `this`, so State outlives the sheet for
    // as long as a handler does. Writing through it works in this const method because only the
    // pointer is const.
    const auto state = this->state;
    // Current values are read while the row is built. The segment starts at 1, which the label
    // function turns into "medium"; a value other than 0 or 1 reads "large". The slider starts at
    // 0.6 and its handler stores nothing.
    const View row3 = HStack(
        HStackSpec{VAlign::center, 12.0},
        {stickerSwitch("sheet.on", state->on, [state](bool v) { state->on = v; }),
         stickerSwitch("sheet.off", state->off, [state](bool v) { state->off = v; }),
         Segments<int>{
             .id = "sheet.segments",
             .options = {0, 1, 2},
             .value = state->segment,
             .onSelect = [state](const int& v) { state->segment = v; },
             .size = ButtonSize::compact,
             .label = [](const int& v) { return std::string(v == 0   ? "small"
                                                            : v == 1 ? "medium"
                                                                     : "large"); }}
             .view(),
         stickerSlider("sheet.slider", 0.6, 0, 1, [](double) {}).frame(FrameSpec{120, std::nullopt})});
    return VStack(VStackSpec{HAlign::leading, 12.0}, {row1, row2, row3});
}

View TokenSheet::states(ColorScheme scheme) const {
    // Framed at 28, the height stateSample gives its content, before the background is added, so
    // the card fills that height.
    const View badge =
        CheckBadge{true}
            .body()
            .padding(edgesHorizontal, 8)
            .frame(FrameSpec{std::nullopt, 28})
            .background(StickerBackground{
                .fill = Role::card(), .radius = 8, .lift = 3, .line = 3, .ink = Role::line(), .shadow = Role::shadow()}
                            .view());
    // The scheme affects just the selected sample's caption, which is why that caption alone
    // carries an id.
    return HStack(
        HStackSpec{VAlign::center, 24.0},
        {stateSample("pending → done", HStack(HStackSpec{VAlign::center, 8.0}, {mark(false), mark(true)})),
         stateSample("revealed", RevealDots{.day = sampleDay(), .showsNext = false, .onDark = false}.view()),
         stateSample(
             selectedCaption(scheme),
             HStack(HStackSpec{VAlign::center, 8.0}, {pill("sat 3", TypeToken::label, std::nullopt, 8, 22), badge}),
             selectedCaptionId),
         stateSample("tag · streak · time",
                     HStack(HStackSpec{VAlign::center, 8.0},
                            {StickerTag{.text = "kinako",
                                        .fill = Role::time(),
                                        .ink = Role::onPop(),
                                        .outline = Role::onPop(),
                                        .tilt = 0,
                                        .onDark = false,
                                        .raised = false,
                                        .keyline = true}
                                 .view(),
                             StreakChip{.days = 5, .lit = true, .large = false}.view(), timeChip("0:59")})),
         stateSample("numbers in a line",
                     StatLine{.stats = {{"3", "breaks"}, {"2 min", "rested"}}, .token = TypeToken::callout}.view())});
}

View TokenSheet::breakScreen() const {
    // Shared by the ground's clip and the outline below, so the two corners cannot drift apart.
    const ViewShape corner = ViewShape::roundedRectangle(16);
    const View words = VStack(VStackSpec{HAlign::leading, 4.0},
                              {typeStyle(Text("Look far away"), TypeToken::title).foregroundColor(Role::text()),
                               muted(Text("Sentences in text muted."), TypeToken::body)})
                           .fixedSize();
    // The trailing Spacer takes the width left over, which keeps the samples at the leading edge
    // and lets the ground stretch across the panel.
    const View row = HStack(
        HStackSpec{VAlign::center, 24.0},
        {words, button("end", {"end break", ""}, Kind::primary, ButtonSize::large).fixedSize(),
         button("snooze", {"snooze 1 min", ""}, Kind::secondary, ButtonSize::large).fixedSize(),
         StickerTag{.text = "new · cheeks",
                    .fill = Role::plumi(),
                    .ink = Role::onPop(),
                    .outline = Role::onPop(),
                    .tilt = -2,
                    .onDark = true,
                    .raised = false,
                    .keyline = true}
             .view(),
         StickerTag{.text = "new · paws · shy",
                    .fill = Role::personality(),
                    .ink = Role::onPop(),
                    .outline = Role::onPop(),
                    .tilt = 0,
                    .onDark = true,
                    .raised = false,
                    .keyline = true}
             .view(),
         pill("Esc once more to skip", TypeToken::body, FontWeight::bold, 16, 32),
         CountdownRing{.progress = 0.35, .label = "0:29"}.view().frame(FrameSpec{104, 104}), Spacer()});
    // Padding comes before the background, so the ground reaches 24 points beyond the row on each
    // side.
    const View dark = darkRoles(row.padding(24).background(pageGround().clipShape(corner)));
    // The outline is laid over the result of darkRoles, so it is not among the views given the
    // dark roles. The id comes last and names the whole panel, outline included.
    return dark.overlay(StrokeView(corner, Role::line(), StrokeStyle{.width = 2}, true)).id(breakScreenId);
}

}  // namespace plumi
