#include "Platform/Host/GtkTextClipboard.hpp"

#include <gtk/gtk.h>

namespace plumi::platform {

std::string GtkTextClipboard::text() {
    // Waits for the owner's answer while the main loop runs: a paste is a
    // user's single action, and the owner may be this very process.
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    gchar* text = gtk_clipboard_wait_for_text(clipboard);
    std::string out = text ? text : "";
    g_free(text);
    return out;
}

void GtkTextClipboard::setText(const std::string& text) {
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    gtk_clipboard_set_text(clipboard, text.c_str(), static_cast<gint>(text.size()));
}

}  // namespace plumi::platform
