#include "Platform/Shell/Appearance.hpp"

#include <gtk/gtk.h>

namespace plumi::platform {

void applyApplicationLook(std::optional<bool> dark) {
    GtkSettings* settings = gtk_settings_get_default();
    if (settings == nullptr) return;  // no display: nothing to apply to
    if (dark)
        g_object_set(settings, "gtk-application-prefer-dark-theme", *dark ? TRUE : FALSE, nullptr);
    else
        gtk_settings_reset_property(settings, "gtk-application-prefer-dark-theme");
}

}  // namespace plumi::platform
