// How stacks share their length: rigid children first, then the flexible
// ones by priority and flexibility, spacers only what is left.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ViewKitTestSupport.hpp"

using namespace plumi;
using namespace plumi::platform;
using namespace plumi::platform::testing;

namespace {

View fill() { return Fill(Color::black()); }

}  // namespace

TEST(StackAllocation, ChildrenGetTheirShareByTheRules) {
    const double word = layOut(Text("Auto-pause").id("t").fixedSize(), {500, 100}).find("t")->frame.width;
    ASSERT_GT(word, 40);
    struct Case {
        const char* what;
        double width;
        std::optional<double> spacing;
        std::vector<View> children;
        std::vector<double> widths;  // of "c0", "c1", ...
    };
    const std::vector<Case> cases = {
        // The settings sidebar row: a tile, the title, a spacer. The title
        // gets its whole line; the spacer keeps what is left.
        {"a spacer takes only what is left",
         24 + 12 + word + 12 + 8 + 10,
         12,
         {box(24, 24), Text("Auto-pause"), Spacer()},
         {24, word, 18}},
        {"the title needs little more than the spacer's minimum",
         24 + 12 + word + 12 + 8 + 1,
         12,
         {box(24, 24), Text("Auto-pause"), Spacer()},
         {24, word, 9}},
        {"rigid first, then the least flexible",
         200,
         0,
         {fill(), box(30, 10), fill().frame(FlexFrameSpec{.maxWidth = 50})},
         {120, 30, 50}},
        {"a higher priority is served before a rigid sibling's leftovers",
         100,
         0,
         {fill().frame(FlexFrameSpec{.maxWidth = 80}), box(30, 10),
          fill().frame(FlexFrameSpec{.maxWidth = 60}).layoutPriority(1)},
         {10, 30, 60}},
        {"spacers share evenly", 100, std::nullopt, {Spacer(), box(20, 10), Spacer()}, {40, 20, 40}},
        {"crowded: the spacer keeps its minimum", 100, 0, {fill(), Spacer(20)}, {80, 20}},
        {"overfull: a flexible child gets nothing", 60, 0, {box(80, 10), fill(), Spacer()}, {80, 0, 8}},
        {"two flexible children split evenly", 101, 1, {fill(), fill()}, {50, 50}},
    };
    for (const Case& c : cases) {
        std::vector<View> children;
        for (std::size_t i = 0; i < c.children.size(); ++i)
            children.push_back(c.children[i].id("c" + std::to_string(i)));
        ViewLayout layout = layOut(HStack(HStackSpec{.spacing = c.spacing}, children).frame(FrameSpec{c.width, 40}),
                                   {c.width, 40});
        for (std::size_t i = 0; i < c.widths.size(); ++i) {
            EXPECT_NEAR(frameOf(layout, "c" + std::to_string(i)).width, c.widths[i], 1e-9) << c.what << ", child " << i;
        }
    }
}

TEST(StackAllocation, TheSidebarTitleStaysOnOneLine) {
    // 212 pt sidebar, 12 pt padding, 8 pt row padding: 124 pt for the title
    // and the spacer, much more than the title's ideal width.
    View row = HStack(HStackSpec{.alignment = VAlign::center, .spacing = 12},
                      {box(24, 24), Text("Auto-pause").id("title"), Spacer()})
                   .padding(edgesHorizontal, 8);
    ViewLayout layout = layOut(row.frame(FrameSpec{188, 40}), {188, 40});
    ViewLayout single = layOut(Text("Auto-pause").id("title").fixedSize(), {500, 100});
    EXPECT_EQ(frameOf(layout, "title").size(), frameOf(single, "title").size());
}

TEST(StackAllocation, VerticalStacksFollowTheSameRules) {
    ViewLayout layout = layOut(VStack(VStackSpec{.spacing = 0}, {fill().id("a"), box(10, 30).id("b"), Spacer().id("s"),
                                                                 fill().frame(FlexFrameSpec{.maxHeight = 20}).id("c")})
                                   .frame(FrameSpec{10, 200}),
                               {10, 200});
    EXPECT_EQ(frameOf(layout, "b").height, 30);
    EXPECT_EQ(frameOf(layout, "c").height, 20);
    EXPECT_EQ(frameOf(layout, "a").height, 142);
    EXPECT_EQ(frameOf(layout, "s").height, 8);
}

namespace {

// A leaf that counts how often it is measured.
class CountingLeaf final : public CustomLayout {
public:
    explicit CountingLeaf(int* count) : count_(count) {}
    Size sizeThatFits(ProposedSize p, std::span<const LayoutSubview>) const override {
        ++*count_;
        return {std::min(p.width.value_or(30), 60.0), std::min(p.height.value_or(12), 24.0)};
    }
    void placeSubviews(const Rect&, ProposedSize, std::span<const LayoutSubview>) const override {}

private:
    int* count_;
};

}  // namespace

TEST(StackAllocation, NestedStacksMeasureEachChildABoundedNumberOfTimes) {
    // Stacks nested `depth` deep, rows inside columns inside rows, each with
    // a flexible leaf, a text and a spacer beside the next level.
    std::vector<int> counts;
    for (int depth = 1; depth <= 8; ++depth) {
        int count = 0;
        View inner = LayoutView(std::make_shared<CountingLeaf>(&count), {});
        for (int level = 0; level < depth; ++level) {
            std::vector<View> children{inner, Text("label"), box(10, 10), Spacer()};
            inner = level % 2 == 0 ? View(HStack(children)) : View(VStack(children));
        }
        layOut(inner, {400, 300});
        counts.push_back(count);
    }
    // Each level asks about a few sizes for every size it is asked about:
    // without the pass's cache that multiplies with every level. With it a
    // level adds at most a couple of new sizes.
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const int depth = static_cast<int>(i) + 1;
        EXPECT_LE(counts[i], 8 + 2 * depth) << "depth " << depth << ": measured " << counts[i] << " times";
    }
}
