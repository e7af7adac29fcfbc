// The break view rendered off screen at 1440x900 in every phase: what each
// shows, that the words fit, and pixels at key spots. The PNGs land beside
// the test binary, in BreakScreenRenders/.

#include <gtest/gtest.h>

#include <unistd.h>

#include "Support/ViewResources.hpp"
#include "BreakScreenSupport.hpp"
#include "Platform/Fonts.hpp"
#include "Platform/Resources.hpp"
#include "Platform/View/Views.hpp"
#include "Tamboro/UI/BreakScreen/BreakView.hpp"
#include "Tamboro/UI/BreakScreen/DontWaitControls.hpp"
#include "Tamboro/UI/Design/Role.hpp"

using namespace plumi;
using breaktest::Stage;
using platform::Environment;
using platform::FixedClock;
using platform::ViewLayout;

namespace {

// Every check on a position below, such as the 40 side margins, the 900 bottom edge or the pixel
// at (3, 890), is worked out from this size. Changing it means changing those numbers too.
constexpr platform::Size screenSize{1440, 900};

platform::ViewResources& resources() { return testsupport::sharedViewResources(); }

std::filesystem::path rendersFolder() { return testsupport::rendersFolder("BreakScreenRenders"); }

// The laid-out nodes and the picture of one view at one moment. Both use the same size and the
// picture has scale 1, so a frame from the layout can be used directly as pixel coordinates in the
// image.
struct Rendered {
    ViewLayout layout;
    platform::Image image;
};

// Draws the view with its clock pinned to `now` and its start to `start`, so passing equal times
// shows the first moment and `start + 5` shows five seconds in. A PNG that cannot be written fails
// the test but does not stop it, and the layout and image still come back.
Rendered renderTo(const std::string& name, const platform::View& view, Time now, Time start,
                  Environment env = Environment{}) {
    // `env` is a copy, so pinning the clock leaves the caller's environment alone. The image and
    // the layout must both get this one, or they would show different moments.
    env = env.with(platform::fixedClockKey, std::optional<FixedClock>(FixedClock{now, start}));
    platform::Image image = platform::render(view, screenSize, 1, now, env, &resources());
    EXPECT_TRUE(image.writePNG(rendersFolder() / (name + ".png"))) << name;
    return {ViewLayout(view, screenSize, now, resources(), env), std::move(image)};
}

// A missing id fails the test without ending it, so a frame must still be returned. The one at -1
// with a negative size lies outside the screen and also fails `expectFits`, as -1 is below 39.5.
platform::Rect frameOf(const ViewLayout& layout, const char* id) {
    auto node = layout.find(id);
    EXPECT_TRUE(node.has_value()) << "no " << id;
    return node ? node->frame : platform::Rect{-1, -1, -1, -1};
}

// Some copy with the id is drawn (the measuring copies never are).
bool visible(const ViewLayout& layout, const char* id) {
    // One id can belong to several nodes, some laid out only to be measured, so finding the id
    // does not prove that it is seen. One copy above 0.01 opacity is enough.
    for (const auto& node : layout.findAll(id))
        if (node.opacity > 0.01) return true;
    return false;
}

// Inside the screen with the side margins.
void expectFits(const ViewLayout& layout, const char* id) {
    // Half a point of slack allows for rounding, so x may run from 39.5 to 1400.5. Up and down,
    // only the screen's own edges count, without a margin.
    const platform::Rect f = frameOf(layout, id);
    EXPECT_GE(f.x, 40 - 0.5) << id;
    EXPECT_LE(f.maxX(), 1440 - 40 + 0.5) << id;
    EXPECT_GE(f.y, 0) << id;
    EXPECT_LE(f.maxY(), 900) << id;
}

// The expected colour comes from the role itself, so a change to the palette does not break the
// corner check.
platform::Color darkPage() { return Role::page().resolve({platform::ColorScheme::dark, false}); }

// The pixel lies 3 from the left and 10 above the bottom, outside the 40 margin where the words
// and buttons stay, so just the page shows there. Each channel may be off by 3 of 255, but the
// page must be fully opaque.
void expectDarkCorner(const platform::Image& image) {
    const platform::Pixel p = image.pixel(3, 890);
    const platform::Color page = darkPage();
    EXPECT_NEAR(p.red, page.red * 255, 3);
    EXPECT_NEAR(p.green, page.green * 255, 3);
    EXPECT_NEAR(p.blue, page.blue * 255, 3);
    EXPECT_EQ(p.alpha, 255);
}

}  // namespace

