// Strips of frames drawn at fixed times: the break screen's entrance, the
// celebration's reveal and the heads-up note's arrival, each with full
// motion (top row) and with Reduce Motion (bottom row). The PNGs land in
// BreakScreenRenders/ beside the test binary, to be looked at.

#include <gtest/gtest.h>

#include <algorithm>

#include "BreakScreenSupport.hpp"
#include "Platform/Canvas.hpp"
#include "Platform/View/Views.hpp"
#include "Support/ViewResources.hpp"
#include "Tamboro/UI/BreakScreen/BreakView.hpp"
#include "Tamboro/UI/Design/NotePresence.hpp"
#include "Tamboro/UI/Design/NoteStage.hpp"
#include "Tamboro/UI/Notes/HeadsUpView.hpp"

using namespace plumi;
using breaktest::Stage;
using platform::Environment;
using platform::View;

namespace {

platform::ViewResources& stripResources() { return testsupport::sharedViewResources(); }

std::filesystem::path stripRendersFolder() { return testsupport::rendersFolder("BreakScreenRenders"); }

Environment at(Time now, Time start, bool reduceMotion) {
    return Environment{}
        .with(platform::colorSchemeKey, platform::ColorScheme::dark)
        .with(platform::reduceMotionKey, reduceMotion)
        .with(platform::fixedClockKey, std::optional<platform::FixedClock>(platform::FixedClock{now, start}));
}

// What a test reads of one frame: whether Reduce Motion is on, the time
// since the start and the frame's layout.
using Inspect = std::function<void(bool reduceMotion, double t, const platform::ViewLayout&)>;

// One row per motion setting, one frame per time, drawn one after another
// with the view state a window keeps between frames (so animations and
// transitions run as on screen); each frame drawn at `scale` of `size`.
// Answers the frames, row by row.
std::vector<platform::Image> strip(const std::string& name, platform::Size size, double scale, Time start,
                                   const std::vector<double>& times, const std::function<View(bool reduceMotion)>& make,
                                   platform::ColorScheme scheme = platform::ColorScheme::dark,
                                   const Inspect& inspect = {}) {
    std::vector<platform::Image> frames;
    const double w = size.width * scale, h = size.height * scale;
    platform::Image sheet = platform::Image::ofPoints({w * times.size() + 4 * (times.size() - 1), h * 2 + 4}, 1);
    platform::Canvas canvas(sheet);
    for (int row = 0; row < 2; ++row) {
        const bool reduce = row == 1;
        const View view = make(reduce);
        platform::ViewStateStore state;
        for (std::size_t i = 0; i < times.size(); ++i) {
            const Time now = start + times[i];
            const Environment env = platform::rootEnvironment(
                at(now, start, reduce).with(platform::colorSchemeKey, scheme).with(platform::viewStateKey, &state), now,
                scale);
            const platform::ViewLayout layout(view, size, now, stripResources(), env);
            platform::Image image = platform::Image::ofPoints(size, scale);
            platform::Canvas frameCanvas(image);
            layout.draw(frameCanvas);
            stripResources().endFrame();
            state.endFrame();
            if (inspect) inspect(reduce, times[i], layout);
            frames.push_back(std::move(image));
            canvas.drawImage(frames.back(), {i * (w + 4), row * (h + 4), w, h});
        }
    }
    std::string error;
    EXPECT_TRUE(sheet.writePNG(stripRendersFolder() / (name + ".png"), &error)) << error;
    return frames;
}

bool same(const platform::Image& a, const platform::Image& b) { return a.premultipliedRGBA() == b.premultipliedRGBA(); }

const std::vector<double> entranceTimes{0.0, 0.08, 0.16, 0.3, 0.5, 1.2};

}  // namespace

TEST(MotionStrip, BreakEntrance) {
    Stage s;
    s.startBreak(BreakKind::short_, 20);
    const Time start = s.world.clock;
    auto stage = std::make_shared<BreakStage>(start, s.model().engine().activeBreak());
    const auto frames = strip("strip-break-entrance", {1440, 900}, 0.25, start, entranceTimes,
                              [&](bool) { return BreakView(s.model(), true, stage).body(); });
    const std::size_t n = entranceTimes.size();
    // Full motion: the parts come in, then stand still.
    EXPECT_FALSE(same(frames[0], frames[3]));
    EXPECT_FALSE(same(frames[3], frames[n - 1]));
    // Reduce Motion: the mascot does not grow in and nothing slides.
    EXPECT_DOUBLE_EQ(stage->look(BreakPart::plumi(), start + 0.4, true).scale, 1);
    EXPECT_DOUBLE_EQ(stage->look(BreakPart::words(0), start + 0.4, true).offsetY, 0);
    EXPECT_LT(stage->look(BreakPart::plumi(), start + 0.4, false).scale, 1);
}

