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
    if (!dark && SystemLook::current().scheme == SchemePreference::dark) dark = true;
    if (dark) g_object_set(settings, "gtk-application-prefer-dark-theme", *dark ? TRUE : FALSE, nullptr);
    else gtk_settings_reset_property(settings, "gtk-application-prefer-dark-theme");
}

}  // namespace plumi::platform
