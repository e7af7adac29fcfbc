// The stage's entrance and exit, the countdown ring and dot grid, the
// confetti tables and their motion, the celebration pieces' texts, the
// pointer's screen and the don't-wait texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>

#include "BreakScreenSupport.hpp"
#include "Platform/Fonts.hpp"
#include "Platform/Resources.hpp"
#include "Platform/View/Views.hpp"
#include "Tamboro/UI/BreakScreen/CelebrationPieces.hpp"
#include "Tamboro/UI/BreakScreen/ConfettiBurst.hpp"
#include "Tamboro/UI/BreakScreen/CountdownRing.hpp"
#include "Tamboro/UI/BreakScreen/DontWaitControls.hpp"
#include "Tamboro/UI/BreakScreen/ScreenUnderPointer.hpp"

using namespace plumi;

namespace {

constexpr double pi = std::numbers::pi;

// A stage whose entrance clock starts at `at`. A default-built `BreakStage()` has no entrance and
// stands at rest, so the tests below use this one wherever motion matters.
BreakStage shownStage(Time at) { return BreakStage(at, std::nullopt); }

}  // namespace

// Each row of words waits 0.07 s longer than the one before it: row n starts at 0.33 + 0.07 × n,
// so row 2 at 0.47 and row 5 at 0.68. With reduced motion the stagger goes and everything but the
// ground waits a flat 0.07 s.
TEST(BreakStageTiming, DelaysByPartAndMotion) {
    struct Row {
        BreakPart part;
        double normal;
        double reduced;
    };
    const Row rows[] = {
        {BreakPart::ground(), 0, 0},       {BreakPart::plumi(), 0.3, 0.07},   {BreakPart::words(0), 0.33, 0.07},
        {BreakPart::words(2), 0.47, 0.07}, {BreakPart::words(5), 0.68, 0.07},
    };
    for (const Row& r : rows) {
        EXPECT_NEAR(BreakStage::delay(r.part, false), r.normal, 1e-12);
        EXPECT_NEAR(BreakStage::delay(r.part, true), r.reduced, 1e-12);
    }
    const Time t0{1000};
    BreakStage stage = shownStage(t0);
    // Row 1 starts at 0.33 + 0.07 = 0.40 s and counts as moving for 0.6 s more, longer than its
    // 0.4 s rise. The comparison is exact, so regrouping the sum could change its last bit and
    // fail the test.
    EXPECT_EQ(stage.movingUntil(BreakPart::words(1)), t0 + (0.33 + 0.07) + 0.6);
    stage.leave(std::nullopt, t0 + 5);
    // After leaving, the end is counted from the moment of leaving. Row 1 is gone after 0.2 s, yet
    // the answer is 0.37 s, when the ground has finished fading.
    EXPECT_EQ(stage.movingUntil(BreakPart::words(1)), t0 + 5 + 0.37);
    // A stage that was never shown answers with a time before zero, so a clock at zero or later
    // finds nothing left to animate.
    EXPECT_LT(BreakStage().movingUntil(BreakPart::ground()), Time{0});
}

