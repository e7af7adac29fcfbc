#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "Platform/View/View.hpp"
#include "Platform/View/ViewColor.hpp"

namespace plumi {

// One semantic colour: a light and a dark value, and optionally a value for
// each under increased contrast (the normal one applies where there is none).
struct RoleValues {
    std::string_view name;  // "plumi.page"
    std::uint32_t light = 0;
    std::optional<std::uint32_t> lightContrast;
    std::uint32_t dark = 0;
    std::optional<std::uint32_t> darkContrast;

    // The 0xRRGGBB value for an appearance.
    std::uint32_t value(const platform::Appearance& appearance) const;
};

// A colour that resolves to the role's value for the appearance it is drawn
// in, so light, dark and increased contrast need nothing of the views.
platform::ViewColor roleColor(const RoleValues& values);

// The 26 roles, in declaration order.
std::span<const RoleValues> roleTable();

// The semantic colours. Each is made once, on first use.
namespace Role {
using platform::ViewColor;
const ViewColor& page();
const ViewColor& sidebar();
const ViewColor& card();
const ViewColor& raised();
const ViewColor& field();
const ViewColor& text();
const ViewColor& textMuted();
const ViewColor& onPop();
const ViewColor& onPopMuted();
const ViewColor& line();
const ViewColor& mark();
const ViewColor& shadow();
const ViewColor& rule();
const ViewColor& dieCut();
const ViewColor& keyline();
const ViewColor& grain();
const ViewColor& popWell();
const ViewColor& selected();
const ViewColor& onSelected();
const ViewColor& go();
const ViewColor& time();
const ViewColor& plumi();
const ViewColor& personality();
const ViewColor& live();
const ViewColor& wordmarkPlumi();
const ViewColor& tide();
// The ring around the control the keyboard focused (not one of the 26: the
// keyboard's own, from focusRingValues).
const ViewColor& focusRing();
// The entry of a menu under the pointer or the keyboard (not one of the 26:
// it must stand out from the menu's page ground in both looks, where the
// field colour does only in light).
const ViewColor& menuRow();
}  // namespace Role

const RoleValues& focusRingValues();
const RoleValues& menuRowValues();

// Forces a subtree to resolve its roles in one appearance (the contrast
// setting still applies). `lightRoles` does nothing when `on` is false.
platform::View lightRoles(const platform::View& view, bool on = true);
platform::View darkRoles(const platform::View& view);

}  // namespace plumi
