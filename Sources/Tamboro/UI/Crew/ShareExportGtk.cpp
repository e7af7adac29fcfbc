#include <gtk/gtk.h>

#include <memory>
#include <string>

#include "Tamboro/UI/Crew/ShareExport.hpp"

namespace plumi {

namespace fs = std::filesystem;

namespace {

struct GObjectUnref {
    void operator()(gpointer p) const {
        if (p) g_object_unref(p);
    }
};

void provideUriList(GtkClipboard*, GtkSelectionData* data, guint, gpointer owner) {
    const auto* uri = static_cast<const std::string*>(owner);
    gchar* uris[] = {const_cast<gchar*>(uri->c_str()), nullptr};
    gtk_selection_data_set_uris(data, uris);
}

void releaseUriList(GtkClipboard*, gpointer owner) { delete static_cast<std::string*>(owner); }

}  // namespace

bool copyShareFileToClipboard(const fs::path& file, ShareFormat format) {
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    if (!clipboard) return false;
    if (format == ShareFormat::picture) {
        GError* error = nullptr;
        std::unique_ptr<GdkPixbuf, GObjectUnref> pixbuf(gdk_pixbuf_new_from_file(file.c_str(), &error));
        if (error) g_error_free(error);
        if (!pixbuf) return false;
        gtk_clipboard_set_image(clipboard, pixbuf.get());
        return true;
    }
    gchar* uri = g_filename_to_uri(file.c_str(), nullptr, nullptr);
    if (!uri) return false;
    auto* owned = new std::string(uri);
    g_free(uri);
    GtkTargetList* list = gtk_target_list_new(nullptr, 0);
    gtk_target_list_add_uri_targets(list, 0);
    gint count = 0;
    GtkTargetEntry* targets = gtk_target_table_new_from_list(list, &count);
    const gboolean ok = gtk_clipboard_set_with_data(clipboard, targets, static_cast<guint>(count), provideUriList,
                                                    releaseUriList, owned);
    gtk_target_table_free(targets, count);
    gtk_target_list_unref(list);
    if (!ok) delete owned;
    return ok;
}

bool saveShareFileWithDialog(const fs::path& file, ShareFormat format, void* parentWindow) {
    GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
        "Save", parentWindow ? GTK_WINDOW(parentWindow) : nullptr, GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel");
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    gtk_file_chooser_set_current_name(chooser, file.filename().c_str());
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_add_mime_type(filter, format == ShareFormat::video ? "video/mp4" : "image/png");
    gtk_file_chooser_add_filter(chooser, filter);
    bool saved = false;
    if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
        if (gchar* target = gtk_file_chooser_get_filename(chooser)) {
            std::error_code error;
            fs::copy_file(file, target, fs::copy_options::overwrite_existing, error);
            saved = !error;
            g_free(target);
        }
    }
    g_object_unref(dialog);
    return saved;
}

}  // namespace plumi
