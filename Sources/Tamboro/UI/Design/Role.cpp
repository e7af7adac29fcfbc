/*
 * Turns a table of light and dark values into colours that pick their value when they are
 * resolved. The accessors in Role go through role(), which indexes an array built from the table,
 * so the table and the enum have to keep the same order. RoleValues::value makes the choice for an
 * appearance, and roleColor wraps it in a dynamic colour. The focus ring and the menu row follow
 * the same path from values of their own, outside the table. Forcing a scheme on a subtree changes
 * what these same colours give there.
 */
#include "Tamboro/UI/Design/Role.hpp"

#include <array>

namespace plumi {
namespace {

using platform::ColorScheme;
using platform::ViewColor;

// Means "no contrast value", which is not the same as 0: a stored 0 would be used, as black.
constexpr std::optional<std::uint32_t> none = std::nullopt;

// In declaration order; a role with no contrast value keeps its normal one.
constexpr std::array<RoleValues, 26> table{{
    {"plumi.page", 0xF2F2EC, none, 0x141418, none},
    {"plumi.sidebar", 0xF8F8F3, none, 0x19191E, none},
    {"plumi.card", 0xFFFFFF, none, 0x1F1F25, none},
    {"plumi.raised", 0xFFFFFF, none, 0x1F1F25, none},
    {"plumi.field", 0xFFFFFF, none, 0x141418, none},
    {"plumi.text", 0x141418, none, 0xF2F2EC, none},
    {"plumi.textMuted", 0x5C5C64, 0x3E3E45, 0xA9A9B1, 0xCFCFD6},
    {"plumi.onPop", 0x141418, none, 0x141418, none},
    {"plumi.onPopMuted", 0x5C5C64, 0x3E3E45, 0x5C5C64, 0x3E3E45},
    {"plumi.line", 0x141418, none, 0xE4E4DB, none},
    {"plumi.mark", 0x141418, none, 0xE4E4DB, none},
    // D6D6CD, not the D6D6CE of rule and grain.
    {"plumi.shadow", 0x141418, none, 0xD6D6CD, none},
    {"plumi.rule", 0xD6D6CE, 0x9C9C94, 0x3A3A42, 0x64646C},
    {"plumi.dieCut", 0xFFFFFF, none, 0x141418, none},
    {"plumi.keyline", 0x141418, none, 0xE4E4DB, none},
    {"plumi.grain", 0xD6D6CE, none, 0x26262D, none},
    {"plumi.popWell", 0xFFFFFF, none, 0xE4E4DB, none},
    {"plumi.selected", 0x141418, none, 0x9E9E98, none},
    {"plumi.onSelected", 0xF2F2EC, none, 0x141418, none},
    {"plumi.go", 0xC9F25C, none, 0xC9F25C, none},
    {"plumi.time", 0xFFC94A, none, 0xFFC94A, none},
    {"plumi.plumi", 0x7FD8EA, none, 0x7FD8EA, none},
    {"plumi.personality", 0xB8A3FF, none, 0xB8A3FF, none},
    {"plumi.live", 0xFF9466, none, 0xFF9466, none},
    {"plumi.wordmarkPlumi", 0x0E8B94, none, 0x9BE3E0, none},
    {"plumi.tide", 0xA5E4F0, none, 0x2C5C66, none},
}};

// Row numbers of the table, in its order: iText is 5 and picks the sixth row, plumi.text. The
// compiler does not compare the two, so a role added to one goes at the same place in the other,
// or the roles after it take their neighbours' colours.
enum Index {
    iPage,
    iSidebar,
    iCard,
    iRaised,
    iField,
    iText,
    iTextMuted,
    iOnPop,
    iOnPopMuted,
    iLine,
    iMark,
    iShadow,
    iRule,
    iDieCut,
    iKeyline,
    iGrain,
    iPopWell,
    iSelected,
    iOnSelected,
    iGo,
    iTime,
    iPlumi,
    iPersonality,
    iLive,
    iWordmarkPlumi,
    iTide,
};

// The index is not range-checked; the enum keeps it below 26. The reference stays valid until the
// program's statics are destroyed, so callers may hold it.
const ViewColor& role(Index index) {
    // Built once, on first use of any role; never changed after.
    static const std::array<ViewColor, 26> colors = [] {
        std::array<ViewColor, 26> out;
        for (std::size_t i = 0; i < table.size(); ++i) out[i] = roleColor(table[i]);
        return out;
    }();
    return colors[index];
}

}  // namespace

// Scheme first, then contrast. For plumi.textMuted in dark this gives 0xA9A9B1, or 0xCFCFD6 with
// increased contrast; plumi.page has no contrast value and stays 0x141418 in both.
std::uint32_t RoleValues::value(const platform::Appearance& appearance) const {
    if (appearance.scheme == ColorScheme::dark) {
        return appearance.increasedContrast && darkContrast ? *darkContrast : dark;
    }
    return appearance.increasedContrast && lightContrast ? *lightContrast : light;
}

// The lambda keeps its own copy of the values, so the colour does not depend on how long the
// argument lives.
ViewColor roleColor(const RoleValues& values) {
    return ViewColor::dynamic(
        [values](const platform::Appearance& appearance) { return platform::Color::rgb(values.value(appearance)); });
}

std::span<const RoleValues> roleTable() { return table; }

namespace Role {
const ViewColor& page() { return role(iPage); }
const ViewColor& sidebar() { return role(iSidebar); }
const ViewColor& card() { return role(iCard); }
const ViewColor& raised() { return role(iRaised); }
const ViewColor& field() { return role(iField); }
const ViewColor& text() { return role(iText); }
const ViewColor& textMuted() { return role(iTextMuted); }
const ViewColor& onPop() { return role(iOnPop); }
const ViewColor& onPopMuted() { return role(iOnPopMuted); }
const ViewColor& line() { return role(iLine); }
const ViewColor& mark() { return role(iMark); }
const ViewColor& shadow() { return role(iShadow); }
const ViewColor& rule() { return role(iRule); }
const ViewColor& dieCut() { return role(iDieCut); }
const ViewColor& keyline() { return role(iKeyline); }
const ViewColor& grain() { return role(iGrain); }
const ViewColor& popWell() { return role(iPopWell); }
const ViewColor& selected() { return role(iSelected); }
const ViewColor& onSelected() { return role(iOnSelected); }
const ViewColor& go() { return role(iGo); }
const ViewColor& time() { return role(iTime); }
const ViewColor& plumi() { return role(iPlumi); }
const ViewColor& personality() { return role(iPersonality); }
const ViewColor& live() { return role(iLive); }
const ViewColor& wordmarkPlumi() { return role(iWordmarkPlumi); }
const ViewColor& tide() { return role(iTide); }
// Built from focusRingValues on the first call. As it has no row in the table, a walk over
// roleTable() does not meet it.
const ViewColor& focusRing() {
    static const ViewColor color = roleColor(focusRingValues());
    return color;
}
const ViewColor& menuRow() {
    static const ViewColor color = roleColor(menuRowValues());
    return color;
}
}  // namespace Role

const RoleValues& focusRingValues() {
    // Teal reads on the light page and the dark one; with increased
    // contrast the ring takes the ink of the outlines.
    static const RoleValues values{"plumi.focusRing", 0x0E8B94, 0x141418, 0x9BE3E0, 0xF2F2EC};
    return values;
}

// Only dark has a contrast value: light stays 0xFFFFFF under increased contrast, while dark goes
// from 0x33333C to 0x46464F.
const RoleValues& menuRowValues() {
    // Light keeps the field's white on the page; dark, whose field is the
    // page's own colour, lifts the entry a step above the cards.
    static const RoleValues values{"plumi.menuRow", 0xFFFFFF, none, 0x33333C, 0x46464F};
    return values;
}

platform::View lightRoles(const platform::View& view, bool on) {
    return on ? view.colorScheme(ColorScheme::light) : view;
}

platform::View darkRoles(const platform::View& view) { return view.colorScheme(ColorScheme::dark); }

}  // namespace plumi
