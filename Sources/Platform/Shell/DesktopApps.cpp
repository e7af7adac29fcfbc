#include "Platform/Shell/DesktopApps.hpp"

#include <gio/gdesktopappinfo.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cctype>

namespace plumi::platform {

namespace {

struct Unref {
    void operator()(gpointer p) const {
        if (p) g_object_unref(p);
    }
};

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

GDesktopAppInfo* byId(const std::string& id) {
    if (id.empty() || id.find('/') != std::string::npos) return nullptr;
    return g_desktop_app_info_new((id + ".desktop").c_str());
}

GDesktopAppInfo* byName(const std::string& name) {
    if (GDesktopAppInfo* info = byId(lower(name))) return info;
    GDesktopAppInfo* found = nullptr;
    GList* all = g_app_info_get_all();
    const std::string wanted = lower(name);
    for (GList* item = all; item; item = item->next) {
        GAppInfo* info = G_APP_INFO(item->data);
        const char* shown = g_app_info_get_name(info);
        if (!found && G_IS_DESKTOP_APP_INFO(info) && shown && lower(shown) == wanted)
            found = G_DESKTOP_APP_INFO(g_object_ref(info));
    }
    g_list_free_full(all, g_object_unref);
    return found;
}

std::shared_ptr<const Image> iconOf(GIcon* icon, int pixels) {
    if (!icon || !gdk_screen_get_default()) return nullptr;
    GtkIconTheme* theme = gtk_icon_theme_get_default();
    std::unique_ptr<GtkIconInfo, Unref> found(
        gtk_icon_theme_lookup_by_gicon(theme, icon, pixels, GTK_ICON_LOOKUP_FORCE_SIZE));
    if (!found) return nullptr;
    std::unique_ptr<GdkPixbuf, Unref> pixbuf(gtk_icon_info_load_icon(found.get(), nullptr));
    if (!pixbuf) return nullptr;
    auto image = std::make_shared<Image>(pixels, pixels, 1);
    cairo_t* cr = cairo_create(image->surface());
    const double sx = static_cast<double>(pixels) / std::max(1, gdk_pixbuf_get_width(pixbuf.get()));
    const double sy = static_cast<double>(pixels) / std::max(1, gdk_pixbuf_get_height(pixbuf.get()));
    cairo_scale(cr, sx, sy);
    gdk_cairo_set_source_pixbuf(cr, pixbuf.get(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_mark_dirty(image->surface());
    return image;
}

std::shared_ptr<const Image> iconOf(GAppInfo* info, int pixels) {
    return iconOf(g_app_info_get_icon(info), pixels);  // the icon is not ours
}

}  // namespace

std::shared_ptr<const Image> desktopIcon(const std::string& icon, int pixels) {
    if (icon.empty()) return nullptr;
    std::unique_ptr<GIcon, Unref> gicon(g_icon_new_for_string(icon.c_str(), nullptr));
    return gicon ? iconOf(gicon.get(), pixels) : nullptr;
}

std::optional<InstalledApp> findDesktopApp(const std::string& entry, int pixels) {
    if (entry.empty() || entry.find('/') != std::string::npos) return std::nullopt;
    std::unique_ptr<GDesktopAppInfo, Unref> info(byId(entry));
    if (!info) info.reset(byName(entry));
    if (!info) return std::nullopt;
    GAppInfo* app = G_APP_INFO(info.get());
    const char* name = g_app_info_get_display_name(app);
    return InstalledApp{name ? name : entry, iconOf(app, pixels)};
}

}  // namespace plumi::platform
