/*
 * Closes visible modal windows attached to another window, starting from the end of a chain: if B
 * is a sheet on A and C one on B, C goes first, then B. Hiding a sheet makes isSheet false for it,
 * so the next pass can find its parent.
 */
#include "Platform/Shell/AttachedSheets.hpp"

#include <gtk/gtk.h>

#include <vector>

namespace plumi::platform {

namespace {

bool isSheet(GtkWindow* window) {
    return gtk_window_get_modal(window) && gtk_window_get_transient_for(window) != nullptr &&
           gtk_widget_get_visible(GTK_WIDGET(window));
}

std::vector<GtkWindow*> toplevels() {
    std::vector<GtkWindow*> windows;
    GList* list = gtk_window_list_toplevels();
    for (GList* item = list; item != nullptr; item = item->next) windows.push_back(GTK_WINDOW(item->data));
    g_list_free(list);
    return windows;
}

// A sheet that has no sheet of its own.
GtkWindow* innermostSheet(const std::vector<GtkWindow*>& windows) {
    for (GtkWindow* candidate : windows) {
        if (!isSheet(candidate)) continue;
        bool hasOwnSheet = false;
        for (GtkWindow* other : windows)
            if (other != candidate && isSheet(other) && gtk_window_get_transient_for(other) == candidate)
                hasOwnSheet = true;
        if (!hasOwnSheet) return candidate;
    }
    return nullptr;
}

}  // namespace

void endAttachedSheets() {
    // The bound ends the loop even if answering a dialog keeps bringing up new sheets.
    const size_t bound = toplevels().size();
    for (size_t pass = 0; pass < bound; ++pass) {
        // Listed afresh on each pass, since a response handler may destroy or open windows.
        GtkWindow* sheet = innermostSheet(toplevels());
        if (sheet == nullptr) return;
        // A dialog hears that it was cancelled; every sheet then goes away.
        if (GTK_IS_DIALOG(sheet)) gtk_dialog_response(GTK_DIALOG(sheet), GTK_RESPONSE_DELETE_EVENT);
        gtk_widget_hide(GTK_WIDGET(sheet));
    }
}

}  // namespace plumi::platform
