#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ViewKitTestSupport.hpp"

using namespace plumi;
using namespace plumi::platform;
using namespace plumi::platform::testing;

namespace {

View button(const std::string& id, double w, double h) {
    return Button(
        id, [] {}, box(w, h));
}

std::string controlAt(const ViewLayout& layout, Point p) {
    auto hit = layout.controlAt(p);
    return hit ? hit->id : "";
}

}  // namespace

TEST(HitTesting, OnlyControlsTakeHitsAndDecorationLetsThemThrough) {
    // A 100 x 100 window: a button filling it, a smaller button on top, a
    // plain sticker and an outline above part of that, a view that takes no
    // hits, and an explicit hit area that belongs to no control.
    View root = ZStack({
        button("back", 100, 100),
        button("front", 40, 40),
        box(10, 10).offset(15, 15),  // covers part of "front", belongs to no control
        StrokeView(ViewShape::roundedRectangle(6), Color::black(), StrokeStyle{.width = 4}).frame(FrameSpec{40, 40}),
        box(100, 10).offset(0, -45).allowsHitTesting(false),
        box(20, 20).contentShape(ViewShape::rectangle()).offset(-30, 30),
    });
    ViewLayout layout = layOut(root, {100, 100});
    struct Case {
        Point p;
        const char* expected;
    };
    const Case cases[] = {
        {{5, 50}, "back"},   {{50, 50}, "front"}, {{65, 65}, "front"},  // the plain view on top is decoration
        {{31, 50}, "front"},  // so is the outline drawn over the button's edge
        {{50, 2}, "back"},    // the view that takes no hits lets it through
        {{15, 75}, ""},       // a content shape outside a control takes the click
        {{-5, 50}, ""},       // outside the window's content
    };
    for (const Case& c : cases) EXPECT_EQ(controlAt(layout, c.p), c.expected) << c.p.x << "," << c.p.y;
}

TEST(HitTesting, TransformsClipsAndShapesAreRespected) {
    View root = ZStack(Alignment::topLeading(),
                       {
                           button("scaled", 20, 20).scaleEffect(2, UnitPoint::topLeading()),
                           button("moved", 10, 10).offset(60, 0),
                           button("round", 40, 40).contentShape(ViewShape::circle()).offset(0, 50),
                           button("clipped", 40, 40).frame(FrameSpec{20, 20}).clipped().offset(50, 50),
                       })
                    .frame(FrameSpec{100, 100, Alignment::topLeading()});
    ViewLayout layout = layOut(root, {100, 100});
    struct Case {
        Point p;
        const char* expected;
    };
    const Case cases[] = {
        {{30, 30}, "scaled"},                                       // only inside the scaled-up drawing
        {{65, 5}, "moved"},    {{20, 70}, "round"}, {{2, 52}, ""},  // the circle's corner
        {{60, 60}, "clipped"}, {{45, 60}, ""},                      // the button overhangs its clip here
    };
    for (const Case& c : cases) EXPECT_EQ(controlAt(layout, c.p), c.expected) << c.p.x << "," << c.p.y;

    // A drag point arrives in the control's own coordinates.
    auto hit = layout.controlAt({30, 30});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->local, (Point{15, 15}));
}

TEST(HitTesting, DisabledControlsBlockButDoNotAct) {
    View root = ZStack({button("under", 50, 50), button("off", 50, 50).environment(isEnabledKey, false)});
    ViewLayout layout = layOut(root, {50, 50});
    EXPECT_EQ(controlAt(layout, {25, 25}), "");
    for (const HoverHit& h : layout.hoverAt({25, 25})) EXPECT_NE(h.id, "off");
}

TEST(HitTesting, HoverRegionsNeverTakeClicks) {
    bool entered = false;
    View card =
        button("close", 20, 20).frame(FrameSpec{100, 60, Alignment::topTrailing()}).onHover("card", [&](bool in) {
            entered = in;
        });
    ViewLayout layout = layOut(card, {100, 60});
    EXPECT_EQ(controlAt(layout, {90, 10}), "close");
    EXPECT_EQ(controlAt(layout, {20, 40}), "");
    auto hovers = layout.hoverAt({90, 10});
    ASSERT_EQ(hovers.size(), 2u);
    EXPECT_EQ(hovers[0].id, "card");
    EXPECT_EQ(hovers[1].id, "close");
    (*hovers[0].action)(true);
    EXPECT_TRUE(entered);
    EXPECT_EQ(layout.hoverAt({20, 40}).size(), 1u);
}