TEST(MotionStrip, Celebration) {
    Stage s;
    s.startBreak(BreakKind::short_, 20);
    s.world.tick(21);
    const auto& phase = s.model().breakScreen();
    ASSERT_TRUE(phase && std::holds_alternative<breakscreen::Celebrating>(*phase));
    const Time start = s.world.clock;
    const std::vector<double> times{0.0, 0.2, 0.5, 0.7, 1.2, 2.8};
    const auto frames = strip("strip-celebration", {1440, 900}, 0.25, start, times,
                              [&](bool) { return BreakView(s.model(), true, BreakView::settled()).body(); });
    const std::size_t n = times.size();
    // Full motion: a crouch, the pop and the confetti, which is gone at the end.
    EXPECT_FALSE(same(frames[1], frames[3]));
    EXPECT_FALSE(same(frames[3], frames[n - 1]));
    // Reduce Motion: the end state (the words, no crouch, no confetti) from
    // the first frame on, where full motion still crouches.
    EXPECT_FALSE(same(frames[0], frames[n]));
    const BreakView calm(s.model(), true, BreakView::settled());
    for (double t : times) {
        const RevealBeats beats = calm.beats(start + t, true, start);
        EXPECT_TRUE(beats.popped && !beats.crouched && !beats.burst) << t;
    }
}

TEST(MotionStrip, HeadsUpArrival) {
    fakes::World world;
    world.saveSettings(fakes::quickRhythm());
    world.saveWelcomedLife();
    world.make();
    world.model->start(false);
    world.tickUntil([&] { return world.model->secondsUntilBreak() <= 14; });
    const Time start = world.clock;
    const std::vector<double> times{0.0, 0.05, 0.1, 0.18, 0.3, 0.8};
    const auto frames = strip(
        "strip-heads-up-arrival", {438, 160}, 1, start, times,
        [&](bool) {
            HeadsUpView view;
            view.model = world.model.get();
            view.hello = std::make_shared<PlumiHello>();
            view.clock = [&world] { return world.clock; };
            auto presence = std::make_shared<NotePresence>(start, false, NoteEntrance::slap);
            View content = view.body().frame(platform::FrameSpec{410.0, 132.0, platform::Alignment::top()});
            return View(noteStage(presence, platform::UnitPoint::top(), true, content));
        },
        platform::ColorScheme::light);
    const std::size_t n = times.size();
    EXPECT_FALSE(same(frames[1], frames[n - 1])) << "the note does not move in";
}

TEST(MotionStrip, RevealWordsAndTagSpringIn) {
    Stage s;
    s.startBreak(BreakKind::short_, 20);
    s.world.tick(21);
    const auto& phase = s.model().breakScreen();
    ASSERT_TRUE(phase && std::holds_alternative<breakscreen::Celebrating>(*phase));
    ASSERT_TRUE(std::get<breakscreen::Celebrating>(*phase).announcement.has_value());
    const Time start = s.world.clock;
    // The pop comes after the 0.45 s crouch; the words spring up with it and
    // the tag lands on the same spring 0.14 s later.
    const double pop = RevealPlayback::crouchWait;
    const Motion::Spring spring{0.34, 0.48};
    const std::vector<double> times{0.0, 0.3, pop, pop + 0.06, pop + 0.12, pop + 0.2, pop + 0.3, pop + 0.5, 1.6};
    struct Seen {
        double t;
        double wordsOpacity, wordsY, tagOpacity, tagWidth;
    };
    std::vector<Seen> full, reduced;
    const auto frames = strip(
        "strip-reveal-words-and-tag", {1440, 900}, 0.25, start, times,
        [&](bool) { return BreakView(s.model(), true, BreakView::settled()).body(); }, platform::ColorScheme::dark,
        [&](bool reduce, double t, const platform::ViewLayout& layout) {
            const auto words = layout.find("reveal.words");
            const auto tag = layout.find("reveal.tag");
            ASSERT_TRUE(words && tag) << t;
            (reduce ? reduced : full)
                .push_back({t, words->opacity, words->visualFrame.y, tag->opacity, tag->visualFrame.width});
            // A screen reader meets the words and "Back to work" once they
            // are up, and never the hidden copies that keep the sizes.
            int backToWork = 0, snooze = 0;
            for (const auto& e : layout.accessibleElements()) {
                backToWork += e.id == "break.backToWork";
                snooze += e.info.label == "Snooze 1 min";
            }
            EXPECT_EQ(backToWork, reduce || t >= pop ? 1 : 0) << reduce << " " << t;
            EXPECT_EQ(snooze, 0) << t;
        });
    ASSERT_EQ(full.size(), times.size());
    ASSERT_EQ(reduced.size(), times.size());
    // Where the words and the tag come to rest: Reduce Motion shows it at once.
    const auto restY = std::optional(reduced.front().wordsY);
    const auto restWidth = std::optional(reduced.front().tagWidth);
    for (const Seen& f : full) {
        const double words = f.t < pop ? 0 : spring.value(f.t - pop);
        const double tag = f.t < pop ? 0 : spring.value(f.t - pop - 0.14);
        EXPECT_NEAR(f.wordsOpacity, std::clamp(words, 0.0, 1.0), 0.01) << f.t;
        EXPECT_NEAR(f.wordsY - *restY, 8 * (1 - words), 0.05) << f.t;
        EXPECT_NEAR(f.tagOpacity, std::clamp(tag, 0.0, 1.0), 0.01) << f.t;
        EXPECT_NEAR(f.tagWidth / *restWidth, 0.5 + 0.5 * tag, 0.01) << f.t;
    }
    // The spring overshoots on the way: the tag grows past its size.
    EXPECT_GT(full[6].tagWidth, *restWidth * 1.01);
    // Reduce Motion: no crouch, no spring; the words and tag stand from the start.
    for (const Seen& f : reduced) {
        EXPECT_DOUBLE_EQ(f.wordsOpacity, 1) << f.t;
        EXPECT_NEAR(f.wordsY, *restY, 1e-6) << f.t;
        EXPECT_DOUBLE_EQ(f.tagOpacity, 1) << f.t;
        EXPECT_NEAR(f.tagWidth, *restWidth, 1e-6) << f.t;
    }
    EXPECT_FALSE(same(frames[3], frames[times.size() - 1]));
}

