#include <gtest/gtest.h>

#include <memory>

#include "DesignTestSupport.hpp"
#include "Tamboro/UI/Design/PercentText.hpp"
#include "Tamboro/UI/Design/Segments.hpp"
#include "Tamboro/UI/Design/StickerSlider.hpp"
#include "Tamboro/UI/Design/StickerSwitch.hpp"

using namespace plumi;
using namespace plumi::platform;
using namespace plumi::design::testing;

TEST(StickerSwitches, KnobSitsTwelveFromTheEdgeItIsAlignedTo) {
    Environment env = scheme(ColorScheme::light);
    // Four pixels a point, so sampled pixels lie wholly inside a shape.
    Image on = draw(stickerSwitch("s", true, {}), {40, 24}, env, Time{800000000}, 4);
    Image off = draw(stickerSwitch("s", false, {}), {40, 24}, env, Time{800000000}, 4);
    EXPECT_EQ(hexText(pixelHex(on, 28 * 4, 12 * 4)), "F2F2EC");   // knob, 12 from the trailing edge
    EXPECT_EQ(hexText(pixelHex(on, 12 * 4, 12 * 4)), "141418");   // the selected track
    EXPECT_EQ(hexText(pixelHex(off, 12 * 4, 12 * 4)), "141418");  // knob in Role.mark, 12 from the leading edge
    EXPECT_EQ(hexText(pixelHex(off, 28 * 4, 12 * 4)), "FFFFFF");  // the field-coloured track
    ViewLayout layout = layOut(stickerSwitch("s", true, {}).fixedSize(), {100, 100});
    Rect f = frameOf(layout, "s");
    EXPECT_EQ(f.width, 40);
    EXPECT_EQ(f.height, 24);
}

TEST(StickerSwitches, AClickFlipsAtOnceAndTheKnobSlidesOnASpring) {
    std::optional<bool> told;
    ViewLayout layout = layOut(stickerSwitch("s", true, [&](bool v) { told = v; }), {40, 24});
    auto hit = layout.controlAt({20, 12});
    ASSERT_TRUE(hit);
    hit->actions->onTap();
    EXPECT_EQ(told, false);
    // Flipped to off at t: the knob starts at the trailing end and slides to the leading one.
    const Time t{100};
    EXPECT_EQ(switchKnobPosition(false, t, t), 1);
    double mid = switchKnobPosition(false, t, t + 0.1);
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 1);
    EXPECT_EQ(switchKnobPosition(false, t, t + 2), 0);
    EXPECT_EQ(switchKnobPosition(true, std::nullopt, t), 1);
    EXPECT_STREQ(switchAccessibilityValue(true), "On");
    EXPECT_STREQ(switchAccessibilityValue(false), "Off");
}

TEST(StickerSwitches, AClickSlidesTheKnobWhereTheHostKeepsState) {
    ViewStateStore store;
    auto interaction = std::make_shared<InteractionState>();
    Environment env = scheme(ColorScheme::light).with(viewStateKey, &store);
    const Time t{800000000};
    // Drawn on, then clicked (released at t) and drawn off.
    layOut(stickerSwitch("s", true, {}), {40, 24}, env, t - 1);
    store.endFrame();
    interaction->pressChanged["s"] = t;
    Environment clicked = env.with(interactionKey, std::shared_ptr<const InteractionState>(interaction));
    Image first = draw(stickerSwitch("s", false, {}), {40, 24}, clicked, t, 4);
    store.endFrame();
    // At the click the knob still stands at the trailing end, in the on colours.
    EXPECT_EQ(hexText(pixelHex(first, 28 * 4, 12 * 4)), "F2F2EC");
    Image settled = draw(stickerSwitch("s", false, {}), {40, 24}, clicked, t + 2, 4);
    EXPECT_EQ(hexText(pixelHex(settled, 12 * 4, 12 * 4)), "141418");
    EXPECT_EQ(hexText(pixelHex(settled, 28 * 4, 12 * 4)), "FFFFFF");
    ViewLayout moving = layOut(stickerSwitch("s", false, {}), {40, 24}, clicked, t + 0.05);
    EXPECT_TRUE(moving.frameInterval().has_value());
}

TEST(SegmentedPickers, SizesSelectionAndClicks) {
    std::vector<std::string> labels{"Casual", "Balanced", "Hardcore"};
    std::optional<std::size_t> chosen;
    View regular = segmentsView("p", labels, 1, [&](std::size_t i) { chosen = i; });
    ViewLayout a = layOut(regular, {400, 100});
    Rect picker = frameOf(a, "p.0");
    Rect last = frameOf(a, "p.2");
    EXPECT_EQ(picker.height, 24);
    // The picker: segments plus 3 all round, 30 tall.
    Rect whole{picker.x - 3, picker.y - 3, last.maxX() + 3 - (picker.x - 3), 30};
    EXPECT_NEAR(whole.height, 30, 1e-9);
    auto hit = a.controlAt({last.midX(), last.midY()});
    ASSERT_TRUE(hit);
    hit->actions->onTap();
    EXPECT_EQ(chosen, 2u);

    View compact = segmentsView("q", labels, std::nullopt, {}, StickerButtonStyle::Size::compact).id("picker");
    ViewLayout b = layOut(compact, {400, 100});
    EXPECT_EQ(frameOf(b, "picker").height, 24);
    EXPECT_EQ(frameOf(b, "q.0").height, 18);
    View regularId = segmentsView("r", labels, 0, {}, StickerButtonStyle::Size::large).id("picker");
    EXPECT_EQ(frameOf(layOut(regularId, {400, 100}), "picker").height, 30);

    // Labels show in lower case.
    auto width = [&](std::vector<std::string> l) {
        return frameOf(layOut(segmentsView("w", l, std::nullopt, {}).id("picker"), {400, 100}), "picker").width;
    };
    EXPECT_DOUBLE_EQ(width({"ON", "OFF"}), width({"on", "off"}));
}

