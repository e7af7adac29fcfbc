// The still tools: the window capture's size, backdrop and poke, the seeded
// history, and the busy screen behind the review's notes.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "Platform/View/Views.hpp"
#include "PlumiCore/Mascot/DayKey.hpp"
#include "PlumiCore/Storage/Storage.hpp"
#include "Support/ViewResources.hpp"
#include "Support/TempFolder.hpp"
#include "PlumiCore/Foundation/Scheduler.hpp"
#include "Tamboro/Tools/Previews/BusyScreen.hpp"
#include "Tamboro/Tools/Previews/ScratchData.hpp"
#include "Tamboro/Tools/Previews/StillCapture.hpp"

using namespace plumi;
namespace fs = std::filesystem;

namespace {

// Checks the tools that make still pictures, mostly by drawing small coloured shapes and reading
// pixels back. Captures are made at density 2, so a point (x, y) of the view is read at pixel (2x,
// 2y), and the expected sizes are doubled too. The clicking test runs on a hand-driven scheduler,
// which makes the elapsed time exact. The history and folder tests work on real files inside
// temporary folders and read them back. The drawing tests share one set of view resources, and
// some pictures are also saved for a person to look at.
platform::ViewResources& resources() { return testsupport::sharedViewResources(); }

fs::path stillsRendersFolder() { return testsupport::rendersFolder("ToolsRenders"); }

// Two steps of leeway for each colour channel cover the rounding of blended colours. The alpha is
// compared exactly, since the places read with this are meant to be opaque.
void expectNear(platform::Pixel p, int r, int g, int b, const char* where) {
    EXPECT_NEAR(p.red, r, 2) << where;
    EXPECT_NEAR(p.green, g, 2) << where;
    EXPECT_NEAR(p.blue, b, 2) << where;
    EXPECT_EQ(p.alpha, 255) << where;
}

}  // namespace

TEST(StillCapture, BackdropGradientFillsTheWholeFrameAtDensityTwo) {
    // A small red square in the middle of a 200 x 100 capture.
    const platform::View square = platform::Fill(platform::Color{1, 0, 0, 1}).frame(platform::FrameSpec{20, 20});
    const platform::Image image = PreviewRenderer::capture(square, {.size = {200, 100}, .backdrop = true}, resources());
    ASSERT_EQ(image.width(), 400);
    ASSERT_EQ(image.height(), 200);
    image.writePNG(stillsRendersFolder() / "backdrop.png");
    // Top and bottom rows carry the two ends; the middle is half-way.
    expectNear(image.pixel(0, 0), 91, 108, 143, "top left");
    expectNear(image.pixel(399, 199), 163, 180, 204, "bottom right");
    // Row 100 of 200 is half-way down the gradient, so each channel is the mean of the two ends:
    // (91 + 163) / 2 = 127, (108 + 180) / 2 = 144, and (143 + 204) / 2 = 173.5, given as 174.
    expectNear(image.pixel(10, 100), 127, 144, 174, "middle");
    expectNear(image.pixel(200, 100), 255, 0, 0, "the view");

    const platform::Image clear = PreviewRenderer::capture(square, {.size = {200, 100}}, resources());
    EXPECT_EQ(clear.pixel(0, 0).alpha, 0) << "nothing behind the view without a backdrop";
    EXPECT_EQ(clear.pixel(200, 100), (platform::Pixel{255, 0, 0, 255}));
}