namespace {

// Frames of one window one after another, with the view state it keeps.
struct Window {
    platform::ViewStateStore state;
    bool reduceMotion = false;
    Time start;

    platform::ViewLayout at(const View& view, double t) {
        const Time now = start + t;
        const Environment env = platform::rootEnvironment(
            ::at(now, start, reduceMotion).with(platform::viewStateKey, &state), now, 0.25);
        platform::ViewLayout layout(view, {1440, 900}, now, stripResources(), env);
        stripResources().endFrame();
        state.endFrame();
        return layout;
    }
};

double opacityOf(const platform::ViewLayout& layout, const char* id) {
    const auto node = layout.find(id);
    return node ? node->opacity : 0;
}

}  // namespace

TEST(MotionStrip, WordsButtonsAndHintFadeAsTheyGo) {
    // The curve of everything that leaves: 0.2 s, (0.25, 0.1) and (0.25, 1).
    const Motion::Curve fade{0.2, 0.25, 0.1, 0.25, 1.0};
    for (const bool reduce : {false, true}) {
        Stage s;
        s.startBreak(BreakKind::short_, 20);
        Window window{.reduceMotion = reduce, .start = s.world.clock};
        const View view = BreakView(s.model(), true, BreakView::settled()).body();

        // A hint replaces the footnote, then goes: it shrinks as it fades
        // (a plain fade with Reduce Motion) and the footnote fades back in.
        window.at(view, 1);
        s.model().setBreakHint("Press Esc again to skip");
        window.at(view, 1.5);
        EXPECT_DOUBLE_EQ(opacityOf(window.at(view, 2), "break.hint"), 1);
        s.model().setBreakHint(std::nullopt);
        for (double t : {0.0, 0.05, 0.1, 0.15}) {
            const auto layout = window.at(view, 3 + t);
            EXPECT_NEAR(opacityOf(layout, "break.hint"), 1 - fade.value(t), 0.01) << reduce << " " << t;
            EXPECT_NEAR(opacityOf(layout, "break.footnote"), fade.value(t), 0.01) << reduce << " " << t;
            const auto hint = layout.find("break.hint");
            ASSERT_TRUE(hint);
            EXPECT_NEAR(hint->scale.width, reduce ? 1 : 0.9 + 0.1 * (1 - fade.value(t)), 0.001) << t;
        }
        EXPECT_FALSE(window.at(view, 3.25).find("break.hint"));

        // The break completes: its words and buttons fade out together in
        // 0.2 s, with or without Reduce Motion; the reveal's words wait.
        EXPECT_DOUBLE_EQ(opacityOf(window.at(view, 20), "break.snooze1"), 1);
        s.world.tick(21);
        ASSERT_TRUE(s.model().breakScreen() &&
                    std::holds_alternative<breakscreen::Celebrating>(*s.model().breakScreen()));
        for (double t : {0.0, 0.05, 0.1, 0.15}) {
            const auto layout = window.at(view, 22 + t);
            EXPECT_NEAR(opacityOf(layout, "break.snooze1"), 1 - fade.value(t), 0.01) << reduce << " " << t;
            EXPECT_NEAR(opacityOf(layout, "break.title"), 1 - fade.value(t), 0.01) << reduce << " " << t;
            EXPECT_FALSE(layout.controlAt(layout.find("break.snooze1")->frame.center()))
                << "a leaving button takes clicks";
        }
        const auto gone = window.at(view, 22.25);
        EXPECT_FALSE(gone.find("break.snooze1"));
        EXPECT_FALSE(gone.find("break.title"));
    }
}