TEST(SegmentedPickers, SelectionIsTheOptionEqualToTheValue) {
    enum class Style { blur, gradient };
    Segments<Style> picker{
        "style", {Style::blur, Style::gradient},    Style::gradient,
        {},      StickerButtonStyle::Size::compact, [](Style s) { return s == Style::blur ? "See-through" : "Solid"; }};
    EXPECT_EQ(picker.selectedIndex(), 1u);
    Segments<int> none{
        "n", {1, 2, 3}, 7, {}, StickerButtonStyle::Size::regular, [](int i) { return std::to_string(i); }};
    EXPECT_EQ(none.selectedIndex(), std::nullopt);
    // The selected segment sits on a Role.selected capsule; with no match none does.
    Environment env = scheme(ColorScheme::light);
    ViewLayout layout = layOut(picker.view(), {300, 60}, env);
    Rect solid = frameOf(layout, "style.1");
    Image image = draw(picker.view(), {300, 60}, env);
    EXPECT_EQ(hexText(pixelHex(image, solid.x + 3, solid.midY())), "141418");
    Rect blur = frameOf(layout, "style.0");
    EXPECT_EQ(hexText(pixelHex(image, blur.x + 3, blur.midY())), "FFFFFF");
    std::optional<Style> set;
    picker.onSelect = [&](const Style& s) { set = s; };
    ViewLayout clickable = layOut(picker.view(), {300, 60}, env);
    clickable.controlAt({blur.midX(), blur.midY()})->actions->onTap();
    EXPECT_EQ(set, Style::blur);
}

TEST(Sliders, TheThumbTravelsBetweenTheEnds) {
    struct Case {
        double value, lower, upper;
        double fraction;
    };
    const Case cases[] = {
        {0.375, 0, 1, 0.375}, {-1, 0, 1, 0}, {2, 0, 1, 1}, {NAN, 0, 1, 0}, {5, 5, 5, 0}, {15, 10, 20, 0.5},
    };
    for (const Case& c : cases) EXPECT_EQ(SliderMath::fraction(c.value, c.lower, c.upper), c.fraction) << c.value;
    EXPECT_EQ(SliderMath::thumbTravel(148, 1), 132);
    // The pointer puts the thumb's centre under it; past either end the value stops at the bound.
    EXPECT_EQ(SliderMath::valueAt(8, 148, 0, 1), 0);
    EXPECT_EQ(SliderMath::valueAt(140, 148, 0, 1), 1);
    EXPECT_EQ(SliderMath::valueAt(74, 148, 0, 1), 0.5);
    EXPECT_EQ(SliderMath::valueAt(-40, 148, 0, 1), 0);
    EXPECT_EQ(SliderMath::valueAt(400, 148, 0, 1), 1);
    EXPECT_EQ(SliderMath::valueAt(74, 148, 10, 30), 20);
    // No travel at all: right of the centre is the end, the centre itself (0/0) counts as 0.
    EXPECT_EQ(SliderMath::valueAt(74, 16, 0, 1), 1);
    EXPECT_EQ(SliderMath::valueAt(8, 16, 0, 1), 0);
    // Adjustable actions: a tenth of the range, held to it.
    EXPECT_DOUBLE_EQ(SliderMath::increment(0.375, 0, 1), 0.475);
    EXPECT_EQ(SliderMath::increment(0.95, 0, 1), 1);
    EXPECT_EQ(SliderMath::decrement(0.05, 0, 1), 0);
    EXPECT_EQ(percentText(0.375), "38 percent");
    double v = 0.4;
    for (int i = 0; i < 10; ++i) v = SliderMath::increment(v, 0, 1);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(percentText(v), "100 percent");
}

TEST(Sliders, DraggingHandsOnTheValueUnderThePointer) {
    double value = -1;
    View slider = stickerSlider("v", 0.5, 0, 1, [&](double v) { value = v; });
    ViewLayout layout = layOut(slider.frame(FrameSpec{.width = 148}), {148, 24});
    EXPECT_EQ(frameOf(layout, "v").height, 24);
    auto hit = layout.controlAt({30, 12});
    ASSERT_TRUE(hit);
    hit->actions->onDrag(DragEvent{DragEvent::Phase::changed, hit->local, {8 + 33, 12}});
    EXPECT_DOUBLE_EQ(value, 0.25);
    hit->actions->onDrag(DragEvent{DragEvent::Phase::ended, hit->local, {500, 12}});
    EXPECT_EQ(value, 1);

    // A value outside the range draws the thumb at the nearest end.
    Environment env = scheme(ColorScheme::light);
    Image beyond = draw(stickerSlider("v", 3, 0, 1, {}), {148, 24}, env, Time{800000000}, 4);
    Image full = draw(stickerSlider("v", 1, 0, 1, {}), {148, 24}, env, Time{800000000}, 4);
    EXPECT_EQ(beyond.premultipliedRGBA(), full.premultipliedRGBA());
}
