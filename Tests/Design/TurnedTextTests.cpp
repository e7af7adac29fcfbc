// Text under a turn (the leaning status card, the tilted sticker tags and
// reveal tags): its glyphs stay where the turned line puts them, not on the
// nearest whole pixel, so their tops run along one straight line.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "DesignTestSupport.hpp"
#include "LeaningInk.hpp"
#include "LevelLabel.hpp"
#include "PinnedMonospace.hpp"
#include "Support/Needs.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"

using namespace plumi;
using namespace plumi::design::testing;
using platform::Rect;

namespace {

// The middles of the glyphs drawn from `frame` (a text's box before the
// turn) turned by `degrees` about its centre, in `image` at `scale`.
std::vector<leaningink::GlyphMiddle> turnedMiddles(const platform::Image& image, const Rect& frame, double degrees,
                                                   double scale) {
    const double lean = frame.width / 2 * std::abs(std::tan(degrees * M_PI / 180)) + 2;
    const int left = std::max(0, static_cast<int>(std::floor((frame.x - 2) * scale)));
    const int top = std::max(0, static_cast<int>(std::floor((frame.y - lean) * scale)));
    const int width = std::min(image.width(), static_cast<int>(std::ceil((frame.maxX() + 2) * scale))) - left;
    const int height = std::min(image.height(), static_cast<int>(std::ceil((frame.maxY() + lean) * scale))) - top;
    return leaningink::glyphMiddles(width, height, inkIn(image, left, top, width, height));
}

}  // namespace

TEST(TurnedText, GlyphsFollowTheTurnedLineWithoutAStep) {
    resources();  // the app's fonts, before any family is asked for
    const std::string words = "The bus is on \u00B7 felt odd \u00B7 hold it up \u00B7 done";
    const auto env = scheme(ColorScheme::light);
    for (const MonospaceFamily& family : monospaceFamilies()) {
        TESTS_NEED(installed(family), family.name + " (Debian package " + family.package + ")");
        PinnedMonospace fonts(family);
        ASSERT_TRUE(fonts.ready()) << family.name << " does not serve the monospace family";
        // The card's lean, the tags' tilts and a turn the other way.
        for (double degrees : {-1.0, -2.0, -5.0, 3.0}) {
            const platform::View text = typeStyle(platform::Text(words), TypeToken::label)
                                            .foregroundColor(platform::Color::rgb(0x1E1E24))
                                            .id("text");
            const platform::View view = text.rotationEffect(degrees).padding(24).background(
                platform::Fill(platform::Color::white()));
            const platform::ViewLayout layout(view, {400, 80}, Time{800000000}, fonts.resources(), env);
            const Rect frame = frameOf(layout, "text");
            for (double scale : {1.0, 2.0}) {
                SCOPED_TRACE(family.name + " turned " + std::to_string(degrees) + " degrees at " +
                             std::to_string(scale) + "x");
                const auto image = platform::render(view, {400, 80}, scale, Time{800000000}, env, &fonts.resources());
                const auto spread = leaningink::turnedSpread(turnedMiddles(image, frame, degrees, scale),
                                                             levelLabelMiddles(fonts.resources(), words, scale),
                                                             degrees);
                ASSERT_TRUE(spread) << "the turned glyphs do not pair up with the level ones";
                // Set on whole pixels the glyphs would stray by up to half a
                // pixel each way.
                EXPECT_LE(*spread, 0.3) << "a glyph steps off the turned line";
            }
        }
    }
}
