// A living mascot in a window frame after frame: only where it paints is
// drawn again, and every frame is exactly the picture a whole frame gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "LivingMascotSupport.hpp"
#include "Platform/Host/FrameDrawing.hpp"
#include "Tamboro/Plumi/PlumiView.hpp"

namespace plumi {
namespace {

using namespace plumi::testing;
using platform::Color;
using platform::View;

constexpr platform::Size windowSize{320, 260};
const Time start{800000000};

// A window's frames: its buffer, last layout and view state.
struct Frames {
    platform::FrameBuffer buffer;
    std::unique_ptr<platform::ViewLayout> layout;
    platform::ViewStateStore state;
    bool partial = false;

    void draw(const View& view, Time at, bool onlyTimePassed) {
        platform::BufferedFrame frame = onlyTimePassed ? platform::drawViewFrameAfter(
                                                             buffer, std::move(layout), [&] { return view; },
                                                             windowSize, 2, at, {}, state, sharedResources())
                                                       : platform::drawViewFrame(buffer, nullptr, view, windowSize, 2,
                                                                                 at, {}, state, sharedResources());
        layout = std::move(frame.layout);
        partial = frame.partial;
    }
};

// The mascot on a card, on a patterned page, with words around.
View page(PlumiMood mood, const std::shared_ptr<PlumiViewState>& state) {
    View card = platform::CanvasView([](platform::Canvas& canvas, platform::Size size) {
        canvas.fill(platform::Path::roundedRect(platform::Rect::of(size), 18), Color::rgb(0xFFF4D8));
        for (double y = 6; y < size.height; y += 12)
            canvas.fill(platform::Path::ellipse({6, y, 3, 3}), Color::rgb(0x7080B0));
    });
    View mascot = View(PlumiView(PlumiViewInputs{.day = sampleDay(), .mood = mood}, state))
                      .frame(platform::FrameSpec{100, 100})
                      .padding(20)
                      .background(card);
    return platform::ZStack(
        {platform::Fill(Color::rgb(0xE8EEF4)), platform::VStack({platform::Text("Time for a short break"), mascot,
                                                                 platform::Text("Look far away for a moment")})});
}

class PlumiViewFrames : public ::testing::TestWithParam<PlumiMood> {};

TEST_P(PlumiViewFrames, OnlyTheMascotIsDrawnAgainAndFramesMatchWholeOnes) {
    ManualQueue queue;
    const View live = page(GetParam(), std::make_shared<PlumiViewState>(nullptr, queue.post()));
    const View whole = page(GetParam(), std::make_shared<PlumiViewState>(nullptr, queue.post()));
    Frames a, b;
    const double times[] = {0, 0.033, 0.07, 0.2, 0.45, 0.8, 1.3, 1.9, 2.6, 3.4, 4.32};
    int partials = 0;
    for (std::size_t i = 0; i < std::size(times); ++i) {
        SCOPED_TRACE("at " + std::to_string(times[i]) + " s");
        a.draw(live, start + times[i], i > 0);
        b.draw(whole, start + times[i], false);
        // Drawing clipped to what moves may round a few edge pixels of the
        // soft body a level or two apart from drawing unclipped; a stale
        // strip left where the mascot was is many pixels, and far apart.
        const auto pa = a.buffer.picture()->premultipliedRGBA(), pb = b.buffer.picture()->premultipliedRGBA();
        ASSERT_EQ(pa.size(), pb.size());
        int differing = 0, most = 0;
        for (std::size_t p = 0; p < pa.size(); p += 4) {
            int d = 0;
            for (std::size_t c = p; c < p + 4; ++c) d = std::max(d, std::abs(int(pa[c]) - int(pb[c])));
            most = std::max(most, d);
            if (d > 0) ++differing;
        }
        EXPECT_LE(most, 3);
        EXPECT_LE(differing, 6);
        if (!a.partial) continue;
        ++partials;
        // The mascot where it was and where it is, not the canvas around it:
        // its square is an eighth of the window.
        EXPECT_LT(a.buffer.drawnShare(), 0.25);
    }
    EXPECT_GE(partials, 8);
}

INSTANTIATE_TEST_SUITE_P(Moods, PlumiViewFrames,
                         ::testing::Values(PlumiMood::idle, PlumiMood::peek, PlumiMood::celebrate, PlumiMood::humming,
                                           PlumiMood::resting),
                         [](const ::testing::TestParamInfo<PlumiMood>& info) {
                             return "mood" + std::to_string(static_cast<int>(info.param));
                         });

}  // namespace
}  // namespace plumi