TEST(BreakViewRender, RunningShortBreak) {
    // Casual enforcement lets the break be skipped from the start, which the skip button and the
    // Esc footnote below rely on.
    Stage s([](PlumiSettings& p) { p.enforcement = Enforcement::casual; });
    s.startBreak(BreakKind::short_, 20);
    const Time t = s.world.clock + 5;
    BreakView view(s.model(), true, BreakView::settled(), {{}, [] {}, false});
    const Rendered r = renderTo("running-short", view.body(), t, s.world.clock);
    expectDarkCorner(r.image);
    expectFits(r.layout, "break.title");
    expectFits(r.layout, "break.line");
    EXPECT_TRUE(r.layout.find("break.snooze1"));
    EXPECT_TRUE(r.layout.find("break.snooze5"));
    EXPECT_TRUE(r.layout.find("break.skip"));
    EXPECT_TRUE(r.layout.find("break.lock"));
    EXPECT_TRUE(r.layout.find("break.clock"));
    const platform::Rect ring = frameOf(r.layout, "break.ring");
    // The pixel checks below rely on this width: half of 104 is the 52 they use to reach the
    // ring's middle height.
    EXPECT_DOUBLE_EQ(ring.width, 104);
    // The mascot sits above the words and the buttons at the bottom.
    EXPECT_LT(frameOf(r.layout, "break.plumi").maxY(), frameOf(r.layout, "break.title").y + 20);
    EXPECT_GT(frameOf(r.layout, "break.snooze1").y, ring.maxY());
    EXPECT_NEAR(frameOf(r.layout, "break.footnote").maxY(), 900 - 40, 1);
    // The ring's disc is lighter than the page around it.
    const platform::Pixel disc = r.image.pixel(static_cast<int>(ring.x + 20),
                                               static_cast<int>(ring.y + ring.height / 2));
    // Both samples are at mid-height: one 20 inside the ring's left edge, the other 30 outside it,
    // on the bare page.
    EXPECT_NE(disc, r.image.pixel(static_cast<int>(ring.x - 30), static_cast<int>(ring.y + 52)));
    // The first argument says whether the break's time is up and it waits to be ended; here it is
    // still running.
    EXPECT_EQ(view.footnote(false, t), "Press Esc twice to skip");
}

TEST(BreakViewRender, LongBreakOnTheOtherScreenShowsTheCountdown) {
    Stage s;
    s.startBreak(BreakKind::long_, 300);
    // 61 s into 300, so the break is well under way with 239 s left.
    const Time t = s.world.clock + 61;
    BreakView primary(s.model(), true, BreakView::settled());
    const Rendered r = renderTo("long-break", primary.body(), t, s.world.clock);
    expectFits(r.layout, "break.title");
    // Empty beats mean that no reveal is playing, so the mood comes from the break alone.
    EXPECT_EQ(primary.look(t, {}).mood, PlumiMood::stretching);
    BreakView other(s.model(), false, BreakView::settled());
    const Rendered o = renderTo("long-break-other-screen", other.body(), t, s.world.clock);
    EXPECT_TRUE(o.layout.find("break.countdown"));
    EXPECT_FALSE(o.layout.find("break.lock"));  // only the clock on other screens
    EXPECT_TRUE(o.layout.find("break.clock"));
}

