// A frame where only time passes carries the last layout on, makes again
// only what animates and draws only where it moves. Once the frames before
// it made their room, that asks the heap for nothing: the environments,
// nodes, closures and per-node results it makes take the room the frame
// before let go of, and the host keeps its lists, region and canvas room.
// And what it makes from that room is what a whole frame at its time makes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "Support/NewCounting.hpp"
#include "Support/Sanitizers.hpp"
#include "HostFrames.hpp"
#include "ViewKitTestSupport.hpp"

using testsupport::countingNews;
using testsupport::newsCounted;

using namespace plumi;
using namespace plumi::platform;
using namespace plumi::platform::testing;

namespace {
// Named apart from the other tests its unity batch holds.
namespace steadylayout {

constexpr Size windowSize{300, 200};
const Time start{800000000};

// A still page around a part that animates: a reader of the frame's time
// and a timeline whose content has stacks, shapes, offsets, turns, colours
// and id scopes, all made again each frame.
View page() {
    View moving = EnvironmentReader([](const Environment& env) {
        const double s = env[frameTimeKey] - start;
        return TimelineView(
                   {.minimumInterval = 1.0 / 30},
                   [s](Time t) {
                       const double u = t - start;
                       // Modifiers only: a stack's list of children is the content's own to make.
                       return ShapeView(ViewShape::roundedRectangle(4), Color::rgb(0x3C8D5A))
                           .frame(FrameSpec{20, 20})
                           .rotationEffect(30 * u)
                           .id("dot")
                           .overlay(Fill(Color::rgb(0xC05030)).frame(FrameSpec{8, 8}).offset(0, 4 * std::sin(u)))
                           .padding(2)
                           .foregroundColor(s > 1 ? Color::rgb(0x202020) : Color::rgb(0x606060))
                           .idScope("moving")
                           .frame(FrameSpec{120, 24});
                   })
            .padding(4);
    });
    return ZStack({Fill(Color::rgb(0xF4EEE2)),
                   VStack({Text("Rest your eyes").id("title"), std::move(moving), box(40, 10).id("still")})});
}

std::vector<std::string> described(const ViewLayout& layout) {
    std::vector<std::string> out;
    for (const std::string& id : layout.identities()) {
        const Rect r = layout.find(id)->visualFrame;
        out.push_back(id + " " + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
                      std::to_string(r.height));
    }
    return out;
}

// A host's frames of the page, as a window draws them.
struct PageFrames : HostFrames {
    PageFrames() : HostFrames(windowSize) {}
};

TEST(SteadyLayout, ACarriedFrameAsksTheHeapForNothingAndDrawsWhatAWholeFrameDraws) {
    const View view = page();
    PageFrames live;
    Time t = start;
    live.draw(view, t, false);
    // The first frames make the room the later ones take.
    for (int i = 0; i < 8; ++i) {
        t = t + 1.0 / 30;
        ASSERT_TRUE(live.draw(view, t, true).carriedOn);
    }
    for (int frame = 0; frame < 45; ++frame) {
        t = t + 1.0 / 30;
        newsCounted = 0;
        countingNews = true;
        const BufferedFrame drawn = live.draw(view, t, true);
        countingNews = false;
        SCOPED_TRACE("frame " + std::to_string(frame));
        ASSERT_TRUE(drawn.carriedOn);
        EXPECT_TRUE(drawn.partial);
        if (!TAMBORO_TESTS_SANITIZED) {
            EXPECT_EQ(newsCounted, 0u);
        }
        // Every third frame: the same picture and views as a whole frame.
        if (frame % 3 != 0) continue;
        PageFrames whole;
        whole.draw(view, t, false);
        EXPECT_EQ(described(*live.layout), described(*whole.layout));
        ASSERT_EQ(live.buffer.picture()->premultipliedRGBA(), whole.buffer.picture()->premultipliedRGBA());
    }
}

}  // namespace steadylayout
}  // namespace
