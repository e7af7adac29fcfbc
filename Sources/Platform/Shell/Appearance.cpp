#include "Platform/Shell/Appearance.hpp"

#include <gtk/gtk.h>

#include <cstdlib>
#include <string>

#include "Platform/SystemLook/SystemLook.hpp"

namespace plumi::platform {

namespace {

// The theme GTK_THEME names, split at its variant ("Adwaita:dark").
struct FixedTheme {
    std::string name;
    bool dark = false;
};

std::optional<FixedTheme> fixedTheme() {
    const char* value = std::getenv("GTK_THEME");
    if (value == nullptr || *value == '\0') return std::nullopt;
    const std::string theme = value;
    const auto colon = theme.rfind(':');
    if (colon == std::string::npos) return FixedTheme{.name = theme};
    return FixedTheme{.name = theme.substr(0, colon), .dark = theme.substr(colon + 1) == "dark"};
}

// GTK_THEME fixes the theme and its variant for the process, and GTK then
// takes no preference: where the look wanted is the other variant, that
// variant of the same theme goes just above it, so the header bars follow
// the look as the content does. The app's own styles stay above both.
void overlayVariant(std::optional<bool> dark) {
    static GtkCssProvider* overlay = nullptr;  // GTK's own, cached by name
    GdkScreen* screen = gdk_screen_get_default();
    if (screen == nullptr) return;
    GtkCssProvider* wanted = nullptr;
    if (const auto fixed = fixedTheme(); fixed && fixed->dark != dark.value_or(false))
        wanted = gtk_css_provider_get_named(fixed->name.c_str(), dark.value_or(false) ? "dark" : nullptr);
    if (wanted == overlay) return;
    if (overlay) gtk_style_context_remove_provider_for_screen(screen, GTK_STYLE_PROVIDER(overlay));
    overlay = wanted;
    if (overlay)
        gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(overlay),
                                                  GTK_STYLE_PROVIDER_PRIORITY_SETTINGS + 1);
}

// Whether the app set GTK's dark preference (and so GTK's own is hidden).
bool setByApp = false;

}  // namespace

bool applicationLookSet() { return setByApp; }

void applyApplicationLook(std::optional<bool> dark) {
    GtkSettings* settings = gtk_settings_get_default();
    if (settings == nullptr) return;  // no display: nothing to apply to
    // GTK 3 reads no desktop preference of its own (the portal's colour
    // scheme, GNOME's key): without a choice of the app's, the header bars
    // follow the preference the views follow.
    // The desktop's look is read before the app changes GTK's setting: its
    // first reading takes GTK's own preference in.
    const bool systemDark = SystemLook::current().scheme == SchemePreference::dark;
    if (!dark && systemDark) dark = true;
    overlayVariant(dark);
    // Every change of the preference has GTK parse its whole theme again
    // (over a megabyte, at each start): it is reset only where the app set
    // it, and set only when it differs.
    if (dark) {
        gboolean current = FALSE;
        g_object_get(settings, "gtk-application-prefer-dark-theme", &current, nullptr);
        if (!setByApp || (current != FALSE) != *dark)
            g_object_set(settings, "gtk-application-prefer-dark-theme", *dark ? TRUE : FALSE, nullptr);
        setByApp = true;
    } else if (setByApp) {
        gtk_settings_reset_property(settings, "gtk-application-prefer-dark-theme");
        setByApp = false;
    }
}

}  // namespace plumi::platform
