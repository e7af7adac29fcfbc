/*
 * Decides how a sticker button looks in each state and assembles it as a control. The style's
 * small methods give the settled values for rest, hover and press; look() eases between them with
 * the hover and press progress at the frame's time, and body() turns the result into a view.
 * stickerButton makes the label once and runs body() again for each control state, with the
 * environment read where the button lands.
 */
#include "Tamboro/UI/Design/StickerButton.hpp"

#include "Platform/View/Controls.hpp"
#include "Platform/View/Dynamic.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/View/Leaves.hpp"
#include "Platform/View/Stacks.hpp"
#include "Tamboro/UI/Design/ControlMotion.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/StickerBackground.hpp"
#include "Tamboro/UI/Design/TextModifiers.hpp"
#include "Tamboro/UI/Design/Theme.hpp"

namespace plumi {

using platform::View;
using platform::ViewColor;
using Kind = StickerButtonStyle::Kind;
using Size = StickerButtonStyle::Size;

namespace {

// The kinds without a card at rest: theirs fades in with the hover, and a press dims them instead
// of moving them.
bool isPlain(Kind kind) { return kind == Kind::quiet || kind == Kind::link; }

// Colours part of the way between two states, for the eased hover.
ViewColor between(const ViewColor& from, const ViewColor& to, double f) {
    // Progress outside 0 to 1 gives the nearer end, and the ends return their colour unmixed.
    if (f <= 0) return from;
    if (f >= 1) return to;
    return from.mixed(to, f);
}

}  // namespace

StickerButtonStyle::Metrics StickerButtonStyle::metrics() const {
    Metrics m;
    switch (size) {
        case Size::compact: m = {24, 10, TypeToken::caption, IconSize::small, 8}; break;
        case Size::regular: m = {30, 12, TypeToken::callout, IconSize::regular, 8}; break;
        // Only the large size gives a bigger icon on a dark ground.
        case Size::large: m = {40, 18, TypeToken::body, onDark ? IconSize::huge : IconSize::large, 12}; break;
    }
    // Works with the minimum width in body(): an icon-only regular button has no side padding and
    // is at least 30 wide by 30 high.
    if (iconOnly) m.sidePadding = 0;
    return m;
}

// The shadow's length once a motion has settled. A press or a disabled control flattens the
// button, whatever its kind. On a dark ground secondary buttons and chips do not rise.
double StickerButtonStyle::currentLift(bool pressed, bool hovering, bool enabled) const {
    if (!enabled || pressed) return 0;
    switch (kind) {
        case Kind::primary: return hovering ? 5 : 3;
        case Kind::secondary:
        case Kind::chip: return hovering && !onDark ? 3 : 0;
        case Kind::quiet:
        case Kind::link: return 0;
    }
    return 0;
}

// Equals the lift the press takes away, 3 or 5, so the face lands where its shadow was.
double StickerButtonStyle::faceOffset(bool pressed, bool hovering) const {
    if (!pressed || kind != Kind::primary) return 0;
    return hovering ? 5 : 3;
}

double StickerButtonStyle::opacity(bool pressed, bool enabled) const {
    if (!enabled) return 0.4;
    if (isPlain(kind) && pressed) return 0.6;
    return 1;
}

bool StickerButtonStyle::showsCard(bool hovering, bool enabled) const {
    if (isPlain(kind)) return hovering && enabled;
    return true;
}

// Hover changes the fill only on a dark ground, and not for primary buttons or chips. Quiet and
// link have a fill too, for the card they show under the pointer.
ViewColor StickerButtonStyle::fill(bool hovering) const {
    switch (kind) {
        case Kind::primary: return Role::go();
        case Kind::chip: return Role::plumi();
        case Kind::secondary:
        case Kind::quiet:
        case Kind::link:
            if (!onDark) return Role::card();
            return hovering ? Theme::nightRaised().mixed(platform::Color::white(), 0.08) : Theme::nightRaised();
    }
    return Role::card();
}

ViewColor StickerButtonStyle::foreground(bool hovering) const {
    switch (kind) {
        case Kind::primary:
        case Kind::chip: return Role::onPop();
        case Kind::secondary:
        case Kind::link: return onDark ? ViewColor(Theme::nightText()) : Role::text();
        case Kind::quiet:
            if (onDark) return hovering ? Theme::nightText() : Theme::nightMuted();
            return hovering ? Role::text() : Role::textMuted();
    }
    return Role::text();
}

ViewColor StickerButtonStyle::ink() const {
    if (kind == Kind::primary || kind == Kind::chip) return Role::onPop();
    return onDark ? ViewColor(Theme::nightLine()) : Role::line();
}

// On a dark ground the shadow comes from the fill, so it lightens along with the fill on hover.
ViewColor StickerButtonStyle::shadow(bool hovering) const {
    if (onDark) return fill(hovering).mixed(platform::Color::black(), 0.4);
    return Role::shadow();
}

bool StickerButtonStyle::keyline() const { return kind == Kind::primary || kind == Kind::chip; }

// The eased form of the settled methods above. At progress 0 and 1 it has to meet their values,
// such as opacity 0.6 for a fully pressed plain button, so a change to one side belongs in the
// other too.
StickerButtonStyle::Look StickerButtonStyle::look(const platform::ControlState& state, Time now,
                                                  bool reduceMotion) const {
    Look l;
    const bool enabled = state.enabled;
    l.hover = ControlMotion::hoverProgress(state.hovered, state.hoverChanged, now);
    l.press = ControlMotion::pressProgress(state.pressed, state.pressChanged, now, reduceMotion);
    // The lift of the released button, eased between rest and hover; a
    // press takes it down to 0 and moves a primary face into the shadow.
    const double restLift = currentLift(false, false, enabled);
    // A disabled button gets 0 from both calls, so it stays flat however far the hover has come.
    const double hoverLift = currentLift(false, true, enabled);
    const double lift = restLift + (hoverLift - restLift) * l.hover;
    // For a primary button half hovered and a quarter pressed, the lift is 3 + 2 * 0.5 = 4, of
    // which 3 remains and 1 becomes face offset. The two add up to 4 throughout the press, which
    // keeps the shadow still while the face sinks.
    l.lift = lift * (1 - l.press);
    l.faceOffset = kind == Kind::primary && enabled ? lift * l.press : 0;
    l.opacity = !enabled ? 0.4 : (isPlain(kind) ? 1 - 0.4 * l.press : 1);
    l.cardOpacity = isPlain(kind) ? (enabled ? l.hover : 0) : 1;
    return l;
}

// The order of the steps matters: the height is fixed before the card goes behind, so the card
// covers the whole button, and the offset comes after it, so label and card move together. The
// size does not depend on whether the card shows.
View StickerButtonStyle::body(const View& label, const platform::ControlState& state,
                              const platform::Environment& env) const {
    const Metrics m = metrics();
    const Look l = look(state, env[platform::frameTimeKey], env[platform::reduceMotionKey]);

    View content = typeStyle(label, m.token, FontWeight::bold);
    content = lineLimit(lowerCased(content), 1).padding(platform::edgesHorizontal, m.sidePadding);
    if (iconOnly) content = content.frame(platform::FlexFrameSpec{.minWidth = m.height});
    content = content.frame(platform::FrameSpec{.height = m.height})
                  .foregroundColor(between(foreground(false), foreground(true), l.hover));

    // A plain button at rest gets no background at all, rather than an invisible one.
    if (l.cardOpacity > 0) {
        StickerBackground card{
            .fill = between(fill(false), fill(true), l.hover),
            .radius = m.cornerRadius,
            .lift = l.lift,
            .line = 2,
            .ink = ink(),
            .shadow = between(shadow(false), shadow(true), l.hover),
            .dieCut = 0,
            .capsule = false,
            .keyline = keyline(),
        };
        View back = card.view();
        if (l.cardOpacity < 1) back = back.opacity(l.cardOpacity);
        content = content.background(back);
    }
    // The final opacity covers label and card together. The look depends on the frame's time, so
    // the view has to go on being drawn until the hover and press motions end.
    return content.offset(l.faceOffset, l.faceOffset)
        .opacity(l.opacity)
        .animatingUntil(ControlMotion::movingUntil(state));
}

// The symbol comes before the title. A single part is returned without a stack; an empty label
// gives an empty stack.
View stickerLabel(const ButtonLabel& label, IconSize icon) {
    std::vector<View> parts;
    if (!label.symbol.empty()) parts.push_back(platform::SymbolView(label.symbol, rawValue(icon)));
    if (!label.title.empty()) parts.push_back(platform::Text(label.title));
    if (parts.size() == 1) return parts.front();
    return platform::HStack(platform::HStackSpec{.spacing = icon == IconSize::small ? 4.0 : 6.0}, std::move(parts));
}

View stickerButton(std::string id, ButtonLabel label, std::function<void()> action, StickerButtonStyle style,
                   std::string help, platform::AccessibilityInfo accessibility) {
    // The icon size comes from the style's metrics, so it follows both the button's size and its
    // ground.
    View content = stickerLabel(label, style.metrics().icon);
    return platform::Control(
        std::move(id),
        platform::ControlActions{.onTap = std::move(action),
                                 .cursor = platform::CursorStyle::arrow,
                                 .help = std::move(help),
                                 .accessibility = std::move(accessibility)},
        [style, content](const platform::ControlState& state) {
            // The reader passes on the frame time and the reduced-motion setting that body()
            // needs. Style, content and state are captured by copy, as the reader runs after this
            // call has returned.
            return View(platform::EnvironmentReader(
                [style, content, state](const platform::Environment& env) { return style.body(content, state, env); }));
        });
}

}  // namespace plumi
