// The crew page's extra numbers fold in and out, drawn frame by frame at
// given times with the view state a window keeps: they fade as their row
// opens in the page's 0.2 s ease and what lies below slides with it; with
// Reduce Motion they come and go at once.

#include <gtest/gtest.h>

#include <filesystem>

#include "CrewFixtures.hpp"
#include "Platform/Canvas.hpp"
#include "Platform/View/Views.hpp"
#include "PlumiCore/Motion/MotionCurve.hpp"
#include "Support/BundledFonts.hpp"
#include "Support/HitTesting.hpp"
#include "Tamboro/UI/Crew/CollageView.hpp"
#include "Tamboro/UI/Design/Role.hpp"

using namespace crew;
namespace fs = std::filesystem;

namespace {

const int foldFonts = testsupport::registerBundledFontsOnce();

// A week with breaks taken and skipped, so the totals have numbers to unfold.
std::vector<BreakRecord> someBreaks() {
    std::vector<BreakRecord> out;
    for (int i = 0; i < 4; ++i) {
        BreakRecord r;
        r.id = Uuid::random();
        r.outcome = i == 3 ? BreakOutcome::skipped : BreakOutcome::completed;
        r.start = at(2026, 12, 14 + i, 10);
        r.end = r.start + 300;
        r.scheduledDuration = 300;
        out.push_back(r);
    }
    return out;
}

}  // namespace

TEST(CrewNumbers, FoldInAndOutInTheEaseAndAtOnceWithReduceMotion) {
    (void)foldFonts;
    const Motion::Curve ease{0.2, 0.25, 0.1, 0.25, 1.0};
    const Time now = at(2026, 12, 18, 15);
    const Time t0 = now;
    CrewWorld world(now, {plumiOn(at(2026, 12, 14), 3)}, someBreaks());
    const platform::Size size{760, 1200};
    const std::vector<double> times{0.0, 0.04, 0.08, 0.12, 0.16, 0.2, 0.4};
    platform::Image strip = platform::Image::ofPoints({190.0 * times.size(), 300.0 * 4}, 1);
    platform::Canvas stripCanvas(strip);
    int stripRow = 0;

    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "Reduce Motion" : "full motion");
        CollageView page(*world.model, Recap::Period::week, now);
        page.appeared();
        platform::ViewResources resources(standingClock(t0));
        platform::ViewStateStore state;
        const auto frame = [&](double t) {
            const platform::Environment env = platform::rootEnvironment(
                platform::Environment{}.with(platform::reduceMotionKey, reduce).with(platform::viewStateKey, &state),
                t0 + t, 1);
            platform::ViewLayout layout(page.view().padding(20).background(platform::Fill(Role::page())), size, t0 + t,
                                        resources, env);
            resources.endFrame();
            state.endFrame();
            return layout;
        };
        // The story's top below the shelf's (the page stands centred in
        // the frame, so both move as it grows).
        const auto storyTop = [](const platform::ViewLayout& layout) {
            const auto story = layout.find("story.panel");
            const auto shelf = layout.find("crew.shelf");
            EXPECT_TRUE(story && shelf);
            return story && shelf ? story->frame.minY() - shelf->frame.minY() : 0.0;
        };

        // Where the story stands folded and unfolded, each at rest.
        const auto restingTop = [&](bool all) {
            CollageView still(*world.model, Recap::Period::week, now);
            still.appeared();
            still.setAllNumbers(all);
            platform::ViewLayout layout(still.view().padding(20), size, now, resources);
            return storyTop(layout);
        };
        const double closed = restingTop(false), open = restingTop(true);
        EXPECT_GT(open, closed + 16) << "the extra numbers take their row and its gap";
        {
            const auto layout = frame(0);
            ASSERT_TRUE(layout.control("crew.moreNumbers")) << "the week has no more numbers to show";
            EXPECT_FALSE(layout.find("crew.extras"));
            EXPECT_EQ(storyTop(layout), closed);
        }
        double start = 1;
        for (const bool unfolding : {true, false}) {
            SCOPED_TRACE(unfolding ? "unfolding" : "folding");
            // Clicked where the pointer finds it, between two frames.
            testsupport::clickThroughHitTest(frame(start - 0.5), "crew.moreNumbers");
            EXPECT_EQ(page.allNumbers(), unfolding);
            for (std::size_t i = 0; i < times.size(); ++i) {
                const double t = times[i];
                const auto layout = frame(start + t);
                {
                    platform::Image image = platform::Image::ofPoints(size, 0.25);
                    platform::Canvas c(image);
                    layout.draw(c);
                    stripCanvas.drawImage(image, {190.0 * static_cast<double>(i), 300.0 * stripRow, 190, 300});
                }
                const double in = reduce ? 1 : ease.value(t);
                const double shown = unfolding ? in : 1 - in;
                const auto extras = layout.find("crew.extras");
                if (shown <= 0) {
                    EXPECT_FALSE(extras) << t << ": folded away, it takes no place";
                } else {
                    ASSERT_TRUE(extras) << t;
                    EXPECT_NEAR(extras->opacity, shown, 0.01) << t;
                }
                // What lies below slides with the fold.
                EXPECT_NEAR(storyTop(layout), closed + shown * (open - closed), 0.5) << t;
            }
            start += 2;
            ++stripRow;
        }
    }
    fs::create_directories("Tests/CrewRenders");
    std::string error;
    EXPECT_TRUE(strip.writePNG("Tests/CrewRenders/numbers-fold-strip.png", &error)) << error;
}
