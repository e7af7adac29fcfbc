#include "Platform/Shell/DesktopApps.hpp"

#include "Platform/Shell/ApplicationFolders.hpp"

#include <gio/gdesktopappinfo.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "PlumiCore/Storage/DataFileIO.hpp"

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

// Icon files are kilobytes, a large SVG some hundreds; desktop entries a
// few kilobytes, a hundred with many translations.
constexpr std::size_t largestIconFile = 8 << 20;
constexpr std::size_t largestEntryFile = 1 << 20;

// The bytes of a regular file (through links) within the limit. Any app can
// put files in the applications folders and name any path as an icon: a pipe
// there must not hold up the app, nor a huge file fill its memory.
std::optional<std::string> readBoundedFile(const std::filesystem::path& path, std::size_t largest) {
    fileio::ReadResult read = fileio::readWholeFile(path, largest, fileio::Links::follow);
    if (read.status != fileio::ReadStatus::ok || read.bytes.empty()) return std::nullopt;
    return std::move(read.bytes);
}

struct KeyFileUnref {
    void operator()(GKeyFile* keys) const { g_key_file_unref(keys); }
};

GDesktopAppInfo* fromFile(const std::filesystem::path& file) {
    const std::optional<std::string> text = readBoundedFile(file, largestEntryFile);
    if (!text) return nullptr;
    const std::unique_ptr<GKeyFile, KeyFileUnref> keys(g_key_file_new());
    if (!g_key_file_load_from_data(keys.get(), text->data(), text->size(), G_KEY_FILE_KEEP_TRANSLATIONS, nullptr))
        return nullptr;
    return g_desktop_app_info_new_from_keyfile(keys.get());
}

// Where the entry of an id lies in a folder: "a-b-c" is a-b-c.desktop, or
// with a "-" read as a subfolder (a/b-c.desktop, kde4's way). Only so many
// dashes are tried every way.
std::optional<std::filesystem::path> fileOfId(const std::filesystem::path& folder, const std::string& id) {
    std::vector<std::size_t> dashes;
    for (std::size_t i = 0; i < id.size(); ++i)
        if (id[i] == '-') dashes.push_back(i);
    if (dashes.size() > 6) dashes.clear();
    for (unsigned mask = 0; mask < (1u << dashes.size()); ++mask) {
        std::string relative = id;
        for (std::size_t bit = 0; bit < dashes.size(); ++bit)
            if (mask & (1u << bit)) relative[dashes[bit]] = '/';
        const std::filesystem::path file = folder / (relative + ".desktop");
        std::error_code error;
        if (std::filesystem::exists(std::filesystem::symlink_status(file, error))) return file;
    }
    return std::nullopt;
}

// The entry with that id, from the first folder that has one (as GLib
// finds it); nothing when that one is broken or no file to read.
GDesktopAppInfo* byId(const std::string& id) {
    if (id.empty() || id.find('/') != std::string::npos || id.starts_with('.') || id.find("..") != std::string::npos)
        return nullptr;
    for (const auto& folder : applicationFolders())
        if (const std::optional<std::filesystem::path> file = fileOfId(folder, id)) return fromFile(*file);
    return nullptr;
}

// The first listed app of that name, case-blind. The entries are read here,
// as by `byId`, rather than by GLib, which would wait on a pipe and read a
// huge file whole.
GDesktopAppInfo* byName(const std::string& name) {
    if (GDesktopAppInfo* info = byId(lower(name))) return info;
    const std::string wanted = lower(name);
    const std::vector<std::filesystem::path> folders = applicationFolders();
    std::set<std::string> seen;  // an id in an earlier folder shadows the rest
    GDesktopAppInfo* match = nullptr;
    for (const auto& folder : folders) {
        walkApplicationFolder(folder, [&](const std::filesystem::directory_entry& found) {
            const std::optional<std::string> id = desktopEntryId(found.path(), {folder});
            if (!id || !seen.insert(*id).second) return false;
            std::unique_ptr<GDesktopAppInfo, Unref> info(fromFile(found.path()));
            if (!info || g_desktop_app_info_get_is_hidden(info.get())) return false;
            const char* shown = g_app_info_get_name(G_APP_INFO(info.get()));
            if (!shown || lower(shown) != wanted) return false;
            match = info.release();
            return true;
        });
        if (match) return match;
    }
    return nullptr;
}

