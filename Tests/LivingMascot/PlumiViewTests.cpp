#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "LivingMascotSupport.hpp"
#include "Tamboro/Plumi/MoodAnimator.hpp"
#include "Tamboro/Plumi/PlumiClock.hpp"
#include "Tamboro/Plumi/PlumiView.hpp"

namespace plumi {
namespace {

using namespace plumi::testing;
using platform::Environment;
using platform::Image;
using platform::Rect;
using platform::Size;
using platform::View;

const std::vector<std::pair<PlumiMood, const char*>> moods{
    {PlumiMood::idle, "idle"},
    {PlumiMood::peek, "peek"},
    {PlumiMood::demonstrate, "demonstrate"},
    {PlumiMood::resting, "resting"},
    {PlumiMood::celebrate, "celebrate"},
    {PlumiMood::humming, "humming"},
    {PlumiMood::snoozed, "snoozed"},
    {PlumiMood::waiting, "waiting"},
    {PlumiMood::talking, "talking"},
    {PlumiMood::pulled, "pulled"},
    {PlumiMood::nodding, "nodding"},
    {PlumiMood::sleeping, "sleeping"},
    {PlumiMood::blinking, "blinking"},
    {PlumiMood::stretching, "stretching"},
    {PlumiMood::sittingUp, "sittingUp"},
    {PlumiMood::breathing, "breathing"},
    {PlumiMood::gazing, "gazing"},
};

constexpr Time viewStart{800000000.0};

View clocked(View view, Time now) {
    return view.environment(plumiClockKey, std::optional<PlumiClock>(PlumiClock{now, viewStart}));
}

Image draw(const View& view, Size size = {240, 240}, Time frame = Time{1}) {
    return platform::render(view, size, 1, frame, {}, &sharedResources());
}

std::vector<char> fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

int coveredPixels(const Image& image, int x0, int x1) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = x0; x < x1; ++x) count += image.pixel(x, y).alpha > 0;
    return count;
}

TEST(PlumiView, WithoutAClockTheEnvironmentHasNone) {
    EXPECT_FALSE(Environment{}[plumiClockKey]);
    Environment set = Environment{}.with(plumiClockKey, std::optional<PlumiClock>(PlumiClock{Time{5}, Time{2}}));
    EXPECT_EQ(set[plumiClockKey], (PlumiClock{Time{5}, Time{2}}));
}

TEST(PlumiView, TheSameFixedClockDrawsTheSameFrame) {
    const PlumiViewInputs inputs{.day = sampleDay(), .mood = PlumiMood::celebrate};
    const Time now = viewStart + 0.6;
    // Fresh views, and one view drawn twice with its state kept: the jelly's
    // cache must not change what is drawn.
    auto state = std::make_shared<PlumiViewState>();
    const Image a = draw(clocked(PlumiView(inputs), now));
    const Image b = draw(clocked(PlumiView(inputs), now), {240, 240}, Time{12345});
    const Image c = draw(clocked(PlumiView(inputs, state), now));
    const Image d = draw(clocked(PlumiView(inputs, state), now));
    EXPECT_EQ(a.premultipliedRGBA(), b.premultipliedRGBA());
    EXPECT_EQ(a.premultipliedRGBA(), c.premultipliedRGBA());
    EXPECT_EQ(a.premultipliedRGBA(), d.premultipliedRGBA());
    ASSERT_TRUE(a.writePNG(outputFolder() / "same-clock-a.png"));
    ASSERT_TRUE(b.writePNG(outputFolder() / "same-clock-b.png"));
    EXPECT_EQ(fileBytes(outputFolder() / "same-clock-a.png"), fileBytes(outputFolder() / "same-clock-b.png"));

    // Another instant draws another frame.
    EXPECT_NE(a.premultipliedRGBA(), draw(clocked(PlumiView(inputs), now + 0.3)).premultipliedRGBA());
}

