/*
 * Hands a finished share file to the desktop: GTK's clipboard, a native save dialog, a popup menu,
 * and two session bus calls, one for the portal's app chooser and one for the file manager. GTK
 * and GDBus answer after these functions have returned, so a callback or string they need is moved
 * to the heap and passed as user data. Each such object has a single owner at any time, and the
 * handler that receives it last deletes it. When changing a path, check that it still ends in
 * exactly one delete.
 */
#include <fcntl.h>
#include <gdk/gdkx.h>
#include <gio/gunixfdlist.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "Platform/Shell/SessionBus.hpp"
#include "Tamboro/UI/Crew/ShareExport.hpp"

namespace plumi {

namespace fs = std::filesystem;

namespace {

// Deleter that lets a unique_ptr drop one GObject reference instead of calling delete. Others,
// such as the clipboard, may still hold theirs, so the object can live on.
struct GObjectUnref {
    void operator()(gpointer p) const {
        if (p) g_object_unref(p);
    }
};

// GTK runs this each time another program asks for the clipboard's files, which can be many times
// or not at all. It therefore only reads the string and leaves the freeing to releaseUriList.
void provideUriList(GtkClipboard*, GtkSelectionData* data, guint, gpointer owner) {
    const auto* uri = static_cast<const std::string*>(owner);
    // The list ends with a null pointer, which is how GTK finds its length. The const_cast only
    // suits the C signature; GTK does not write to the text.
    gchar* uris[] = {const_cast<gchar*>(uri->c_str()), nullptr};
    gtk_selection_data_set_uris(data, uris);
}

// Runs when other contents replace these on the clipboard or it is cleared, so the string lives as
// long as a paste may still ask for it.
void releaseUriList(GtkClipboard*, gpointer owner) { delete static_cast<std::string*>(owner); }

// A portal answers OpenFile at once, with the request whose chooser it then
// shows; one that takes the call and stays silent (a stopped process holds
// its name) is given up after this long, not GDBus's 25 seconds.
constexpr int portalAnswerMs = 5000;

}  // namespace

// A picture goes on the clipboard as pixels, any other format as a link to the file. With a link
// the receiving program opens the file itself at paste time, so the file must stay in place after
// this returns. False means nothing was offered.
bool copyShareFileToClipboard(const fs::path& file, ShareFormat format) {
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    if (!clipboard) return false;
    if (format == ShareFormat::picture) {
        GError* error = nullptr;
        // The file is decoded here and now, so a later paste of the picture does not depend on it
        // still existing.
        std::unique_ptr<GdkPixbuf, GObjectUnref> pixbuf(gdk_pixbuf_new_from_file(file.c_str(), &error));
        if (error) g_error_free(error);
        if (!pixbuf) return false;
        // The clipboard takes its own reference, so the unique_ptr may drop ours on return.
        gtk_clipboard_set_image(clipboard, pixbuf.get());
        return true;
    }
    // GLib makes a URI only from an absolute path; a relative one gives null and the copy is
    // reported as failed.
    gchar* uri = g_filename_to_uri(file.c_str(), nullptr, nullptr);
    if (!uri) return false;
    auto* owned = new std::string(uri);
    g_free(uri);
    GtkTargetList* list = gtk_target_list_new(nullptr, 0);
    // Lets GTK name the targets that stand for a list of URIs. The info number 0 is of no use
    // later, as provideUriList ignores it.
    gtk_target_list_add_uri_targets(list, 0);
    gint count = 0;
    GtkTargetEntry* targets = gtk_target_table_new_from_list(list, &count);
    const gboolean ok = gtk_clipboard_set_with_data(clipboard, targets, static_cast<guint>(count), provideUriList,
                                                    releaseUriList, owned);
    gtk_target_table_free(targets, count);
    gtk_target_list_unref(list);
    // GTK takes the string over only on success and then frees it through releaseUriList. After a
    // refusal it calls neither callback, so the string has to be deleted here.
    if (!ok) delete owned;
    return ok;
}

// Shows the dialog and returns at once; the answer comes later through the callback. It gets the
// chosen path, or nullopt when the user cancels or closes the dialog.
void chooseShareSaveTarget(const fs::path& file, ShareFormat format, void* parentWindow,
                           std::function<void(std::optional<fs::path>)> chosen) {
    // A native dialog is not a widget that its parent window keeps alive. The reference made here
    // is held until the response handler drops it.
    GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
        "Save", parentWindow ? GTK_WINDOW(parentWindow) : nullptr, GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel");
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
    // GTK asks before an existing file is picked, so a path that reaches the callback may name a
    // file the user has agreed to replace.
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    gtk_file_chooser_set_current_name(chooser, file.filename().c_str());
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, format == ShareFormat::video ? "MPEG-4 video" : "PNG image");
    // A file is listed if it matches either the MIME type or the name pattern.
    gtk_file_filter_add_mime_type(filter, format == ShareFormat::video ? "video/mp4" : "image/png");
    gtk_file_filter_add_pattern(filter, format == ShareFormat::video ? "*.mp4" : "*.png");
    gtk_file_chooser_add_filter(chooser, filter);
    using Chosen = std::function<void(std::optional<fs::path>)>;
    auto* owned = new Chosen(std::move(chosen));
    g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkNativeDialog* d, gint response, gpointer data) {
                         // Takes the callback back from the raw pointer, so it is freed on every
                         // way out. That only works for a single response, which is why the dialog
                         // is given up below.
                         std::unique_ptr<Chosen> done(static_cast<Chosen*>(data));
                         std::optional<fs::path> target;
                         if (response == GTK_RESPONSE_ACCEPT) {
                             if (gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(d))) {
                                 target = fs::path(name);
                                 g_free(name);
                             }
                         }
                         // The path is already copied, so the dialog can go before the callback
                         // runs, and the callback may then open windows or messages of its own.
                         g_object_unref(d);
                         if (*done) (*done)(target);
                     }),
                     owned);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

