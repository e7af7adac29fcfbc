// What the live-motion probe makes of its captures: where a card lies, which
// frames are in-between, and every check's verdict and lines.

#include <gtest/gtest.h>

#include <sstream>

#include "Tamboro/Tools/Probe/ProbeReport.hpp"
#include "Support/TextFiles.hpp"

using namespace plumi::LiveMotionProbe;

namespace {

// A capture of `width` x `height` pixels at `scale` with the given opaque
// pixel rectangle (pixel columns x0..x1, rows y0..y1, inclusive).
Pixels capture(int width, int height, int scale, int x0, int x1, int y0, int y1, std::uint8_t alpha = 255) {
    // Four bytes a pixel, zeroed, so whatever lies outside the rectangle is fully transparent. The
    // cast comes first so that the product is computed in size_t.
    Pixels p{.bytes = std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 0),
             .width = width,
             .height = height,
             .scale = scale};
    // Only the fourth byte, alpha, is set; the colours stay 0. With x1 or y1 at -1 the loops don't
    // run, which is how the tests ask for an empty capture.
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) p.bytes[(static_cast<std::size_t>(y) * width + x) * 4 + 3] = alpha;
    return p;
}

Frame frame(double t, Card card, bool visible = true, bool changed = true) {
    return Frame{.t = t, .card = card, .changed = changed, .visible = visible};
}

using testsupport::lines;

}  // namespace

TEST(ProbeCard, MeasuresEdgesAlongTheRowAndColumnInPoints) {
    // Nothing drawn: every edge -1 and no ink.
    EXPECT_EQ(capture(20, 10, 1, 0, -1, 0, -1).card(5, 5), (Card{-1, -1, -1, -1, 0}));

    // Pixels 6..17 across and 4..11 down at 2 pixels a point: points 3..8 and 2..5.
    const Pixels p = capture(40, 20, 2, 6, 17, 4, 11);
    // The arguments are the row and then the column, both in points: row 3 is pixel row 6 at this
    // scale, inside the card's rows 4 to 11.
    const Card c = p.card(3, 5.5);  // the column 5.5 measures at 5
    EXPECT_EQ(c.left, 3);
    EXPECT_EQ(c.right, 8);
    EXPECT_EQ(c.top, 2);
    EXPECT_EQ(c.bottom, 5);
    // Every second pixel sampled: 6 of the 12 columns in 8 of 20 rows.
    EXPECT_NEAR(c.ink, 6.0 * 8 / 400, 1e-12);

    // A row outside the card finds nothing across; rows and columns past the
    // capture measure along its last ones.
    EXPECT_EQ(p.card(9, 5).left, -1);
    // Row and column are measured separately: row 9 misses the card, yet column 5 still crosses it
    // and finds its top.
    EXPECT_EQ(p.card(9, 5).top, 2);
    EXPECT_EQ(p.card(500, 500).left, -1);

    // Less than half opaque does not count as card, but is ink.
    const Card faint = capture(10, 10, 1, 0, 9, 0, 9, 127).card(5, 5);
    // Alpha 127 is just under half of 255, so no edge is found, while ink adds up alpha itself and
    // comes to 127/255, about 0.498.
    EXPECT_EQ(faint.left, -1);
    EXPECT_NEAR(faint.ink, 127.0 / 255, 1e-12);
}

TEST(ProbeCard, TakesItsScaleFromTheImage) {
    const plumi::platform::Image image(40, 20, 2);
    const Pixels p = Pixels::of(image);
    EXPECT_EQ(p.scale, 2);
    // The image's width and height are pixels, not points: 40 x 20 x 4 gives 3200 bytes, whatever
    // the scale.
    EXPECT_EQ(p.bytes.size(), 40u * 20 * 4);
    EXPECT_EQ(p.card(1, 1), (Card{-1, -1, -1, -1, 0}));
}

