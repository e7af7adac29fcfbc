/*
 * Hosts an AppPicker in a sheet window and passes its result to the owner. Each way of closing
 * goes through the picker, whose finish() calls closed(); that hides the window and hands on a
 * non-empty choice. The handlers capture `this` or the bare picker, so the window object must stay
 * alive and in place while the sheet can call them.
 */
#include "Tamboro/UI/Settings/AppPickerWindow.hpp"

#include <gtk/gtk.h>

#include "Platform/Host/ViewArea.hpp"
#include "Platform/Shell/DesktopApps.hpp"
#include "Platform/Shell/SheetWindow.hpp"

namespace plumi::settingsui {

AppPickerWindow::AppPickerWindow(GtkWindow* parent, std::vector<PickableApp> apps, platform::ViewResources& resources,
                                 const platform::Environment& environment,
                                 std::function<void(std::vector<std::string>)> chosen)
    : chosen_(std::move(chosen)) {
    // 24-point icons, sharp at twice the density.
    picker_ = std::make_unique<AppPicker>(
        std::move(apps), [](const std::string& icon) { return platform::desktopIcon(icon, 48); },
        [this](std::vector<std::string> ids) { closed(std::move(ids)); });
    AppPicker* picker = picker_.get();
    sheet_ = std::make_unique<platform::SheetWindow>(
        parent, title, platform::Size{AppPicker::width, AppPicker::height}, [picker] { return picker->view(); },
        resources);
    sheet_->area().setEnvironment(environment);
    sheet_->area().setKeyHandler([picker](const platform::KeyEvent& key) { return picker->key(key); });
    picker->changed = [this] {
        if (sheet_) sheet_->area().invalidate();
    };
    sheet_->onClose = [picker] { picker->cancel(); };
    sheet_->present();
    // The list takes the keyboard at once: the first app, or Cancel when
    // there is none.
    sheet_->area().focus(picker->firstFocus());
}

// Defined here because the header only declares SheetWindow, and unique_ptr needs the full type to
// delete it. Members go in reverse order, so the sheet is destroyed before the picker its handlers
// point to.
AppPickerWindow::~AppPickerWindow() = default;

GtkWindow* AppPickerWindow::window() const { return sheet_ ? sheet_->window() : nullptr; }

void AppPickerWindow::closed(std::vector<std::string> ids) {
    if (!open_) return;
    // Cleared before hiding, so open() already reads false inside `chosen_` and a repeated call
    // does nothing.
    open_ = false;
    gtk_widget_hide(GTK_WIDGET(sheet_->window()));
    // Cancelled: nothing to add.
    if (!ids.empty() && chosen_) chosen_(std::move(ids));
}

}  // namespace plumi::settingsui
