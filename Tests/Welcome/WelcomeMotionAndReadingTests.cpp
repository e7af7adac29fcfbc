// The welcome page as a screen reader reads it (rows as one element each,
// hints on the fold button, the login switch labelled by its words), and
// the unfolding of the extra rows drawn frame by frame with the view state
// a window keeps, with and without Reduce Motion.

#include <gtest/gtest.h>

#include <algorithm>

#include "Support/FakesWorld.hpp"
#include "../MenuBar/MenuTesting.hpp"
#include "Platform/Canvas.hpp"
#include "Tamboro/UI/MenuBar/FittingSize.hpp"
#include "Tamboro/UI/Settings/BreakLayers.hpp"
#include "Tamboro/UI/Welcome/CheckBadge.hpp"
#include "Tamboro/UI/Welcome/WelcomeView.hpp"

using namespace plumi;
using platform::AccessibleElement;
using platform::AccessibleRole;

namespace {

class WelcomeReading : public ::testing::Test {
protected:
    void SetUp() override {
        menutest::resources();
        world.saveWelcomedLife();
        world.make();
    }
    fakes::World world;
};

const AccessibleElement* named(const std::vector<AccessibleElement>& all, const std::string& label) {
    auto it = std::find_if(all.begin(), all.end(), [&](const AccessibleElement& e) { return e.info.label == label; });
    return it == all.end() ? nullptr : &*it;
}

std::size_t indexOf(const std::vector<AccessibleElement>& all, const std::string& id) {
    auto it = std::find_if(all.begin(), all.end(), [&](const AccessibleElement& e) { return e.id == id; });
    return static_cast<std::size_t>(it - all.begin());
}

}  // namespace

TEST_F(WelcomeReading, RowsReadAsOneElementAndTheFoldButtonSaysWhatItDoes) {
    WelcomeView page(*world.model, false, [](bool) {});
    auto elements = menutest::layOut(page.body(), {680, 900}).accessibleElements();
    const WelcomeView::Rhythm& r = page.rhythm();

    // Each row: one group, "title, detail", followed by its picker's segments.
    const std::string quick = "Quick breaks, " + BreakLayers::lengthLabel(r.quickLength) + " to rest your eyes";
    const AccessibleElement* row = named(elements, quick);
    ASSERT_TRUE(row) << quick;
    EXPECT_EQ(row->info.role, AccessibleRole::group);
    const std::size_t at = static_cast<std::size_t>(row - elements.data());
    EXPECT_EQ(indexOf(elements, "welcome.quickEvery.0"), at + 1);
    EXPECT_TRUE(named(elements, "Long breaks, " + BreakLayers::lengthLabel(r.longLength) +
                                    " to stand up, about every " +
                                    BreakLayers::aboutEvery(r.quickEvery * static_cast<double>(r.longEvery))));
    // Neither the titles, the details nor "every" and "break" are read on their own.
    for (const char* alone : {"Quick breaks", "Long breaks", "every", "break"})
        EXPECT_FALSE(named(elements, alone)) << alone;

    // The login switch is read with its words; they are not read again.
    const auto login = std::find_if(elements.begin(), elements.end(),
                                    [](const AccessibleElement& e) { return e.id == "welcome.login"; });
    ASSERT_NE(login, elements.end());
    EXPECT_EQ(login->info.role, AccessibleRole::toggle);
    EXPECT_EQ(login->info.label, "Open Tamboro when I log in, So your breaks keep their rhythm from day to day.");
    EXPECT_FALSE(named(elements, "Open Tamboro when I log in"));

    // The fold button's hint says what pressing it does, folded and unfolded.
    EXPECT_EQ(elements[indexOf(elements, "welcome.customize")].info.hint, "Shows the break lengths and nudges");
    page.toggleCustomizing();
    elements = menutest::layOut(page.body(), {680, 1100}).accessibleElements();
    EXPECT_EQ(elements[indexOf(elements, "welcome.customize")].info.hint, "Hides the break lengths and nudges");
    EXPECT_TRUE(named(elements, "Nudges in between, Blink, sit up, breathe"));

    // The check badge is decoration.
    EXPECT_TRUE(menutest::layOut(CheckBadge{true}.body(), {40, 40}).accessibleElements().empty());
}

