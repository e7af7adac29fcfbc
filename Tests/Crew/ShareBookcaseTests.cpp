// The tall card's bookcase: cells, rows, the count box and its layout, and
// the texts of a rendered week and month; and the share review's clips.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CrewFixtures.hpp"
#include "Support/BundledFonts.hpp"
#include "Platform/View/Views.hpp"
#include "Tamboro/UI/Crew/ShareClips.hpp"
#include "Tamboro/UI/Crew/ShareCards.hpp"

using namespace crew;
using namespace plumi::platform;
namespace fs = std::filesystem;

namespace {

// Initialised for its side effect: the fonts must be registered before a test lays out text.
const int bookcaseFonts = testsupport::registerBundledFontsOnce();

// The first n days of a period with rests running 1 to 6 and round again (the seventh day has 1),
// never 0, so no clump slips into the counts.
std::vector<std::pair<int, std::int64_t>> firstDays(int n) {
    std::vector<std::pair<int, std::int64_t>> days;
    for (int i = 0; i < n; ++i) days.push_back({i, 1 + i % 6});
    return days;
}

// Lays the view out without drawing it, on a clock standing at now. The strings are copied, so
// they outlive the layout.
std::vector<std::string> textsOf(const View& view, Size size, Time now) {
    ViewResources resources(standingClock(now));
    ViewLayout layout(view, size, now, resources);
    std::vector<std::string> out;
    for (const auto& t : layout.texts()) out.push_back(t.text);
    return out;
}

// Labels and buttons may be set in another case; the words are what count.
std::string folded(std::string s) {
    // Taken as unsigned char because tolower is undefined for negative values, which the bytes of
    // a non-ASCII dash can be where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Compares whole texts, not parts: a "3" is found only where a text is just "3", not inside "Sun
// 13".
bool has(const std::vector<std::string>& all, const std::string& text) {
    return std::any_of(all.begin(), all.end(), [&](const std::string& t) { return folded(t) == folded(text); });
}

}  // namespace

TEST(ShareBookcase, CellsRowsAndTheCountBox) {
    const Time now = at(2026, 12, 16, 15);
    struct Case {
        Recap::Period period;
        int plumis;
        std::size_t cells;
        int rows;
        bool across;
    };
    // A week has seven cells whatever was met; a month has one for each Plumi. The rows fit two
    // columns for a week and five for a month, with the count box taking what is left of the last
    // row. Four Plumis leave it one place, so it is not across; three leave two, and five fill a
    // row and push it onto a second.
    const Case cases[] = {
        {Recap::Period::week, 3, 7, 4, false}, {Recap::Period::month, 0, 0, 1, true},
        {Recap::Period::month, 5, 5, 2, true}, {Recap::Period::month, 4, 4, 1, false},
        {Recap::Period::month, 3, 3, 1, true},
    };
    for (const Case& c : cases) {
        const Recap recap = recapWith(c.period, now, firstDays(c.plumis));
        EXPECT_EQ(ShareBookcase::cells(recap).size(), c.cells);
        EXPECT_EQ(ShareBookcase::rows(recap), c.rows);
        const auto layout = ShareBookcase{recap, ShareMoment::still(), now, utc()}.layout({328, 380});
        EXPECT_EQ(layout.across, c.across) << c.plumis;
        // The cell width depends on the period alone: the month's 153.2 holds from 0 to 5 Plumis.
        EXPECT_NEAR(layout.cellWidth, c.period == Recap::Period::week ? 410 : 153.2, 1e-9);
        // The box ends at the same right edge whether it takes one place or several.
        EXPECT_NEAR(layout.countBox.maxX(), 865, 1e-9);
    }
    // A tall, narrow space: cubbies stop at 1.15 times their width, the case is centred.
    const Recap one = recapWith(Recap::Period::month, now, firstDays(1));
    const auto tall = ShareBookcase{one, ShareMoment::still(), now, utc()}.layout({901, 3000});
    // The cap comes to 176.18 units, so the 3000 units of height go to the space around the case
    // instead of stretching it.
    EXPECT_NEAR(tall.slots[0].height, 1.15 * 153.2, 1e-9);
    // 3 units more above the case than below its shadow (12 units deep).
    EXPECT_NEAR(tall.caseRect.y - (3000 - tall.caseRect.maxY() - 12), 3, 1e-9);
}

TEST(ShareBookcase, AWeekShowsEveryDayAndAMonthItsPlumis) {
    const Time now = at(2026, 12, 16, 15);  // a Wednesday
    // Offsets count from Sunday the 13th, so 3 is the 16th, which reads "Today". The 15th, 17th,
    // 18th and 19th stay empty, which makes the four "no Plumi" below; days still to come count
    // among them.
    const Recap week = recapWith(Recap::Period::week, now, {{0, 6}, {1, 3}, {3, 1}});
    const auto weekTexts = textsOf(TallShareCard{week, ShareMoment::still(), now, utc()}.view(), {360, 640}, now);
    for (const char* text : {"Today", "Sun 13", "Mon 14", "Sat 19", "no Plumi", "3", "Plumis met", "My week with Plumi",
                             "Dec 13 \u2013 Dec 19"}) {
        EXPECT_TRUE(has(weekTexts, text)) << text;
    }
    EXPECT_EQ(
        std::count_if(weekTexts.begin(), weekTexts.end(), [](const std::string& t) { return folded(t) == "no plumi"; }),
        4);

    // Offset 4 is the 5th, the "5" looked for below; the "1" is the count, with "Plumi" in the
    // singular. A month has no cubbies for empty days.
    const Recap month = recapWith(Recap::Period::month, now, {{4, 2}});
    const auto monthTexts = textsOf(TallShareCard{month, ShareMoment::still(), now, utc()}.view(), {360, 640}, now);
    for (const char* text : {"5", "1", "Plumi met", "December"}) EXPECT_TRUE(has(monthTexts, text)) << text;
    EXPECT_FALSE(has(monthTexts, "no Plumi"));
    const Image image = render(TallShareCard{week, ShareMoment::still(), now, utc()}.view(), {360, 640}, 2, now);
    fs::create_directories("Tests/CrewRenders");
    // Only the writing is checked; the pixels are not compared with anything.
    ASSERT_TRUE(image.writePNG("Tests/CrewRenders/bookcase-week.png"));
}

TEST(ShareClips, EveryClipOrItsFailureAndNothingLeftBehind) {
    TempFolder runtime;
    TempFolder out;
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the clips are made.
    std::ofstream(out.path() / "week-wide.png") << "old";
    std::ofstream(out.path() / "notes.txt") << "mine";
    std::ostringstream lines;
    // An encoder that quits at once: every video fails, and says so.
    const int status = reviewShareClips(out.path(), lines, {runtime.path(), "/bin/true", {}, utc()},
                                        [] { return 0.0; });
    EXPECT_EQ(status, 1) << "a failed clip is no success";
    const std::string text = lines.str();
    EXPECT_EQ(text.find("week-wide failed: "), 0u) << text;
    // One line for each pairing of week or month with wide or tall: a failure does not stop the
    // clips after it.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
    EXPECT_NE(text.find("month-tall failed: "), std::string::npos) << text;
    EXPECT_EQ(text.find(": 1080"), std::string::npos) << "no made line for a clip that failed";
    EXPECT_TRUE(fs::exists(out.path() / "notes.txt"));
    EXPECT_FALSE(fs::exists(out.path() / "week-wide.mp4"));
    EXPECT_FALSE(fs::exists(runtime.path() / "Tamboro share"));
}
