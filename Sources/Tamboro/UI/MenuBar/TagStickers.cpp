/*
 * Builds two small stickers as views, a tilted text tag and a streak chip, straight from the plain
 * fields of their structs. Each view() fills in a StickerBackground from those fields, styles the
 * text, then applies padding and a set height before laying the background behind it. The result
 * passes through withHelp, which adds the hover text. Nothing is kept between calls, so a changed
 * field shows once view() is called again.
 */
#include "Tamboro/UI/MenuBar/TagStickers.hpp"

#include "Platform/View/Controls.hpp"
#include "Platform/View/Views.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/StickerBackground.hpp"
#include "Tamboro/UI/Design/Surface.hpp"
#include "Tamboro/UI/Design/Theme.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"

namespace plumi::menubar {

using platform::View;

namespace {

// A hover help on a view that is no button: a control that does nothing.
View withHelp(const View& content, const std::string& id, const std::string& help) {
    // With no help the content goes back unwrapped, so no control exists and the id goes unused.
    // Otherwise the builder ignores the control's state, so hovering or pressing does not change
    // the look.
    if (help.empty()) return content;
    platform::ControlActions actions;
    actions.help = help;
    return platform::Control(id, actions, [content](const platform::ControlState&) { return content; });
}

}  // namespace

View StickerTag::view() const {
    StickerBackground back;
    back.fill = fill;
    back.radius = 8;
    back.line = 2;
    back.ink = outline;
    back.dieCut = 0;
    back.keyline = keyline;
    // onDark is tested first, so a tag with both flags set gets the darkened fill as its shadow,
    // not the theme's ink. With neither flag the tag lies flat.
    if (onDark) {
        back.lift = 3;
        back.shadow = fill.mixed(platform::Color::black(), 0.4);
    } else if (raised) {
        back.lift = 3;
        back.shadow = Theme::ink();
    } else {
        back.lift = 0;
        back.shadow = Role::shadow();
    }
    View label = typeStyle(platform::Text(text), TypeToken::label).foregroundColor(ink).fixedSize();
    View tag = label.padding(platform::edgesHorizontal, 12)
                   .frame(platform::FrameSpec{.height = 28})
                   .background(back.view())
                   .rotationEffect(tilt);
    // The id comes from the text, so two tags with the same text share one id.
    return withHelp(tag, "tag." + text, help);
}

// An unlit chip names the next count: with days at 4 it says that one break today makes it 5.
std::string StreakChip::help() const {
    if (lit)
        return std::to_string(days) +
               " days in a row with a break. A few days off won't end it, but skipping every break in a day will.";
    return std::to_string(days) + " days in a row with a break. One break today makes it " + std::to_string(days + 1) +
           ".";
}

// Spells out what the small chip leaves to its flame and bare number: 4 reads as "4-day streak".
std::string StreakChip::accessibilityLabel() const {
    if (lit) return std::to_string(days) + "-day streak";
    return std::to_string(days) + "-day streak. One break today makes it " + std::to_string(days + 1) + ".";
}

View StreakChip::view() const {
    const platform::ViewColor ink = lit ? Role::onPop() : Role::textMuted();
    View count = large ? typeStyle(platform::Text(std::to_string(days) + "-day streak"), TypeToken::label,
                                   FontWeight::heavy)
                       : typeStyle(platform::Text(std::to_string(days)), TypeToken::callout, FontWeight::heavy);
    View row = platform::HStack(platform::HStackSpec{.spacing = 4.0},
                                {platform::SymbolView("flame.fill", rawValue(large ? IconSize::regular : IconSize::small)),
                                 count})
                   .fixedSize()
                   .foregroundColor(ink);
    StickerBackground back;
    back.fill = fill(lit ? Surface::live : Surface::card);
    back.radius = 16;
    // The small chip lies flat; the large one is raised by 3.
    back.lift = large ? 3 : 0;
    back.line = 1.5;
    back.ink = lit ? Role::onPop() : Role::line();
    back.shadow = Role::live().mixed(platform::Color::black(), 0.4);
    back.dieCut = 0;
    back.capsule = true;
    back.keyline = lit;
    View chip = row.padding(platform::edgesHorizontal, large ? 12 : 8)
                    .frame(platform::FrameSpec{.height = large ? 28.0 : 20.0})
                    .background(back.view());
    return withHelp(chip, "streak", help());
}

}  // namespace plumi::menubar