// Asks the desktop portal to show its chooser of apps for the file, without waiting for the
// answer. The callback on the heap is passed either to the idle handler in fail or to the reply
// handler, never to both, and whichever gets it deletes it.
void openShareFileWith(const fs::path& file, void* parentWindow, std::function<void()> unavailable) {
    // Called at most once, on the main loop, when no chooser can open.
    auto* failed = new std::function<void()>(std::move(unavailable));
    // Reports through an idle handler, so the caller is never called back from inside its own
    // call. Early failures thus arrive later, just as a failed reply does.
    const auto fail = [failed] {
        g_idle_add(
            +[](gpointer data) -> gboolean {
                std::unique_ptr<std::function<void()>> f(static_cast<std::function<void()>*>(data));
                if (*f) (*f)();
                return G_SOURCE_REMOVE;
            },
            failed);
    };
    // The app's one bounded connection: a bus that never answers is given
    // up after a moment, and the user hears that no chooser opened.
    const platform::GObjectHandle<GDBusConnection> bus = platform::sessionBus();
    if (!bus) {
        fail();
        return;
    }
    // The portal is given an open descriptor rather than a path, so read access is settled here
    // with the app's own rights.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        fail();
        return;
    }
    // No close() follows, because the list now owns the descriptor and closes it when its last
    // reference goes.
    GUnixFDList* fds = g_unix_fd_list_new_from_array(&fd, 1);  // takes the descriptor
    std::string parent;
    if (parentWindow) {
        if (GdkWindow* w = gtk_widget_get_window(GTK_WIDGET(parentWindow)); w && GDK_IS_X11_WINDOW(w))
            parent = "x11:" + std::to_string(gdk_x11_window_get_xid(w));
    }
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    // Ask: the chooser of apps, not the default one.
    g_variant_builder_add(&options, "{sv}", "ask", g_variant_new_boolean(TRUE));
    // The 0 in the arguments is not a descriptor but an index into the list sent along, so it
    // means the first and only entry. Building the tuple also uses up the options builder, which
    // needs no clearing of its own.
    g_dbus_connection_call_with_unix_fd_list(
        bus.get(), "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
        "org.freedesktop.portal.OpenURI", "OpenFile", g_variant_new("(sha{sv})", parent.c_str(), 0, &options),
        G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE, portalAnswerMs, fds, nullptr,
        +[](GObject* source, GAsyncResult* result, gpointer data) {
            // GDBus runs this once for every call, whether it ends in a reply, an error or a
            // timeout, so the callback is freed exactly once.
            std::unique_ptr<std::function<void()>> failed(static_cast<std::function<void()>*>(data));
            GError* error = nullptr;
            // Either a reply or an error comes back, not both. Below, the reply pointer is only
            // tested for null after its reference has been dropped, not read.
            GVariant* reply = g_dbus_connection_call_with_unix_fd_list_finish(G_DBUS_CONNECTION(source), nullptr,
                                                                              result, &error);
            if (reply) g_variant_unref(reply);
            if (error) g_error_free(error);
            // No portal, one without the chooser or one that never answered:
            // the user hears why.
            if (!reply && *failed) (*failed)();
        },
        failed);
    // The call keeps its own reference to the list until the message is sent, so only ours is
    // dropped here.
    g_object_unref(fds);
}