TEST(BreakStageTiming, EntranceLooks) {
    const Time t0{1000};
    BreakStage stage = shownStage(t0);
    // Background: curve C over 0.6 s from the start.
    EXPECT_DOUBLE_EQ(stage.look(BreakPart::ground(), t0, false).opacity, 0);
    EXPECT_DOUBLE_EQ(stage.look(BreakPart::ground(), t0 + 0.6, false).opacity, 1);
    // The mascot: invisible before 0.3 s, opaque by 0.35 s, springing from 80 %.
    EXPECT_DOUBLE_EQ(stage.look(BreakPart::plumi(), t0 + 0.3, false).opacity, 0);
    // The first instant of the spring: the scale is already 0.8 while the opacity is still 0, so
    // the jump in size is never seen.
    EXPECT_DOUBLE_EQ(stage.look(BreakPart::plumi(), t0 + 0.3, false).scale, 0.8);
    EXPECT_DOUBLE_EQ(stage.look(BreakPart::plumi(), t0 + 0.35, false).opacity, 1);
    // A spring only nears its rest, so it is sampled long after the entrance, when what is left is
    // below the rounding that the comparison allows.
    EXPECT_DOUBLE_EQ(stage.look(BreakPart::plumi(), t0 + 10, false).scale, 1);
    EXPECT_DOUBLE_EQ(stage.look(BreakPart::plumi(), t0 + 0.3, true).scale, 1);
    // Row 1 rises 8 points from 0.40 s for 0.4 s.
    const BreakPartLook start = stage.look(BreakPart::words(1), t0 + 0.40, false);
    EXPECT_DOUBLE_EQ(start.opacity, 0);
    EXPECT_DOUBLE_EQ(start.offsetY, 8);
    // Half of the 0.4 s has passed, yet the opacity must be above one half: the curve is quicker
    // at its start than at its end, which a linear fade would fail.
    const BreakPartLook mid = stage.look(BreakPart::words(1), t0 + 0.60, false);
    EXPECT_GT(mid.opacity, 0.5);
    EXPECT_LT(mid.opacity, 1);
    EXPECT_DOUBLE_EQ(stage.look(BreakPart::words(1), t0 + 0.80, false).offsetY, 0);
    // Reduce motion: after 0.07 s, no rise, 0.2 s.
    EXPECT_DOUBLE_EQ(stage.look(BreakPart::words(4), t0 + 0.27, true).opacity, 1);
    // At 0.1 s the row is partway through its fade, which runs from 0.07 to 0.27 s, so a zero
    // offset here shows that it fades in place rather than having finished a rise.
    EXPECT_DOUBLE_EQ(stage.look(BreakPart::words(4), t0 + 0.1, true).offsetY, 0);
    // A still stage shows everything at rest.
    BreakStage still;
    for (BreakPart p : {BreakPart::ground(), BreakPart::plumi(), BreakPart::words(3)}) {
        EXPECT_DOUBLE_EQ(still.look(p, Time{0}, false).opacity, 1);
        EXPECT_DOUBLE_EQ(still.look(p, Time{0}, false).scale, 1);
    }
}

TEST(BreakStageTiming, LeavingFadesAndTheFirstLeaveCounts) {
    const Time t0{1000};
    BreakStage stage = shownStage(t0);
    int changes = 0;
    // Counts the notifications: the first leave sends two, and the later one must send none.
    stage.registrar().subscribe([&](std::string_view) { ++changes; });
    // 0.45 s falls inside the entrance: rows 0 and 1 have started (0.33 and 0.40 s), while row 5
    // would start at 0.68 s.
    stage.leave(BreakScreenPhase(breakscreen::Resting{}), t0 + 0.45);
    EXPECT_EQ(changes, 2);
    // A second leave with another phase and a later time must change nothing. If it counted, the
    // fade would start over and the last phase shown would switch while the screen is going away.
    stage.leave(BreakScreenPhase(breakscreen::PreviewDone{}), t0 + 9);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(*stage.leftAt(), t0 + 0.45);
    EXPECT_TRUE(std::holds_alternative<breakscreen::Resting>(*stage.lastPhase()));
    // Row 5 had not entered yet: it never flashes in.
    EXPECT_DOUBLE_EQ(stage.look(BreakPart::words(5), t0 + 0.45, false).opacity, 0);
    // Background holds for 0.07 s, then fades by 0.37 s; the rest by 0.2 s.
    BreakStage settledIn = shownStage(t0);
    // At 2 s the entrance is over, as row 5 ends at 0.68 + 0.4 = 1.08 s. The opacities below
    // therefore come from the exit alone.
    settledIn.leave(std::nullopt, t0 + 2);
    EXPECT_DOUBLE_EQ(settledIn.look(BreakPart::ground(), t0 + 2.07, false).opacity, 1);
    EXPECT_LT(settledIn.look(BreakPart::ground(), t0 + 2.2, false).opacity, 1);
    EXPECT_LT(settledIn.look(BreakPart::plumi(), t0 + 2.1, false).opacity, 1);
    EXPECT_DOUBLE_EQ(settledIn.look(BreakPart::plumi(), t0 + 2.2, false).opacity, 0);
    // Together with the next line this pins the end of the ground's fade to within 0.01 s: still
    // visible at 0.36 s, gone at 0.37 s.
    EXPECT_GT(settledIn.look(BreakPart::ground(), t0 + 2.36, false).opacity, 0);
    EXPECT_DOUBLE_EQ(settledIn.look(BreakPart::ground(), t0 + 2.37, false).opacity, 0);
    // Long after the end the opacity must stay at 0 instead of running on below it, with reduced
    // motion too.
    EXPECT_DOUBLE_EQ(stage.look(BreakPart::words(0), Time{1e12}, true).opacity, 0);
}

