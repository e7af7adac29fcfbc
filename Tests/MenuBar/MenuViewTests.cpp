/*
 * Lays out and draws the popover from staged MenuState values and measures the result: frames,
 * pixels, opacity and what is read aloud. A state goes through MenuView::body to a view, which is
 * then fitted to a size, laid out and, where pixels matter, drawn. These steps must share one
 * size, environment and time, or the frames would not match the picture. The clock is fixed at
 * renderTime, and only the fade test moves it, frame by frame over a view state store. The choices
 * behind the words and colours come from MenuRules, which some tests call for the expected value.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <variant>
#include <vector>

#include "../Design/LeaningInk.hpp"
#include "../Design/LevelLabel.hpp"
#include "MenuTesting.hpp"
#include "../Design/PinnedMonospace.hpp"
#include "Support/Needs.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/Surface.hpp"
#include "Tamboro/UI/MenuBar/FittingSize.hpp"
#include "Tamboro/UI/MenuBar/MenuView.hpp"

using namespace plumi;
using namespace menutest;
using platform::Rect;

namespace {

// Three rests are enough for the flavour line to name the personality, so callers choose with
// `rests` whether that longer line is staged.
PlumiDay grownDay(std::int64_t rests, PlumiBase base = PlumiBase::ramune) {
    PlumiDay day("2026-12-14", base, std::nullopt, rests, 0, PlumiDay::currentSpriteVersion);
    day.traits.personality = PlumiPersonality::curious;
    return day;
}

// A popover with its optional pieces filled in: a streak, breaks today and leave to snooze. The
// phase and the seconds left stay at MenuState's defaults, so a state that depends on them sets
// them itself.
MenuState base() {
    MenuState s;
    s.now = renderTime;
    s.today = grownDay(3);
    s.streak = 4;
    s.todaySummary.completed = 3;
    s.todaySummary.restTime = 240;
    s.breakTarget = 1200;
    s.canSnooze = true;
    s.mood = PlumiMood::idle;
    return s;
}

struct Staged {
    const char* name;
    MenuState state;
};

// Each name becomes part of a PNG file name, so two states with the same name would write to the
// same picture.
std::vector<Staged> mainStates() {
    std::vector<Staged> out;
    MenuState working = base();
    working.secondsUntilBreak = 754;
    out.push_back({"Working", working});

    // 42 seconds is inside the last minute, so this state draws the time colour together with the
    // breather tag.
    MenuState lastMinute = base();
    lastMinute.secondsUntilBreak = 42;
    lastMinute.breatherAfter = SmartActivity::meeting();
    out.push_back({"LastMinute", lastMinute});

    MenuState onBreak = base();
    onBreak.phase = phase::OnBreak{};
    onBreak.statusLine = "Quick break \u00B7 0:17 left";
    onBreak.mood = PlumiMood::resting;
    out.push_back({"OnBreak", onBreak});

    // The end is counted from renderTime, which is also the state's now: 1500 seconds on, the card
    // reads 25:00.
    MenuState paused = base();
    paused.phase = phase::Paused{pause::Manual{renderTime + 1500}};
    paused.pauseEndsToday = true;
    paused.mood = PlumiMood::sleeping;
    out.push_back({"Paused", paused});

    MenuState offHours = base();
    offHours.phase = phase::Paused{pause::OffHours{}};
    offHours.backLine = "tomorrow at 9:00\u202FAM";
    offHours.mood = PlumiMood::sleeping;
    out.push_back({"OffHours", offHours});

    // With the break due, the card shows "until your call ends" in place of a countdown, and the
    // sharing note takes the slot.
    MenuState smart = base();
    smart.secondsUntilBreak = 0;
    smart.hold = hold::Smart{SmartActivity::meeting("Zoom")};
    smart.shareKeepsWaitingNote = "You're sharing your screen too, so Plumi keeps waiting";
    smart.mood = PlumiMood::waiting;
    out.push_back({"SmartHold", smart});

    // Starts as a copy of the held call, so only the slot differs: the offer not to wait instead
    // of the note.
    MenuState dontWait = smart;
    dontWait.shareKeepsWaitingNote.reset();
    dontWait.canIgnoreSmartPause = true;
    out.push_back({"DontWait", dontWait});

    MenuState notWaiting = base();
    notWaiting.notWaitingShown = true;
    out.push_back({"NotWaiting", notWaiting});

    // A streak of 1 and no completed breaks hide the streak and today's numbers, which makes this
    // the sparest popover.
    MenuState stopped = base();
    stopped.phase = phase::Stopped{};
    stopped.streak = 1;
    stopped.todaySummary.completed = 0;
    stopped.mood = PlumiMood::sleeping;
    out.push_back({"Stopped", stopped});
    return out;
}

// Fonts are registered before any view names a family.
class MenuViewTest : public ::testing::Test {
protected:
    void SetUp() override { resources(); }
};

// Measures in the light scheme and with the shared fonts. A test that draws in dark or with pinned
// fonts has to measure with its own.
platform::Size sizeOf(const platform::View& view) {
    return fittingSize(view, resources(), fixedEnvironment(), std::nullopt, renderTime);
}

// Allows half a point on each side for rounding: in a box from 0 to 350, a frame from -0.5 to
// 350.5 still counts as inside.
bool inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - 0.5 && inner.y >= outer.y - 0.5 && inner.maxX() <= outer.maxX() + 0.5 &&
           inner.maxY() <= outer.maxY() + 0.5;
}

// The card's states that show a label line, beyond the main ones: a
// typing hold and the pauses without a countdown.
std::vector<Staged> labelStates() {
    std::vector<Staged> out = mainStates();
    MenuState typing = base();
    typing.hold = hold::Typing{};
    typing.typingHoldLeft = 25;
    out.push_back({"Typing", typing});
    MenuState longBreak = base();
    longBreak.secondsUntilBreak = 2400;
    longBreak.upcomingKind = BreakKind::long_;
    out.push_back({"LongBreak", longBreak});
    MenuState untilResumed = base();
    untilResumed.phase = phase::Paused{pause::Manual{std::nullopt}};
    untilResumed.mood = PlumiMood::sleeping;
    out.push_back({"PausedUntilResumed", untilResumed});
    return out;
}

// The middles of the label's glyphs as drawn in `image` at `scale`: the
// area is the label's box with room above for the lean.
std::vector<leaningink::GlyphMiddle> labelMiddles(const platform::Image& image, const Rect& label, double scale) {
    // Points become pixels, rounded outwards so that no edge of a glyph is cut: a label at x 20.3
    // drawn at 2x starts at floor(19.3 * 2) = 38. The area is also kept within the image, since a
    // label near the edge would otherwise reach for pixels that do not exist.
    const int left = std::max(0, static_cast<int>(std::floor((label.x - 1) * scale)));
    const int top = std::max(0, static_cast<int>(std::floor((label.y - 2) * scale)));
    const int width = std::min(image.width(), static_cast<int>(std::ceil((label.maxX() + 1) * scale))) - left;
    const int height = std::min(image.height(), static_cast<int>(std::ceil((label.maxY() + 1) * scale))) - top;
    return leaningink::glyphMiddles(width, height, inkIn(image, left, top, width, height));
}

}  // namespace

TEST_F(MenuViewTest, TheCardsLabelLeansWithTheCardWithoutAStep) {
    // The card turns by a degree to the left, label and all: each glyph of
    // the label lies where turning the label drawn level puts it. At the
    // screen's own scale a glyph set on a whole pixel strays most (up to
    // half a pixel); twice that is a HiDPI screen.
    MenuView menu;
    for (const MonospaceFamily& family : monospaceFamilies()) {
        TESTS_NEED(installed(family), family.name + " (Debian package " + family.package + ")");
        // Made anew for each family. Everything measured, laid out or drawn below takes its fonts
        // from here; the shared resources() could bring in another family and shift the glyphs.
        PinnedMonospace fonts(family);
        ASSERT_TRUE(fonts.ready()) << family.name << " does not serve the monospace family";
        for (const Staged& staged : labelStates()) {
            // On a break, for one, the card has no label, so there is nothing to measure.
            const auto label = MenuRules::statusCard(staged.state).label;
            if (!label) continue;
            const platform::View view = menu.body(staged.state);
            const auto env = fixedEnvironment();
            const platform::Size size = fittingSize(view, fonts.resources(), env, std::nullopt, renderTime);
            const platform::ViewLayout layout(view, size, renderTime, fonts.resources(), env);
            const Rect frame = frameOf(layout, "menu.cardLabel");
            // The layout is in points and serves both scales; only the drawing and the search for
            // glyphs are repeated.
            for (double scale : {1.0, 2.0}) {
                SCOPED_TRACE(family.name + " " + staged.name + " at " + std::to_string(scale) + "x");
                const auto image = platform::render(view, size, scale, renderTime, env, &fonts.resources());
                // The reference is the same text drawn level at the same scale, and -1 is the
                // one-degree turn to the left. Comparing the two leaves the font's own uneven
                // glyph heights out of the result.
                const auto spread = leaningink::turnedSpread(labelMiddles(image, frame, scale),
                                                             levelLabelMiddles(fonts.resources(), *label, scale), -1);
                // An empty result means no comparison took place, so the test must stop here
                // before the value is read.
                ASSERT_TRUE(spread) << "the label's glyphs were not found";
                EXPECT_LE(*spread, 0.3) << "the label does not lean with the card, or a glyph steps off its line";
            }
        }
    }
}

TEST_F(MenuViewTest, RendersEveryMainStateAtItsWidth) {
    MenuView menu;
    for (ColorScheme colors : {ColorScheme::light, ColorScheme::dark}) {
        const auto env = fixedEnvironment(colors);
        for (const Staged& staged : mainStates()) {
            SCOPED_TRACE(staged.name);
            const platform::View view = menu.body(staged.state);
            // Fitted with this scheme's own environment rather than through sizeOf, which knows
            // only the light one.
            const platform::Size size = fittingSize(view, resources(), env, std::nullopt, renderTime);
            EXPECT_DOUBLE_EQ(size.width, MenuView::width);
            EXPECT_GT(size.height, 260);
            EXPECT_LT(size.height, 500);  // with the legal links under the footer
            const auto layout = layOut(view, size, env, renderTime);
            // The card's words stay inside the card; the footer inside the popover.
            const Rect card = frameOf(layout, "menu.card");
            EXPECT_TRUE(inside(frameOf(layout, "menu.cardValue"), card));
            EXPECT_TRUE(inside(frameOf(layout, "menu.footer"), Rect::of(size)));
            EXPECT_TRUE(inside(frameOf(layout, "menu.name"), Rect::of(size)));
            // Drawn at two pixels per point for the saved picture. The "-dark" ending keeps the
            // second scheme from writing over the first.
            const auto image = draw(view, size, env, renderTime, 2);
            writePNG(image,
                     std::string("Popover-") + staged.name + (colors == ColorScheme::dark ? "-dark" : "") + ".png");
        }
    }
}

TEST_F(MenuViewTest, TheCardTurnsTheTimeColourInTheLastMinute) {
    MenuView menu;
    // The two sides of the limit: 61 seconds is the last whole second with the plain card, 60 the
    // first with the time colour.
    for (double left : {61.0, 60.0}) {
        MenuState s = base();
        s.secondsUntilBreak = left;
        const auto view = menu.body(s);
        const auto size = sizeOf(view);
        const auto layout = layOut(view, size, fixedEnvironment(), renderTime);
        const Rect card = frameOf(layout, "menu.card");
        // At one pixel per point a position from the layout is also a pixel position, so the
        // sample below needs no scaling.
        const auto image = draw(view, size, fixedEnvironment(), renderTime, 1);
        // A point in the card below the bar, clear of text.
        const auto colour = pixelHex(image, card.midX(), card.y + 7);
        // The rule is spelled out here instead of asking MenuRules::countdownSurface, so the drawn
        // colour is held against an independent expectation. It is resolved for light because the
        // popover was drawn in light.
        const Surface expected = left > 60 ? Surface::card : Surface::time;
        EXPECT_EQ(hexText(colour), hexText(hex(fill(expected).resolve(light)))) << left;
    }
}

TEST_F(MenuViewTest, ACallThatHoldsADueBreakKeepsTheCardHeight) {
    MenuView menu;
    // The two states share the hold and differ only in the seconds left. That swaps the countdown
    // numeral for the words "until your call ends", and the card must not jump in height when the
    // time runs out.
    MenuState counting = base();
    counting.secondsUntilBreak = 30;
    counting.hold = hold::Smart{SmartActivity::meeting()};
    MenuState held = counting;
    held.secondsUntilBreak = 0;
    // Both get the same fixed room, so a difference in height can come only from the card's own
    // content.
    const auto a = layOut(menu.body(counting), {350, 600}, fixedEnvironment(), renderTime);
    const auto b = layOut(menu.body(held), {350, 600}, fixedEnvironment(), renderTime);
    EXPECT_NEAR(frameOf(a, "menu.card").height, frameOf(b, "menu.card").height, 0.5);
    EXPECT_TRUE(a.find("menu.holdTag").has_value());
    EXPECT_TRUE(b.find("menu.holdTag").has_value());
    // The tag reads as its help, once: its one word says too little.
    const auto tag = MenuRules::holdTag(counting);
    // The help text is read through this optional in the loop, so a missing tag has to end the
    // test first.
    ASSERT_TRUE(tag);
    // The tag shows "call" but should be read as "On a call" and the rest of its help. The loop
    // refuses any element labelled with the bare word and counts those with the help, which
    // catches both a missing and a doubled reading.
    int read = 0;
    for (const auto& e : a.accessibleElements()) {
        EXPECT_NE(e.info.label, tag->text) << "the tag's word is read";
        if (e.info.label != tag->help) continue;
        ++read;
        EXPECT_EQ(e.info.role, platform::AccessibleRole::text);
    }
    EXPECT_EQ(read, 1) << "\"" << tag->help << "\" is not read once";
}

TEST_F(MenuViewTest, OptionalPiecesShowOnlyWhenTheyApply) {
    MenuView menu;
    MenuState s = base();
    s.secondsUntilBreak = 300;
    // One day is not yet a streak and zero breaks are not a figure; 2 and 1 further down are the
    // smallest values that show each piece. Snooze shows because base() allows it and 300 seconds
    // is under its ten-minute limit.
    s.streak = 1;
    s.todaySummary.completed = 0;
    auto layout = layOut(menu.body(s), {350, 600}, fixedEnvironment(), renderTime);
    EXPECT_FALSE(layout.find("menu.streak"));
    EXPECT_FALSE(layout.find("menu.today"));
    EXPECT_FALSE(layout.find("menu.shareNote"));
    EXPECT_TRUE(layout.find("menu.snooze"));
    s.streak = 2;
    s.todaySummary.completed = 1;
    // The phase changes along with the numbers: a break empties the action row while the streak,
    // today's numbers and the footer stay.
    s.phase = phase::OnBreak{};
    layout = layOut(menu.body(s), {350, 600}, fixedEnvironment(), renderTime);
    EXPECT_TRUE(layout.find("menu.streak"));
    EXPECT_TRUE(layout.find("menu.today"));
    EXPECT_FALSE(layout.find("menu.actions"));  // nothing to do during a break
    EXPECT_TRUE(layout.find("menu.footer"));
}

TEST_F(MenuViewTest, TheSlotOffersNotToWaitThenShowsTheTagOverUndoAndEachEntersWithAFade) {
    MenuView menu;
    MenuState held = base();
    held.hold = hold::Smart{SmartActivity::meeting("Zoom")};
    held.canIgnoreSmartPause = true;
    MenuState notWaiting = base();
    notWaiting.notWaitingShown = true;

    const auto offer = layOut(menu.body(held), {350, 600}, fixedEnvironment(), renderTime);
    // The offer stands below the card, outside its frame.
    EXPECT_GT(frameOf(offer, "dontWait").y, frameOf(offer, "menu.card").maxY());
    const auto answered = layOut(menu.body(notWaiting), {350, 600}, fixedEnvironment(), renderTime);
    EXPECT_FALSE(answered.find("dontWait"));
    // The tag and Undo stand one under the other, 8 apart, leading-aligned.
    const Rect tag = frameOf(answered, "notWaiting.tag");
    const Rect undo = frameOf(answered, "notWaiting.undo");
    EXPECT_NEAR(undo.y - tag.maxY(), 8, 1);
    EXPECT_NEAR(undo.x, tag.x, 4);

    // In a window (with its view state) the answer fades in after the
    // change, then stands at rest; with Reduce Motion it fades faster.
    for (bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduce motion" : "full motion");
        // A new store for each pass: one kept from the first pass would already remember the
        // answer, and the second would start with no change to fade.
        platform::ViewStateStore store;
        // Builds the environment for a frame `t` seconds after renderTime. All frames of a pass
        // share the store, which carries what the last frame showed into the next.
        auto at = [&](double t) {
            return fixedEnvironment()
                .with(platform::viewStateKey, &store)
                .with(platform::reduceMotionKey, reduce)
                .with(platform::fixedClockKey, std::optional(platform::FixedClock{renderTime + t, renderTime}));
        };
        // Lays out one frame and closes it in the store, so calls must come in order of time. It
        // gives -1 when Undo is absent, which keeps "not there" apart from "there but fully
        // transparent" at 0.
        auto opacityOfUndo = [&](const MenuState& s, double t) {
            const auto layout = layOut(menu.body(s), {350, 600}, at(t), renderTime + t);
            store.endFrame();
            const auto node = layout.find("notWaiting.undo");
            return node ? node->opacity : -1.0;
        };
        // Run for its effect on the store, not its result: the held state has to be seen first, or
        // the next frame would have no change to notice.
        opacityOfUndo(held, 0);
        // The frame that sees the change starts the fade from nothing.
        EXPECT_DOUBLE_EQ(opacityOfUndo(notWaiting, 0.05), 0);
        // 0.05 seconds after the change the fade must be under way but not nearly done, with
        // either motion setting.
        const double early = opacityOfUndo(notWaiting, 0.1);
        EXPECT_GT(early, 0);
        EXPECT_LT(early, 0.9);
        // Well past the end of both fades, the opacity must be exactly 1, not just close to it.
        EXPECT_DOUBLE_EQ(opacityOfUndo(notWaiting, 1.5), 1);
    }
}