TEST(PlumiView, AStripOfFramesForEveryMood) {
    // Eight frames of each mood, 0.6 s apart from the mood's start, side by side.
    constexpr int frames = 8;
    constexpr double cell = 120;
    for (const auto& [mood, name] : moods) {
        std::vector<View> cells;
        for (int i = 0; i < frames; ++i) {
            const PlumiViewInputs inputs{.day = sampleDay(), .mood = mood};
            cells.push_back(clocked(PlumiView(inputs), viewStart + 0.6 * i).frame(platform::FrameSpec{cell, cell}));
        }
        const Image strip = draw(platform::HStack(platform::HStackSpec{.spacing = 0}, std::move(cells)),
                                 {cell * frames, cell});
        ASSERT_TRUE(strip.writePNG(outputFolder() / (std::string("mood-") + name + ".png"))) << name;
        for (int i = 0; i < frames; ++i) {
            // Every frame shows a mascot.
            EXPECT_GT(coveredPixels(strip, static_cast<int>(i * cell), static_cast<int>((i + 1) * cell)), 3000)
                << name << " frame " << i;
        }
    }
}

TEST(PlumiView, PokesAreTapsOnAPokableMascot) {
    std::vector<PlumiGesture> heard;
    Time wall{5000};
    auto state = std::make_shared<PlumiViewState>([&wall] { return wall; });
    PlumiView pokable(PlumiViewInputs{.day = sampleDay(), .pokable = true}, state);
    PlumiView::onPoke = [&heard](PlumiGesture g) { heard.push_back(g); };
    platform::ViewLayout layout(pokable, {200, 200}, Time{4999}, sharedResources(), Environment{});
    // The whole rectangle takes the tap, transparent corners included.
    for (platform::Point p : {platform::Point{100, 100}, platform::Point{2, 2}, platform::Point{198, 198}}) {
        auto hit = layout.controlAt(p);
        ASSERT_TRUE(hit) << p.x;
        EXPECT_EQ(hit->id, pokable.controlId());
        EXPECT_EQ(hit->actions->cursor, platform::CursorStyle::pointingHand);
    }
    auto hit = layout.controlAt({100, 100});
    for (int i = 0; i < 5; ++i) {
        hit->actions->onTap();
        wall = wall + 0.4;
    }
    PlumiView::onPoke = nullptr;
    // Playful with paws greets with a hop.
    EXPECT_EQ(heard, (std::vector<PlumiGesture>{PlumiGesture::boop, PlumiGesture::hop, PlumiGesture::giggle,
                                                PlumiGesture::giggle, PlumiGesture::dizzy}));
    ASSERT_TRUE(state->poke());
    EXPECT_EQ(state->poke()->gesture, PlumiGesture::dizzy);
    EXPECT_NEAR(state->poke()->started.sinceReference, 5000 + 4 * 0.4, 1e-9);
    EXPECT_TRUE(state->pokes().empty());
    EXPECT_EQ(pokable.accessibility(), plumiAccessibility(sampleDay(), true));

    // A mascot that is not pokable takes no taps.
    PlumiView still(PlumiViewInputs{.day = sampleDay()});
    platform::ViewLayout quiet(still, {200, 200}, Time{4999}, sharedResources());
    EXPECT_FALSE(quiet.controlAt({100, 100}));
    EXPECT_EQ(still.accessibility().hint, "");
    EXPECT_FALSE(still.accessibility().isButton);

    // Nor does one without a kept state (it could not show a poke), so two
    // of them side by side share no control id.
    PlumiView stateless(PlumiViewInputs{.day = sampleDay(), .pokable = true});
    platform::ViewLayout pair(platform::HStack({stateless, stateless}), {400, 200}, Time{4999}, sharedResources());
    EXPECT_FALSE(pair.controlAt({100, 100}));
    EXPECT_TRUE(pair.duplicateControlIds().empty());
}