// An icon is drawn at most some hundred pixels square. A picture of more
// pixels than this is refused before it is decoded: a few megabytes of PNG
// can hold 30000 x 30000 pixels, gigabytes once decoded, and seconds of
// work on the main thread.
constexpr std::int64_t largestIconPixels = std::int64_t{2048} * 2048;

// What the loader found in the picture's header.
struct IconDecode {
    int pixels = 0;
    bool refused = false;
};

// Decodes the image at `pixels` square: an SVG is drawn at that size rather
// than at the size it states; another format of more pixels than the budget
// is not decoded at all.
GdkPixbuf* decodeIcon(const std::string& bytes, int pixels) {
    std::unique_ptr<GdkPixbufLoader, Unref> loader(gdk_pixbuf_loader_new());
    IconDecode decode{.pixels = pixels};
    g_signal_connect(loader.get(), "size-prepared",
                     G_CALLBACK(+[](GdkPixbufLoader* l, int width, int height, gpointer data) {
                         auto* decode = static_cast<IconDecode*>(data);
                         GdkPixbufFormat* format = gdk_pixbuf_loader_get_format(l);
                         const bool scalable = format != nullptr && gdk_pixbuf_format_is_scalable(format);
                         if (!scalable && std::int64_t{width} * height > largestIconPixels) {
                             // A size of nothing makes the loaders give up
                             // before they make room for the pixels.
                             decode->refused = true;
                             gdk_pixbuf_loader_set_size(l, 0, 0);
                             return;
                         }
                         gdk_pixbuf_loader_set_size(l, decode->pixels, decode->pixels);
                     }),
                     &decode);
    // In pieces, so a loader that would decode a refused picture all the
    // same is handed no more than its header.
    constexpr std::size_t piece = 64 << 10;
    bool written = true;
    for (std::size_t at = 0; written && !decode.refused && at < bytes.size(); at += piece)
        written = gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(bytes.data()) + at,
                                          std::min(piece, bytes.size() - at), nullptr);
    const bool closed = gdk_pixbuf_loader_close(loader.get(), nullptr);
    if (decode.refused) return nullptr;
    GdkPixbuf* pixbuf = written && closed ? gdk_pixbuf_loader_get_pixbuf(loader.get()) : nullptr;
    return pixbuf ? GDK_PIXBUF(g_object_ref(pixbuf)) : nullptr;
}

// The theme's icon read by us: GTK would open the file itself and wait on a
// pipe for good. Icons built into GTK's resources are in memory and are
// left to it.
GdkPixbuf* loadIcon(GtkIconInfo* info, int pixels) {
    const char* file = gtk_icon_info_get_filename(info);
    if (!file) return nullptr;
    if (g_resources_get_info(file, G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr, nullptr, nullptr))
        return gtk_icon_info_load_icon(info, nullptr);
    const std::optional<std::string> bytes = readBoundedFile(file, largestIconFile);
    return bytes ? decodeIcon(*bytes, pixels) : nullptr;
}

std::shared_ptr<const Image> iconOf(GIcon* icon, int pixels) {
    if (!icon || !gdk_screen_get_default()) return nullptr;
    GtkIconTheme* theme = gtk_icon_theme_get_default();
    std::unique_ptr<GtkIconInfo, Unref> found(
        gtk_icon_theme_lookup_by_gicon(theme, icon, pixels, GTK_ICON_LOOKUP_FORCE_SIZE));
    if (!found) return nullptr;
    std::unique_ptr<GdkPixbuf, Unref> pixbuf(loadIcon(found.get(), pixels));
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