// A subject that reaches beyond its still's size (a pill wider than its
// frame, laid out from the leading edge; a card hanging below its frame) gets
// the room it needs with a few points to spare where its still grows to its
// subject; one that only fills its frame, or stays inside it, keeps the size
// asked for. Any other still is exactly its size, whatever its subject.
TEST(StillCapture, GrowsWhereTheSubjectReachesBeyondItsFrame) {
    using platform::Alignment, platform::FrameSpec;
    const platform::View wide = platform::Fill(platform::Color{1, 0, 0, 1}).frame(FrameSpec{100, 40});
    // The last field is the room the picture must gain on each side, in points and in the order
    // top, leading, bottom, trailing.
    struct Case {
        const char* what;
        platform::View view;
        platform::EdgeInsets room;
    };
    // The room is the overhang plus 4 points to spare. A pill 100 wide in a frame of 60 reaches 40
    // over: from the leading edge that is 44 on the trailing side, and centred it is 20 + 4 = 24
    // on both. A card lowered by 30 needs 34 below. The order matters, as the hanging case is used
    // again by its index after the loop.
    const Case cases[] = {
        {"wider, from the leading edge", wide.frame(FrameSpec{60, 40, Alignment::leading()}), {0, 0, 0, 44}},
        {"wider, centred", wide, {0, 24, 0, 24}},
        // Its sides end on the frame's sides part of the way: a little room there too.
        {"hanging 30 below", platform::Fill(platform::Color{1, 0, 0, 1}).offset(0, 30), {0, 4, 34, 4}},
        {"filling its frame", platform::Fill(platform::Color{1, 0, 0, 1}), {}},
        {"as tall as its frame, narrower",
         platform::Fill(platform::Color{1, 0, 0, 1}).frame(FrameSpec{30, 40}),
         {4, 0, 4, 0}},
        {"inside", platform::Fill(platform::Color{1, 0, 0, 1}).frame(FrameSpec{20, 20}), {}},
        {"nothing", platform::Fill(platform::Color{}), {}},
        // A string hanging from far above: cut by any frame, so no room for it,
        // while the card at its end still gets the room below.
        {"on a string from far above",
         platform::Fill(platform::Color{1, 0, 0, 1})
             .offset(0, 30)
             .background(platform::Fill(platform::Color{0, 0, 0, 1}).frame(FrameSpec{2, 2400}).offset(0, -1200)),
         {0, 4, 34, 4}},
    };
    for (const Case& c : cases) {
        // The measured room is checked on its own first, so a wrong size further down can be told
        // apart from a wrong measurement.
        EXPECT_EQ(PreviewRenderer::inkBeyondFrame(c.view, {60, 40}, Time{}, {}, resources()), c.room) << c.what;
        const platform::Image image = PreviewRenderer::capture(
            c.view, {.size = {60, 40}, .backdrop = true, .growsToSubject = true}, resources());
        // The same view without growth gives 60 × 40 points, 120 × 80 pixels, even where the
        // subject is cut off.
        const platform::Image exact = PreviewRenderer::capture(c.view, {.size = {60, 40}, .backdrop = true},
                                                               resources());
        EXPECT_EQ(exact.width(), 120) << c.what;
        EXPECT_EQ(exact.height(), 80) << c.what;
        // The growth is added in points and then doubled: the first case becomes 60 + 44 = 104
        // points, or 208 pixels wide.
        EXPECT_EQ(image.width(), int(60 + c.room.horizontal()) * 2) << c.what;
        EXPECT_EQ(image.height(), int(40 + c.room.vertical()) * 2) << c.what;
        // The whole subject shows: its edges are the backdrop's.
        if (c.room.leading > 0 && c.room.trailing > 0) {
            // Half-way down, the gradient has its middle colour, so finding it in the outermost
            // columns shows that the subject stops short of both sides.
            expectNear(image.pixel(0, image.height() / 2), 127, 144, 174, c.what);
            expectNear(image.pixel(image.width() - 1, image.height() / 2), 127, 144, 174, c.what);
        }
    }
    // Captured without a backdrop, so that alpha alone tells the card from the room around it.
    const platform::Image hanging = PreviewRenderer::capture(cases[2].view, {.size = {60, 40}, .growsToSubject = true},
                                                             resources());
    // The card covers 30 to 70 points down, which makes row 69 its last. The picture is 40 + 34 =
    // 74 points high, and its final row lies in the spare 4 below the card.
    EXPECT_EQ(hanging.pixel(60, 2 * 69).alpha, 255) << "the card's lowest row";
    EXPECT_EQ(hanging.pixel(60, hanging.height() - 1).alpha, 0) << "room below it";
}