TEST_F(WelcomeReading, TheExtraRowsUnfoldAndFoldWithTheSpring) {
    const Motion::Spring spring{0.3, 0.86};
    const Time t0 = menutest::renderTime;
    const std::vector<double> times{0.0, 0.04, 0.08, 0.14, 0.24, 0.6};
    platform::Image sheet = platform::Image::ofPoints({170.0 * times.size(), 275.0 * 4}, 1);
    platform::Canvas canvas(sheet);
    int stripRow = 0;
    for (const bool reduce : {false, true}) {
        WelcomeView page(*world.model, false, [](bool) {});
        platform::ViewStateStore state;
        const auto frame = [&](double t) {
            const platform::Environment env = platform::rootEnvironment(menutest::scheme(platform::ColorScheme::light)
                                                                            .with(platform::reduceMotionKey, reduce)
                                                                            .with(platform::viewStateKey, &state),
                                                                        t0 + t, 0.25);
            platform::ViewLayout layout(page.body(), {680, 1100}, t0 + t, menutest::resources(), env);
            menutest::resources().endFrame();
            state.endFrame();
            return layout;
        };
        const auto draw = [&](const platform::ViewLayout& layout, std::size_t column) {
            platform::Image image = platform::Image::ofPoints({680, 1100}, 0.25);
            platform::Canvas c(image);
            layout.draw(c);
            canvas.drawImage(image, {170.0 * column, 275.0 * stripRow, 170, 275});
        };
        frame(0);
        for (const bool unfolding : {true, false}) {
            page.toggleCustomizing();
            const double start = unfolding ? 1 : 3;
            for (std::size_t i = 0; i < times.size(); ++i) {
                const double t = times[i];
                const auto layout = frame(start + t);
                draw(layout, i);
                const auto row = layout.find("welcome.nudges");
                const double in = reduce ? 1 : std::clamp(spring.value(t), 0.0, 1.0);
                const double shown = unfolding ? in : 1 - in;
                if (reduce && !unfolding) {
                    EXPECT_FALSE(row) << "folded with Reduce Motion: gone at once";
                    continue;
                }
                if (shown < 0.01) {
                    EXPECT_FALSE(row) << "takes no place while it cannot be seen";
                    continue;
                }
                ASSERT_TRUE(row) << reduce << unfolding << t;
                EXPECT_NEAR(row->opacity, shown, 0.01) << reduce << unfolding << t;
                EXPECT_NEAR(row->scale.height,
                            reduce ? 1 : 0.96 + 0.04 * (unfolding ? spring.value(t) : 1 - spring.value(t)), 0.002)
                    << reduce << unfolding << t;
                // A folding row takes no clicks.
                if (!unfolding) {
                    EXPECT_FALSE(layout.controlAt(layout.control("welcome.nudgeCount.0")->frame.center()));
                }
            }
            ++stripRow;
        }
    }
    std::string error;
    EXPECT_TRUE(sheet.writePNG(menutest::outputFolder() / "Welcome-unfold-strip.png", &error)) << error;
}

TEST_F(WelcomeReading, TheContentNeverMovesUnderTheHeaderWhileTheRowsFoldOrUnfold) {
    // As the app does it: on each fold or unfold the window takes the page's
    // fitting height at once, while the page's own spring runs on in the
    // window's view state; every frame is laid out at the window's height.
    WelcomeView page(*world.model, false, [](bool) {});
    platform::ViewStateStore state;
    const Time t0 = menutest::renderTime;
    const platform::Environment look = menutest::scheme(platform::ColorScheme::light);
    platform::Size window = fittingSize(page.body(), menutest::resources(), look, WelcomeView::width, t0);
    const auto frame = [&](double t) {
        const platform::Environment env = platform::rootEnvironment(look.with(platform::viewStateKey, &state), t0 + t,
                                                                    1);
        platform::ViewLayout layout(page.body(), window, t0 + t, menutest::resources(), env);
        menutest::resources().endFrame();
        state.endFrame();
        return layout;
    };
    const auto topOf = [](const platform::ViewLayout& layout, const char* id) {
        const auto node = layout.find(id);
        return node ? node->frame.minY() : -1.0;
    };
    const platform::ViewLayout settled = frame(0);
    const double card = topOf(settled, "welcome.card");
    ASSERT_GT(card, 0);
    double t = 1;
    for (const bool unfolding : {true, false, true, false}) {
        SCOPED_TRACE(unfolding ? "unfolding" : "folding");
        page.toggleCustomizing();
        window = fittingSize(page.body(), menutest::resources(), look, WelcomeView::width, t0 + t);
        // Frame by frame at 60 a second until well after the spring rests.
        for (int step = 0; step < 60; ++step, t += 1.0 / 60) {
            const platform::ViewLayout layout = frame(t);
            EXPECT_NEAR(topOf(layout, "welcome.card"), card, 1) << "frame " << step;
            for (const auto& text : layout.texts())
                EXPECT_GE(text.frame.minY(), 0) << "\"" << text.text << "\" under the header in frame " << step;
        }
        t += 1;
    }
}