TEST(CountdownRingShape, ArcRunsClockwiseFromTheTop) {
    const platform::Size size{104, 104};
    // No progress gives an empty path, so there is nothing for a stroke to mark at the top.
    EXPECT_TRUE(CountdownRing::arc(0, size).isEmpty());
    auto drawn = [&](double progress) {
        return platform::render(platform::CanvasView([progress, size](platform::Canvas& c, platform::Size) {
                                    c.stroke(CountdownRing::arc(progress, size), platform::Color::white(),
                                             platform::StrokeStyle{.width = 6});
                                }),
                                size, 1, Time{0});
    };
    // A quarter: from the top to the right-hand side, the upper right only.
    const platform::Image quarter = drawn(0.25);
    // The centre is (52, 52) and the arc's radius 41. The middle of pixel (81, 23) lies 29.5 to
    // the right and 28.5 up, about 41 away, so it is on the arc at 45 degrees. Pixel (53, 11) is
    // just right of the top.
    EXPECT_GT(quarter.pixel(81, 23).alpha, 128);
    EXPECT_GT(quarter.pixel(53, 11).alpha, 128);
    EXPECT_EQ(quarter.pixel(23, 81).alpha, 0);
    EXPECT_EQ(quarter.pixel(23, 23).alpha, 0);
    EXPECT_EQ(quarter.pixel(81, 81).alpha, 0);
    // A full turn ends where it began and must still draw the whole circle, not collapse to
    // nothing.
    const platform::Image full = drawn(1);
    for (auto [x, y] : {std::pair{81, 23}, {23, 81}, {23, 23}, {81, 81}}) EXPECT_GT(full.pixel(x, y).alpha, 128);
}

TEST(CountdownRingShape, TheArcGlidesLinearlyToANewProgressOverAQuarterSecond) {
    using namespace platform;
    // The glide's state lives in this store, because the view is built anew for each frame. With a
    // store per frame each one would count as the first and show its progress at once, without
    // gliding.
    ViewStateStore store;
    const Time t0{800000000};
    auto frame = [&](double progress, Time at) {
        Environment env = Environment{}.with(viewStateKey, &store);
        Image image = render(CountdownRing{progress, ""}.view(), {104, 104}, 1, at, env);
        store.endFrame();
        return image;
    };
    // The colour on the arc's circle at a fraction of the way round from the top.
    auto at = [](const Image& image, double fraction) {
        // Fraction 0 is the top. Since y grows downwards, a growing angle runs clockwise: fraction
        // 0.25 gives angle 0 and pixel (93, 52), the right-hand side.
        const double a = -pi / 2 + 2 * pi * fraction;
        return image.pixel(static_cast<int>(52 + 41 * std::cos(a)), static_cast<int>(52 + 41 * std::sin(a)));
    };
    frame(0.2, t0);
    const Image start = frame(0.4, t0 + 0.01);  // the change: still at 0.2
    // The glide starts with the frame that first brings 0.4, at t0 + 0.01. By now 0.125 s of its
    // 0.25 s have passed, so the arc ends at 0.2 + 0.5 × 0.2 = 0.3.
    const Image half = frame(0.4, t0 + 0.135);  // halfway: 0.3
    const Image done = frame(0.4, t0 + 0.3);    // there
    // The two colours are read from the picture itself: 0.9 lies beyond every arc drawn here and
    // 0.1 within every one. The later samples keep 0.04 of a turn or more from the arc's end,
    // about 10 points, so its soft edge cannot disturb the exact comparisons.
    const auto track = at(start, 0.9), go = at(start, 0.1);
    // Were the two colours equal, the checks below would pass whatever the arc did.
    ASSERT_NE(track, go);
    EXPECT_EQ(at(start, 0.26), track);
    EXPECT_EQ(at(half, 0.26), go);
    EXPECT_EQ(at(half, 0.34), track);
    EXPECT_EQ(at(done, 0.36), go);
    EXPECT_EQ(at(done, 0.44), track);
}

