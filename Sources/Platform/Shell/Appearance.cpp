#include "Platform/Shell/Appearance.hpp"

#include <gtk/gtk.h>

#include "Platform/SystemLook/SystemLook.hpp"

namespace plumi::platform {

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
    // Every change of the preference has GTK parse its whole theme again
    // (over a megabyte, at each start): it is reset only where the app set
    // it, and set only when it differs.
    static bool setByApp = false;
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
