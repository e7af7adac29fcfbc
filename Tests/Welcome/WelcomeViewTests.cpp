/*
 * Tests the welcome page from its starting values to its drawn pixels. Settings saved in a fake
 * world reach the page through the model; the page turns them into a rhythm, offers it in pickers,
 * and hands the choices back to the model and the login item only when breaks are started. Taps go
 * through the controls of a finished layout, so a test lays the page out again to see what a tap
 * changed. The last tests check sizes and the mascot tile's color.
 */
#include <gtest/gtest.h>

#include <gdk/gdkkeysyms.h>

#include "Support/FakesWorld.hpp"
#include "../MenuBar/MenuTesting.hpp"
#include "Tamboro/Plumi/SoftPlumi.hpp"
#include "Tamboro/UI/Design/Surface.hpp"
#include "Tamboro/UI/Design/Theme.hpp"
#include "Tamboro/UI/MenuBar/FittingSize.hpp"
#include "Tamboro/UI/Settings/BreakLayers.hpp"
#include "Tamboro/UI/Welcome/WelcomeView.hpp"

using namespace plumi;

namespace {

class WelcomeTest : public ::testing::Test {
protected:
    void SetUp() override { menutest::resources(); }

    // Settings have to be in storage before world.make() builds the model, as that is how they
    // reach it. With no argument nothing is saved first.
    AppModel& make(std::optional<PlumiSettings> settings = std::nullopt) {
        if (settings) world.saveSettings(*settings);
        return world.make();
    }

    fakes::World world;
};

// Takes the label function as a pointer, so the same choices can be checked in either wording.
std::vector<std::string> labels(const std::vector<double>& choices, std::string (*label)(double)) {
    std::vector<std::string> out;
    for (double c : choices) out.push_back(label(c));
    return out;
}

// Probes id.0, id.1 and so on until a control is absent. A picker that is not laid out counts as
// 0, and a gap in the numbering would end the count early.
std::size_t segmentCount(const platform::ViewLayout& layout, const std::string& id) {
    std::size_t n = 0;
    while (layout.control(id + "." + std::to_string(n))) ++n;
    return n;
}

}  // namespace