TEST(CountdownRingShape, LiveItsFaceIsPlacedFromAPictureThatLooksAsPainted) {
    using namespace platform;
    const Time t0{800000000};
    // The largest difference of any channel of any pixel: painting onto a
    // clear picture first rounds the soft edges once more, a level or two.
    auto largestDifference = [](const Image& a, const Image& b) {
        const auto x = a.premultipliedRGBA(), y = b.premultipliedRGBA();
        // 256 is more than two 8-bit channels can differ, so pictures of unequal size fail the
        // limit of 2.
        if (x.size() != y.size()) return 256;
        int most = 0;
        for (std::size_t i = 0; i < x.size(); ++i) most = std::max(most, std::abs(int(x[i]) - int(y[i])));
        return most;
    };
    struct Case {
        const char* name;
        double scale, dx, dy;
    };
    // The offsets are in points. On the doubled display 0.25 points are half a pixel and 0.5
    // points a whole one, so that case mixes a split pixel with an aligned one.
    const Case cases[] = {
        {"whole pixels", 1, 0, 0}, {"part of a pixel over", 1, 0.37, 0.81}, {"a doubled display", 2, 0.25, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Shared by the three live frames of one case, so the face painted for the first can serve
        // the others. Each case takes a fresh one, which also starts the count of painted faces at
        // zero.
        auto kept = std::make_shared<CountdownRingPaths>();
        auto frame = [&](double progress, bool live) {
            // The still ring gets a fixed clock and no kept paths, and is the reference that the
            // live one is compared with.
            const Environment env = live ? Environment{}
                                         : Environment{}.with(fixedClockKey,
                                                              std::optional<FixedClock>(FixedClock{t0, t0}));
            const View ring =
                CountdownRing{progress, "", live ? kept : nullptr}.view().frame(FrameSpec{104, 104}).offset(c.dx, c.dy);
            return render(ring, {120, 120}, c.scale, t0, env);
        };
        for (double progress : {0.0, 0.3, 0.75}) {
            const Image live = frame(progress, true), still = frame(progress, false);
            EXPECT_LE(largestDifference(live, still), 2) << progress;
            // Two blank pictures would agree as well, so the middle of the face must really be
            // painted. The canvas is 120 points wide, its centre at 60, and the scale turns points
            // into pixels.
            EXPECT_GT(live.pixel(static_cast<int>(60 * c.scale), static_cast<int>(60 * c.scale)).alpha, 200);
        }
        // The arc moved; the face was painted once.
        EXPECT_EQ(kept->facesPainted(), 1);
    }
}

TEST(DotGridDrawing, DotsHalfASpacingInWhileTheCentreIsInside) {
    const platform::Image image = platform::render(DotGrid(28, platform::Color::white()), {100, 30}, 1, Time{0});
    // Centres lie at 14 + 28 × n, and the last, 98, is still inside the width of 100. The next row
    // would be at 42, below the 30 points of height.
    for (int x : {14, 42, 70, 98}) EXPECT_GT(image.pixel(x, 14).alpha, 100) << x;
    EXPECT_LT(image.pixel(28, 14).alpha, 10);
    // Here the first centre, (14, 14), falls exactly on the far edge and counts as outside, so the
    // dot is left out whole instead of showing a clipped quarter.
    const platform::Image tiny = platform::render(DotGrid(28, platform::Color::white()), {14, 14}, 1, Time{0});
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 14; ++x) EXPECT_EQ(tiny.pixel(x, y).alpha, 0) << x << "," << y;
}

TEST(Confetti, TablesAreFixed) {
    const auto big = ConfettiBurst::pieces();
    const auto small = ConfettiBurst::small();
    ASSERT_EQ(big.size(), 36u);
    ASSERT_EQ(small.size(), 20u);
    // The first six draws of the generator, worked out by hand.
    EXPECT_NEAR(big[0].angle, 0.05263792499899864, 1e-12);
    // These values depend on the order in which numbers are drawn from the generator: a draw added
    // or moved changes the confetti. The speed is in the hundreds, hence its wider tolerance.
    EXPECT_NEAR(big[0].speed, 579.7681419178843, 1e-9);
    EXPECT_NEAR(big[0].spin, 1.8199626565910876, 1e-12);
    EXPECT_NEAR(big[0].turn, 2.312179289193979, 1e-12);
    EXPECT_NEAR(big[0].delay, 0.026006811819970607, 1e-12);
    EXPECT_NEAR(big[0].size, 6.575688807293773, 1e-12);
    for (std::size_t i = 0; i < big.size(); ++i) {
        EXPECT_EQ(big[i].kind, static_cast<int>(i % 4));
        EXPECT_EQ(big[i].color, ConfettiBurst::confetti()[i % 6]);
        // The pieces are spread evenly round the circle, 2π / 36 or about 0.17 apart, each turned
        // further by less than 0.3. That is more than the spacing, so neighbours may swap places
        // and the angles need not rise with the index.
        EXPECT_GE(big[i].angle, 2 * pi * i / 36);
        EXPECT_LT(big[i].angle, 2 * pi * i / 36 + 0.3);
        EXPECT_LT(big[i].delay, 0.12);
    }
    for (std::size_t i = 0; i < small.size(); ++i) {
        // The small burst borrows from every seventh big piece, wrapping at 36: piece 3 takes from
        // 21, piece 6 from 42 − 36 = 6. As 7 and 36 share no factor, the 20 sources are all
        // different.
        const auto& from = big[(7 * i) % 36];
        EXPECT_EQ(small[i].spin, from.spin);
        EXPECT_EQ(small[i].turn, from.turn);
        EXPECT_EQ(small[i].delay, from.delay);
        EXPECT_EQ(small[i].size, from.size);
        // Even pieces fly to the right, odd ones to the left.
        if (i % 2 == 0) {
            EXPECT_GT(std::cos(small[i].angle), 0) << i;
        } else {
            EXPECT_LT(std::cos(small[i].angle), 0) << i;
        }
    }
    // The colour is not borrowed: piece 3 takes its other values from big piece 21, whose colour
    // index is 21 % 6 = 3, but is itself coloured with index 4.
    EXPECT_EQ(small[3].color, ConfettiBurst::confetti()[(1 + 3) % 6]);
}

