/*
 * Checks how settings reported by the portal, GNOME and GTK are reduced to one set of look values,
 * and how those values reach the rest of the program. The first test feeds hand-written sources to
 * resolveSystemLook and compares the results, and the second turns values into an Appearance. The
 * third works on the shared state read through SystemLook::current(), which scoped overrides
 * change and put back.
 */
#include <gtest/gtest.h>

#include "Platform/SystemLook/SystemLook.hpp"

using namespace plumi::platform;

TEST(SystemLookSettings, GtkThemeVariantThenPortalThenGnomeKeysThenGtkSettingsThenDefaults) {
    struct Case {
        const char* what;
        SystemLookSources sources;
        SystemLookValues expected;
    };
    // A row names just the sources it is about, in the order their struct declares them, as
    // designated initializers require. With the portal's 2 beside GNOME's "prefer-dark" the result
    // is light, but with 0 the same GNOME key gives dark. The last row shows that "-dark" with no
    // name before it does not count as a dark theme.
    const Case cases[] = {
        {"nothing answered", {}, {}},
        {"portal prefers dark", {.portalColorScheme = 1u}, {.scheme = SchemePreference::dark}},
        {"portal prefers light over GNOME's dark",
         {.portalColorScheme = 2u, .gnomeColorScheme = "prefer-dark"},
         {.scheme = SchemePreference::light}},
        {"portal without preference leaves it to GNOME",
         {.portalColorScheme = 0u, .gnomeColorScheme = "prefer-dark"},
         {.scheme = SchemePreference::dark}},
        {"GNOME default is no preference", {.gnomeColorScheme = "default"}, {}},
        {"an unknown portal value counts as none", {.portalColorScheme = 7u}, {}},
        {"portal high contrast", {.portalContrast = 1u}, {.increaseContrast = true}},
        {"GNOME high contrast", {.portalContrast = 0u, .gnomeHighContrast = true}, {.increaseContrast = true}},
        {"portal reduced motion", {.portalReducedMotion = 1u, .gnomeEnableAnimations = true}, {.reduceMotion = true}},
        {"GNOME animations off", {.gnomeEnableAnimations = false}, {.reduceMotion = true}},
        {"GNOME animations on", {.gnomeEnableAnimations = true}, {}},
        // GTK draws a dark variant of GTK_THEME whatever it is asked: the
        // content follows it, so header bar and content agree.
        {"GTK_THEME's dark variant alone", {.gtkThemeVariant = "dark"}, {.scheme = SchemePreference::dark}},
        {"GTK_THEME's dark variant over the portal's light",
         {.portalColorScheme = 2u, .gtkThemeVariant = "dark"},
         {.scheme = SchemePreference::dark}},
        {"GTK_THEME's other variants state nothing", {.gtkThemeVariant = "hc"}, {}},
        {"GTK's prefer-dark setting alone", {.gtkPrefersDark = true}, {.scheme = SchemePreference::dark}},
        {"GNOME's light over GTK's prefer-dark",
         {.gnomeColorScheme = "prefer-light", .gtkPrefersDark = true},
         {.scheme = SchemePreference::light}},
        {"GTK's light setting states nothing", {.gtkPrefersDark = false}, {}},
        {"GNOME's theme named dark", {.gnomeGtkTheme = "Adwaita-dark"}, {.scheme = SchemePreference::dark}},
        {"GTK's theme named dark", {.gtkThemeName = "Yaru-dark"}, {.scheme = SchemePreference::dark}},
        {"GNOME's light over a theme named dark",
         {.gnomeColorScheme = "prefer-light", .gnomeGtkTheme = "Adwaita-dark"},
         {.scheme = SchemePreference::light}},
        {"themes named otherwise state nothing", {.gnomeGtkTheme = "Adwaita", .gtkThemeName = "-dark"}, {}},
    };
    // Whole values are compared, so a row also fails if a source sets a field it should leave
    // alone.
    for (const Case& c : cases) EXPECT_EQ(resolveSystemLook(c.sources), c.expected) << c.what;
}

TEST(SystemLookSettings, AppearanceCountsNoPreferenceAsLight) {
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((SystemLookValues{}.appearance()), (plumi::platform::Appearance{ColorScheme::light, false}));
    EXPECT_EQ((SystemLookValues{.scheme = SchemePreference::dark, .increaseContrast = true}.appearance()),
              (plumi::platform::Appearance{ColorScheme::dark, true}));
}

TEST(SystemLookSettings, OverridesNestAndEndWithTheirScope) {
    // The override needs a name: a temporary would be destroyed at the semicolon, before the
    // checks.
    SystemLook::Override outer({.reduceMotion = true});
    EXPECT_TRUE(SystemLook::current().reduceMotion);
    {
        SystemLook::Override inner({.increaseContrast = true});
        EXPECT_TRUE(SystemLook::current().increaseContrast);
        // The inner override replaces the outer one whole instead of adding to it, so reduceMotion
        // falls back to false here.
        EXPECT_FALSE(SystemLook::current().reduceMotion);
    }
    EXPECT_TRUE(SystemLook::current().reduceMotion);
    EXPECT_FALSE(SystemLook::current().increaseContrast);
}
