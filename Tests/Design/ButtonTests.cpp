/*
 * Checks the sticker buttons from their rules up to their pixels. The first tests ask
 * StickerButtonStyle directly for lift, colours and sizes, or for its look at a chosen moment,
 * with hover and press times passed in so that no real waiting is needed. The later ones lay
 * buttons out, find them by id or by hit-testing, and read single pixels of the drawn image. Hover
 * and press reach a laid-out button through the environment, which withInteraction fills in.
 */
#include <gtest/gtest.h>

#include <memory>

#include "DesignTestSupport.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/StickerButton.hpp"
#include "Tamboro/UI/Design/StickerSplitButton.hpp"
#include "Tamboro/UI/Design/Theme.hpp"

using namespace plumi;
using namespace plumi::platform;
using namespace plumi::design::testing;
using Kind = StickerButtonStyle::Kind;
using BSize = StickerButtonStyle::Size;

namespace {

// Returns an environment in which the named controls are hovered or pressed since the given time.
// An empty id means that no control is, and it gets no change time. Callers pass an early time
// such as Time{1} because they expect the settled look, not a moment within the animation.
Environment withInteraction(Environment env, const std::string& hovered, const std::string& pressed, Time changed) {
    auto state = std::make_shared<InteractionState>();
    state->hovered = hovered;
    state->pressed = pressed;
    if (!hovered.empty()) state->hoverChanged[hovered] = changed;
    if (!pressed.empty()) state->pressChanged[pressed] = changed;
    return env.with(interactionKey, std::shared_ptr<const InteractionState>(state));
}

}  // namespace

TEST(StickerButtons, LiftFaceOpacityAndCardByKindHoverPressAndEnabled) {
    struct Case {
        Kind kind;
        bool onDark, hovering, pressed, enabled;
        double lift, face, opacity;
        bool card;
    };
    // Pressing a primary button turns its lift into face offset: 3 at rest or 5 hovered becomes 0,
    // and the face moves down by the same 3 or 5. Other kinds rise only on hover, if at all, and
    // not on a dark surface. Disabled overrides hover and press alike, giving no lift and an
    // opacity of 0.4.
    const Case cases[] = {
        // kind          dark   hover  press  enabled  lift face opacity card
        {Kind::primary, false, false, false, true, 3, 0, 1, true},
        {Kind::primary, false, true, false, true, 5, 0, 1, true},
        {Kind::primary, false, false, true, true, 0, 3, 1, true},
        {Kind::primary, false, true, true, true, 0, 5, 1, true},
        {Kind::primary, true, true, false, true, 5, 0, 1, true},
        {Kind::primary, false, true, false, false, 0, 0, 0.4, true},
        {Kind::secondary, false, false, false, true, 0, 0, 1, true},
        {Kind::secondary, false, true, false, true, 3, 0, 1, true},
        {Kind::secondary, true, true, false, true, 0, 0, 1, true},
        {Kind::secondary, false, true, true, true, 0, 0, 1, true},
        {Kind::chip, false, true, false, true, 3, 0, 1, true},
        {Kind::chip, true, true, false, true, 0, 0, 1, true},
        {Kind::chip, false, false, false, false, 0, 0, 0.4, true},
        {Kind::quiet, false, false, false, true, 0, 0, 1, false},
        {Kind::quiet, false, true, false, true, 0, 0, 1, true},
        {Kind::quiet, false, true, true, true, 0, 0, 0.6, true},
        {Kind::quiet, false, true, false, false, 0, 0, 0.4, false},
        {Kind::link, true, true, false, true, 0, 0, 1, true},
        {Kind::link, false, true, true, true, 0, 0, 0.6, true},
        {Kind::link, false, true, true, false, 0, 0, 0.4, false},
    };
    int row = 0;
    for (const Case& c : cases) {
        // Names the failing row, counted from 0, since the checks themselves don't say which case
        // they belong to.
        SCOPED_TRACE(row++);
        StickerButtonStyle style{c.kind, BSize::regular, c.onDark, false};
        EXPECT_EQ(style.currentLift(c.pressed, c.hovering, c.enabled), c.lift);
        // faceOffset isn't told whether the button is enabled, so the disabled rows are taken as 0
        // here; look() below knows the state and has to give that 0 itself.
        EXPECT_EQ(c.enabled ? style.faceOffset(c.pressed, c.hovering) : 0, c.face);
        EXPECT_EQ(style.opacity(c.pressed, c.enabled), c.opacity);
        EXPECT_EQ(style.showsCard(c.hovering, c.enabled), c.card);

        // The drawn look, long after the last change, agrees.
        ControlState state{.hovered = c.hovering, .pressed = c.pressed, .enabled = c.enabled};
        // The change times are left unset and the moment is far beyond the animations, so look()
        // must settle on the same values as the plain functions above.
        auto look = style.look(state, Time{1000}, false);
        EXPECT_DOUBLE_EQ(look.lift, c.lift);
        EXPECT_DOUBLE_EQ(look.faceOffset, c.face);
        EXPECT_DOUBLE_EQ(look.opacity, c.opacity);
        EXPECT_EQ(look.cardOpacity > 0, c.card);
    }
}

