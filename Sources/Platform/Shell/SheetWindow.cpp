/*
 * Puts a view area inside a modal GTK dialog. The constructor prepares the window but leaves it
 * hidden until present is called. A close request only reaches onClose, and the destructor is what
 * takes the window down.
 */
#include "Platform/Shell/SheetWindow.hpp"

#include <gtk/gtk.h>

#include "Platform/Host/FrameSync.hpp"
#include "Platform/Host/ViewArea.hpp"

namespace plumi::platform {

SheetWindow::SheetWindow(GtkWindow* parent, const std::string& title, Size size, std::function<View()> content,
                         ViewResources& resources)
    : window_(GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL))),
      area_(std::make_unique<ViewArea>(std::move(content), resources)) {
    // GTK already owns a new toplevel, so this adds a reference of the sheet's own. It keeps
    // window_ a valid pointer even when the parent is destroyed first and takes this window with
    // it.
    g_object_ref_sink(window_);
    gtk_window_set_title(window_, title.c_str());
    gtk_window_set_resizable(window_, FALSE);
    gtk_window_set_modal(window_, TRUE);
    gtk_window_set_type_hint(window_, GDK_WINDOW_TYPE_HINT_DIALOG);
    if (parent) {
        gtk_window_set_transient_for(window_, parent);
        gtk_window_set_destroy_with_parent(window_, TRUE);
        gtk_window_set_position(window_, GTK_WIN_POS_CENTER_ON_PARENT);
    }
    area_->setSize(size);
    gtk_container_add(GTK_CONTAINER(window_), area_->widget());
    syncFramesOnlyWithManagerOnceRealized(window_);
    g_signal_connect(window_, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
                         auto* sheet = static_cast<SheetWindow*>(self);
                         if (sheet->onClose) sheet->onClose();
                         return TRUE;  // the owner destroys it
                     }),
                     this);
}

SheetWindow::~SheetWindow() {
    // The handler holds a bare pointer to this sheet, so it is cut off before anything is torn
    // down.
    g_signal_handlers_disconnect_by_data(window_, this);
    area_.reset();
    gtk_widget_destroy(GTK_WIDGET(window_));
    g_object_unref(window_);
}

void SheetWindow::present() {
    gtk_widget_show_all(GTK_WIDGET(window_));
    gtk_window_present(window_);
}

}  // namespace plumi::platform
