/*
 * Holds the expected colours of the design roles and checks the real ones against them. One table
 * drives two tests: the first resolves its roles in four appearances, the second compares the
 * registered role table with it index by index, so the order of the rows matters as much as their
 * values. Other tests tie the pop roles to the theme's fixed colours, read the greys under an
 * overridden system look, and probe the hue limits of the soda clash. The last one draws small
 * views to see which scheme a subtree resolves in when its window has the other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "DesignTestSupport.hpp"
#include "Platform/SystemLook/SystemLook.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/Theme.hpp"

using namespace plumi;
using namespace plumi::design::testing;
using platform::Color;
using platform::ViewColor;

namespace {

// The role is held as a function pointer and called inside the test, so building this static table
// runs no role function.
struct RoleCase {
    const char* name;
    const ViewColor& (*role)();
    // Rows fill these by position and the four share one type, so two swapped values still compile
    // and only show up as a failing comparison.
    std::uint32_t light, lightContrast, dark, darkContrast;
};

// Every role in every appearance: a role without a contrast value keeps
// its normal one.
const RoleCase roleCases[] = {
    {"page", Role::page, 0xF2F2EC, 0xF2F2EC, 0x141418, 0x141418},
    {"sidebar", Role::sidebar, 0xF8F8F3, 0xF8F8F3, 0x19191E, 0x19191E},
    {"card", Role::card, 0xFFFFFF, 0xFFFFFF, 0x1F1F25, 0x1F1F25},
    {"raised", Role::raised, 0xFFFFFF, 0xFFFFFF, 0x1F1F25, 0x1F1F25},
    {"field", Role::field, 0xFFFFFF, 0xFFFFFF, 0x141418, 0x141418},
    {"text", Role::text, 0x141418, 0x141418, 0xF2F2EC, 0xF2F2EC},
    {"textMuted", Role::textMuted, 0x5C5C64, 0x3E3E45, 0xA9A9B1, 0xCFCFD6},
    {"onPop", Role::onPop, 0x141418, 0x141418, 0x141418, 0x141418},
    {"onPopMuted", Role::onPopMuted, 0x5C5C64, 0x3E3E45, 0x5C5C64, 0x3E3E45},
    {"line", Role::line, 0x141418, 0x141418, 0xE4E4DB, 0xE4E4DB},
    {"mark", Role::mark, 0x141418, 0x141418, 0xE4E4DB, 0xE4E4DB},
    {"shadow", Role::shadow, 0x141418, 0x141418, 0xD6D6CD, 0xD6D6CD},
    {"rule", Role::rule, 0xD6D6CE, 0x9C9C94, 0x3A3A42, 0x64646C},
    {"dieCut", Role::dieCut, 0xFFFFFF, 0xFFFFFF, 0x141418, 0x141418},
    {"keyline", Role::keyline, 0x141418, 0x141418, 0xE4E4DB, 0xE4E4DB},
    {"grain", Role::grain, 0xD6D6CE, 0xD6D6CE, 0x26262D, 0x26262D},
    {"popWell", Role::popWell, 0xFFFFFF, 0xFFFFFF, 0xE4E4DB, 0xE4E4DB},
    {"selected", Role::selected, 0x141418, 0x141418, 0x9E9E98, 0x9E9E98},
    {"onSelected", Role::onSelected, 0xF2F2EC, 0xF2F2EC, 0x141418, 0x141418},
    {"go", Role::go, 0xC9F25C, 0xC9F25C, 0xC9F25C, 0xC9F25C},
    {"time", Role::time, 0xFFC94A, 0xFFC94A, 0xFFC94A, 0xFFC94A},
    {"plumi", Role::plumi, 0x7FD8EA, 0x7FD8EA, 0x7FD8EA, 0x7FD8EA},
    {"personality", Role::personality, 0xB8A3FF, 0xB8A3FF, 0xB8A3FF, 0xB8A3FF},
    {"live", Role::live, 0xFF9466, 0xFF9466, 0xFF9466, 0xFF9466},
    {"wordmarkPlumi", Role::wordmarkPlumi, 0x0E8B94, 0x0E8B94, 0x9BE3E0, 0x9BE3E0},
    {"tide", Role::tide, 0xA5E4F0, 0xA5E4F0, 0x2C5C66, 0x2C5C66},
};

}  // namespace

TEST(ColorRoles, EveryRoleResolvesInAllFourAppearances) {
    for (const RoleCase& c : roleCases) {
        const ViewColor& color = c.role();
        // Both sides go through hexText so that a failure prints six hex digits that can be
        // searched for in the table, not decimal numbers.
        EXPECT_EQ(hexText(hex(color.resolve(light))), hexText(c.light)) << c.name << " light";
        EXPECT_EQ(hexText(hex(color.resolve(lightContrast))), hexText(c.lightContrast)) << c.name << " light contrast";
        EXPECT_EQ(hexText(hex(color.resolve(dark))), hexText(c.dark)) << c.name << " dark";
        EXPECT_EQ(hexText(hex(color.resolve(darkContrast))), hexText(c.darkContrast)) << c.name << " dark contrast";
        // The hex comparison drops alpha, so opacity needs its own check; it is made in plain dark
        // only.
        EXPECT_EQ(color.resolve(dark).alpha, 1) << c.name;
    }
}

TEST(ColorRoles, TableNamesEachRoleOnceInDeclarationOrder) {
    auto table = roleTable();
    // This must stop the test on a mismatch: the loop indexes roleCases with the table's length,
    // and a longer table would read past its end.
    ASSERT_EQ(table.size(), std::size(roleCases));
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Row i has to match entry i, so a new role goes into roleCases at the same position as in
        // the registered table.
        EXPECT_EQ(table[i].name, std::string("plumi.") + roleCases[i].name);
        names.insert(table[i].name);
        // The pop roles and the text on them are the same in both appearances.
    }
    // A set keeps one copy of equal names, so a repeated name would leave it smaller than the
    // table.
    EXPECT_EQ(names.size(), table.size());
    // Only three roles carry contrast values.
    int withContrast = 0;
    // A role with both contrast values still counts once. The three are the rows above whose
    // contrast columns differ: textMuted, onPopMuted and rule.
    for (const auto& r : table) withContrast += (r.lightContrast || r.darkContrast) ? 1 : 0;
    EXPECT_EQ(withContrast, 3);
}

// These compare whole Color values instead of rounded hex, so a difference too small to change an
// 8-bit channel is not hidden by rounding.
TEST(ColorRoles, PopRolesMatchTheFixedPopColours) {
    const std::pair<const ViewColor& (*)(), Color> pairs[] = {
        {Role::go, Theme::lime()},           {Role::time, Theme::mango()},     {Role::plumi, Theme::soda()},
        {Role::personality, Theme::grape()}, {Role::live, Theme::tangerine()},
    };
    for (const auto& [role, fixed] : pairs) {
        EXPECT_EQ(role().resolve(light), fixed);
        EXPECT_EQ(role().resolve(dark), fixed);
    }
}

TEST(ThemeColors, FixedColoursAndTheDimmingVeil) {
    EXPECT_EQ(hex(Theme::ink()), 0x141418u);
    EXPECT_EQ(hex(Theme::paper()), 0xF2F2ECu);
    EXPECT_EQ(Theme::card(), Color::white());
    EXPECT_EQ(hex(Theme::night()), 0x1C1E2Bu);
    EXPECT_EQ(hex(Theme::nightRaised()), 0x2B2E40u);
    EXPECT_EQ(hex(Theme::wordmarkPlumi()), 0x0E8B94u);
    Color dim = Theme::nudgeDim();
    EXPECT_EQ(hex(dim), 0x1C1E2Bu);
    // The veil shares its red, green and blue with night; only the alpha tells them apart, and hex
    // ignores alpha.
    EXPECT_DOUBLE_EQ(dim.alpha, 0.4);
}

// Each override sits in its own block, so the first is destroyed before the second is made and the
// two never overlap.
TEST(ThemeColors, GreysFollowTheSystemContrastSettingAtEachRead) {
    {
        platform::SystemLook::Override normal({.increaseContrast = false});
        EXPECT_EQ(hex(Theme::muted()), 0x5C5C64u);
        EXPECT_EQ(hex(Theme::faint()), 0xD6D6CEu);
    }
    {
        platform::SystemLook::Override contrast({.scheme = platform::SchemePreference::dark, .increaseContrast = true});
        // Not light and dark: only the contrast counts.
        EXPECT_EQ(hex(Theme::muted()), 0x3E3E45u);
        // This is the light contrast value of the rule role. Had the dark scheme counted, its dark
        // contrast value 64646C would come back instead.
        EXPECT_EQ(hex(Theme::faint()), 0x9C9C94u);
    }
}

TEST(ThemeColors, ClashesWithSodaByHueDistance) {
    // A colour of the given HSB hue (degrees), saturation and brightness.
    auto hsb = [](double hueDegrees, double s, double v) {
        // Maps the hue to a sector number from 0 up to 6. fmod keeps the sign of its input, so a
        // negative hue would land in the first branch; the lowest one used here is soda - 180,
        // about 10.1.
        double h = std::fmod(hueDegrees, 360.0) / 60;
        double c = v * s;
        // The middle channel rises and falls within each pair of sectors. For hue 190, h is 3.167,
        // fmod(h, 2) is 1.167 and x is 0.833 of c.
        double x = c * (1 - std::abs(std::fmod(h, 2.0) - 1));
        double r = 0, g = 0, b = 0;
        if (h < 1) {
            r = c;
            g = x;
        } else if (h < 2) {
            r = x;
            g = c;
        } else if (h < 3) {
            g = c;
            b = x;
        } else if (h < 4) {
            g = x;
            b = c;
        } else if (h < 5) {
            r = x;
            b = c;
        } else {
            r = c;
            b = x;
        }
        // Lifts the three channels so that the largest equals v and the smallest v - c. For hue
        // 190, saturation 0.1 and brightness 1 this gives about 0.9, 0.983 and 1.
        double m = v - c;
        return Color{r + m, g + m, b + m, 1};
    };
    // Soda 7FD8EA: blue is largest, so hue = 60 · (4 + (r − g) / (max − min)), about 190.1 degrees.
    const double soda = 60 * (4 + (127.0 - 216.0) / (234.0 - 127.0));
    struct Case {
        const char* what;
        Color color;
        bool clashes;
    };
    // Each limit is tested with the other quantity held clear of its own. The saturation pair
    // stays at hue 190, about 0.1 degrees from soda, and the distance rows keep saturation 0.8.
    // Hues at 39.9 degrees to either side clash and 40.5 does not, while a saturation of exactly
    // 0.1 counts as too grey.
    const Case cases[] = {
        {"soda itself", Theme::soda(), true},
        {"tide in light", Role::tide().resolve(light), true},
        {"lime", Theme::lime(), false},
        {"a grey", Color::rgb(0x808080), false},
        {"white", Color::white(), false},
        {"saturation exactly 0.1", hsb(190, 0.1, 1), false},
        {"saturation a little over 0.1", hsb(190, 0.11, 1), true},
        {"39.9 degrees below", hsb(soda - 39.9, 0.8, 0.9), true},
        {"39.9 degrees above", hsb(soda + 39.9, 0.8, 0.9), true},
        {"40.5 degrees away", hsb(soda + 40.5, 0.8, 0.9), false},
        {"opposite", hsb(soda - 180, 0.8, 0.9), false},
        {"not a number", Color{NAN, 0.5, 0.5, 1}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Theme::clashesWithSoda(c.color), c.clashes) << c.what;
    // A role is judged as it resolves: tide in dark (2C5C66) is still a soda-ish blue.
    EXPECT_TRUE(Theme::clashesWithSoda(Role::tide(), dark));
}

TEST(ColorRoles, ForcedDarkSubtreeResolvesDarkInsideALightWindow) {
    using namespace platform;
    View inside = darkRoles(Fill(Role::text()).frame(FrameSpec{20, 20}));
    View outside = Fill(Role::text()).frame(FrameSpec{20, 20});
    View window = HStack(HStackSpec{.spacing = 0}, {outside, inside});
    // At scale 1 a point is a pixel, and with no spacing the halves meet at x = 20, so x = 10 and
    // x = 30 are the middles of the outside and inside fills.
    Image image = draw(window, {40, 20}, scheme(ColorScheme::light));
    EXPECT_EQ(hexText(pixelHex(image, 10, 10)), "141418");
    EXPECT_EQ(hexText(pixelHex(image, 30, 10)), "F2F2EC");
    // And the other way round.
    View lightInside = lightRoles(Fill(Role::text()).frame(FrameSpec{20, 20}), true);
    Image image2 = draw(lightInside, {20, 20}, scheme(ColorScheme::dark));
    EXPECT_EQ(hexText(pixelHex(image2, 10, 10)), "141418");
}
