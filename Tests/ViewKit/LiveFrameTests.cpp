// Frames drawn only where something moves: a frame clock tick with nothing
// but time passed carries the last layout on (only what animates is made
// again) and redraws the animating views' areas over the last frame's
// pixels, and must give exactly the picture and the layout a whole frame gives.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "Platform/View/AnimationFrames.hpp"
#include "HostFrames.hpp"
#include "ViewKitTestSupport.hpp"

using namespace plumi;
using namespace plumi::platform;
using namespace plumi::platform::testing;

namespace {

constexpr Size windowSize{400, 300};
const Time start{800000000};

// A host's frames of the test window.
struct Frames : HostFrames {
    Frames() : HostFrames(windowSize) {}
};

// What a layout tells about its views: each id with its frame, and the texts.
std::vector<std::string> described(const ViewLayout& layout) {
    std::vector<std::string> out;
    const auto rect = [](const Rect& r) {
        return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
               std::to_string(r.height);
    };
    for (const std::string& id : layout.identities()) out.push_back(id + " at " + rect(layout.find(id)->visualFrame));
    for (const InspectedText& t : layout.texts()) out.push_back("\"" + t.text + "\" at " + rect(t.frame));
    for (const AccessibleElement& e : layout.accessibleElements()) out.push_back("reads " + e.info.label);
    return out;
}

// A still page (a fill, a dot grid, words) under a view that moves.
View overStillGround(View moving) {
    View grid = CanvasView([](Canvas& canvas, Size size) {
        for (double y = 8; y < size.height; y += 16)
            for (double x = 8; x < size.width; x += 16)
                canvas.fill(Path::ellipse({x - 1.5, y - 1.5, 3, 3}), Color::rgb(0x6070A0));
    });
    View words = Text("Rest your eyes for a moment").foregroundColor(Color::rgb(0x202020));
    return ZStack(
        {Fill(Color::rgb(0xF4EEE2)), grid, VStack({words, std::move(moving), Text("Look far away").id("below")})});
}

// A dot that slides and turns with time, under a blurred shadow.
View slidingDot() {
    return TimelineView(TimelineDetails{}, [](Time t) {
        const double s = t - start;
        return ShapeView(ViewShape::roundedRectangle(6), Color::rgb(0x3C8D5A))
            .frame(FrameSpec{30, 30})
            .id("dot")
            .rotationEffect(40 * s)
            .offset(20 * std::sin(3 * s), 0)
            .shadow(ShadowSpec{.radius = 8, .y = 4});
    });
}

// A bar whose height grows by a step each second, pushing the words below it.
View growingBar() {
    return TimelineView(TimelineDetails{}, [](Time t) {
        return Fill(Color::rgb(0xC05030)).frame(FrameSpec{60, 10 + 10 * std::floor(t - start)});
    });
}

// A label that changes each second inside a stepped timeline, with a dot
// that moves on its own beside it.
View steppedLabel() {
    return TimelineView({.minimumInterval = 1, .steppedFrom = start}, [](Time step) {
        return HStack({Text("left " + std::to_string(int(std::lround(10 - (step - start))))).id("left"), slidingDot()});
    });
}

// A label that reads no time: what it shows changes only once a second,
// which its timeline foresees in steps of a tenth. It keeps its size, so a
// new second redraws it alone. `made` counts how often it is made; with
// `outside`, it also reads that count of changes outside the layout.
View tickingLabel(int* made = nullptr, const std::uint64_t* outside = nullptr) {
    const TimelineDetails ticks{.minimumInterval = 0.1,
                                .steppedFrom = start,
                                .stepsUnchanged =
                                    [](Time step) {
                                        const double s = step - start;
                                        return int(std::lround((std::floor(s + 1e-6) + 1 - s) * 10));
                                    },
                                .unchangedExactly = true,
                                .outsideChanges = outside
                                                      ? std::function<std::uint64_t()>([outside] { return *outside; })
                                                      : std::function<std::uint64_t()>()};
    return TimelineView(ticks, [made](Time step) {
        if (made) ++*made;
        return Text("left " + std::to_string(10 - int(std::floor(step - start + 1e-6))))
            .frame(FrameSpec{80, 20})
            .id("left");
    });
}

// The ticking label with a dot moving beside it every frame.
View tickingLabelBesideADot() { return HStack({tickingLabel(), slidingDot()}); }

// A mark in the colour set above it, made by a reader from the frame's time:
// a frame that makes the mark again must make it from the reader, in that colour.
View tintedMark() {
    return EnvironmentReader([](const Environment& env) {
               const double s = env[frameTimeKey] - start;
               return TimelineView({.paused = s > 2}, [](Time t) {
                   return Text("*").offset(30 * std::sin(2 * (t - start)), 0).id("mark");
               });
           })
        .foregroundColor(Color::rgb(0x3050C0));
}

// A reader that reads no time around the sliding dot: with `reading`, it
// tells whether frames for the dot make it again. `made` counts how often.
View readerAroundADot(FrameReading reading, int* made = nullptr) {
    return EnvironmentReader(
        [made](const Environment& env) {
            if (made) ++*made;
            return slidingDot().opacity(env[colorSchemeKey] == ColorScheme::dark ? 0.5 : 0.9);
        },
        reading);
}

// A mark that glides to a new place after each second, stepping on the
// thirtieths of a second, beside the dot that moves every frame.
View glidingMarkBesideADot() {
    View glide = TimelineView({.minimumInterval = 1, .steppedFrom = start}, [](Time t) {
        return animated<double>(
            "glide", 20 * std::floor(t - start), Animation::linear(0.25),
            [](const double& shown) {
                return Fill(Color::black()).frame(FrameSpec{8, 8}).offset(shown, 0);
            },
            AnimationFrames{.liveStep = 1.0 / 30});
    });
    return HStack({glide.frame(FrameSpec{80, 8, Alignment::leading()}), slidingDot()});
}

// Words whose colour and id scope are set inside what animates, changing
// every tenth of a second: each frame makes their environment again, in room
// an earlier frame let go of, and must read this frame's values.
View wordsTintedByTime() {
    return TimelineView({.minimumInterval = 0.1}, [](Time t) {
        const int tenth = int(std::floor((t - start) * 10 + 1e-6));
        const Color color = tenth % 2 ? Color::rgb(0xC03030) : Color::rgb(0x3050C0);
        return Text("tenth " + std::to_string(tenth))
            .id("words")
            .foregroundColor(color)
            .idScope("scope" + std::to_string(tenth % 3))
            .frame(FrameSpec{160, 24});
    });
}

// What animates changes its make-up every tenth of a second: a stack of
// words and a mark, then one word alone, then a shape. The nodes each
// frame lets go of are made again into something else; none may keep what
// it measured, placed or was called before.
View changingMakeUp() {
    return TimelineView({.minimumInterval = 0.1}, [](Time t) {
        const int tenth = int(std::floor((t - start) * 10 + 1e-6));
        View inside;
        switch (tenth % 3) {
            case 0:
                inside = VStack(
                    VStackSpec{.spacing = 2},
                    {Text("first line").id("a"), HStack({Text("second").id("b"), Spacer(), box(12, 12).id("mark")})});
                break;
            case 1: inside = Text("one word alone").id("c").padding(6); break;
            default:
                inside = ShapeView(ViewShape::capsule(), Color::rgb(0x3C8D5A)).frame(FrameSpec{90, 20}).id("d");
                break;
        }
        return inside.idScope(tenth % 2 ? "odd" : "even").frame(FrameSpec{160, 48});
    });
}

struct Case {
    std::string name;
    std::function<View()> moving;
    std::vector<double> times;  // seconds after the start; the first frame is whole
    std::vector<bool> partial;  // whether each later frame may draw only parts
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class LiveFrames : public ::testing::TestWithParam<Case> {};

TEST_P(LiveFrames, APartialFrameIsExactlyTheWholeFrame) {
    const Case& c = GetParam();
    const View view = overStillGround(c.moving());
    Frames live, whole;
    for (std::size_t i = 0; i < c.times.size(); ++i) {
        const Time at = start + c.times[i];
        live.draw(view, at, i > 0);
        whole.draw(view, at, false);
        SCOPED_TRACE("frame at " + std::to_string(c.times[i]) + " s");
        if (i > 0) {
            EXPECT_EQ(live.lastPartial, bool(c.partial[i - 1]));
        }
        if (live.lastPartial) {
            EXPECT_LT(live.buffer.drawnShare(), 0.35);
        }
        const Image a = *live.buffer.picture();
        const Image b = *whole.buffer.picture();
        ASSERT_EQ(a.premultipliedRGBA(), b.premultipliedRGBA());
        // Inspection, hit testing and screen readers see the same views.
        EXPECT_EQ(described(*live.layout), described(*whole.layout));
        ASSERT_EQ(live.layout->frameInterval().has_value(), whole.layout->frameInterval().has_value());
        if (whole.layout->frameInterval()) {
            EXPECT_NEAR(*live.layout->frameInterval(), *whole.layout->frameInterval(), 1e-6);
        }
        // What the window gets covers every pixel that changed.
        EXPECT_EQ(live.buffer.damage().empty(), whole.buffer.damage().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Motion, LiveFrames,
    ::testing::Values(
        Case{"SlidingDot", slidingDot, {0, 0.1, 0.15, 0.4, 0.41, 1.2}, {true, true, true, true, true}},
        // Within a second the bar keeps its size; a new size moves the words
        // below it, which do not animate: the whole frame is drawn.
        Case{"GrowingBar", growingBar, {0.1, 0.5, 1.2, 1.3, 2.4}, {true, false, true, false}},
        // Between steps only the dot is drawn; at a step the label is too.
        Case{"SteppedLabel", steppedLabel, {0.1, 0.3, 0.6, 1.05, 1.5, 3.2}, {true, true, true, true, true}},
        // Frames for the dot keep the label until its second is over.
        Case{"TickingLabel",
             tickingLabelBesideADot,
             {0.1, 0.3, 0.65, 1.0, 1.05, 1.5, 2.2},
             {true, true, true, true, true, true}},
        // Two frames in one thirtieth of a second show the glide alike.
        Case{"GlideSteppingBesideADot",
             glidingMarkBesideADot,
             {0.1, 1.02, 1.03, 1.1, 1.2, 1.4, 2.05},
             {true, true, true, true, true, true}},
        Case{"DotInAReaderKeptThroughFrames",
             [] { return readerAroundADot(FrameReading::sameEveryFrame); },
             {0, 0.1, 0.4, 1.3},
             {true, true, true}},
        // Stops after two seconds, when its reader pauses it.
        Case{"TintedMark", tintedMark, {0, 0.3, 1.1, 2.05}, {true, true, true}},
        Case{"WordsTintedByTime", wordsTintedByTime, {0, 0.1, 0.2, 0.3, 0.45, 0.5}, {true, true, true, true, true}},
        // The words stay where they are inside modifiers that only pass the
        // frames on: each frame finds them again below the modifiers,
        // though nothing above them draws anywhere new.
        Case{"WordsTintedInsideModifiers",
             [] { return wordsTintedByTime().padding(4).padding(edgeBottom, 2).opacity(0.9); },
             {0, 0.1, 0.2, 0.3, 0.45, 0.5},
             {true, true, true, true, true}},
        Case{"ChangingMakeUp",
             changingMakeUp,
             {0, 0.1, 0.2, 0.3, 0.4, 0.55, 0.6, 0.7},
             {true, true, true, true, true, true, true}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(LiveFrameAreas, OnlyWhatAnimatesIsRedrawnAndSent) {
    const View view = overStillGround(slidingDot());
    Frames frames;
    frames.draw(view, start, false);
    frames.draw(view, start + 0.2, true);
    ASSERT_TRUE(frames.lastPartial);
    // The dot and its shadow, where it was and where it is: a small part of the window.
    EXPECT_GT(frames.buffer.drawnShare(), 0);
    EXPECT_LT(frames.buffer.drawnShare(), 0.1);
    ASSERT_FALSE(frames.buffer.damage().empty());
    for (const Rect& r : frames.buffer.damage()) {
        // Around the middle, where the dot slides, never at the page's corners.
        EXPECT_GT(r.maxX(), 120) << r;
        EXPECT_LT(r.minX(), 280) << r;
    }
}

TEST(LiveFrameAreas, AStillSteppedTimelineNeedsNoRedrawBetweenSteps) {
    const View view = overStillGround(TimelineView({.minimumInterval = 1, .steppedFrom = start}, [](Time step) {
        return Text("left " + std::to_string(int(std::lround(10 - (step - start)))));
    }));
    Frames frames;
    frames.draw(view, start + 0.1, false);
    // The next frame is asked for when the next step comes.
    ASSERT_TRUE(frames.layout->frameInterval());
    EXPECT_NEAR(*frames.layout->frameInterval(), 0.9, 1e-6);
    frames.draw(view, start + 0.5, true);
    EXPECT_TRUE(frames.lastPartial);
    EXPECT_EQ(frames.buffer.drawnShare(), 0);
    EXPECT_TRUE(frames.buffer.damage().empty());
    // The step comes no later for the frames between.
    ASSERT_TRUE(frames.layout->frameInterval());
    EXPECT_NEAR(*frames.layout->frameInterval(), 0.5, 1e-6);
    frames.draw(view, start + 1.01, true);
    EXPECT_FALSE(frames.buffer.damage().empty());
}

TEST(LiveFrameAreas, ATimelineThatReadsNoTimeIsKeptWhileSomethingElseMoves) {
    int made = 0;
    const View view = overStillGround(HStack({tickingLabel(&made), slidingDot()}));
    Frames frames;
    frames.draw(view, start + 0.05, false);
    ASSERT_EQ(made, 1);
    for (double s : {0.1, 0.2, 0.45, 0.7, 0.95}) {
        frames.draw(view, start + s, true);
        ASSERT_TRUE(frames.lastPartial) << s;
    }
    EXPECT_EQ(made, 1) << "the dot's frames within the second keep the label";
    frames.draw(view, start + 1.02, true);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(frames.layout->texts()[1].text, "left 9");
}

// A timeline that also reads something outside the layout (where the
// pointer is) keeps its content through the steps it planned only while
// that stays as it was when it planned them.
TEST(LiveFrameAreas, ATimelineThatReadsSomethingOutsideIsMadeAgainOnceItChanged) {
    int made = 0;
    std::uint64_t outside = 0;
    const View view = overStillGround(HStack({tickingLabel(&made, &outside), slidingDot()}));
    Frames frames;
    frames.draw(view, start + 0.05, false);
    ASSERT_EQ(made, 1);
    struct Step {
        double at;
        int changes;  // outside changes just before the frame
        int made;
    };
    for (const Step& step : {Step{0.1, 0, 1}, Step{0.2, 0, 1}, Step{0.3, 1, 2}, Step{0.4, 0, 2}, Step{0.5, 3, 3},
                             Step{0.7, 0, 3}, Step{1.02, 0, 4}}) {
        outside += std::uint64_t(step.changes);
        frames.draw(view, start + step.at, true);
        ASSERT_TRUE(frames.lastPartial) << step.at;
        EXPECT_EQ(made, step.made) << step.at;
    }
    EXPECT_EQ(frames.layout->texts()[1].text, "left 9");
}

// Frames for a dot inside a reader make the reader again unless it says
// it makes the same every frame; the dot moves either way.
TEST(LiveFrameAreas, AReaderIsMadeAgainOnlyWhenItReadsTheFrames) {
    for (const auto& [reading, madeAfterFourFrames] :
         {std::pair{FrameReading::perFrame, 5}, std::pair{FrameReading::sameEveryFrame, 1}}) {
        int made = 0;
        const View view = overStillGround(readerAroundADot(reading, &made));
        Frames frames;
        frames.draw(view, start + 0.05, false);
        std::optional<Rect> dotBefore = frames.layout->find("dot")->visualFrame;
        for (double s : {0.2, 0.4, 0.6, 0.8}) {
            frames.draw(view, start + s, true);
            ASSERT_TRUE(frames.lastPartial) << s;
            EXPECT_GT(frames.buffer.drawnShare(), 0) << s;
        }
        EXPECT_NE(frames.layout->find("dot")->visualFrame, *dotBefore);
        EXPECT_EQ(made, madeAfterFourFrames) << (reading == FrameReading::perFrame ? "per frame" : "same");
    }
}

// A frame in which only the dot moves places nothing but the dot again:
// the still page beside it (a reader that counts how often it is placed,
// and the words it lays out) keeps its layout from the first frame, while
// the dot goes on moving; a whole frame places the page again.
TEST(LiveFrameAreas, StillPartsAreNotPlacedAgainWhileSomethingMoves) {
    int pagePlaced = 0;
    View page = GeometryReader([&pagePlaced](Size size) {
        ++pagePlaced;
        return VStack({Text("Rest your eyes").id("words"), Fill(Color::rgb(0x6070A0)).frame(FrameSpec{size.width, 4})});
    });
    const View view = ZStack({Fill(Color::rgb(0xF4EEE2)), HStack({std::move(page), slidingDot()})});
    Frames frames;
    frames.draw(view, start, false);
    ASSERT_EQ(pagePlaced, 1);
    const Rect words = frames.layout->find("words")->frame;
    std::vector<Rect> dots;
    for (double s : {0.1, 0.2, 0.3, 0.4, 0.5}) {
        frames.draw(view, start + s, true);
        ASSERT_TRUE(frames.lastPartial) << s;
        dots.push_back(frames.layout->find("dot")->visualFrame);
    }
    EXPECT_EQ(pagePlaced, 1) << "the page was laid out again for frames in which only the dot moved";
    EXPECT_EQ(frames.layout->find("words")->frame, words);
    EXPECT_NE(dots.front(), dots.back()) << "the dot stood still";
    frames.draw(view, start + 0.6, false);
    EXPECT_EQ(pagePlaced, 2);
    EXPECT_EQ(frames.layout->find("words")->frame, words);
}

// View state read by what stays is kept while frames carry the layout on;
// what a part made again no longer reads is forgotten, as a whole frame
// forgets it.
TEST(LiveFrameState, KeptPartsKeepTheirStateAndRemadePartsDropTheirs) {
    int stillMade = 0;
    int stillBuilt = 0;
    const View view = ZStack({
        EnvironmentReader([&](const Environment& env) {
            ++stillBuilt;
            env[viewStateKey]->value<int>("still", [&] { return ++stillMade; });
            return Text("Rest");
        }),
        TimelineView({},
                     [](Time t) {
                         const int second = int(std::floor(t - start));
                         return EnvironmentReader([second, t](const Environment& env) {
                             env[viewStateKey]->value<int>("moving." + std::to_string(second), [] { return 0; });
                             return box(10, 10).offset(20 * (t - start), 0);
                         });
                     }),
    });
    Frames frames;
    frames.draw(view, start + 0.1, false);
    for (double s : {0.3, 0.6, 1.2, 1.5}) {
        frames.draw(view, start + s, true);
        ASSERT_TRUE(frames.lastPartial) << s;
    }
    // Only the moving part was made again.
    EXPECT_EQ(stillBuilt, 1);
    // "still" and "moving.1" are kept, "moving.0" is gone.
    EXPECT_EQ(frames.state.size(), 2u);
    frames.state.value<int>("still", [&] { return ++stillMade; });
    EXPECT_EQ(stillMade, 1);
    // A model change makes everything again: the kept state is still there.
    frames.draw(view, start + 1.6, false);
    EXPECT_EQ(stillBuilt, 2);
    EXPECT_EQ(stillMade, 1);
}

// A part that animates and then takes another size moves its neighbours:
// the layout is made whole, and the ids follow.
TEST(LiveFrameState, APartThatResizesIsLaidOutWhole) {
    const View view = overStillGround(growingBar());
    Frames frames;
    frames.draw(view, start + 0.1, false);
    const Rect before = frames.layout->find("below")->frame;
    frames.draw(view, start + 1.1, true);
    EXPECT_FALSE(frames.lastPartial);
    EXPECT_EQ(frames.layout->find("below")->frame.y, before.y + 5);
}

}  // namespace

// A mascot on the clock's own grid that looks the same for three steps at a
// time, at this year's dates: each frame it asks for comes when it next
// changes and makes it again. Were the step it changes at, reached by adding
// steps, a last bit above the same step worked out from the frame's time,
// the frame would pass for one that shows the same and ask for more at the
// display's rate.
TEST(LiveFramePacing, AFrameDueAtAChangeMakesItAtDatesFarFromTheGridsStart) {
    int made = 0;
    const View mascot = TimelineView(
        {.minimumInterval = 1.0 / 30,
         .steppedFrom = Time{},
         .stepsUnchanged = [](Time) { return 3; },
         .unchangedExactly = true},
        [&made](Time t) {
            ++made;
            return Fill(Color::rgb(0x3C8D5A)).frame(FrameSpec{24, 24}).offset(30 * std::fmod(t.sinceReference, 1), 0);
        });
    const View view = overStillGround(mascot);
    const Time opened = Time::fromUnix(1'797'379'200) + 0.0123;  // 2026-12-16
    Frames frames;
    frames.draw(view, opened, false);
    double at = 0;
    int count = 0;
    while (at < 3) {
        ASSERT_TRUE(frames.layout->frameInterval()) << "the mascot stopped at " << at << " s";
        const double wait = *frames.layout->frameInterval();
        SCOPED_TRACE("frame at " + std::to_string(at) + " s");
        EXPECT_GT(wait, 0.05);
        at += wait;
        const int before = made;
        frames.draw(view, opened + at, true);
        EXPECT_GT(made, before) << "the frame due at its change did not make it again";
        ++count;
    }
    EXPECT_LE(count, 3 * 10 + 1);
}

// A breathing mark on the thirtieths of a second and a countdown on the
// tenths, both on the clock's own grid (steps from the reference date), as a
// window's mascot beside its status line: the frames the layout asks for
// over a few seconds of an untouched window each show a step that looks new,
// at no more than the mark's rate, and send only where it moves. A frame
// whose time came out a rounding error short of its step would show the
// step before, nothing new, and ask for one more at once.
TEST(LiveFramePacing, EachFrameAnUntouchedWindowAsksForShowsSomethingNew) {
    const View breathing = TimelineView({.minimumInterval = 1.0 / 30, .steppedFrom = Time{}}, [](Time t) {
        // A point a step: every step shows.
        return Fill(Color::rgb(0x3C8D5A)).frame(FrameSpec{24, 24}).offset(30 * std::fmod(t.sinceReference, 1), 0);
    });
    const View countdown = TimelineView(
        {.minimumInterval = 0.1,
         .steppedFrom = Time{},
         .stepsUnchanged =
             [](Time step) {
                 return int(std::lround((std::floor(step.sinceReference + 1e-6) + 1 - step.sinceReference) * 10));
             },
         .unchangedExactly = true},
        [](Time step) {
            return Text("next break in " + std::to_string(int(std::floor(step.sinceReference + 1e-6)) % 60))
                .frame(FrameSpec{160, 20});
        });
    const View view = overStillGround(VStack({breathing.id("mark"), countdown}));
    // Not on a step: the window opened at some moment.
    const Time opened = start + 0.0123;
    Frames frames;
    frames.draw(view, opened, false);
    const Rect mark = frames.layout->find("mark")->frame;
    double at = 0;
    int count = 0;
    while (at < 3) {
        ASSERT_TRUE(frames.layout->frameInterval()) << "the mark stopped at " << at << " s";
        at += *frames.layout->frameInterval();
        frames.draw(view, opened + at, true);
        ++count;
        SCOPED_TRACE("frame at " + std::to_string(at) + " s");
        ASSERT_TRUE(frames.lastPartial);
        ASSERT_FALSE(frames.buffer.damage().empty());
        for (const Rect& r : frames.buffer.damage()) {
            // The mark's tiles, or once a second the countdown's line below it.
            EXPECT_LT(r.minY(), mark.maxY() + 2 * FrameBuffer::tile) << r;
            EXPECT_LT(r.width * r.height, 0.2 * windowSize.width * windowSize.height) << r;
        }
    }
    EXPECT_LE(count, 3 * 30 + 1);
}

// What lies under the one thing that moves is kept and put back under it,
// not drawn again each frame; the frames stay exactly the whole ones, with
// what goes over it (words, a focus ring, a scroll bar) drawn over it anew.
namespace {

// A dot breathing in place, as a mascot does: it grows and shrinks a little.
View breathingDot() {
    return TimelineView(TimelineDetails{}, [](Time t) {
        return ShapeView(ViewShape::circle(), Color::rgb(0x3C8D5A))
            .frame(FrameSpec{40, 40})
            .scaleEffect(1 + 0.08 * std::sin(5 * (t - start)))
            .id("dot");
    });
}

// A card under a breathing dot, and `over` over it; `drawn` counts the card's drawings.
View cardUnderADot(int* drawn, View over) {
    View card = CanvasView([drawn](Canvas& canvas, Size size) {
        ++*drawn;
        canvas.fill(Path::roundedRect(Rect::of(size).insetBy(4, 4), 14), Color::rgb(0xFFF4D8));
        for (double y = 9; y < size.height; y += 11) canvas.fill(Path::ellipse({9, y, 3, 3}), Color::rgb(0x7080B0));
    });
    return overStillGround(ZStack({card, breathingDot(), std::move(over)}).frame(FrameSpec{160, 120}).padding(6));
}

}  // namespace

TEST(LiveFrameUnder, WhatLiesUnderTheMovingThingIsDrawnOnceAndFramesStayWhole) {
    const struct {
        const char* name;
        std::function<View()> over;
    } cases[] = {
        {"nothing over it", [] { return View(); }},
        {"words over it", [] { return Text("Breathe").foregroundColor(Color::rgb(0x102030)).offset(10, 6); }},
        {"a faded mark over it",
         [] {
             return ShapeView(ViewShape::capsule(), Color::rgb(0xC04040)).frame(FrameSpec{90, 8}).opacity(0.5);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int liveDrawn = 0, wholeDrawn = 0;
        const View live = cardUnderADot(&liveDrawn, c.over());
        const View whole = cardUnderADot(&wholeDrawn, c.over());
        Frames a, b;
        const double times[] = {0, 0.05, 0.1, 0.18, 0.3, 0.41, 0.55, 0.7, 0.9, 1.2};
        for (std::size_t i = 0; i < std::size(times); ++i) {
            SCOPED_TRACE("frame at " + std::to_string(times[i]) + " s");
            a.draw(live, start + times[i], i > 0);
            b.draw(whole, start + times[i], false);
            if (i > 0) {
                EXPECT_TRUE(a.lastPartial);
            }
            ASSERT_EQ(a.buffer.picture()->premultipliedRGBA(), b.buffer.picture()->premultipliedRGBA());
        }
        // Drawn whole at first, then once more to be kept; never for each frame.
        EXPECT_LE(liveDrawn, 3);
        EXPECT_EQ(wholeDrawn, int(std::size(times)));
    }
}

TEST(LiveFrameUnder, WhatLiesUnderIsDrawnAgainOnceSomethingElseMovedThere) {
    // A tint that changes in steps between the card and the dot: what lies
    // under the dot changes at each step and is drawn anew then.
    int drawn = 0;
    View card = CanvasView([&drawn](Canvas& canvas, Size size) {
        ++drawn;
        canvas.fill(Path::rect(Rect::of(size)), Color::rgb(0xE0F0E8));
    });
    View tint = TimelineView({.minimumInterval = 0.5, .steppedFrom = start}, [](Time step) {
        const double k = std::fmod(step - start, 2.0);
        return Fill(Color::rgb(0x4080C0).withOpacity(0.2 + 0.2 * k));
    });
    const View view = overStillGround(ZStack({card, tint, breathingDot()}).frame(FrameSpec{160, 120}));
    Frames a, b;
    const double times[] = {0, 0.1, 0.2, 0.3, 0.45, 0.55, 0.6, 0.8, 1.05, 1.1};
    for (std::size_t i = 0; i < std::size(times); ++i) {
        SCOPED_TRACE("frame at " + std::to_string(times[i]) + " s");
        a.draw(view, start + times[i], i > 0);
        b.draw(view, start + times[i], false);
        ASSERT_EQ(a.buffer.picture()->premultipliedRGBA(), b.buffer.picture()->premultipliedRGBA());
    }
    // Drawn whole first, then kept after each of the tint's two steps.
    EXPECT_LT(drawn, 2 * int(std::size(times)));
}