TEST(ControlStates, LabelsAreBuiltFromTheHostsState) {
    auto interaction = std::make_shared<InteractionState>();
    interaction->hovered = "go";
    interaction->pressed = "go";
    interaction->hoverChanged["go"] = Time{100};
    ControlState seen;
    View v = Control("go", ControlActions{.focusable = true}, [&](const ControlState& s) {
        seen = s;
        return box(10, 10);
    });
    layOut(v, {10, 10}, Environment().with(interactionKey, std::shared_ptr<const InteractionState>(interaction)));
    EXPECT_TRUE(seen.hovered);
    EXPECT_TRUE(seen.pressed);
    EXPECT_FALSE(seen.focused);
    EXPECT_EQ(seen.hoverChanged, Time{100});
    ViewLayout plain = layOut(v, {10, 10});
    EXPECT_FALSE(seen.hovered);
    EXPECT_EQ(plain.focusableControls(), std::vector<std::string>{"go"});
}

namespace {
const EnvironmentKey<int> depthKey{0};
}

TEST(EnvironmentValues, FlowDownAndNearestSettingWins) {
    std::vector<int> seen;
    auto reader = [&](const char* id) {
        return EnvironmentReader([&seen](const Environment& env) {
                   seen.push_back(env[depthKey]);
                   return box(1, 1);
               })
            .id(id);
    };
    View tree =
        VStack({reader("a"), VStack({reader("b")}).environment(depthKey, 2), reader("c")}).environment(depthKey, 1);
    layOut(VStack({tree, reader("d")}), {50, 50});
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 1, 0}));
}