TEST(StillCapture, PokeClicksThePointFromTheTopLeftAfterTheSettleTime) {
    // Two buttons in a 100 x 420 view; the click must take the top one at
    // y = 70, then the view lives 0.2 s longer on the virtual clock.
    auto taps = std::make_shared<std::map<std::string, int>>();
    // Adds only for a press going down, so 1 means a single press whether or not the release was
    // reported.
    auto pressed = std::make_shared<int>(0);
    ManualScheduler scheduler;
    // Starts at -1, a time the scheduler cannot report, so work that was never run is told apart
    // from work run at 0.
    auto ran = std::make_shared<double>(-1);
    // Due at 0.6, after the settle time of 0.5 and before the end at 0.7. It runs only if the time
    // after the click passes on this scheduler.
    scheduler.after(0.6, [ran, &scheduler] { *ran = scheduler.elapsed(); });
    // The colour is read from the tap count whenever the content is built: blue before a tap and
    // green after it. A still showing green was therefore drawn again after the click.
    auto button = [&](const std::string& id) {
        return platform::View(
                   platform::Control(
                       id,
                       platform::ControlActions{.onTap = [taps, id] { ++(*taps)[id]; },
                                                .onPressChanged = [pressed](bool down) { *pressed += down ? 1 : 0; }},
                       [taps, id](const platform::ControlState&) {
                           return platform::View(
                               platform::Fill((*taps)[id] ? platform::Color{0, 1, 0, 1} : platform::Color{0, 0, 1, 1}));
                       }))
            .frame(platform::FrameSpec{100, 210});
    };
    // With no spacing the top button covers 0 to 210 and the bottom one 210 to 420. A poke at 70
    // measured from the wrong end would land at 350, on the bottom button.
    const platform::View view = platform::VStack(platform::VStackSpec{platform::HAlign::center, 0.0},
                                                 {button("top"), button("bottom")});
    const platform::Image image = PreviewRenderer::capture(
        view, {.size = {100, 420}, .settle = 0.5, .poke = platform::Point{58, 70}, .scheduler = &scheduler},
        resources());
    EXPECT_EQ((*taps)["top"], 1);
    EXPECT_EQ((*taps)["bottom"], 0);
    EXPECT_EQ(*pressed, 1);
    EXPECT_DOUBLE_EQ(scheduler.elapsed(), 0.7) << "settle, then 0.2 s after the click";
    EXPECT_DOUBLE_EQ(*ran, 0.6) << "work that falls due while the view lives runs in between";
    // The poked point (58, 70) at density 2. Pixel row 700 on the next line is point 350, in the
    // button that was left alone.
    EXPECT_EQ(image.pixel(116, 140), (platform::Pixel{0, 255, 0, 255})) << "the still shows the click";
    EXPECT_EQ(image.pixel(116, 700), (platform::Pixel{0, 0, 255, 255}));

    // Without a poke nothing is clicked and no extra time passes.
    ManualScheduler quiet;
    PreviewRenderer::capture(view, {.size = {100, 420}, .settle = 0.5, .scheduler = &quiet}, resources());
    EXPECT_DOUBLE_EQ(quiet.elapsed(), 0.5);
    // Still the one tap from the capture before, as both captures share the same counter.
    EXPECT_EQ((*taps)["top"], 1);
}

TEST(StillCapture, WritesTheBareNameAndReportsAFailedWrite) {
    testsupport::TempFolder folder;
    std::ostringstream out, err;
    StillOutput output(&out, &err);
    const platform::View view = platform::Fill(platform::Color::white());
    PreviewRenderer::snap(view, "09b-hop-headroom", folder.path(), {.size = {30, 20}}, output, resources());
    // The folder "missing" does not exist and is not created, which makes this write fail. The
    // save after it must still go ahead.
    PreviewRenderer::snap(view, "lost", folder.path() / "missing", {.size = {30, 20}}, output, resources());
    PreviewRenderer::save(view, {30, 20}, "saved", folder.path(), Time{}, output, resources());
    // A snap reports the bare name and a save the full path. The failed one leaves no line here.
    EXPECT_EQ(out.str(), "wrote 09b-hop-headroom\nwrote " + (folder.path() / "saved.png").string() + "\n");
    EXPECT_EQ(err.str().rfind("could not write lost: ", 0), 0u) << err.str();
    // The failure is remembered although a later still was written, so a tool that makes many
    // stills ends with status 1 if one was lost.
    EXPECT_TRUE(output.failed());
    EXPECT_EQ(output.exitStatus(), 1);
    const auto still = platform::Image::readPNG(folder.path() / "09b-hop-headroom.png");
    ASSERT_TRUE(still);
    EXPECT_EQ(still->width(), 60);
    EXPECT_EQ(still->height(), 40);
}

