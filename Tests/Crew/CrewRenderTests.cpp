/*
 * Draws the crew page and its share cards to PNG files and checks the page's wording, reactions
 * and navigation. Each test builds a world with a fixed clock and its own stored days, then views
 * that read from it, so results do not depend on the day of the run. The render tests measure the
 * layout or size first, then draw the same view and sample one row of pixels, which catches a
 * blank picture but not a wrong one; the files are left for a person to look at.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "CrewFixtures.hpp"
#include "Support/BundledFonts.hpp"
#include "Platform/View/Views.hpp"
#include "Tamboro/UI/Crew/ShareExport.hpp"
#include "Tamboro/UI/Crew/CollageView.hpp"
#include "Tamboro/UI/Crew/ShareCards.hpp"
#include "Tamboro/UI/Crew/Shelf.hpp"
#include <set>
#include "Tamboro/UI/Design/Role.hpp"

using namespace crew;
namespace fs = std::filesystem;

namespace {

// Before any text is laid out, as the app's entry does.
const int bundledFonts = testsupport::registerBundledFontsOnce();

// The path is relative to the working directory. Creating the folder again is harmless, so callers
// ask for it before each picture.
fs::path outFolder() {
    fs::path dir = fs::path("Tests") / "CrewRenders";
    fs::create_directories(dir);
    return dir;
}

// A Monday-to-Sunday week of Dec 2026 (Sunday-first calendar: 13-19) with
// Plumis on most days, grown by different amounts.
std::vector<PlumiDay> crewDays() {
    std::vector<PlumiDay> days;
    // Eleven days run from Dec 3 to Dec 13, and index 4, Dec 7, is left out, which makes ten
    // Plumis. Personalities repeat every six days and bases every five, so no two days share both.
    const std::int64_t rests[] = {6, 3, 0, 5, 2, 6, 4, 1, 6, 0, 3};
    const PlumiPersonality ps[] = {PlumiPersonality::curious, PlumiPersonality::dreamy, PlumiPersonality::playful,
                                   PlumiPersonality::shy,     PlumiPersonality::caring, PlumiPersonality::particular};
    const PlumiBase bases[] = {PlumiBase::plain, PlumiBase::blackSesame, PlumiBase::strawberry, PlumiBase::mitarashi,
                               PlumiBase::hanami};
    for (int i = 0; i < 11; ++i) {
        if (i == 4) continue;  // a day without a Plumi
        days.push_back(plumiOn(at(2026, 12, 3 + i), rests[i], ps[i % 6], bases[i % 5]));
    }
    return days;
}

// `row` is a fraction of the height and must stay below 1, as 1.0 would name the row past the
// last. Dividing the channel sum by 12 puts nearly equal greys into one level, so slight noise
// does not pass for a drawing.
std::int64_t colourSpread(const platform::Image& image, double row = 0.5) {
    // Distinct grey levels along the middle row: a blank picture has one.
    std::set<int> seen;
    for (int x = 0; x < image.width(); x += 3) {
        const auto p = image.pixel(x, static_cast<int>(image.height() * row));
        seen.insert((p.red + p.green + p.blue) / 12);
    }
    return static_cast<std::int64_t>(seen.size());
}

}  // namespace

TEST(CollageView, WeekAndMonthPagesRender) {
    const Time now = at(2026, 12, 13, 15);  // Sunday, the week's first day
    CrewWorld world(now, crewDays());
    for (auto period : {Recap::Period::week, Recap::Period::month}) {
        CollageView page(*world.model, period, at(2026, 12, 10));
        page.appeared();
        ASSERT_TRUE(page.selected().has_value());
        page.setAllNumbers(true);
        const platform::Size size{760, period == Recap::Period::week ? 980.0 : 1280.0};
        const platform::View view = page.view().padding(20).background(platform::Fill(Role::page()));
        platform::ViewResources resources(standingClock(now));
        platform::ViewLayout layout(view, size, now, resources);
        const auto shelf = layout.find("crew.shelf");
        ASSERT_TRUE(shelf);
        // The page is 760 wide with 20 of padding on each side, which leaves 720.
        EXPECT_NEAR(shelf->frame.width, 720, 1);
        // The shelf is designed 1600 units wide and scaled to fit, so a week's 480 units come out
        // as 720 * 480 / 1600 = 216. A month's height depends on its recap and is asked of the
        // shelf itself.
        const double h = period == Recap::Period::week ? 480 : Shelf(page.recap(), world.model->calendar()).height();
        EXPECT_NEAR(shelf->frame.height, 720 * h / 1600, 1);
        const auto story = layout.find("story.panel");
        ASSERT_TRUE(story);
        EXPECT_LE(story->frame.maxY(), size.height);
        const auto image = platform::render(view, size, 1, now, {}, &resources);
        const std::string name = period == Recap::Period::week ? "crew-week.png" : "crew-month.png";
        ASSERT_TRUE(image.writePNG(outFolder() / name));
        // The row sampled is the middle of the shelf as laid out, so the page background alone
        // cannot satisfy the check.
        EXPECT_GT(colourSpread(image, shelf->frame.midY() / size.height), 5);
    }
}

// The share of due breaks is taken out of completed plus skipped: 7 of 10 gives 70%.
TEST(CollageView, TotalsWordTheNumbers) {
    Recap recap = recapWith(Recap::Period::week, at(2026, 12, 16), {});
    recap.completed = 7;
    recap.skipped = 3;
    recap.restTime = 45 * 60;
    recap.awayTime = 20 * 60;
    auto t = CollageView::totals(recap);
    ASSERT_EQ(t.stats.size(), 2u);
    EXPECT_EQ(t.stats[0], (std::pair<std::string, std::string>{"7", "breaks taken"}));
    EXPECT_EQ(t.stats[1], (std::pair<std::string, std::string>{"45 min", "rested"}));
    EXPECT_EQ(t.extras, (std::vector<std::string>{"3 skipped", "20 min away", "70% of due breaks taken"}));

    // Amounts under a full minute drop out, so 59 s of rest leaves a single stat, and neither the
    // away time nor the zero skipped is listed. A count of 1 takes the singular, and 1 of 1 gives
    // 100%.
    recap.completed = 1;
    recap.skipped = 0;
    recap.restTime = 59;
    recap.awayTime = 59;
    t = CollageView::totals(recap);
    ASSERT_EQ(t.stats.size(), 1u);
    EXPECT_EQ(t.stats[0].second, "break taken");
    EXPECT_EQ(t.extras, (std::vector<std::string>{"100% of due breaks taken"}));
}

TEST(CollageView, ReactionsAndNavigation) {
    const Time now = at(2026, 12, 16, 15);
    CrewWorld world(now, crewDays());
    CollageView page(*world.model, Recap::Period::week, now);
    std::size_t draws = 0;
    // A counter in place of chance makes the picks repeatable: 0, 1, 2 and so on, each wrapped to
    // the bound. A bound of 0 returns 0, since the remainder by zero is undefined.
    page.setRandom([&draws](std::size_t bound) { return bound ? (draws++) % bound : 0; });
    const Recap recap = page.recap();
    const auto present = recap.presentPlumis();
    page.sayHi(recap);
    for (std::size_t i = 0; i < present.size(); ++i) {
        const auto& r = page.reactions().at(present[i].day);
        // Greetings follow one another 0.16 s apart in the order of the present Plumis, so index 2
        // would start 0.32 s after the fixed clock's time. A Plumi whose arms are not yet shown
        // must boop.
        EXPECT_NEAR(r.started - world.model->now(), 0.16 * static_cast<double>(i), 1e-6);
        if (!present[i].shows(RevealStep::arms)) {
            EXPECT_EQ(r.gesture, PlumiGesture::boop);
        }
    }
    // The current week cannot move on; an earlier one can, and the earliest cannot go back.
    EXPECT_FALSE(recap.end <= now);
    EXPECT_TRUE(page.hasEarlierDays(recap));
    // The page starts on Dec 13 to 19, so two weeks back is Nov 29 to Dec 5.
    page.move(-2);  // the week of Dec 3, the earliest Plumi
    EXPECT_FALSE(page.hasEarlierDays(page.recap()));
    EXPECT_TRUE(page.recap().end <= now);
    page.setAmbient(false);
    // This is a copy, so a tick that changed the page's reactions would show up in the comparison.
    const auto before = page.reactions();
    page.ambientTick(page.recap());
    EXPECT_EQ(page.reactions(), before);
}

TEST(CollageView, RangeTextAddsTheYearOnlyForOtherYears) {
    // The two worlds hold no Plumis and differ only in their clocks, so any difference in the text
    // comes from the current year.
    CrewWorld in2025(at(2025, 12, 30), {});
    CrewWorld in2026(at(2026, 1, 20), {});
    CollageView a(*in2025.model, Recap::Period::week, at(2025, 12, 30));
    CollageView b(*in2026.model, Recap::Period::week, at(2025, 12, 30));
    // Sunday-first: the week of Dec 28, 2025 to Jan 3, 2026.
    EXPECT_EQ(a.rangeText(a.recap()), "Dec 28 \u2013 Jan 3");
    // Both ranges end in 2026, so the end does not decide: the year is left out when the clock is
    // in 2025, where the range starts, and added when it is in 2026. The year printed is that of
    // the end.
    EXPECT_EQ(b.rangeText(b.recap()), "Dec 28 \u2013 Jan 3, 2026");
    CollageView m(*in2026.model, Recap::Period::month, at(2025, 3, 10));
    EXPECT_EQ(m.rangeText(m.recap()), "March 2025");
    CollageView m2(*in2025.model, Recap::Period::month, at(2025, 3, 10));
    EXPECT_EQ(m2.rangeText(m2.recap()), "March");
}

TEST(ShareCards, RenderLightAndDark) {
    const Time now = at(2026, 12, 16, 15);
    CrewWorld world(now, crewDays());
    ShareExport exporter({{}, {}, [now] { return now; }, utc()});
    for (auto period : {Recap::Period::week, Recap::Period::month}) {
        const Recap recap = Recap::containing(now, period, world.model->life(), {}, utc());
        for (auto shape : allShareShapes) {
            const platform::Size size = exporter.size(recap, shape);
            // A wide card has a fixed width and a height that depends on the recap, so only its
            // being a whole number of pixels is checked. The other shape is 360 by 640 whatever it
            // holds.
            if (shape == ShareShape::wide) {
                EXPECT_EQ(size.width, 960);
                EXPECT_EQ(size.height, std::ceil(size.height));
            } else {
                EXPECT_EQ(size, (platform::Size{360, 640}));
            }
            for (auto scheme : {platform::ColorScheme::light, platform::ColorScheme::dark}) {
                const platform::View card =
                    ShareCard{recap, shape, ShareMoment::still(), now, utc()}.view().colorScheme(scheme);
                const auto image = platform::render(card, size, 1, now);
                // Period, shape and scheme all go into the name, so no card overwrites another's
                // picture.
                const std::string name = std::string("share-") + std::string(rawValue(recap.period)) + "-" +
                                         std::string(rawValue(shape)) +
                                         (scheme == platform::ColorScheme::dark ? "-dark" : "-light") + ".png";
                ASSERT_TRUE(image.writePNG(outFolder() / name));
                // The tall card's bookcase stands centred in the lower part.
                EXPECT_GT(colourSpread(image, shape == ShareShape::tall ? 0.6 : 0.3), 2) << name;
            }
        }
    }
}