// Asks the file manager to show the file in its folder. This is done on a best effort basis: with
// no bus, no URI or an error reply, nothing happens and the caller is not told.
void revealShareFile(const fs::path& file) {
    const platform::GObjectHandle<GDBusConnection> bus = platform::sessionBus();
    if (!bus) return;
    gchar* uri = g_filename_to_uri(file.c_str(), nullptr, nullptr);
    if (uri) {
        const gchar* uris[] = {uri, nullptr};
        g_dbus_connection_call(
            bus.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1",
            "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
            +[](GObject* source, GAsyncResult* result, gpointer) {
                GError* error = nullptr;
                // Collecting the result is what hands over the reply or the error, and both must
                // be released even though neither is used.
                if (GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error))
                    g_variant_unref(reply);
                if (error) g_error_free(error);
            },
            nullptr);
        // The arguments hold a copy of the URI, so it can be freed while the call is still under
        // way.
        g_free(uri);
    }
}

// Pops up a two-item menu below the anchor, which is measured in the coordinates of the widget's
// own window. It returns while the menu is open; one action runs if its item is picked, neither if
// the menu is dismissed.
void showShareMenu(void* widget, platform::Rect anchor, std::function<void()> openWith, std::function<void()> reveal) {
    GtkWidget* area = GTK_WIDGET(widget);
    // A widget that is not yet realized has no window to place the menu against.
    if (!area || !gtk_widget_get_window(area)) return;
    GtkWidget* menu = gtk_menu_new();
    auto add = [menu](const char* title, std::function<void()> action) {
        GtkWidget* item = gtk_menu_item_new_with_label(title);
        auto* owned = new std::function<void()>(std::move(action));
        // Tying the action to the signal connection makes GTK delete it together with the menu
        // item, whether or not the item was ever picked.
        g_signal_connect_data(
            item, "activate",
            G_CALLBACK(+[](GtkMenuItem*, gpointer data) { (*static_cast<std::function<void()>*>(data))(); }), owned,
            +[](gpointer data, GClosure*) { delete static_cast<std::function<void()>*>(data); }, GConnectFlags(0));
        gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
    };
    add("Open With Another App\u2026", std::move(openWith));
    add("Show in Files", std::move(reveal));
    gtk_widget_show_all(menu);
    gtk_menu_attach_to_widget(GTK_MENU(menu), area, nullptr);
    // The menu goes when it closes.
    g_signal_connect(menu, "deactivate", G_CALLBACK(+[](GtkMenuShell* shell, gpointer) {
                         g_idle_add(
                             +[](gpointer m) -> gboolean {
                                 gtk_widget_destroy(GTK_WIDGET(m));
                                 return G_SOURCE_REMOVE;
                             },
                             shell);
                     }),
                     nullptr);
    // The casts cut off fractions, so an x of 10.7 becomes 10.
    GdkRectangle rect{static_cast<int>(anchor.x), static_cast<int>(anchor.y), static_cast<int>(anchor.width),
                      static_cast<int>(anchor.height)};
    // Joins the menu's top left corner to the anchor's bottom left corner, so it opens directly
    // under the button.
    gtk_menu_popup_at_rect(GTK_MENU(menu), gtk_widget_get_window(area), &rect, GDK_GRAVITY_SOUTH_WEST,
                           GDK_GRAVITY_NORTH_WEST, nullptr);
}

}  // namespace plumi