TEST(SeededHistory, DayTableAndRecordTimes) {
    testsupport::TempFolder folder;
    // A UTC day is always 86400 s long, which lets the test count days back by plain arithmetic.
    const Calendar utc("UTC");
    const Time now = *utc.date(2026, 12, 16, 8, 30);  // before today's 10:00: today's rests come anyway
    PreviewRenderer::seedHistory(folder.path(), now, utc);

    Storage storage(folder.path());
    const std::vector<BreakRecord> history = storage.loadHistory();
    // The sum of the table below: 4 + 9 + 7 + 11 + 5 + 8 + 9 + 3 + 10 + 7 + 3 = 76.
    ASSERT_EQ(history.size(), 76u);
    // Records per day back, as the table says; days 10 and 5 back stay empty.
    const std::map<int, int> records{{12, 4}, {11, 9}, {9, 7},  {8, 11}, {7, 5}, {6, 8},
                                     {4, 9},  {3, 3},  {2, 10}, {1, 7},  {0, 3}};
    const Time todayStart = utc.startOfDay(now);
    std::map<int, std::vector<BreakRecord>> byDay;
    for (const BreakRecord& r : history) {
        // Groups each record by whole days between its own midnight and today's.
        const int back = static_cast<int>(std::lround((todayStart - utc.startOfDay(r.start)) / 86400));
        byDay[back].push_back(r);
    }
    // The same number of days on both sides, with each listed day matched below, leaves no room
    // for records on the two empty days.
    ASSERT_EQ(byDay.size(), records.size());
    for (const auto& [back, count] : records) {
        const auto& day = byDay[back];
        ASSERT_EQ(static_cast<int>(day.size()), count) << back << " days back";
        const Time dayStart = todayStart - 86400.0 * back;
        for (int j = 0; j < count; ++j) {
            const BreakRecord& r = day[static_cast<std::size_t>(j)];
            // Records start at 10:00, which is 36000 s into the day, and follow every half hour.
            // Today's three are at 10:00, 10:30 and 11:00, all later than the given time of 8:30.
            EXPECT_EQ(r.start, dayStart + 36000 + 1800.0 * j) << back << " back, record " << j;
            EXPECT_EQ(r.kind, BreakKind::short_);
            EXPECT_EQ(r.scheduledDuration, 45);
            // The last record of every earlier day is a skip, with an end equal to its start.
            // Today has none, so all three of its breaks count as taken.
            const bool skipped = back > 0 && j == count - 1;
            EXPECT_EQ(r.outcome, skipped ? BreakOutcome::skipped : BreakOutcome::completed);
            EXPECT_EQ(r.end - r.start, skipped ? 0 : 45);
        }
    }

    const PlumiLife life = storage.loadLife();
    ASSERT_EQ(life.days.size(), records.size()) << "no mascot on the empty days";
    // Each pair adds up to that day's number of records: eight days back, 10 rests and 1 skip make
    // the 11 above.
    const std::map<int, std::pair<int, int>> restsAndSkips{{12, {3, 1}}, {11, {8, 1}}, {9, {6, 1}}, {8, {10, 1}},
                                                           {7, {4, 1}},  {6, {7, 1}},  {4, {8, 1}}, {3, {2, 1}},
                                                           {2, {9, 1}},  {1, {6, 1}},  {0, {3, 0}}};
    for (const auto& [back, expected] : restsAndSkips) {
        // The key is asked for an hour past midnight, inside the day and not on its edge.
        const std::string key = DayKey::string(todayStart - 86400.0 * back + 3600, utc);
        ASSERT_TRUE(life.days.count(key)) << key;
        EXPECT_EQ(life.days.at(key).rests, expected.first) << key;
        EXPECT_EQ(life.days.at(key).skips, expected.second) << key;
    }
    // Seeding leaves no engine state or settings behind, only what the history and the mascot's
    // days need.
    EXPECT_FALSE(fs::exists(folder.path() / "engine.json"));
    EXPECT_FALSE(fs::exists(folder.path() / "settings.json"));
}