TEST(StickerButtons, ColoursByKindAndSurface) {
    // Everything is resolved in the light scheme, the styles for dark surfaces too: their colours
    // come from the style's onDark flag, not from the scheme.
    auto resolve = [](const ViewColor& c) { return hexText(hex(c.resolve(light))); };
    StickerButtonStyle primary{Kind::primary};
    EXPECT_EQ(resolve(primary.fill(false)), "C9F25C");
    EXPECT_EQ(resolve(primary.foreground(false)), "141418");
    EXPECT_TRUE(primary.keyline());
    StickerButtonStyle secondaryDark{Kind::secondary, BSize::regular, true};
    EXPECT_EQ(resolve(secondaryDark.fill(false)), "2B2E40");
    // Mixed colours are compared with the same mix of the theme's colour, so no hex text has to be
    // kept in step with it.
    EXPECT_EQ(secondaryDark.fill(true).resolve(light), Theme::nightRaised().mixed(Color::white(), 0.08));
    EXPECT_EQ(resolve(secondaryDark.foreground(false)), "FFFFFF");
    EXPECT_EQ(resolve(secondaryDark.ink()), "DCDDE6");
    EXPECT_EQ(secondaryDark.shadow(false).resolve(light), Theme::nightRaised().mixed(Color::black(), 0.4));
    EXPECT_FALSE(secondaryDark.keyline());
    StickerButtonStyle quiet{Kind::quiet};
    EXPECT_EQ(resolve(quiet.foreground(false)), "5C5C64");
    EXPECT_EQ(resolve(quiet.foreground(true)), "141418");
    StickerButtonStyle quietDark{Kind::quiet, BSize::regular, true};
    EXPECT_EQ(resolve(quietDark.foreground(false)), "B9BBCB");
    EXPECT_EQ(resolve(quietDark.foreground(true)), "FFFFFF");
    EXPECT_EQ(resolve(StickerButtonStyle{Kind::chip}.fill(false)), "7FD8EA");
    EXPECT_EQ(resolve(StickerButtonStyle{Kind::link}.shadow(false)), "141418");
}

TEST(StickerButtons, SizesAndIconOnlyButtonsAreAtLeastSquare) {
    struct Case {
        BSize size;
        bool onDark;
        double height, padding, radius;
        TypeToken token;
        IconSize icon;
    };
    // The last two rows differ in the surface alone: on dark, a large button takes the huge icon
    // and keeps its other measures.
    const Case cases[] = {
        {BSize::compact, false, 24, 10, 8, TypeToken::caption, IconSize::small},
        {BSize::regular, false, 30, 12, 8, TypeToken::callout, IconSize::regular},
        {BSize::large, false, 40, 18, 12, TypeToken::body, IconSize::large},
        {BSize::large, true, 40, 18, 12, TypeToken::body, IconSize::huge},
    };
    for (const Case& c : cases) {
        auto m = StickerButtonStyle{Kind::primary, c.size, c.onDark, false}.metrics();
        EXPECT_EQ(m.height, c.height);
        EXPECT_EQ(m.sidePadding, c.padding);
        EXPECT_EQ(m.cornerRadius, c.radius);
        EXPECT_EQ(m.token, c.token);
        EXPECT_EQ(m.icon, c.icon);
        // An icon-only button drops its side padding in every size, so its width has to come from
        // the icon and the minimum checked below.
        EXPECT_EQ((StickerButtonStyle{Kind::primary, c.size, c.onDark, true}.metrics().sidePadding), 0);

        // An icon-only button is as tall as its size and at least as wide.
        View button = stickerButton("b", {"", "gearshape.fill"}, [] {}, {Kind::secondary, c.size, c.onDark, true});
        // fixedSize lets the button keep its own size inside the 200 × 100 offered, so the frame
        // measures the button and not the room around it.
        ViewLayout layout = layOut(button.fixedSize(), {200, 100});
        Rect f = frameOf(layout, "b");
        EXPECT_EQ(f.height, c.height);
        EXPECT_GE(f.width, c.height);
    }
}