TEST(ProbeBetween, CountsOnlyPartlyThereAndMovingFrames) {
    // Edges are left, right, top and bottom, followed by ink. The trace case sits exactly on these
    // edges with 0.02 of 0.5 ink, or 4%, and still isn't counted; the near case is off by one
    // point and 1% of the ink.
    const Card landed{10, 300, 20, 120, 0.5};
    struct Case {
        const char* what;
        std::vector<Card> cards;
        int expected;
    };
    const Case cases[] = {
        {"the landed card itself", {landed}, 0},
        {"within a point and 2% of the landed card", {{11, 300, 20, 121, 0.505}}, 0},
        {"a trace", {{10, 300, 20, 120, 0.02}}, 0},
        {"a growing card", {{40, 270, 50, 90, 0.2}, {30, 280, 40, 100, 0.3}, {20, 290, 30, 110, 0.4}}, 3},
        {"a repeated frame", {{40, 270, 50, 90, 0.2}, {40, 270, 50, 90, 0.2}, {30, 280, 40, 100, 0.3}}, 2},
        {"a jump from nothing to landed", {{-1, -1, -1, -1, 0}, {-1, -1, -1, -1, 0}, landed, landed}, 0},
    };
    for (const auto& c : cases) {
        std::vector<Frame> frames;
        // The frames share time 0, so the count rests on the cards alone. A card equal to the one
        // before it adds nothing, which is why the repeated frame gives 2 and not 3.
        for (const Card& card : c.cards) frames.push_back(frame(0, card));
        EXPECT_EQ(between(frames, landed), c.expected) << c.what;
    }
    // Against a landing that ended on nothing, any ink is more than a trace.
    EXPECT_EQ(between({frame(0, {-1, -1, -1, -1, 0.001})}, Card{}), 1);
}

TEST(ProbeNudge, PassesALiveCardAndPrintsItsFrames) {
    const Card landed{14, 353, 25, 126, 0.4};
    NudgeRun run;
    // The last landing frame serves as the landed card; the report measures the ink and edges of
    // the other frames against it.
    run.landing = {frame(0.016, {100, 260, 60, 90, 0.1}), frame(0.033, {60, 300, 40, 110, 0.25}),
                   frame(0.05, {30, 330, 30, 120, 0.35}), frame(0.2, landed)};
    // Only the changed flag alternates, on for i = 0, 2, 4 and 6, which gives the 4 of 8 moving
    // frames although the card's place stays the same.
    for (int i = 0; i < 8; ++i) run.steps.push_back(frame(0.3 + i * 0.1, landed, true, i % 2 == 0));
    run.leaveT = 2.0;
    // Four frames shrink from 0.35 to 0.05 ink, the last still 12.5% of the landed 0.4. The two
    // after them hold 0.008, or 2%, which is a trace and not in-between.
    run.peel = {frame(2.02, {20, 340, 30, 120, 0.35}), frame(2.04, {40, 320, 40, 110, 0.25}),
                frame(2.06, {70, 290, 50, 100, 0.15}), frame(2.08, {110, 250, 60, 90, 0.05}),
                frame(2.3, {-1, -1, -1, -1, 0.008}),   frame(2.5, {-1, -1, -1, -1, 0.008}, false)};
    std::ostringstream out;
    EXPECT_TRUE(reportNudge("blink", run, out));
    const auto printed = lines(out.str());
    // The heading, four landing frames, six peel frames, four checks and the closing line about
    // the first frame; the indexes below rely on this order.
    ASSERT_EQ(printed.size(), 1u + 4 + 6 + 4 + 1);
    EXPECT_EQ(printed[0], "blink:");
    // Ink is 0.1 / 0.4 = 25%. Edges are differences from the landed card: 100 - 14 = +86, 260 -
    // 353 = -93, 60 - 25 = +35 and 90 - 126 = -36.
    EXPECT_EQ(printed[1], "  land   16 ms  ink  25%  edges +86 -93 +35 -36");
    EXPECT_EQ(printed[4], "  land  200 ms  ink 100%  edges  +0  +0  +0  +0");
    // Peel times count from leaveT: 2.3 - 2.0 is 300 ms. A missing edge enters the subtraction as
    // -1, so the left one prints -1 - 14 = -15.
    EXPECT_EQ(printed[9], "  peel  300 ms  ink   2%  edges -15 -354 -26 -127");
    EXPECT_EQ(printed[10], "  peel  500 ms  ink   2%  edges -15 -354 -26 -127  (panel gone)");
    EXPECT_EQ(printed[11], "  ok   lands through 3 in-between frames");
    EXPECT_EQ(printed[12], "  ok   moves in 4 of 8 frames while the steps run");
    EXPECT_EQ(printed[13], "  ok   peels through 4 in-between frames");
    // Time and ink come from the last frame with the panel still visible, at 2.3, not from the
    // first one without it, at 2.5.
    EXPECT_EQ(printed[14], "  ok   panel goes 300 ms into the peel, with 2% of the card left");
    EXPECT_EQ(printed[15], "  first frame 16 ms after the landing starts");
}

