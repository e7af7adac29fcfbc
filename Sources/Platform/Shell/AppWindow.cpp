#include "Platform/Shell/AppWindow.hpp"

#include "Platform/Host/FrameSync.hpp"
#include "Platform/Shell/MenuBar.hpp"

namespace plumi::platform {

namespace {

// F10 opens the window's primary menu, as in GTK's own apps; the menu
// takes the keyboard on its first item.
gboolean primaryMenuKey(GtkWidget*, GdkEventKey* event, gpointer button) {
    if (event->keyval != GDK_KEY_F10 || (event->state & gtk_accelerator_get_default_mod_mask()) != 0) return FALSE;
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(button), TRUE);
    return TRUE;
}

}  // namespace

AppWindow::AppWindow(const std::string& title, AppPresence& presence, const MenuBarModel* menu)
    : presence_(presence), window_(GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL))) {
    // Keep our own reference: GTK holds toplevels only while they live, and
    // this object decides when the window goes.
    g_object_ref_sink(window_);
    gtk_window_set_role(window_, appWindowRole);
    gtk_window_set_title(window_, title.c_str());
    gtk_window_set_resizable(window_, FALSE);
    gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
    // A header bar of the window's own: the title, the close button and the
    // app's menus behind a menu button, so the page runs up to the top.
    GtkWidget* header = gtk_header_bar_new();
    gtk_header_bar_set_title(GTK_HEADER_BAR(header), title.c_str());
    gtk_header_bar_set_show_close_button(GTK_HEADER_BAR(header), TRUE);
    if (menu != nullptr) {
        GtkWidget* button = buildMenuButton(*menu, window_);
        gtk_header_bar_pack_end(GTK_HEADER_BAR(header), button);
        g_signal_connect(window_, "key-press-event", G_CALLBACK(primaryMenuKey), button);
    }
    gtk_widget_show_all(header);
    gtk_window_set_titlebar(window_, header);
    header_ = GTK_HEADER_BAR(header);
    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    content_ = GTK_BOX(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0));
    gtk_box_pack_start(GTK_BOX(column), GTK_WIDGET(content_), TRUE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(window_), column);
    gtk_widget_show_all(column);
    g_signal_connect(window_, "delete-event", G_CALLBACK(&AppWindow::deleteRequested), this);
    syncFramesOnlyWithManagerOnceRealized(window_);
}

AppWindow::~AppWindow() {
    g_signal_handlers_disconnect_by_data(window_, this);
    gtk_widget_destroy(GTK_WIDGET(window_));
    g_object_unref(window_);
}

void AppWindow::present() {
    presence_.setPolicy(ActivationPolicy::regular);
    if (!placed_) {
        gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
        placed_ = true;
    }
    gtk_window_present(window_);
}

void AppWindow::close() {
    if (!gtk_widget_get_visible(GTK_WIDGET(window_))) return;
    if (willClose) willClose();
    presence_.windowClosing(window_);
    gtk_widget_hide(GTK_WIDGET(window_));
}

void AppWindow::setTitle(const std::string& title) {
    const char* now = gtk_window_get_title(window_);
    if (now != nullptr && title == now) return;
    gtk_window_set_title(window_, title.c_str());
    gtk_header_bar_set_title(header_, title.c_str());
}

gboolean AppWindow::deleteRequested(GtkWidget*, GdkEvent*, gpointer self) {
    static_cast<AppWindow*>(self)->close();
    return TRUE;  // hidden, not destroyed
}

}  // namespace plumi::platform