TEST(EnvironmentValues, DynamicColoursResolveWhereTheyAreDrawn) {
    ViewColor c = ViewColor::dynamic([](const Appearance& a) {
        if (a.increasedContrast) return Color::rgb(0x0000FF);
        return a.scheme == ColorScheme::dark ? Color::white() : Color::black();
    });
    View v = HStack(HStackSpec{.spacing = 0},
                    {Fill(c).frame(FrameSpec{10, 10}), Fill(c).frame(FrameSpec{10, 10}).colorScheme(ColorScheme::dark),
                     Fill(c).frame(FrameSpec{10, 10}).environment(increasedContrastKey, true)});
    Image image = render(v, {30, 10}, 1, Time{}, {}, &sharedResources());
    EXPECT_EQ(image.pixel(5, 5), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(image.pixel(15, 5), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(image.pixel(25, 5), (Pixel{0, 0, 255, 255}));
}

TEST(ExplicitTime, TimelinesDrawTheFrameTimeOrTheFixedClock) {
    std::vector<double> drawn;
    auto timeline = [&](bool paused) {
        return TimelineView({.minimumInterval = 1.0 / 30, .paused = paused}, [&drawn](Time t) {
            drawn.push_back(t.sinceReference);
            return box(1, 1);
        });
    };
    ViewLayout running = layOut(timeline(false), {10, 10}, {}, Time{500});
    EXPECT_EQ(drawn.back(), 500);
    ASSERT_TRUE(running.frameInterval());
    EXPECT_NEAR(*running.frameInterval(), 1.0 / 30, 1e-12);

    ViewLayout still = layOut(timeline(true), {10, 10}, {}, Time{600});
    EXPECT_FALSE(still.frameInterval());

    Environment fixed = Environment().with(fixedClockKey, std::optional<FixedClock>(FixedClock{Time{42}, Time{40}}));
    layOut(timeline(false), {10, 10}, fixed, Time{700});
    EXPECT_EQ(drawn.back(), 42);

    // Nothing animates: the host may stop its frame clock.
    EXPECT_FALSE(layOut(box(1, 1), {10, 10}).frameInterval());
    EXPECT_TRUE(layOut(box(1, 1).animatingUntil(Time{10}), {10, 10}, {}, Time{9.5}).frameInterval());
    EXPECT_FALSE(layOut(box(1, 1).animatingUntil(Time{10}), {10, 10}, {}, Time{10}).frameInterval());
}

TEST(ExplicitTime, TheSameInstantDrawsTheSamePixels) {
    auto spinner = TimelineView({}, [](Time t) { return box(30, 6).rotationEffect(t.sinceReference * 90); });
    Image a = render(spinner, {40, 40}, 1, Time{1.25}, {}, &sharedResources());
    Image b = render(spinner, {40, 40}, 1, Time{1.25}, {}, &sharedResources());
    Image c = render(spinner, {40, 40}, 1, Time{1.5}, {}, &sharedResources());
    EXPECT_EQ(a.premultipliedRGBA(), b.premultipliedRGBA());
    EXPECT_NE(a.premultipliedRGBA(), c.premultipliedRGBA());
}

TEST(ViewState, KeptWhileTheViewIsDrawnAndForgottenAfter) {
    ViewStateStore store;
    int made = 0;
    auto counter = [&](bool shown) {
        return EnvironmentReader([&, shown](const Environment& env) {
            if (!shown) return View();
            int& taps = env[viewStateKey]->value<int>("mascot.taps", [&] {
                ++made;
                return 0;
            });
            ++taps;
            return box(1, 1);
        });
    };
    Environment env = Environment().with(viewStateKey, &store);
    for (int frame = 0; frame < 3; ++frame) {
        layOut(counter(true), {10, 10}, env);
        store.endFrame();
    }
    EXPECT_EQ(made, 1);
    EXPECT_EQ(store.value<int>("mascot.taps", [] { return -1; }), 3);
    store.endFrame();
    layOut(counter(false), {10, 10}, env);
    store.endFrame();
    EXPECT_EQ(store.size(), 0u);
    layOut(counter(true), {10, 10}, env);
    EXPECT_EQ(made, 2);  // back after a frame away: fresh state
}

TEST(EnvironmentValues, RebasingWithAMemoKeepsEachEnvironmentsOwnValues) {
    // A parent and its child share what the parent set above the marker;
    // the child sets a value again. Rebased onto a new base through one
    // memo, each keeps its own values over the new base's, in either order.
    static const EnvironmentKey<bool> marker{false};
    static const EnvironmentKey<int> base{0}, page{0}, depth{0};
    const Environment root = Environment{}.with(base, 1).with(marker, true);
    const Environment parent = root.with(page, 7).with(depth, 1);
    const Environment child = parent.with(depth, 2);
    const Environment later = Environment{}.with(base, 2).with(marker, true);
    for (const bool childFirst : {false, true}) {
        Environment::RebaseMemo memo;
        std::optional<Environment> c, p;
        if (childFirst) c = child.rebased(marker, later, &memo);
        p = parent.rebased(marker, later, &memo);
        if (!childFirst) c = child.rebased(marker, later, &memo);
        ASSERT_TRUE(p && c);
        EXPECT_EQ(((*p)[base]), 2);
        EXPECT_EQ(((*p)[depth]), 1);
        EXPECT_EQ(((*c)[base]), 2);
        EXPECT_EQ(((*c)[page]), 7);
        EXPECT_EQ(((*c)[depth]), 2);
    }
    // Without the marker there is nothing to rebase.
    Environment::RebaseMemo memo;
    EXPECT_FALSE(Environment{}.with(page, 1).rebased(marker, later, &memo));
}

TEST(EnvironmentValues, ARebasedEnvironmentOutlivesTheOneItWasMadeFrom) {
    // A later frame's node reads values its environment took over from
    // the node it replaced, which is gone by then (and its values with it,
    // were they not kept).
    static const EnvironmentKey<bool> marker{false};
    static const EnvironmentKey<std::string> words{std::string()};
    static const EnvironmentKey<std::vector<int>> steps{std::vector<int>()};
    const std::string long_(200, 'w');
    std::optional<Environment> later;
    {
        Environment::RebaseMemo memo;
        const Environment first =
            Environment{}.with(marker, true).with(words, long_).with(steps, std::vector<int>{1, 2, 3});
        const Environment next = Environment{}.with(steps, std::vector<int>{9}).with(marker, true);
        later = first.rebased(marker, next, &memo);
        ASSERT_TRUE(later);
        memo.clear();
    }
    for (int frame = 0; frame < 3; ++frame) {
        // Rebased again, onto each new frame's base, from what is kept.
        const Environment next = Environment{}.with(marker, true);
        later = later->rebased(marker, next);
        ASSERT_TRUE(later);
    }
    EXPECT_EQ((*later)[words], long_);
    EXPECT_EQ((*later)[steps], (std::vector<int>{1, 2, 3}));
}