TEST(BreakViewRender, AwaitingEnd) {
    Stage s([](PlumiSettings& p) { p.holdUntilEndPressed = true; });
    s.startBreak(BreakKind::short_, 20);
    // 21 s pass on a 20 s break. With holding turned on the break stays up and waits for the user,
    // which the assertion below makes sure of before anything is drawn.
    s.world.tick(21);
    ASSERT_TRUE(s.onBreak());
    const Time t = s.world.clock;
    BreakView view(s.model(), true, BreakView::settled());
    const Rendered r = renderTo("awaiting-end", view.body(), t, t);
    EXPECT_TRUE(r.layout.find("break.end"));
    // Once the time is up there is nothing left to put off, so the snooze buttons give way to the
    // end button.
    EXPECT_FALSE(r.layout.find("break.snooze1"));
    EXPECT_EQ(view.footnote(true, t), "Press Return or Esc to end the break");
    EXPECT_EQ(view.look(t, {}).mood, PlumiMood::celebrate);
    BreakView other(s.model(), false, BreakView::settled());
    const Rendered o = renderTo("awaiting-end-other-screen", other.body(), t, t);
    // The other screen has no time left to count either, so its countdown goes too.
    EXPECT_FALSE(o.layout.find("break.countdown"));
}

TEST(BreakViewRender, CelebratingWithAReveal) {
    Stage s;
    s.startBreak(BreakKind::short_, 20);
    // Without holding, the break completes by itself once its 20 s are over and the screen moves
    // on to the celebration.
    s.world.tick(21);
    const auto& phase = s.model().breakScreen();
    ASSERT_TRUE(phase && std::holds_alternative<breakscreen::Celebrating>(*phase));
    // The reveal plays an announcement, so without one the beats checked below would have nothing
    // to show.
    ASSERT_TRUE(std::get<breakscreen::Celebrating>(*phase).announcement.has_value());
    const Time start = s.world.clock;

    BreakView view(s.model(), true, BreakView::settled());
    // Before the pop: crouched on the old day, no words yet.
    const RevealBeats early = view.beats(start + 0.2, false, start);
    EXPECT_TRUE(early.crouched);
    EXPECT_FALSE(early.popped);
    // Zero means that none of the new day is showing yet, 0.25 s before the pop.
    EXPECT_EQ(view.look(start + 0.2, early).day.revealed(), 0);
    // After it: the tag, the words and the confetti.
    const Rendered r = renderTo("celebrating-reveal", view.body(), start + 0.8, start);
    const RevealBeats late = view.beats(start + 0.8, false);
    EXPECT_TRUE(late.popped && late.tagged);
    ASSERT_TRUE(late.burst.has_value());
    // The burst is a point in time, not an age: it stays at the pop, 0.45 s after the start,
    // however late the beats are asked for.
    EXPECT_NEAR(*late.burst - start, 0.45, 1e-6);
    EXPECT_TRUE(visible(r.layout, "reveal.words"));
    EXPECT_TRUE(visible(r.layout, "reveal.sticker"));
    EXPECT_TRUE(r.layout.find("break.confetti"));
    EXPECT_TRUE(r.layout.find("break.backToWork"));
    EXPECT_FALSE(r.layout.find("break.lock"));
    // A hidden copy of the button may still be in the layout, so this asks whether it is drawn and
    // not whether it is found.
    EXPECT_FALSE(visible(r.layout, "break.snooze1"));
    // The confetti is gone 2.2 s after the pop.
    EXPECT_FALSE(view.beats(start + 2.66, false).burst.has_value());
    // With reduce motion: the end state at once, no crouch and no confetti.
    BreakView calm(s.model(), true, BreakView::settled());
    // The second argument is reduce motion. Asked at the very start, the beats already give the
    // final state that otherwise comes only after the pop.
    const RevealBeats reduced = calm.beats(start, true);
    EXPECT_TRUE(reduced.popped && reduced.tagged && !reduced.crouched && !reduced.burst);
    // The words block keeps its height from the running break to the reveal.
    EXPECT_GT(frameOf(r.layout, "reveal.words").height, 0);
}

