/*
 * Builds what appears over and under the mascot after a break: a row with a trait sticker and a
 * streak chip, then a title, reveal dots and a button. The row reads the day and streak from the
 * model, turns the day into text and a surface, and passes them to the sticker and chip for
 * drawing. Row and words both express motion as a pose over a progress p, 0 hidden and 1 in place,
 * handed to platform::animated when a motion key is set. The borrowed model pointer may be null,
 * which leaves both without content.
 */
#include "Tamboro/UI/BreakScreen/CelebrationPieces.hpp"

#include <algorithm>
#include <cstdio>

#include "Platform/View/Accessibility.hpp"
#include "Platform/View/Controls.hpp"
#include "Platform/View/Dynamic.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/View/Leaves.hpp"
#include "Platform/View/Stacks.hpp"
#include "PlumiCore/Mascot/PlumiPersonality.hpp"
#include "Tamboro/App/BreakModel.hpp"
#include "Tamboro/Plumi/RevealCopy.hpp"
#include "Tamboro/UI/Design/RevealDots.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/StickerBackground.hpp"
#include "Tamboro/UI/Design/StickerButton.hpp"
#include "Tamboro/UI/Design/TextModifiers.hpp"
#include "Tamboro/UI/Design/Theme.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"

namespace plumi {

using platform::View;

namespace {

// Changes only ASCII A to Z, whatever the locale; other bytes, including those of UTF-8 sequences,
// pass through untouched.
std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Makes a hyphenated raw value readable on a sticker: "a-b" becomes "a b".
std::string spaced(std::string_view raw) {
    std::string out(raw);
    for (char& c : out)
        if (c == '-') c = ' ';
    return out;
}

View oneLine(const View& view) { return lineLimit(view, 1).fixedSize(); }

}  // namespace

View StickerTag::view() const {
    StickerBackground back;
    back.fill = fill;
    back.radius = 8;
    back.line = 2;
    back.ink = outline;
    back.dieCut = 0;
    back.capsule = false;
    back.keyline = keyline;
    if (onDark) {
        // Tested before raised, so a tag with both flags set gets a darkened shade of its own fill
        // as its shadow, not the ink colour.
        back.lift = 3;
        back.shadow = fill.mixed(platform::Color::black(), 0.4);
    } else if (raised) {
        back.lift = 3;
        back.shadow = platform::ViewColor(Theme::ink());
    } else {
        back.lift = 0;
        back.shadow = Role::shadow();
    }
    return oneLine(typeStyle(platform::Text(text), TypeToken::label))
        .foregroundColor(ink)
        .padding(platform::edgesHorizontal, 12)
        .frame(platform::FrameSpec{std::nullopt, 28})
        .background(back.view())
        .rotationEffect(tilt);
}

// For 5 days this gives "5-day streak" when large and "5" when small.
std::string StreakChip::countText() const {
    return large ? std::to_string(days) + "-day streak" : std::to_string(days);
}

// While unlit, the count leaves today out, so 4 days reads as 4 in a row with one break today
// making it 5.
std::string StreakChip::helpText() const {
    if (lit)
        return std::to_string(days) +
               " days in a row with a break. A few days off won't end it, but skipping every break in a day will.";
    return std::to_string(days) + " days in a row with a break. One break today makes it " + std::to_string(days + 1) +
           ".";
}

// Spells out "-day streak" at either size, since the small chip shows a bare number that means
// little when read aloud.
std::string StreakChip::accessibilityLabel() const {
    if (lit) return std::to_string(days) + "-day streak";
    return std::to_string(days) + "-day streak. One break today makes it " + std::to_string(days + 1) + ".";
}

View StreakChip::view() const {
    const FontWeight heavy = FontWeight::heavy;
    View flame = platform::SymbolView("flame.fill", large ? 13 : 11);
    View count = oneLine(typeStyle(platform::Text(countText()), large ? TypeToken::label : TypeToken::callout, heavy));
    StickerBackground back;
    back.fill = fill(lit ? Surface::live : Surface::card);
    back.radius = 16;
    back.lift = large ? 3 : 0;
    back.line = 1.5;
    back.ink = lit ? Role::onPop() : Role::line();
    back.shadow = Role::live().mixed(platform::Color::black(), 0.4);
    back.dieCut = 0;
    back.capsule = true;
    back.keyline = lit;
    const View chip = View(platform::HStack(platform::HStackSpec{.spacing = 4.0}, {flame, count}))
                          .fixedSize()
                          .foregroundColor(lit ? Role::onPop() : Role::textMuted())
                          .padding(platform::edgesHorizontal, large ? 12 : 8)
                          .frame(platform::FrameSpec{std::nullopt, large ? 28.0 : 20.0})
                          .background(back.view());
    // A control that only shows its help on hover: no tap, no focus.
    const View helped = platform::Control(helpId, platform::ControlActions{.help = helpText()},
                                          [chip](const platform::ControlState&) { return chip; });
    return platform::accessibleAs(helped, {.role = platform::AccessibleRole::text, .label = accessibilityLabel()});
}

std::optional<RevealSticker> RevealTag::sticker(const PlumiDay& day, bool grew) {
    if (!grew) return std::nullopt;
    // The number of revealed steps doubles as the raw value of the newest step. A count that
    // matches no step, such as 0, gives no sticker.
    const auto step = revealStepFromRawValue(static_cast<int>(day.revealed()));
    if (!step) return std::nullopt;
    const std::string prefix = "new \u00B7 ";
    const PlumiTraits& t = day.traits;
    switch (*step) {
        case RevealStep::eyes: return RevealSticker{prefix + "eyes", Surface::plumi};
        case RevealStep::expression: return RevealSticker{prefix + "expression", Surface::plumi};
        case RevealStep::arms:
            return RevealSticker{prefix + "paws \u00B7 " + lowered(name(t.personality)), Surface::personality};
        case RevealStep::cheeks:
            // Any cheeks value other than freckles is worded as "blush", so a new kind of cheeks
            // needs its own wording here.
            return RevealSticker{prefix + (t.cheeks == PlumiTraits::Cheeks::freckles ? "freckles" : "blush"),
                                 Surface::plumi};
        case RevealStep::accessory: return RevealSticker{prefix + spaced(rawValue(t.accessory)), Surface::plumi};
        case RevealStep::keepsake:
            return RevealSticker{prefix + std::string(rawValue(t.keepsake)), Surface::personality};
    }
    // Reached only if the step holds a value that none of the cases names.
    return std::nullopt;
}

View RevealTag::view() const {
    std::vector<View> items;
    if (model) {
        if (auto s = sticker(model->today(), grew)) {
            // The values follow the field order of StickerTag: tilt -2 (counterclockwise), onDark
            // true, raised false, keyline true. Reordering those fields would silently swap the
            // flags.
            StickerTag tag{s->text, fill(s->fill), Role::onPop(), Role::onPop(), -2, true, false, true};
            items.push_back(tag.view().id("reveal.sticker"));
        }
        const std::int64_t streak = model->streak();
        // A streak of 0 or 1 gets no chip. With no sticker either, the row is still built, just
        // empty.
        if (streak >= 2)
            items.push_back(StreakChip{.days = streak, .lit = true, .large = true}.view().id("reveal.streak"));
    }
    View row = View(platform::HStack(platform::HStackSpec{.spacing = 12.0}, std::move(items))).id("reveal.tag");
    // Lands from half its size and 12 points low; a spring may overshoot
    // the size, never the opacity.
    const auto pose = [row](double p) {
        // At p 0.5 the row has scale 0.75, sits 6 points low and is half opaque. At an overshoot
        // of 1.1 it has scale 1.05 and sits 1.2 points high, with opacity held at 1.
        return row.scaleEffect(0.5 + 0.5 * p).offset(0, 12 * (1 - p)).opacity(std::clamp(p, 0.0, 1.0));
    };
    const double target = landed ? 1 : 0;
    if (motionKey.empty()) return pose(target);
    return platform::animated<double>(motionKey, target, animation, pose);
}

View RevealWords::view() const {
    // Must come before the model is dereferenced below; without a model there is nothing to show.
    if (!model) return View();
    const PlumiDay& today = model->today();
    View titles =
        platform::VStack(
            platform::VStackSpec{.alignment = platform::HAlign::center, .spacing = 8.0},
            {typeStyle(platform::Text(title()), TypeToken::breakTitle).foregroundColor(Role::text()),
             typeStyle(platform::Text(revealDetail(today)), TypeToken::lead).foregroundColor(Role::textMuted())})
            .multilineTextAlignment(platform::TextAlignment::center)
            .padding(platform::edgeTop, 40);
    // The button's action captures this copy of the pointer rather than the struct, so it does not
    // depend on this RevealWords value still existing when pressed. The model itself must outlive
    // the button.
    BreakModel* m = model;
    View dots = RevealDots{.day = today, .showsNext = false, .onDark = true}.view().padding(platform::edgeTop, 24);
    View button = stickerButton(
                      "break.backToWork", ButtonLabel{"Back to work", ""}, [m] { m->closeBreakScreen(); },
                      StickerButtonStyle{.kind = StickerButtonStyle::Kind::primary,
                                         .size = StickerButtonStyle::Size::large})
                      .padding(platform::edgeTop, 32);
    View stack = platform::VStack(platform::VStackSpec{.alignment = platform::HAlign::center, .spacing = 0.0},
                                  {titles, dots, button});
    // Rises 8 points into place as it fades in; pressable and read only
    // once shown.
    if (!shown)
        stack = platform::accessibilityElement(stack.allowsHitTesting(false), platform::AccessibleChildren::ignore);
    // Without a key the stack jumps between its two end poses, and it carries the id only while
    // shown. With a key it has the id throughout, so it keeps one identity during the motion.
    if (motionKey.empty()) return shown ? stack.id("reveal.words") : stack.offset(0, 8).opacity(0);
    stack = stack.id("reveal.words");
    // Hit testing and accessibility were already settled by shown, not by p: the button works from
    // the start of the fade in and stops working at the start of the fade out.
    return platform::animated<double>(motionKey, shown ? 1.0 : 0.0, animation, [stack](double p) {
        return stack.offset(0, 8 * (1 - p)).opacity(std::clamp(p, 0.0, 1.0));
    });
}

}  // namespace plumi