TEST(StickerButtons, TitlesShowInLowerCase) {
    auto width = [](const std::string& title) {
        ViewLayout layout = layOut(stickerButton("b", {title, ""}, [] {}, {}).fixedSize(), {400, 100});
        return frameOf(layout, "b").width;
    };
    // The case is judged by width: if the titles were drawn as given, capitals would take a
    // different width. The second check makes sure that the width depends on the title at all.
    EXPECT_DOUBLE_EQ(width("Start Break NOW"), width("start break now"));
    EXPECT_NE(width("START"), width("STAR"));
}

TEST(StickerButtons, PressDropsAtOnceAndTheReleaseSpringsBack) {
    StickerButtonStyle primary{Kind::primary};
    const Time at{5000};
    // The hover began 2 s earlier and has run its course, so only the press can be moving in these
    // looks.
    ControlState pressed{.hovered = true, .pressed = true, .hoverChanged = at - 2, .pressChanged = at};
    auto down = primary.look(pressed, at, false);
    EXPECT_EQ(down.lift, 0);
    // The face drops by the full hovered lift of 5 at the very moment of the press, with no
    // easing.
    EXPECT_EQ(down.faceOffset, 5);

    ControlState released{.hovered = true, .pressed = false, .hoverChanged = at - 2, .pressChanged = at};
    auto justReleased = primary.look(released, at, false);
    EXPECT_EQ(justReleased.lift, 0);  // the spring starts where the press left it
    auto midway = primary.look(released, at + 0.05, false);
    EXPECT_GT(midway.lift, 0);
    EXPECT_LT(midway.lift, 5);
    EXPECT_NEAR(midway.lift + midway.faceOffset, 5, 1e-9);  // the face rides up as the card rises
    // Compared exactly, so the spring must have ended by 1.2 s and not merely be close to its
    // goal.
    EXPECT_EQ(primary.look(released, at + 1.2, false).lift, 5);
    // With Reduce Motion the release is instant too.
    auto instant = primary.look(released, at, true);
    EXPECT_EQ(instant.lift, 5);
    EXPECT_EQ(instant.faceOffset, 0);
}

TEST(StickerButtons, HoverEasesOverFourteenHundredths) {
    StickerButtonStyle secondary{Kind::secondary};
    const Time at{5000};
    ControlState entering{.hovered = true, .hoverChanged = at};
    EXPECT_EQ(secondary.look(entering, at, false).lift, 0);
    double mid = secondary.look(entering, at + 0.07, false).lift;
    // Halfway through the 0.14 s the lift is already about 2.63 of 3, where an even pace would
    // give 1.5: the curve starts fast and ends slowly.
    EXPECT_NEAR(mid, 3 * 0.877833628276039, 1e-9);
    EXPECT_EQ(secondary.look(entering, at + 0.14, false).lift, 3);
    // Reduce Motion leaves the hover animation as it is.
    EXPECT_EQ(secondary.look(entering, at + 0.07, true).lift, mid);
    ControlState leaving{.hovered = false, .hoverChanged = at};
    // Leaving runs the other way, starting from the full lift at the moment the pointer goes.
    EXPECT_EQ(secondary.look(leaving, at, false).lift, 3);
    EXPECT_EQ(secondary.look(leaving, at + 0.14, false).lift, 0);
    // A quiet button's card fades in and out with the hover.
    StickerButtonStyle quiet{Kind::quiet};
    EXPECT_NEAR(quiet.look(entering, at + 0.07, false).cardOpacity, 0.877833628276039, 1e-9);
}