TEST(Confetti, MotionFadesAndFloors) {
    const platform::Size canvas{760, 480};
    ConfettiBurst::Piece piece;
    piece.delay = 0.1;
    piece.speed = 0;
    EXPECT_FALSE(ConfettiBurst::place(piece, 0.1, canvas, true));  // τ exactly 0
    EXPECT_TRUE(ConfettiBurst::place(piece, 0.2, canvas, true));
    // By now the piece has fallen for 2.1 s, 160 × 2.1² or about 706 points, far past the bottom
    // of the canvas.
    EXPECT_FALSE(ConfettiBurst::place(piece, 2.2, canvas, true));
    EXPECT_DOUBLE_EQ(ConfettiBurst::fade(1.3), 1);
    EXPECT_NEAR(ConfettiBurst::fade(1.75), 0.5, 1e-12);
    EXPECT_DOUBLE_EQ(ConfettiBurst::fade(2.5), 0);

    // Falling straight down in the middle: gone 36 points above the bottom,
    // faded over the 48 points above that.
    piece.delay = 0;
    const double y0 = 0.42 * 480;
    const double floor = 480 - 36;
    // Solves y0 + 160 × τ² = floor − 24 for τ: √(218.4 / 160) is about 1.17 s. That is before 1.3
    // s, where the fade by age is still 1, so the 0.5 below comes from the floor alone, 24 of its
    // 48 points.
    const double tau = std::sqrt((floor - 24 - y0) / 160);
    const auto near = ConfettiBurst::place(piece, tau, canvas, true);
    ASSERT_TRUE(near);
    EXPECT_NEAR(near->opacity, 0.5, 1e-9);
    // The extra 1e-9 s puts the piece just past the floor, so rounding cannot leave it on the
    // edge.
    EXPECT_FALSE(ConfettiBurst::place(piece, std::sqrt((floor - y0) / 160) + 1e-9, canvas, true));
    // Far to the side the floor is the bottom edge.
    piece.angle = 0;
    piece.speed = 3.2 * 300;  // travels up to 300 points
    // About 1.29 s, again before the fade by age sets in. The piece is then at 468, 12 points
    // above the bottom edge, which gives 12 / 48 = 0.25. In the middle it would already be gone,
    // since the floor there is at 444.
    const double late = std::sqrt((480 - 12 - y0) / 160);
    const auto side = ConfettiBurst::place(piece, late, canvas, true);
    ASSERT_TRUE(side);
    EXPECT_GT(side->x - 380, 230);
    EXPECT_NEAR(side->opacity, 0.25 * ConfettiBurst::fade(late), 1e-6);
}

