#pragma once

#include <gio/gio.h>
#include <gtk/gtk.h>

#include <functional>

#include "Platform/Handles.hpp"
#include "Platform/SystemLook/SystemLook.hpp"

namespace plumi::platform {

// Follows the desktop's look while it lives: the portal's setting changes,
// GNOME's interface keys and the theme GTK's settings name. Each change is
// taken into `SystemLook`, and `changed` is called when the look it gives
// is another. GTK_THEME is not followed: it is fixed for the process, as
// GTK treats it. Made and used on the main thread.
class SystemLookWatch {
public:
    explicit SystemLookWatch(std::function<void()> changed);
    ~SystemLookWatch();
    SystemLookWatch(const SystemLookWatch&) = delete;
    SystemLookWatch& operator=(const SystemLookWatch&) = delete;

private:
    static void portalChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                              GVariant* parameters, gpointer self);
    static void keyChanged(GSettings* settings, const gchar* key, gpointer self);
    static void themeChanged(GObject*, GParamSpec*, gpointer self);
    void follow(const std::function<void(SystemLookSources&)>& change);

    std::function<void()> changed_;
    GObjectHandle<GDBusConnection> bus_;
    guint portalSubscription_ = 0;
    GObjectHandle<GSettings> interface_;
    GObjectHandle<GSettings> a11y_;
    GtkSettings* gtkSettings_ = nullptr;
    gulong themeHandler_ = 0;
};

}  // namespace plumi::platform
