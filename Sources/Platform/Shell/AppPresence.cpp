/*
 * Searches GTK's toplevels for another of the app's role-marked windows and keeps the activation
 * policy in step: windowClosing goes through setPolicy, which tells `changed` only when the value
 * really changes.
 */
#include "Platform/Shell/AppPresence.hpp"

#include <cstring>

namespace plumi::platform {

bool isAppWindow(GtkWindow* window) {
    const char* role = gtk_window_get_role(window);
    return role != nullptr && std::strcmp(role, appWindowRole) == 0;
}

bool isShownOrIconified(GtkWindow* window) {
    if (gtk_widget_get_visible(GTK_WIDGET(window))) return true;
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
    return gdk != nullptr && (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_ICONIFIED) != 0;
}

void AppPresence::setPolicy(ActivationPolicy policy) {
    if (policy == policy_) return;
    policy_ = policy;
    if (changed) changed(policy);
}

void AppPresence::windowClosing(GtkWindow* closing) {
    GList* toplevels = gtk_window_list_toplevels();
    bool another = false;
    for (GList* item = toplevels; item != nullptr && !another; item = item->next) {
        auto* window = GTK_WINDOW(item->data);
        // The closing window is still visible when AppWindow::close calls this, so counting it
        // would keep the app regular.
        another = window != closing && isAppWindow(window) && isShownOrIconified(window);
    }
    g_list_free(toplevels);
    if (!another) setPolicy(ActivationPolicy::accessory);
}

}  // namespace plumi::platform
