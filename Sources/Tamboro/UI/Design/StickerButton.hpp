#pragma once

#include <functional>
#include <string>

#include "Platform/View/Input.hpp"
#include "Platform/View/View.hpp"
#include "Platform/View/ViewColor.hpp"
#include "Tamboro/UI/Design/Surface.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"

namespace plumi {

// The sticker look of push buttons: a flat card with an ink outline and a
// hard shadow block that rises under the pointer and is pressed flat into
// its shadow on click. Titles show in lower case.
struct StickerButtonStyle {
    enum class Kind { primary, secondary, chip, quiet, link };
    enum class Size { compact, regular, large };

    Kind kind = Kind::primary;
    Size size = Size::regular;
    bool onDark = false;    // on a night surface (the break screen)
    bool iconOnly = false;  // a lone icon: no side padding, at least square

    struct Metrics {
        double height = 0;
        double sidePadding = 0;
        TypeToken token = TypeToken::callout;  // set bold
        IconSize icon = IconSize::regular;
        double cornerRadius = 0;
    };
    Metrics metrics() const;

    // The lift the card shows: 0 when disabled or pressed.
    double currentLift(bool pressed, bool hovering, bool enabled) const;
    // How far a pressed primary face moves right and down: the lift it
    // showed before; 0 otherwise.
    double faceOffset(bool pressed, bool hovering) const;
    // Of the whole button.
    double opacity(bool pressed, bool enabled) const;
    // Quiet and link buttons show their card only while hovered and enabled.
    bool showsCard(bool hovering, bool enabled) const;
    platform::ViewColor fill(bool hovering) const;
    platform::ViewColor foreground(bool hovering) const;
    platform::ViewColor ink() const;
    platform::ViewColor shadow(bool hovering) const;
    bool keyline() const;

    // What the button shows at `now` for a control state: hover eases in and
    // out over 0.14 s, a press drops the card at once and a release springs
    // back (or jumps, with Reduce Motion).
    struct Look {
        double hover = 0;        // 0 at rest ... 1 hovered
        double press = 0;        // 1 pressed ... 0 released (a spring may pass 0)
        double lift = 0;         // of the card
        double faceOffset = 0;   // right and down
        double opacity = 1;      // of the whole button
        double cardOpacity = 1;  // quiet and link cards fade in with hover
    };
    Look look(const platform::ControlState& state, Time now, bool reduceMotion) const;

    // The button for its label in a control state, drawn at the instant of
    // the environment.
    platform::View body(const platform::View& label, const platform::ControlState& state,
                        const platform::Environment& env) const;

    friend bool operator==(const StickerButtonStyle&, const StickerButtonStyle&) = default;
};

// What a button shows: a symbol, a title or both.
struct ButtonLabel {
    std::string title;
    std::string symbol;  // a symbol name ("gearshape.fill"); empty for none
};

// Icon and title in a row, 4 apart for small icons and 6 otherwise.
platform::View stickerLabel(const ButtonLabel& label, IconSize icon);

// A push button in the sticker style, with a hover help when `help` is set;
// `accessibility` says what the label and help do not (a name, a state).
platform::View stickerButton(std::string id, ButtonLabel label, std::function<void()> action,
                             StickerButtonStyle style = {}, std::string help = {},
                             platform::AccessibilityInfo accessibility = {});

// Hover's timing curve and the spring a released button comes back with.
inline constexpr double hoverSeconds = 0.14;

}  // namespace plumi