TEST(CelebrationTexts, RevealStickerByStep) {
    // One set of traits serves every row. The number of rests picks which one is announced: steps
    // 3 to 6 name the personality, cheeks, accessory and keepsake, while steps 1 and 2 have fixed
    // words.
    PlumiTraits traits;
    traits.personality = PlumiPersonality::particular;
    traits.cheeks = PlumiTraits::Cheeks::blush;
    traits.accessory = PlumiTraits::Accessory::partyHat;
    traits.keepsake = PlumiTraits::Keepsake::lantern;
    struct Row {
        std::int64_t rests;
        const char* text;
        Surface fill;
    };
    const Row rows[] = {
        {1, "new \u00B7 eyes", Surface::plumi},
        {2, "new \u00B7 expression", Surface::plumi},
        {3, "new \u00B7 paws \u00B7 particular", Surface::personality},
        {4, "new \u00B7 blush", Surface::plumi},
        {5, "new \u00B7 party hat", Surface::plumi},
        {6, "new \u00B7 lantern", Surface::personality},
    };
    for (const Row& r : rows) {
        const PlumiDay day("2026-03-04", PlumiBase::vanilla, traits, r.rests, 0, 3);
        const auto sticker = RevealTag::sticker(day, true);
        ASSERT_TRUE(sticker) << r.rests;
        EXPECT_EQ(sticker->text, r.text);
        EXPECT_EQ(sticker->fill, r.fill);
        // With the flag off there is no sticker, even on a day that has something to announce.
        EXPECT_FALSE(RevealTag::sticker(day, false));
    }
    // The same step with another trait value: the word follows the trait, not the step.
    traits.cheeks = PlumiTraits::Cheeks::freckles;
    EXPECT_EQ(RevealTag::sticker(PlumiDay("2026-03-04", PlumiBase::vanilla, traits, 4, 0, 3), true)->text,
              "new \u00B7 freckles");
    EXPECT_FALSE(RevealTag::sticker(PlumiDay("2026-03-04", PlumiBase::vanilla, traits, 0, 0, 3), true));
}

TEST(CelebrationTexts, StreakChipAndRevealWords) {
    // The unlit chip looks ahead, so its longer texts name the count plus one, 4 + 1 = 5. The lit
    // one makes no such promise.
    const StreakChip unlit{4, false, false};
    EXPECT_EQ(unlit.countText(), "4");
    EXPECT_EQ(unlit.helpText(), "4 days in a row with a break. One break today makes it 5.");
    EXPECT_EQ(unlit.accessibilityLabel(), "4-day streak. One break today makes it 5.");
    const StreakChip lit{4, true, true};
    EXPECT_EQ(lit.countText(), "4-day streak");
    EXPECT_EQ(lit.helpText(),
              "4 days in a row with a break. A few days off won't end it, but skipping every break in a day will.");
    EXPECT_EQ(lit.accessibilityLabel(), "4-day streak");
    EXPECT_EQ(RevealWords{}.title(), "Break complete!");
    EXPECT_EQ((RevealWords{nullptr, "Eyes!", true}.title()), "Eyes!");
}

TEST(PointerScreen, UnderThePointerElseTheMain) {
    // A covers x from 0 to 1440 and B from 1440 to 3360. A comes first and is also the answer when
    // the pointer is unknown or on no screen, as at (-5, 5).
    const std::vector<platform::Screen> screens{breaktest::screen("A", 0, 0, 1440, 900),
                                                breaktest::screen("B", 1440, 0, 1920, 1080)};
    struct Row {
        std::optional<platform::Point> pointer;
        const char* expected;
    };
    const Row rows[] = {
        {platform::Point{10, 10}, "A"},      {platform::Point{1440, 10}, "B"},  // the shared edge is B's
        {platform::Point{1439.5, 900}, "A"}, {platform::Point{100, 0}, "A"},    // bottom edge outside: main
        {platform::Point{3000, 1000}, "B"},  {platform::Point{-5, 5}, "A"},    {std::nullopt, "A"},
    };
    for (const Row& r : rows) EXPECT_EQ(screenUnderPointer(screens, r.pointer)->name, r.expected);
    // With no screens there is not even a main one to fall back on and the result is empty, so a
    // caller must check it before use.
    EXPECT_FALSE(screenUnderPointer({}, platform::Point{0, 0}));
}

TEST(DontWaitTexts, WordsHelpAndUndo) {
    EXPECT_EQ((DontWaitButton{nullptr, SmartActivity::focusApp("Notes")}.helpText()),
              "Plumi stops waiting for Notes until your next break. Undo puts the hold back.");
    // The name given with a meeting is dropped in favour of "the call", as a game's is below,
    // while a focus app is called by its own name.
    EXPECT_EQ((DontWaitButton{nullptr, SmartActivity::meeting("Zoom")}.accessibilityHint()),
              "Plumi stops waiting for the call until your next break");
    EXPECT_EQ(DontWaitButton::words(SmartActivity::screenSharing()), "the share");
    EXPECT_EQ(DontWaitButton::words(SmartActivity::video()), "the video");
    EXPECT_EQ(DontWaitButton::words(SmartActivity::game("Doom")), "the game");
    EXPECT_EQ(NotWaitingControls{}.undoHelp(), "Wait again");
}
