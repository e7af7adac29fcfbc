/*
 * Builds a GTK open dialog from the request, runs it in a nested main loop until the user answers,
 * and returns the picked paths.
 */
#include "Platform/Shell/FileChooser.hpp"

#include <gtk/gtk.h>

namespace plumi::platform {

std::vector<std::filesystem::path> chooseFilesToOpen(const OpenFilesRequest& request, GtkWindow* parent) {
    GtkWidget* dialog = gtk_file_chooser_dialog_new(request.title.c_str(), parent, GTK_FILE_CHOOSER_ACTION_OPEN,
                                                    "_Cancel", GTK_RESPONSE_CANCEL, request.acceptLabel.c_str(),
                                                    GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_select_multiple(chooser, request.multiple);
    // Keeps the choice to files with a local path, which the file names read below depend on.
    gtk_file_chooser_set_local_only(chooser, TRUE);
    if (!request.patterns.empty()) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, request.filterName.c_str());
        for (const std::string& pattern : request.patterns) gtk_file_filter_add_pattern(filter, pattern.c_str());
        gtk_file_chooser_add_filter(chooser, filter);  // the chooser owns it
    }
    bool placed = false;
    for (const std::filesystem::path& folder : request.folders) {
        std::error_code error;
        if (!std::filesystem::is_directory(folder, error)) continue;
        // Only the first folder GTK accepts is opened, while each existing one is offered as a
        // shortcut: given a missing folder, then A, then B, the dialog opens at A and adds both.
        if (!placed) placed = gtk_file_chooser_set_current_folder(chooser, folder.c_str());
        gtk_file_chooser_add_shortcut_folder(chooser, folder.c_str(), nullptr);
    }
    std::vector<std::filesystem::path> picked;
    if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
        // The list and its strings are ours: each name is copied into a path before it is freed,
        // and the list nodes go last.
        GSList* files = gtk_file_chooser_get_filenames(chooser);
        for (GSList* item = files; item != nullptr; item = item->next) {
            picked.emplace_back(static_cast<char*>(item->data));
            g_free(item->data);
        }
        g_slist_free(files);
    }
    gtk_widget_destroy(dialog);
    return picked;
}

}  // namespace plumi::platform