TEST(ProbeNudge, FailsACardThatJumpsOrIsGoneEarly) {
    const Card landed{14, 353, 25, 126, 0.4};
    NudgeRun jump;
    jump.landing = {frame(0.02, Card{}), frame(0.1, landed), frame(0.2, landed)};
    jump.leaveT = 1.7;
    // The panel is last visible at 1.9, 200 ms after leaveT, with the full landed card still on
    // it, hence the 100% below.
    jump.peel = {frame(1.72, landed), frame(1.9, landed), frame(2.2, Card{}, false)};
    std::ostringstream out;
    EXPECT_FALSE(reportNudge("sit-up", jump, out));
    const std::string text = out.str();
    EXPECT_NE(text.find("  FAIL lands through 0 in-between frames\n"), std::string::npos) << text;
    // No frames while the steps run: no evidence that the card moved.
    EXPECT_NE(text.find("  FAIL moves in 0 of 0 frames while the steps run\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  FAIL peels through 0 in-between frames\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  FAIL panel goes 200 ms into the peel, with 100% of the card left\n"), std::string::npos)
        << text;

    // Nothing captured at all: no landed ink, the panel item fails.
    std::ostringstream empty;
    // With no landed card there is no ink to divide by, so the share must come out as 0% and the
    // times as 0 ms.
    EXPECT_FALSE(reportNudge("breathe", NudgeRun{}, empty));
    EXPECT_NE(empty.str().find("  FAIL panel goes 0 ms into the peel, with 0% of the card left\n"), std::string::npos);
    EXPECT_NE(empty.str().find("  first frame 0 ms after the landing starts\n"), std::string::npos);
}

