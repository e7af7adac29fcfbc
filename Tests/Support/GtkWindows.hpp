#pragma once

// Finding the app's windows from a test, by their role. Only GTK's own
// header: a test batched with others needs no X11 names.

#include <gtk/gtk.h>

#include <string>

namespace testsupport {

// The mapped toplevel window with the given role, the last one when there
// are several; nothing when none is.
inline GtkWindow* mappedWindowWithRole(const char* role) {
    GList* all = gtk_window_list_toplevels();
    GtkWindow* found = nullptr;
    for (GList* l = all; l; l = l->next) {
        GtkWindow* w = GTK_WINDOW(l->data);
        const char* r = gtk_window_get_role(w);
        if (r && std::string(r) == role && gtk_widget_get_mapped(GTK_WIDGET(w))) found = w;
    }
    g_list_free(all);
    return found;
}

}  // namespace testsupport