TEST(WelcomeRules, RhythmDefaultsFromTheSettings) {
    struct Case {
        const char* name;
        double work;
        double move;
        bool longOn;
        std::int64_t longEvery;
    };
    // longEvery is the move interval divided by the work interval, held to 2 through 4: 3600 /
    // 1200 gives 3, 7200 / 1200 gives 6 and becomes 4, 1200 / 1200 gives 1 and becomes 2.
    // Switching long breaks off leaves the count at 3.
    const Case cases[] = {
        {"every 3rd", 1200, 3600, true, 3},
        {"every 6th is held to 4", 1200, 7200, true, 4},
        {"every 1st is raised to 2", 1200, 1200, true, 2},
        {"long breaks off", 1200, 3600, false, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlumiSettings s;
        s.workInterval = c.work;
        s.moveInterval = c.move;
        s.longBreaksEnabled = c.longOn;
        s.shortBreakDuration = 30;
        s.longBreakDuration = 600;
        s.nudgesBetween = 2;
        const auto r = WelcomeView::rhythmOf(s);
        EXPECT_EQ(r.longEvery, c.longEvery);
        EXPECT_EQ(r.quickEvery, c.work);
        EXPECT_EQ(r.quickLength, 30);
        EXPECT_EQ(r.longLength, 600);
        EXPECT_EQ(r.nudges, 2);
    }
}

// withSaved puts a value missing from the choices in its sorted place: 1500 seconds lands between
// 20 and 30 minutes, and 900 goes to the end. A value already offered, such as 1800, adds no
// second segment.
TEST(WelcomeRules, SavedValuesStaySelectable) {
    EXPECT_EQ(labels(WelcomeView::withSaved(1500, WelcomeView::quickChoices), &BreakLayers::moveLabel),
              (std::vector<std::string>{"20 min", "25 min", "30 min", "45 min"}));
    EXPECT_EQ(WelcomeView::withSaved(1800, WelcomeView::quickChoices), WelcomeView::quickChoices);
    EXPECT_EQ(labels(WelcomeView::withSaved(30, WelcomeView::quickLengths), &BreakLayers::lengthLabel),
              (std::vector<std::string>{"20 sec", "30 sec", "45 sec", "1 min"}));
    EXPECT_EQ(labels(WelcomeView::withSaved(900, WelcomeView::longLengths), &BreakLayers::lengthLabel),
              (std::vector<std::string>{"3 min", "5 min", "10 min", "15 min"}));
}

TEST_F(WelcomeTest, PickersOfferTheSavedValueAndUnfold) {
    PlumiSettings s;
    s.workInterval = 1500;
    s.shortBreakDuration = 30;
    AppModel& model = make(s);
    WelcomeView page(model, false, [](bool) {});
    int redraws = 0;
    page.changed = [&] { ++redraws; };
    auto layout = menutest::layOut(page.body(), {680, 900});
    // 25 minutes is not one of the standard choices, so it makes a fourth segment.
    EXPECT_EQ(segmentCount(layout, "welcome.quickEvery"), 4u);
    EXPECT_EQ(segmentCount(layout, "welcome.longEvery"), 3u);
    EXPECT_FALSE(layout.find("welcome.nudges"));
    layout.control("welcome.customize")->actions->onTap();
    EXPECT_TRUE(page.customizing());
    // One tap on the fold button must report exactly one change through the page's callback.
    EXPECT_EQ(redraws, 1);
    // The earlier layout was made while the page was folded and lacks the new rows, so they can
    // only be found in a fresh one.
    layout = menutest::layOut(page.body(), {680, 1100});
    EXPECT_EQ(segmentCount(layout, "welcome.quickLengths"), 4u);
    EXPECT_EQ(segmentCount(layout, "welcome.nudgeCount"), 3u);
    // A pick changes only the page.
    layout.control("welcome.quickEvery.3")->actions->onTap();
    // Segments count from 0, so index 3 in 20, 25, 30 and 45 minutes is 45 minutes, or 2700
    // seconds.
    EXPECT_EQ(page.rhythm().quickEvery, 2700);
    EXPECT_EQ(model.settings().workInterval, 1500);
}

TEST_F(WelcomeTest, StartBreaksHandsTheChoicesToTheModel) {
    AppModel& model = make();
    std::vector<bool> done;
    WelcomeView page(model, false, [&](bool started) { done.push_back(started); });
    // This is a copy; the edits reach the page only through setRhythm below.
    auto r = page.rhythm();
    r.quickEvery = 1800;
    r.longEvery = 4;
    page.setRhythm(r);
    // The switch starts on although the app is not registered to open at login.
    EXPECT_TRUE(page.openAtLogin());
    EXPECT_FALSE(world.login->enabled);
    // Return presses "Start breaks".
    EXPECT_FALSE(page.handleKey({.keyval = GDK_KEY_a, .text = "a"}));
    // The single entry expected in done also proves that the "a" key before it started nothing.
    EXPECT_TRUE(page.handleKey({.keyval = GDK_KEY_Return}));
    EXPECT_EQ(done, std::vector<bool>{true});
    EXPECT_EQ(model.settings().workInterval, 1800);
    // The model keeps long breaks as an interval and not as a count: every 4th break at 1800
    // seconds makes 7200.
    EXPECT_EQ(model.settings().moveInterval, 7200);
    // The switch is on and the registration off, so starting sends one request to turn it on.
    EXPECT_EQ(world.login->sets, std::vector<bool>{true});
    EXPECT_TRUE(model.life().welcomed);
    EXPECT_TRUE(std::holds_alternative<phase::Working>(model.phase()));
}

TEST_F(WelcomeTest, ASwitchThatAgreesWithTheRegistrationChangesNothing) {
    AppModel& model = make();
    // Enabled before the page is built, so switch and registration agree and the first start sends
    // no request.
    world.login->enabled = true;
    WelcomeView page(model, false, [](bool) {});
    page.startBreaks();
    EXPECT_TRUE(world.login->sets.empty());
    WelcomeView again(model, false, [](bool) {});
    // Now the two differ. As the first start left the list of requests empty, the one entry
    // expected below belongs to this page.
    again.setOpenAtLogin(false);
    again.startBreaks();
    EXPECT_EQ(world.login->sets, std::vector<bool>{false});
}

// A preview goes to the overlay but must not finish the welcome: the done callback stays silent,
// and neither the rhythm nor the welcomed mark changes.
TEST_F(WelcomeTest, PreviewLeavesThePageOpen) {
    AppModel& model = make();
    int done = 0;
    WelcomeView page(model, false, [&](bool) { ++done; });
    const auto before = page.rhythm();
    auto layout = menutest::layOut(page.body(), {680, 900});
    layout.control("welcome.preview")->actions->onTap();
    ASSERT_EQ(world.overlay.shows.size(), 1u);
    EXPECT_TRUE(world.overlay.shows[0].isPreview());
    EXPECT_EQ(world.overlay.shows[0].duration, 10);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(page.rhythm(), before);
    EXPECT_NE(model.life().welcomed, true);
}

TEST_F(WelcomeTest, RendersFoldedAndUnfolded) {
    using namespace menutest;
    AppModel& model = make();
    WelcomeView page(model, false, [](bool) {});
    for (bool unfolded : {false, true}) {
        // Toggled once, at the start of the second pass, so both color schemes are drawn folded
        // first and then both unfolded. That yields four images, from Welcome.png to
        // Welcome-unfolded-dark.png.
        if (unfolded) page.toggleCustomizing();
        for (ColorScheme colors : {ColorScheme::light, ColorScheme::dark}) {
            const auto env = fixedEnvironment(colors);
            const platform::View view = page.body();
            // No width is passed in, so the page itself has to come out at WelcomeView::width.
            const auto size = fittingSize(view, resources(), env, std::nullopt, renderTime);
            EXPECT_DOUBLE_EQ(size.width, WelcomeView::width);
            auto layout = layOut(view, size, env, renderTime);
            // The intro wraps in full beside the mascot, inside the page.
            const auto intro = frameOf(layout, "welcome.intro");
            EXPECT_LE(intro.maxX(), WelcomeView::width - 32 + 0.5);
            EXPECT_GT(intro.height, 30);
            EXPECT_LE(frameOf(layout, "welcome.card").maxX(), WelcomeView::width - 32 + 4);
            writePNG(draw(view, size, env, renderTime, 2), std::string("Welcome") + (unfolded ? "-unfolded" : "") +
                                                               (colors == ColorScheme::dark ? "-dark" : "") + ".png");
        }
    }
}

TEST_F(WelcomeTest, ADayThatClashesWithSodaGetsTheWarmTile) {
    for (PlumiBase base : {PlumiBase::ramune, PlumiBase::mango}) {
        // Each flavor gets its own world, because the life must be saved before the model is made
        // and must not carry over to the next pass.
        fakes::World own;
        PlumiLife life;  // not welcomed yet, with today's Plumi of a known flavor
        life.days.emplace("2026-12-14",
                          PlumiDay("2026-12-14", base, std::nullopt, 0, 0, PlumiDay::currentSpriteVersion));
        Storage storage = own.storage();
        storage.save(life);
        AppModel& model = own.make();
        // Stops here if the saved day was not taken as today's, since the tile would then be
        // judged against another flavor.
        ASSERT_EQ(model.today().base, base);
        const bool warm = Theme::clashesWithSoda(SoftPlumi::palette(base).body);
        EXPECT_EQ(warm, base == PlumiBase::ramune);
        WelcomeView page(model, false, [](bool) {});
        const auto env = menutest::fixedEnvironment();
        const auto image = menutest::draw(page.body(), {680, 900}, env, menutest::renderTime, 1);
        // Uses the same size, environment and time as the drawing, so the tile's frame points at
        // the right spot in the image.
        auto layout = menutest::layOut(page.body(), {680, 900}, env, menutest::renderTime);
        const auto tile = menutest::frameOf(layout, "welcome.mascot");
        const auto expected = fill(warm ? Surface::plumiTileWarm : Surface::plumiTile).resolve(menutest::light);
        // Sample the tile's own fill: the middle of its left margin, clear of the
        // rounded corners' anti-aliasing and of the mascot.
        const auto seen = menutest::pixelHex(image, tile.x + 6, tile.y + tile.height / 2);
        const auto want = menutest::hex(expected);
        // Compares the color one byte at a time with a slack of 2. On the whole number, a
        // difference of 1 in the top byte would count as 65536.
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(int((seen >> shift) & 0xFF), int((want >> shift) & 0xFF), 2) << menutest::hexText(seen);
    }
}