TEST(ScratchFolder, IsPrivateAndRemovedWithItsContents) {
    testsupport::TempFolder tmp;
    const char* saved = std::getenv("TMPDIR");
    // Copied at once, because setenv may change or release the text that getenv pointed to.
    // Afterwards the pointer only tells whether the variable was set at all.
    const std::string restore = saved ? saved : "";
    ::setenv("TMPDIR", tmp.path().c_str(), 1);
    fs::path made;
    {
        ScratchFolder scratch("plumi-preview-");
        made = scratch.path();
        EXPECT_EQ(made.parent_path(), tmp.path());
        EXPECT_EQ(made.filename().string().rfind("plumi-preview-", 0), 0u);
        // All permissions for the owner and none for group or others.
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all);
        // Puts a file inside, so that removal has to deal with a folder that is not empty.
        std::ofstream(made / "history.jsonl") << "{}\n";
        EXPECT_EQ(scratch.remove(), std::nullopt);
    }
    // Puts the variable back, and removes it if it was not set before, which is not the same as
    // leaving it empty. Otherwise later code in this process would look for its temporary files in
    // a folder that is gone by then.
    if (saved) ::setenv("TMPDIR", restore.c_str(), 1);
    else ::unsetenv("TMPDIR");
    EXPECT_FALSE(fs::exists(made));
}

TEST(BusyScreen, LinesWalkTheVocabularyInThePaletteColours) {
    // Six entries give seven pieces of text here, since a vocabulary entry may itself hold a
    // space. Each row starts at another place in the list, and asking for no words gives an empty
    // line.
    EXPECT_EQ(BusyScreen::line(0, 6), "func break // note over nudge guard");
    EXPECT_EQ(BusyScreen::line(1, 6), "settings the quick dog func break // note");
    EXPECT_EQ(BusyScreen::line(2, 6), "jumps window return settings the quick dog");
    EXPECT_EQ(BusyScreen::line(2, 0), "");
    struct Case {
        bool dark;
        int row;
        std::uint32_t color;
    };
    // The colours repeat by row. On dark, row 6 has row 0's colour again after six; on light, row
    // 3 does after three.
    for (const Case& c : {Case{true, 0, 0xFF2D55},
                          {true, 1, 0xFF9500},
                          {true, 2, 0xFFCC00},
                          {true, 5, 0xFFFFFF},
                          {true, 6, 0xFF2D55},
                          {false, 0, 0x000000},
                          {false, 1, 0x8E8E93},
                          {false, 2, 0x007AFF},
                          {false, 3, 0x000000}}) {
        EXPECT_EQ(BusyScreen::lineColor(c.dark, c.row), platform::Color::rgb(c.color)) << c.dark << " " << c.row;
    }

    for (bool dark : {true, false}) {
        const platform::View screen = BusyScreen{dark, 3, 6}.body();
        const platform::ViewLayout layout(screen, {300, 120}, Time{}, resources());
        // Lines start 10 in, one under the other, and never wrap.
        double lastBottom = 0;
        for (int i = 0; i < 3; ++i) {
            const auto node = layout.find(BusyScreen::lineId(i));
            ASSERT_TRUE(node) << i;
            EXPECT_NEAR(node->frame.x, 10, 0.01);
            // The first line starts 10 down, the same as its inset from the left, and each later
            // one starts 3 below the bottom of the line before.
            const double top = i == 0 ? 10 : lastBottom + 3;
            EXPECT_NEAR(node->frame.y, top, 0.01);
            // Wrapped text would be at least two font sizes high, so staying under that shows a
            // single line. The right-hand limit is the width of 300 less the same inset of 10.
            EXPECT_LT(node->frame.height, 2 * BusyScreen::fontSize) << "one line only";
            EXPECT_LE(node->frame.maxX(), 290.01);
            lastBottom = node->frame.maxY();
        }
        const platform::Image image = platform::render(screen, {300, 120}, 2, Time{}, {}, &resources());
        image.writePNG(stillsRendersFolder() / (dark ? "busy-dark.png" : "busy-light.png"));
        // The picture is 600 × 240 pixels, and this point lies in its bottom right corner, inside
        // the margin the lines keep clear of.
        const platform::Pixel ground = image.pixel(590, 230);
        if (dark) {
            expectNear(ground, 30, 31, 41, "dark ground");
        } else {
            expectNear(ground, 255, 255, 255, "light ground");
        }
    }
    // No rows or no words: the ground alone.
    for (const BusyScreen empty : {BusyScreen{true, 0, 6}, BusyScreen{true, 3, 0}}) {
        const platform::ViewLayout layout(empty.body(), {300, 120}, Time{}, resources());
        EXPECT_FALSE(layout.find(BusyScreen::lineId(0)));
    }
}