TEST(ProbeHeadsUp, JudgesTheFoldByItsBottomAndTopEdges) {
    const Card before{14, 424, 14, 146, 0.3};
    // Ink and sides stay fixed, so only the top and bottom edges can make a frame count as
    // in-between.
    const auto at = [&](int bottom, int top = 14) { return Card{14, 424, top, bottom, 0.3}; };

    std::ostringstream folds;
    // The last card is the folded one. The printed edges are distances to its bottom, 140 - 100 =
    // 40 and so on, while the fold is measured from the card before the answer: 146 - 100 = 46.
    // The four nonzero distances are the in-between frames.
    EXPECT_TRUE(reportHeadsUp(before, {at(140), at(125), at(112), at(103), at(100), at(100)}, folds));
    EXPECT_EQ(folds.str(),
              "heads-up answer:\n"
              "  bottom edge, frame by frame: 40 25 12 3 0 0\n"
              "  ok   folds up 46 pt\n"
              "  ok   keeps its top edge (moved 0 pt)\n"
              "  ok   folds through 4 in-between frames\n");

    struct Case {
        const char* what;
        std::vector<Card> cards;
        const char* expected;
    };
    const Case cases[] = {
        {"a note that does not move",
         {at(146), at(146)},
         "  FAIL folds up 0 pt\n  ok   keeps its top edge (moved 0 pt)\n  FAIL folds through 0 in-between frames\n"},
        {"a fold already over",
         {at(100), at(100), at(100)},
         "  ok   folds up 46 pt\n  ok   keeps its top edge (moved 0 pt)\n  FAIL folds through 0 in-between frames\n"},
        {"a note that slides up",
         {at(130, 6), at(115, 2), at(105, -2), at(100, -4)},
         "  ok   folds up 46 pt\n  FAIL keeps its top edge (moved -18 pt)\n  ok   folds through 3 in-between frames\n"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        EXPECT_FALSE(reportHeadsUp(before, c.cards, out)) << c.what;
        EXPECT_NE(out.str().find(c.expected), std::string::npos) << c.what << "\n" << out.str();
        // The second line lists the bottom edges and ends in 0, because the last card is compared
        // with itself.
        EXPECT_EQ(lines(out.str())[1].back(), '0') << c.what;
    }
    std::ostringstream none;
    // Without a single card there is no fold to judge: the report fails and prints nothing, not
    // even its heading.
    EXPECT_FALSE(reportHeadsUp(before, {}, none));
    EXPECT_EQ(none.str(), "");
}

TEST(ProbeHiddenPlumi, AsksForMotionShownAndRestHidden) {
    struct Case {
        // The members are frames that moved, frames asked for and, if given, frames actually
        // captured; left out, the last counts as the full number. Stillness is captured minus
        // moved: {3, 10} gives 7 and {0, 10, 9} gives 9.
        Moving shown, hidden;
        double shownShare, hiddenShare;
        bool passes;
        const char* text;
    };
    const Case cases[] = {
        {{10, 10},
         {0, 10},
         0.081,
         0.004,
         true,
         "hidden Plumi:\n  ok   moves in 10 of 10 frames while its panel is up\n"
         "  ok   holds still in 10 of 10 frames once it's ordered out\n"
         "  ok   uses 0.4% of a core hidden (8.1% shown)\n"},
        {{5, 10}, {0, 10}, 0.05, 0.012, false, "  FAIL uses 1.2% of a core hidden (5.0% shown)\n"},
        {{4, 10}, {0, 10}, 0.05, 0, false, "  FAIL moves in 4 of 10 frames while its panel is up\n"},
        {{10, 10}, {3, 10}, 0.05, 0, false, "  FAIL holds still in 7 of 10 frames once it's ordered out\n"},
        // Missing captures are missing evidence, not stillness or motion.
        {{10, 10}, {0, 10, 0}, 0.05, 0, false, "  FAIL holds still in 0 of 10 frames once it's ordered out\n"},
        {{10, 10}, {0, 10, 9}, 0.05, 0, false, "  FAIL holds still in 9 of 10 frames once it's ordered out\n"},
        {{0, 0, 0}, {0, 10}, 0.05, 0, false, "  FAIL moves in 0 of 0 frames while its panel is up\n"},
        {{10, 10}, {0, 0, 0}, 0.05, 0, false, "  FAIL holds still in 0 of 0 frames once it's ordered out\n"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        EXPECT_EQ(reportHiddenPlumi(c.shown, c.hidden, c.shownShare, c.hiddenShare, out), c.passes) << c.text;
        // The text is searched for within the output, so a failing case needs to name only the
        // line it is about.
        EXPECT_NE(out.str().find(c.text), std::string::npos) << out.str();
    }
}

TEST(ProbeLines, MarksItemsAndSumsUp) {
    // Both marks take the same width, so the texts after them line up in a report.
    EXPECT_EQ(checkLine(true, "x"), "  ok   x");
    EXPECT_EQ(checkLine(false, "x"), "  FAIL x");
    // ProbeRunTests.cpp expects these two sentences, word for word, as the last line of a run, so
    // a new wording has to change in both places.
    EXPECT_EQ(summaryLine(false), "live motion: something didn't move live (see above)");
    EXPECT_EQ(summaryLine(true),
              "live motion: every nudge lands, moves and peels, the heads-up folds into its answer, and a hidden Plumi "
              "rests, on the real clock");
}
