/*
 * Checks the sizes and positions that stacks, frames, overlays, text, fitting views, custom
 * layouts and grids give their children. Each test builds a small tree, marks the views of
 * interest with ids, lays it out in a given size with layOut and reads the frames back through
 * frameOf, or find where a view may be absent. Expected values are worked out by hand from the
 * sizes in the test, or from the shared typesetter where text is involved, so they do not depend
 * on a font's exact widths. A root smaller than the size it is given is centred in it, which
 * several expected origins rely on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ViewKitTestSupport.hpp"

using namespace plumi;
using namespace plumi::platform;
using namespace plumi::platform::testing;

namespace {

// Compares with a tiny tolerance because positions are sums and halves of doubles. The label and
// the actual rectangle are printed so a failure names the view.
void expectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << what << " " << actual;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << what << " " << actual;
    EXPECT_NEAR(actual.width, expected.width, 1e-9) << what << " " << actual;
    EXPECT_NEAR(actual.height, expected.height, 1e-9) << what << " " << actual;
}

}  // namespace

TEST(StackLayout, NestedStacksShareSpaceAroundSpacers) {
    // 300 x 200 window. Outer column: a header row, a flexible gap, a footer.
    View header =
        HStack(HStackSpec{.spacing = 0}, {box(40, 20).id("icon"), Spacer(), box(60, 30).id("badge")}).id("header");
    // A fill takes whatever it is offered, so the maximum is what holds the footer to 24.
    View footer = Fill(Color::black()).frame(FlexFrameSpec{.maxHeight = 24}).id("footer");
    View root = VStack(VStackSpec{.alignment = HAlign::leading, .spacing = 10}, {header, Spacer(), footer}).padding(10);
    ViewLayout layout = layOut(root, {300, 200});

    // Header: 280 wide (padding), 30 tall; the icon is centred on the badge's height.
    expectRect(frameOf(layout, "header"), {10, 10, 280, 30}, "header");
    // The row is as tall as the badge, 30, so the 20-tall icon moves down by (30 - 20) / 2 = 5
    // from the row's top at 10.
    expectRect(frameOf(layout, "icon"), {10, 15, 40, 20}, "icon");
    // The spacer takes the 180 left between the two boxes, which pushes the badge to 10 + 280 - 60
    // = 230.
    expectRect(frameOf(layout, "badge"), {230, 10, 60, 30}, "badge");
    // The footer is the least flexible after the header: 24 tall, at the bottom.
    expectRect(frameOf(layout, "footer"), {10, 166, 280, 24}, "footer");
}

TEST(StackLayout, DefaultSpacingIsEightExceptNextToSpacers) {
    // The spacer's minimum is 0, so any gap beside it would have to come from the stack's own
    // spacing.
    View row = HStack({box(10, 10).id("a"), box(10, 10).id("b"), Spacer(0), box(10, 10).id("c")});
    ViewLayout layout = layOut(row.frame(FrameSpec{.width = 100}), {100, 10});
    EXPECT_EQ(frameOf(layout, "a").x, 0);
    // 10 for the first box plus the default gap of 8.
    EXPECT_EQ(frameOf(layout, "b").x, 18);
    // Flush with the right edge: 100 - 10.
    EXPECT_EQ(frameOf(layout, "c").x, 90);
}

TEST(StackLayout, HigherPriorityIsServedFirstAndEmptyViewsTakeNoSpacing) {
    // The empty view between the fills must add no second gap. One gap leaves 200 - 10 = 190, so
    // "high" takes its 150 and "low" gets 40; with two gaps "low" would be 30.
    View row = HStack(HStackSpec{.spacing = 10},
                      {Fill(Color::black()).id("low"), View(),
                       Fill(Color::black()).layoutPriority(1).frame(FlexFrameSpec{.maxWidth = 150}).id("high")});
    ViewLayout layout = layOut(row, {200, 10});
    // The low-priority fill keeps only what the high one leaves (it can shrink to 0).
    EXPECT_EQ(frameOf(layout, "high").width, 150);
    EXPECT_EQ(frameOf(layout, "low").width, 40);
    // After the 40 of "low" and a single gap of 10.
    EXPECT_EQ(frameOf(layout, "high").x, 50);
}

TEST(FrameLayout, FlexibleFramesFollowMinIdealAndMax) {
    // One row of the table: the child, the bounds of its flexible frame, the size proposed and the
    // size the frame should take. An empty proposal stands for an axis on which nothing is
    // offered.
    struct Case {
        const char* what;
        View child;
        FlexFrameSpec details;
        ProposedSize proposal;
        Size expected;
    };
    const Case cases[] = {
        {"max unbounded grows a small child to the proposal",
         box(50, 20),
         {.maxWidth = unbounded},
         {300.0, 100.0},
         {300, 20}},
        {"max bounds the growth", box(50, 20), {.maxWidth = 100}, {300.0, 100.0}, {100, 20}},
        {"min alone does not grow to the proposal", box(50, 20), {.minWidth = 100}, {300.0, 100.0}, {100, 20}},
        {"min wins over a smaller proposal", box(50, 20), {.minWidth = 100}, {80.0, 100.0}, {100, 20}},
        {"min 0 and max unbounded take the proposal",
         box(50, 20),
         {.minWidth = 0, .maxWidth = unbounded},
         {300.0, 100.0},
         {300, 20}},
        {"a greedy child is held to the maximum",
         Fill(Color::black()),
         {.maxWidth = 100, .maxHeight = 40},
         {300.0, 100.0},
         {100, 40}},
        {"min height grows a short child", box(20, 20), {.minHeight = 30}, {100.0, 100.0}, {20, 30}},
        {"ideal size stands in for a missing proposal",
         Fill(Color::black()),
         {.idealWidth = 120, .idealHeight = 44},
         {},
         {120, 44}},
        {"ideal is clamped to the bounds",
         Fill(Color::black()),
         {.minWidth = 10, .idealWidth = 500, .maxWidth = 200},
         {std::nullopt, 50.0},
         {200, 50}},
        {"a child larger than max overflows the frame no more than max",
         box(150, 20),
         {.maxWidth = 100},
         {300.0, 100.0},
         {100, 20}},
    };
    for (const Case& c : cases) {
        // fixedSize is switched on for exactly the axes without a proposal, which makes the frame
        // answer with its ideal size there. The 1000 only gives layOut some room on such an axis;
        // the expected 120 x 44 and 200 show that it does not reach the frame.
        ViewLayout layout = layOut(c.child.frame(c.details).fixedSize(!c.proposal.width, !c.proposal.height).id("f"),
                                   {c.proposal.width.value_or(1000), c.proposal.height.value_or(1000)});
        Rect f = frameOf(layout, "f");
        EXPECT_EQ(f.size(), c.expected) << c.what;
    }
}

TEST(FrameLayout, FixedFramesAlignTheirChild) {
    struct Case {
        Alignment alignment;
        Point origin;
    };
    // The child is 20 x 30 in a frame of 100 x 100, leaving 80 across and 70 down. Centring takes
    // half of each, 40 and 35, and a trailing or bottom edge takes all of it.
    const Case cases[] = {
        {Alignment::center(), {40, 35}}, {Alignment::topLeading(), {0, 0}}, {Alignment::bottomTrailing(), {80, 70}},
        {Alignment::top(), {40, 0}},     {Alignment::trailing(), {80, 35}},
    };
    for (const Case& c : cases) {
        View v = box(20, 30).id("child").frame(FrameSpec{100, 100, c.alignment}).id("frame");
        ViewLayout layout = layOut(v, {100, 100});
        EXPECT_EQ(frameOf(layout, "frame").size(), (Size{100, 100}));
        EXPECT_EQ(frameOf(layout, "child").origin(), c.origin);
    }
}

TEST(FrameLayout, FixedSizeGivesTheIdealSizeInsteadOfWrapping) {
    const std::string words = "A sentence long enough to wrap at one hundred points";
    // The two trees differ only in fixedSize, so any difference in the text's frame comes from
    // that.
    ViewLayout wrapped = layOut(VStack({Text(words).id("t")}).frame(FrameSpec{.width = 100}), {100, 400});
    ViewLayout fixed = layOut(VStack({Text(words).fixedSize().id("t")}).frame(FrameSpec{.width = 100}), {100, 400});
    Rect w = frameOf(wrapped, "t"), f = frameOf(fixed, "t");
    EXPECT_LE(w.width, 100);
    // Comparing with the height of the single line avoids naming a font's line height.
    EXPECT_GT(w.height, f.height * 1.5);  // several lines
    EXPECT_GT(f.width, 100);              // one line, overhanging the frame
    // Only the vertical axis fixed: still wraps, at the full height it needs.
    ViewLayout vertical = layOut(Text(words).fixedSize(false, true).frame(FrameSpec{100, 10}).id("t"), {100, 10});
    EXPECT_EQ(frameOf(vertical, "t").height, 10);
}

TEST(FrameLayout, PaddingOffsetAndPosition) {
    View v = ZStack(Alignment::topLeading(), {
                                                 box(10, 10).padding(EdgeInsets{1, 2, 3, 4}).id("padded"),
                                                 box(10, 10).offset(5, 7).id("moved"),
                                                 box(10, 10).id("placed").position(50, 40),
                                             });
    ViewLayout layout = layOut(v, {100, 100});
    // The first and third insets add to the height and the second and fourth to the width: 10 + 2
    // + 4 by 10 + 1 + 3.
    EXPECT_EQ(frameOf(layout, "padded").size(), (Size{16, 14}));
    // An offset moves what is drawn, not the layout slot.
    EXPECT_EQ(frameOf(layout, "moved").origin(), (Point{0, 0}));
    EXPECT_EQ(layout.find("moved")->visualFrame, (Rect{5, 7, 10, 10}));
    // position gives the centre, so the origin is half the box less: 50 - 5 and 40 - 5.
    EXPECT_EQ(frameOf(layout, "placed"), (Rect{45, 35, 10, 10}));
}

TEST(OverlayLayout, OverlaysAndBackgroundsAreAlignedInThePrimarysFrame) {
    struct Case {
        Alignment alignment;
        Point origin;
    };
    // The badge of 20 x 10 leaves 80 across and 50 down in the 100 x 60 card.
    const Case cases[] = {
        {Alignment::topTrailing(), {80, 0}},
        {Alignment::bottomLeading(), {0, 50}},
        {Alignment::center(), {40, 25}},
    };
    for (const Case& c : cases) {
        // The same badge goes once in front and once behind, and both must land on the same spot;
        // only the drawing order may differ.
        View card = box(100, 60).id("card");
        ViewLayout over = layOut(card.overlay(box(20, 10).id("badge"), c.alignment), {100, 60});
        ViewLayout under = layOut(card.background(box(20, 10).id("badge"), c.alignment), {100, 60});
        EXPECT_EQ(frameOf(over, "badge").origin(), c.origin);
        EXPECT_EQ(frameOf(under, "badge").origin(), c.origin);
    }
    // The decoration is offered the primary's size: a fill covers it exactly.
    ViewLayout filled = layOut(box(100, 60).background(Fill(Color::white()).id("bg")), {300, 300});
    // The box itself is centred in 300 x 300, at (300 - 100) / 2 and (300 - 60) / 2.
    EXPECT_EQ(frameOf(filled, "bg"), (Rect{100, 120, 100, 60}));
}

TEST(TextLayoutInViews, MixedSizesLineUpOnTheirFirstBaseline) {
    // Sets the size through the environment and leaves every other setting at its default, so the
    // plain TextStyle values below measure the same text.
    auto sized = [](const char* s, double size) {
        TextSettings settings;
        settings.font.size = size;
        return Text(s).environment(textSettingsKey, settings);
    };
    View row = HStack(HStackSpec{.alignment = VAlign::firstTextBaseline, .spacing = 6},
                      {sized("Big", 40).id("big"), sized("small", 12).id("small"), box(10, 10).id("box")});
    ViewLayout layout = layOut(row.id("row"), {400, 200});

    // Hand computation from the typesetter's own measures.
    TextStyle big, small;
    big.font.size = 40;
    small.font.size = 12;
    TextLayout bigText = sharedResources().typesetter().layout("Big", big);
    TextLayout smallText = sharedResources().typesetter().layout("small", small);
    // The row reaches as far above the baseline as its tallest part. The 10.0 is the box, which
    // has no text and so stands wholly above the line.
    double above = std::max({bigText.firstBaseline(), smallText.firstBaseline(), 10.0});
    // The deepest part below the baseline; the box adds 0.0.
    double below = std::max(
        {bigText.size().height - bigText.firstBaseline(), smallText.size().height - smallText.firstBaseline(), 0.0});
    Rect row_ = frameOf(layout, "row");
    EXPECT_NEAR(row_.height, above + below, 1e-9);
    Rect b = frameOf(layout, "big"), s = frameOf(layout, "small"), x = frameOf(layout, "box");
    EXPECT_NEAR(b.y + bigText.firstBaseline(), row_.y + above, 1e-9);
    EXPECT_NEAR(s.y + smallText.firstBaseline(), row_.y + above, 1e-9);
    // A view without text sits on the baseline with its bottom edge.
    EXPECT_NEAR(x.maxY(), row_.y + above, 1e-9);
    // Rules out alignment by the top edges, under which both texts would start at the same height.
    EXPECT_GT(s.y, b.y + 10);
}

TEST(ViewThatFitsLayout, ChoosesTheFirstOptionThatFits) {
    View options = ViewThatFits({box(150, 20).id("wide"), box(80, 20).id("narrow"), box(60, 20).id("last")},
                                ViewThatFits::horizontal);
    ViewLayout roomy = layOut(options, {200, 50});
    EXPECT_TRUE(roomy.find("wide"));
    EXPECT_FALSE(roomy.find("narrow"));

    // 150 is too wide for 100 and 80 fits. The 60-wide option would fit too, but the earlier one
    // wins.
    ViewLayout tight = layOut(options, {100, 50});
    EXPECT_FALSE(tight.find("wide"));
    EXPECT_EQ(frameOf(tight, "narrow").size(), (Size{80, 20}));

    // Nothing fits: the last one shows.
    ViewLayout none = layOut(options, {40, 50});
    EXPECT_TRUE(none.find("last"));
    // Options that were not chosen leave nothing in the layout, not even an identity.
    EXPECT_EQ(none.identities().size(), 1u);
}

TEST(ViewThatFitsLayout, TextFallsBackToAShorterLine) {
    View status = ViewThatFits(
        {Text("Long break in twenty minutes").fixedSize().id("long"), Text("Break in 20 min").fixedSize().id("short")},
        ViewThatFits::horizontal);
    // Measuring the long text first puts the two trials one unit either side of its real width,
    // whatever font is in use. fixedSize stops the text from wrapping, which would otherwise let
    // the long version fit.
    TextLayout full = sharedResources().typesetter().layout("Long break in twenty minutes", TextStyle{});
    ViewLayout wide = layOut(status, {full.size().width + 1, 40});
    ViewLayout narrow = layOut(status, {full.size().width - 1, 40});
    EXPECT_TRUE(wide.find("long"));
    EXPECT_TRUE(narrow.find("short"));
    EXPECT_FALSE(narrow.find("long"));
}

namespace {

// Children left to right, wrapping to a new row when the width runs out.
class FlowLayout final : public CustomLayout {
public:
    explicit FlowLayout(double spacing) : spacing_(spacing) {}

    // Without a proposed width nothing wraps and all children form one row.
    Size sizeThatFits(ProposedSize proposal, std::span<const LayoutSubview> subviews) const override {
        return arrange(proposal.width.value_or(unbounded), subviews, nullptr);
    }
    // Arranges again for the width actually given, which may be the narrower one that sizeThatFits
    // returned. The rows still break at the same places: in the test below 75 replaces 100, and a
    // row of exactly 75 is not over the limit.
    void placeSubviews(const Rect& bounds, ProposedSize, std::span<const LayoutSubview> subviews) const override {
        std::vector<Point> origins;
        arrange(bounds.width, subviews, &origins);
        for (std::size_t i = 0; i < subviews.size(); ++i) {
            // Arranged origins count from 0, so the bounds' corner is added. The empty proposal
            // matches the one used for measuring, so each child gets the size that its place was
            // worked out for.
            subviews[i].place({bounds.x + origins[i].x, bounds.y + origins[i].y}, UnitPoint::topLeading(), {});
        }
    }

private:
    // Measuring and placing share this one pass so that they cannot disagree. origins is null when
    // only the size is wanted; otherwise it receives one point per child, in order.
    Size arrange(double width, std::span<const LayoutSubview> subviews, std::vector<Point>* origins) const {
        double x = 0, y = 0, rowHeight = 0, widest = 0;
        for (const LayoutSubview& s : subviews) {
            Size size = s.sizeThatFits({});
            // The test on x keeps the first child of a row where it is even when it is wider than
            // the row; without it such a child would leave an empty row above.
            if (x > 0 && x + size.width > width) {
                x = 0;
                y += rowHeight + spacing_;
                rowHeight = 0;
            }
            if (origins) origins->push_back({x, y});
            x += size.width;
            // Taken before the spacing is added, so the gap after a row's last child does not
            // count towards the width.
            widest = std::max(widest, x);
            x += spacing_;
            rowHeight = std::max(rowHeight, size.height);
        }
        // The last row has not been added to y yet. With no children the result is 0 x 0.
        return {widest, y + rowHeight};
    }
    double spacing_;
};

}  // namespace

TEST(CustomLayouts, AFlowLayoutWrapsItsChildren) {
    std::vector<View> chips;
    const double widths[] = {40, 30, 50, 20, 60};
    // The heights run from 10 to 14, so each row's height shows which of its chips was the
    // tallest.
    for (int i = 0; i < 5; ++i) chips.push_back(box(widths[i], 10 + i).id("chip" + std::to_string(i)));
    View flow = LayoutView(std::make_shared<FlowLayout>(5), chips).id("flow");
    ViewLayout layout = layOut(flow.frame(FrameSpec{.width = 100}).fixedSize(false, true), {100, 300});
    // Row 1: 40 + 5 + 30 = 75; 50 more would pass 100. Row 2: 50 + 5 + 20 = 75. Row 3: 60.
    Rect flowFrame = frameOf(layout, "flow");
    // The widest rows are 75. The rows are 11, 13 and 14 tall, and with two gaps of 5 that makes
    // 48.
    EXPECT_EQ(flowFrame.size(), (Size{75, 48}));
    // Positions are taken relative to the flow, because the flow is itself centred in the space
    // around it.
    auto at = [&](const char* id) { return frameOf(layout, id).offsetBy(-flowFrame.x, -flowFrame.y); };
    EXPECT_EQ(at("chip0"), (Rect{0, 0, 40, 10}));
    EXPECT_EQ(at("chip1"), (Rect{45, 0, 30, 11}));
    // The second row starts below the taller chip of the first: 11 + 5.
    EXPECT_EQ(at("chip2"), (Rect{0, 16, 50, 12}));
    EXPECT_EQ(at("chip3"), (Rect{55, 16, 20, 13}));
    // 16 + 13 + 5, the third row's top.
    EXPECT_EQ(at("chip4"), (Rect{0, 34, 60, 14}));
}

TEST(GridLayout, FlexibleColumnsShareTheWidth) {
    std::vector<View> cells;
    // Heights alternate between 10 and 20, so both rows hold a 20-tall cell and are 20 tall.
    for (int i = 0; i < 5; ++i) cells.push_back(box(10, 10 + 10 * (i % 2)).id("c" + std::to_string(i)));
    View grid = Grid({GridItem::fixed(40), GridItem::flexible(), GridItem::flexible(20, 60)}, cells, 10, 4).id("grid");
    ViewLayout layout = layOut(grid, {220, 200});
    // 220 - 40 - 2 x 10 = 160 for two flexible columns: 80, then 60 (its maximum).
    EXPECT_EQ(frameOf(layout, "grid").size(), (Size{40 + 10 + 80 + 10 + 60, 20 + 4 + 20}));
    // Cells are centred in their slots: (40 - 10) / 2 = 15 across and (20 - 10) / 2 = 5 down. The
    // other terms centre the 200 x 44 grid in 220 x 200.
    EXPECT_EQ(frameOf(layout, "c0").origin(), (Point{15 + (220 - 200) / 2.0, 5 + (200 - 44) / 2.0}));
    Rect g = frameOf(layout, "grid");
    // The second column starts at 40 + 10, and its 10-wide cell is centred in 80.
    EXPECT_EQ(frameOf(layout, "c1").x - g.x, 50 + 35);
    // The third column starts at 50 + 80 + 10, and its cell is centred in 60.
    EXPECT_EQ(frameOf(layout, "c2").x - g.x, 140 + 25);
    EXPECT_EQ(frameOf(layout, "c3").y - g.y, 24);  // second row, a 20-tall cell
    EXPECT_EQ(frameOf(layout, "c4").y - g.y, 24 + 5);
}

TEST(GridLayout, AdaptiveColumnsFitAsManyAsTheyCan) {
    std::vector<View> cells;
    // Fills have no height of their own, so the ideal height with a fixed vertical axis makes each
    // cell 10 tall while its width follows the column.
    for (int i = 0; i < 7; ++i)
        cells.push_back(Fill(Color::black())
                            .frame(FlexFrameSpec{.idealHeight = 10})
                            .fixedSize(false, true)
                            .id("c" + std::to_string(i)));
    ViewLayout layout = layOut(Grid({GridItem::adaptive(50)}, cells, 10), {230, 100});
    // (230 + 10) / (50 + 10) = 4 columns of (230 - 30) / 4 = 50.
    EXPECT_EQ(frameOf(layout, "c3").width, 50);
    // With four columns the fifth cell opens the second row, one cell height and one gap of 10
    // further down.
    EXPECT_EQ(frameOf(layout, "c4").y, frameOf(layout, "c0").y + 10 + 10);
}
