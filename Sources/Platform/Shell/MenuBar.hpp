#pragma once

#include <gtk/gtk.h>

#include "Platform/Shell/MenuBarModel.hpp"

namespace plumi::platform {

// Builds a GTK menu bar for `window` from the model, with its Ctrl shortcuts
// in a new accelerator group of the window. Whether an item is enabled is
// asked afresh when its menu opens and when its shortcut is tried.
GtkWidget* buildMenuBar(const MenuBarModel& model, GtkWindow* window);
// The same menus and shortcuts behind one menu button, for a window's own
// header bar.
GtkWidget* buildMenuButton(const MenuBarModel& model, GtkWindow* window);

// Sends a standard command to `window`: close closes it the way its close
// button does; the editing commands reach its focused widget when that
// widget knows them, and do nothing otherwise.
void sendStandardCommand(GtkWindow* window, StandardCommand command);

}  // namespace plumi::platform