TEST(PlumiView, LeavingThePulledMoodLetsGoFromWhereThePullReached) {
    PlumiViewState state;
    state.showMood(PlumiMood::pulled, Time{100}, false);
    EXPECT_EQ(state.moodStart(Time{999}), Time{100});  // the first frame started it
    state.showMood(PlumiMood::pulled, Time{100.2}, false);
    EXPECT_EQ(state.letGo(), std::nullopt);
    state.showMood(PlumiMood::idle, Time{100.3}, false);
    ASSERT_TRUE(state.letGo());
    EXPECT_EQ(state.letGo()->at, Time{100.3});
    EXPECT_NEAR(state.letGo()->from, PlumiAnimator::pullAmount(0.3, false), 1e-12);
    EXPECT_EQ(state.moodStart(Time{999}), Time{100.3});

    // Any other change starts the new mood's time but sets no let-go.
    state.showMood(PlumiMood::peek, Time{110}, false);
    EXPECT_EQ(state.letGo()->at, Time{100.3});
    EXPECT_EQ(state.moodStart(Time{999}), Time{110});

    // The wobble shows in the pose right after the release.
    PlumiViewState fresh;
    fresh.showMood(PlumiMood::pulled, Time{200}, false);
    fresh.showMood(PlumiMood::idle, Time{201}, false);
    const PlumiViewInputs idle{.day = sampleDay(), .mood = PlumiMood::idle, .calm = true};
    Environment env = Environment{}.with(platform::frameTimeKey, Time{201});
    EXPECT_GT(plumiViewPose(idle, fresh, env, Time{201.01}).pull, 0.8);
    EXPECT_EQ(plumiViewPose(idle, fresh, env, Time{202}).pull, 0);
}

TEST(PlumiView, FollowsThePointerOnceItKnowsWhereItIs) {
    ManualQueue queue;
    auto window = std::make_shared<FakeWindow>();
    window->frame = {100, 200, 300, 300};  // screen points, y up
    auto state = std::make_shared<PlumiViewState>(nullptr, queue.post());
    const PlumiViewInputs inputs{.day = sampleDay(), .mood = PlumiMood::idle, .pokable = true, .calm = true};
    const Environment env = Environment{}.with(viewWindowKey, std::shared_ptr<ViewWindow>(window));

    // Not yet laid out in the window: straight ahead.
    window->mouse = platform::Point{1000, 350};
    EXPECT_EQ(plumiViewPose(inputs, *state, env, Time{1000}).look, 0);

    // The view fills the window's lower-left 100 × 100: its middle is at
    // (150, 250) on screen.
    View placed = platform::VStack(
        {platform::Spacer(),
         platform::HStack({PlumiView(inputs, state).frame(platform::FrameSpec{100, 100}), platform::Spacer()})});
    platform::ViewLayout layout(placed, {300, 300}, Time{1000}, sharedResources(), env);
    EXPECT_EQ(state->anchor()->frameOnScreen(), (Rect{100, 200, 100, 100}));

    // Following the pointer, it looks where it went at least every tenth of a second.
    ASSERT_TRUE(layout.frameInterval());
    EXPECT_LE(*layout.frameInterval(), 0.1 + 1e-9);

    PlumiPose right = plumiViewPose(inputs, *state, env, Time{1000.1});
    EXPECT_GT(right.look, 0.9);
    EXPECT_GT(right.lean, 0);
    EXPECT_NEAR(right.lookY, -0.8 * std::tanh(100.0 / 250), 1e-9);  // the pointer is 100 above the middle
    EXPECT_NEAR(right.turn.dx, 0.5 * right.look, 1e-12);

    // A gaze from the creator wins over the pointer.
    PlumiViewInputs gazing = inputs;
    gazing.gaze = PlumiPose::Vector{-1, 0};
    EXPECT_LT(plumiViewPose(gazing, *state, env, Time{1000.2}).look, -0.9);

    // Under a fixed clock the pointer is not followed.
    Environment recorded = env.with(plumiClockKey, std::optional<PlumiClock>(PlumiClock{Time{1000.3}, Time{990}}));
    EXPECT_EQ(plumiViewPose(inputs, *state, recorded, Time{1000.3}).look, 0);
}

