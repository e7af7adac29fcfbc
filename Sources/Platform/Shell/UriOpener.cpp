/*
 * Passes the address to GTK without a parent window, and copies any failure's message out before
 * the GError is freed.
 */
#include "Platform/Shell/UriOpener.hpp"

#include <gtk/gtk.h>

namespace plumi::platform {

bool openUri(const std::string& uri, std::string* error) {
    GError* failure = nullptr;
    if (gtk_show_uri_on_window(nullptr, uri.c_str(), GDK_CURRENT_TIME, &failure)) return true;
    if (error) *error = failure ? failure->message : "no app opens it";
    if (failure) g_error_free(failure);
    return false;
}

}  // namespace plumi::platform