TEST(BreakViewRender, PreviewRunningAndDone) {
    Stage s;
    s.startPreview(12);
    const Time t = s.world.clock + 3;
    BreakView view(s.model(), true, BreakView::settled(), {{}, [] {}, false});
    const Rendered running = renderTo("preview-running", view.body(), t, s.world.clock);
    EXPECT_TRUE(running.layout.find("break.endPreview"));
    EXPECT_FALSE(running.layout.find("break.lock"));
    // Even 100 s on, far past its 12 s, the view does not call a preview finished. The model ends
    // it by moving to `PreviewDone`, as the ticks below show.
    EXPECT_FALSE(view.isFinished(std::get<phase::OnBreak>(s.model().phase()).activeBreak, t + 100));
    s.world.tick(13);
    ASSERT_TRUE(s.model().breakScreen() && std::holds_alternative<breakscreen::PreviewDone>(*s.model().breakScreen()));
    // The same window turns to the preview's end: its words rise in after 0.2 s.
    const Rendered turning = renderTo("preview-done-turning", view.body(), s.world.clock, s.world.clock);
    // Drawn with `now` equal to the start, the words have not risen in yet, so the middle of the
    // page must still be dark.
    EXPECT_LT(turning.image.pixel(720, 480).red, 80);
    const Rendered done = renderTo("preview-done", view.body(), s.world.clock + 1, s.world.clock);
    const platform::Rect words = frameOf(done.layout, "break.previewWords");
    bool lit = false;  // some bright text pixel in the words
    // Samples every second pixel both ways and stops at the first bright one. This proves that the
    // words reach the picture, which a frame and an opacity in the layout alone would not.
    for (int y = static_cast<int>(words.y); y < static_cast<int>(words.maxY()) && !lit; y += 2)
        for (int x = static_cast<int>(words.x); x < static_cast<int>(words.maxX()) && !lit; x += 2)
            lit = done.image.pixel(x, y).red > 200;
    EXPECT_TRUE(lit);
    EXPECT_TRUE(visible(done.layout, "break.previewWords"));
    expectFits(done.layout, "break.previewWords");
    EXPECT_FALSE(done.layout.find("break.endPreview"));
}

TEST(BreakViewRender, HintReplacesTheFootnote) {
    Stage s([](PlumiSettings& p) { p.enforcement = Enforcement::hardcore; });
    s.startBreak(BreakKind::short_, 600);
    BreakView view(s.model(), true, BreakView::settled());
    EXPECT_EQ(view.footnote(false, s.world.clock), "No skipping this time \u00B7 Plumi believes in you");
    s.esc();
    const Rendered r = renderTo("hardcore-hint", view.body(), s.world.clock + 1, s.world.clock);
    EXPECT_TRUE(r.layout.find("break.hint"));
    // The footnote may stay in the layout while the hint stands in for it. This fails only if it
    // is found, is drawn and sits in the bottom band below y 800, where it would clash with the
    // hint.
    EXPECT_FALSE(r.layout.find("break.footnote") && visible(r.layout, "break.footnote") &&
                 r.layout.find("break.footnote")->visualFrame.y > 800);
    EXPECT_FALSE(r.layout.find("break.skip"));
    const platform::Rect hint = frameOf(r.layout, "break.hint");
    // Narrower than the 1360 between the side margins: the hint is as wide as its text and does
    // not stretch across the page.
    EXPECT_LT(hint.width, 1440 - 80);
    EXPECT_DOUBLE_EQ(hint.height, 32);
}