// A window that tells when the pointer moves spares a mascot following it
// the looks of its own: it waits for the drawing to change, and looks again
// at the first frame after a move.
TEST(PlumiView, AMascotWhoseWindowTellsOfPointerMovesLooksOnlyAfterOne) {
    ManualQueue queue;
    auto window = std::make_shared<FakeWindow>();
    window->mouse = platform::Point{1000, 350};
    auto state = std::make_shared<PlumiViewState>(nullptr, queue.post());
    const PlumiViewInputs inputs{.day = sampleDay(), .mood = PlumiMood::idle, .pokable = true, .calm = true};
    const Environment env = Environment{}.with(viewWindowKey, std::shared_ptr<ViewWindow>(window));
    const View placed = PlumiView(inputs, state).frame(platform::FrameSpec{100, 100});
    const auto longestWait = [&] {
        double longest = 0;
        for (double t = 1000; t < 1004; t += 0.25) {
            platform::ViewLayout layout(placed, {100, 100}, Time{t}, sharedResources(), env);
            longest = std::max(longest, layout.frameInterval().value_or(0));
        }
        return longest;
    };
    // Looking on its own, it looks at least every tenth of a second.
    EXPECT_LE(longestWait(), 0.1 + 1e-9);
    // Told, it waits as long as its drawing stays the same.
    window->moves = 0;
    EXPECT_GT(longestWait(), 0.2);

    // Laid out where it waits, it does not look again until the pointer moved.
    double waiting = 1000;
    for (double t = 1000; t < 1004; t += 0.05) {
        platform::ViewLayout layout(placed, {100, 100}, Time{t}, sharedResources(), env);
        if (layout.frameInterval().value_or(0) > 0.2) {
            waiting = t;
            break;
        }
    }
    platform::ViewLayout layout(placed, {100, 100}, Time{waiting}, sharedResources(), env);
    const int reads = window->pointerReads;
    layout.advance(Time{waiting + 0.1}, env);
    EXPECT_EQ(window->pointerReads, reads);
    window->moves = 1;
    window->mouse = platform::Point{-1000, 350};
    const auto* moved = layout.advance(Time{waiting + 0.15}, env);
    EXPECT_GT(window->pointerReads, reads);
    ASSERT_TRUE(moved);
    EXPECT_FALSE(moved->empty()) << "it turned to the pointer's new place";
}

// A window drawing at the display's rate for something else (a ring's sweep)
// draws a live mascot again only when its own next step comes.
TEST(PlumiView, LiveItChangesOnlyAtItsOwnSteps) {
    auto state = std::make_shared<PlumiViewState>();
    const PlumiViewInputs inputs{.day = sampleDay(), .mood = PlumiMood::celebrate};
    const auto at = [&](double t) {
        return std::make_unique<platform::ViewLayout>(PlumiView(inputs, state), platform::Size{120, 120}, Time{t},
                                                      sharedResources());
    };
    const auto first = at(1000);
    const auto within = at(1000 + 1.0 / 60);
    const auto next = at(1000 + 1.0 / 30 + 0.001);
    const auto same = within->changedAreas(*first);
    ASSERT_TRUE(same);
    EXPECT_TRUE(same->empty());
    const auto moved = next->changedAreas(*within);
    ASSERT_TRUE(moved);
    EXPECT_FALSE(moved->empty());
}

TEST(PlumiView, AnimatesOnlyWhileInSightUnlessAClockIsSet) {
    ManualQueue queue;
    auto window = std::make_shared<FakeWindow>();
    auto state = std::make_shared<PlumiViewState>(nullptr, queue.post());
    const PlumiViewInputs inputs{.day = sampleDay()};
    const Environment env = Environment{}.with(viewWindowKey, std::shared_ptr<ViewWindow>(window));
    auto frameInterval = [&](const Environment& e) {
        platform::ViewLayout layout(PlumiView(inputs, state), {120, 120}, Time{1000}, sharedResources(), e);
        return layout.frameInterval();
    };

    // Live, it steps from its mood's start: the next step that looks
    // different, from a thirtieth of a second to a second on.
    const auto expectLive = [&] {
        const double interval = frameInterval(env).value_or(0);
        EXPECT_GE(interval, 1.0 / 30 - 1e-9);
        EXPECT_LE(interval, 1 + 1e-9);
    };
    expectLive();
    queue.run();
    EXPECT_TRUE(state->inSight());
    EXPECT_EQ(window->invalidations, 0);  // the same value twice writes nothing

    window->setVisible(false);
    queue.run();
    EXPECT_FALSE(state->inSight());
    EXPECT_EQ(window->invalidations, 1);
    EXPECT_EQ(frameInterval(env), std::nullopt);  // paused: no frames asked for
    // A recording never pauses.
    EXPECT_EQ(frameInterval(env.with(plumiClockKey, std::optional<PlumiClock>(PlumiClock{Time{1}, Time{0}}))),
              1.0 / 30);

    window->setVisible(true);
    queue.run();
    EXPECT_TRUE(state->inSight());
    EXPECT_EQ(window->invalidations, 2);  // a frame to start again
    expectLive();
}

}  // namespace
}  // namespace plumi