TEST(StickerButtons, PressedPrimaryFaceLandsOnItsShadow) {
    // A regular primary "go" button, 30 tall; the shadow block lies 3 below
    // the face at rest, and the pressed face covers it.
    View button = stickerButton("b", {"go", ""}, [] {}, {}).padding(10);
    Environment base = scheme(ColorScheme::light);
    ViewLayout layout = layOut(button.fixedSize(), {200, 100}, base);
    Rect f = frameOf(layout, "b");
    // The padding of 10 on each side puts the resting face at y 10 to 40 and its shadow at 40 to
    // 43. Pressed, the face spans 15 to 45, so the samples below meet its outline at 16, its fill
    // at 42 and nothing at 46.
    Size size{f.width + 20, f.height + 20};
    Image rest = draw(button, size, base);
    // The frame found above serves this image too, because pressing moves what is drawn and not
    // the layout.
    Image down = draw(button, size, withInteraction(base, "b", "b", Time{1}));
    const double x = 10 + f.width / 2;
    // Just below the face's bottom edge: shadow at rest, the face's outline when pressed.
    EXPECT_EQ(hexText(pixelHex(rest, x, 10 + 30 + 1.5)), "141418");
    EXPECT_EQ(hexText(pixelHex(rest, x, 10 + 30 - 4)), "C9F25C");
    // Pressed under the pointer: the face moved down by the 5 it showed hovered.
    EXPECT_EQ(hexText(pixelHex(down, x, 10 + 5 + 1)), "141418");
    EXPECT_EQ(hexText(pixelHex(down, x, 10 + 30 + 2)), "C9F25C");      // the face now covers the old shadow
    EXPECT_EQ(down.pixel(static_cast<int>(x), 10 + 30 + 6).alpha, 0);  // and no shadow lies beyond it
}

TEST(StickerButtons, DisabledButtonsAreDimmedAndTakeNoClicks) {
    int taps = 0;
    View button = stickerButton("b", {"skip", ""}, [&] { ++taps; }, {Kind::quiet}).environment(isEnabledKey, false);
    // The pointer is set as hovering over the button, and still no control may be found under it.
    ViewLayout layout = layOut(button, {120, 30}, withInteraction({}, "b", "", Time{}));
    EXPECT_FALSE(layout.controlAt({60, 15}).has_value());
    ViewLayout enabled = layOut(stickerButton("b", {"skip", ""}, [&] { ++taps; }, {Kind::quiet}), {120, 30});
    auto hit = enabled.controlAt({60, 15});
    ASSERT_TRUE(hit.has_value());
    // The same point on an enabled button finds the control, so the miss above is due to the
    // disabling and not to the place.
    hit->actions->onTap();
    EXPECT_EQ(taps, 1);
}

TEST(StickerSplitButtons, HalvesRunTheirOwnActionsAndTheWholeButtonRises) {
    int main = 0, menus = 0;
    StickerSplitButton split{"s", "Start Break", "More choices", [&] { ++main; }, [&] { ++menus; }, {}};
    ViewLayout layout = layOut(split.view(), {300, 60});
    Rect mainFrame = frameOf(layout, "s.main");
    Rect choices = frameOf(layout, "s.choices");
    EXPECT_EQ(mainFrame.height, 30);
    EXPECT_EQ(choices.height, 30);
    EXPECT_NEAR(choices.x, mainFrame.maxX() + 2, 1e-9);  // the 2-wide divider between
    // Each half is found at its own middle, and the separate counters would show a tap that
    // reached the wrong action or both.
    auto hit = layout.controlAt({mainFrame.midX(), mainFrame.midY()});
    ASSERT_TRUE(hit);
    hit->actions->onTap();
    auto menu = layout.controlAt({choices.midX(), choices.midY()});
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->actions->help, "More choices");
    menu->actions->onTap();
    EXPECT_EQ(main, 1);
    EXPECT_EQ(menus, 1);

    // Hovering the menu half raises the whole sticker from 3 to 5: the
    // shadow then reaches 5 below the face.
    Environment base = scheme(ColorScheme::light);
    // Measures the shadow in pixels: starting just under the main half's face, it steps down
    // through pixel centres while they are fully opaque and of the shadow's colour. The alpha
    // check ends the count at a partly covered edge.
    auto shadowDepth = [&](const Environment& env) {
        ViewLayout l = layOut(split.view(), {300, 60}, env);
        Rect m = frameOf(l, "s.main");
        Image image = draw(split.view(), {300, 60}, env);
        int depth = 0;
        while (pixelHex(image, m.midX(), m.maxY() + depth + 0.5) == 0x141418 &&
               image.pixel(static_cast<int>(m.midX()), static_cast<int>(m.maxY() + depth + 0.5)).alpha == 255)
            ++depth;
        return depth;
    };
    EXPECT_EQ(shadowDepth(base), 3);
    // Only the menu half is hovered, but the depth is measured under the main half, so 5 here
    // shows that both rise together.
    EXPECT_EQ(shadowDepth(withInteraction(base, "s.choices", "", Time{})), 5);
}