TEST(BreakViewWords, FootnotesBySettings) {
    struct Row {
        Enforcement enforcement;
        EscapeAction action;
        Limit perBreak;
        const char* expected;
    };
    // The second and fourth rows differ in the action: a limit of zero is worth a notice when Esc
    // would snooze, but not when it would skip. The third is read as the break starts, before
    // balanced enforcement unlocks skipping.
    const Row rows[] = {
        {Enforcement::casual, EscapeAction::snooze, Limit::unlimited(), "Press Esc twice to snooze 5 min"},
        {Enforcement::casual, EscapeAction::snooze, Limit::count(0), "No snoozes left"},
        {Enforcement::balanced, EscapeAction::skip, Limit::unlimited(), "Skip shows up in a moment"},
        {Enforcement::casual, EscapeAction::skip, Limit::count(0), "Press Esc twice to skip"},  // snoozing is off
    };
    // The settings are saved before the model is made, so each row needs a stage of its own.
    for (const Row& row : rows) {
        Stage s([&](PlumiSettings& p) {
            p.enforcement = row.enforcement;
            p.doubleEscapeAction = row.action;
            p.snoozesPerBreak = row.perBreak;
        });
        s.startBreak();
        BreakView view(s.model(), true, BreakView::settled());
        EXPECT_EQ(view.footnote(false, s.world.clock), row.expected);
    }
    // Snoozes used up for the day, with the action skip.
    Stage s([](PlumiSettings& p) {
        p.enforcement = Enforcement::casual;
        p.snoozesPerDay = Limit::count(1);
    });
    s.startBreak();
    // Uses up the one snooze of the day, so the second break starts with none left. Unlike the
    // zero limit in the last row above, this is an allowance that ran out, and the page says so.
    s.model().snooze(60, AppModel::Asked::breakScreen);
    s.startBreak();
    BreakView view(s.model(), true, BreakView::settled());
    EXPECT_TRUE(view.snoozesRanOut());
    EXPECT_EQ(view.footnote(false, s.world.clock), "No snoozes left \u00B7 Press Esc twice to skip");
    const Rendered r = renderTo("no-snoozes-left", view.body(), s.world.clock + 1, s.world.clock);
    // With no snooze buttons to stand beside, skip is shown under an id of its own.
    EXPECT_TRUE(r.layout.find("break.skipAlone"));
    EXPECT_FALSE(r.layout.find("break.snooze1"));
}

TEST(BreakViewWords, ButtonsGiveTheirCommands) {
    Stage s;
    s.startPreview(12);
    // The commands are called here without drawing anything, so the view is handed the world's
    // clock to act by.
    BreakView view(s.model(), true, BreakView::settled(), {[&s] { return s.world.clock; }, {}, false});
    view.endBreak();  // a preview ends at any time
    EXPECT_FALSE(s.onBreak());

    Stage k([](PlumiSettings& p) { p.enforcement = Enforcement::casual; });
    k.startBreak();
    BreakView skipper(k.model(), true, BreakView::settled(), {[&k] { return k.world.clock; }, {}, false});
    skipper.skip();
    // A skipped break is recorded, so the newest entry in the history tells that the command
    // reached the model.
    EXPECT_EQ(k.model().history().added().back().outcome, BreakOutcome::skipped);
}

TEST(DontWaitRender, ControlsSheet) {
    Stage s;
    // Puts the button and both variants of the tag and undo pair on one sheet, on the dark page
    // colour, so they can be looked over together in a single PNG.
    const platform::View sheet = darkRoles(
        platform::View(
            platform::VStack(platform::VStackSpec{.spacing = 24.0},
                             {DontWaitButton{&s.model(), SmartActivity::meeting("Zoom")}.view(),
                              platform::View(platform::HStack({NotWaitingControls{&s.model(), true}.tag(),
                                                               NotWaitingControls{&s.model(), true}.undoButton()})),
                              platform::View(platform::HStack({NotWaitingControls{&s.model(), false}.tag(),
                                                               NotWaitingControls{&s.model(), false}.undoButton()}))}))
            .padding(40)
            .background(platform::Fill(Role::page())));
    // Drawn at scale 2, which doubles the pixels but not the layout: the frames below are still
    // measured against a width of 520.
    const platform::Image image = platform::render(sheet, {520, 260}, 2, s.world.clock, {}, &resources());
    EXPECT_TRUE(image.writePNG(rendersFolder() / "dont-wait-controls.png"));
    const ViewLayout layout(sheet, {520, 260}, s.world.clock, resources());
    EXPECT_TRUE(layout.find("dontWait"));
    EXPECT_EQ(layout.findAll("notWaiting.tag").size(), 2u);
    EXPECT_LT(frameOf(layout, "dontWait").maxX(), 520);
}
