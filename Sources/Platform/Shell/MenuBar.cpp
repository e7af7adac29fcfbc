/*
 * Builds GTK menus from a menu model, as a menu bar or behind a button, and carries out the
 * standard commands on a window. Each item that is not a separator carries its own copy of its
 * spec, and clicks and shortcuts both arrive at `activated`, which runs the item's action or sends
 * its command to the focused widget. Whether an item is enabled is asked anew when its menu shows,
 * when its shortcut is pressed and when it is activated.
 */
#include "Platform/Shell/MenuBar.hpp"

namespace plumi::platform {

namespace {

constexpr const char* specKey = "tamboro-menu-item";

// Owned by the menu item and deleted with it. The spec is a copy, so the model need not outlive
// the menus; the window is a plain pointer without a reference.
struct ItemBinding {
    MenuItemSpec details;
    GtkWindow* window;
};

// Null for separators, which get no binding, so callers must check.
ItemBinding* bindingOf(GtkWidget* item) {
    return static_cast<ItemBinding*>(g_object_get_data(G_OBJECT(item), specKey));
}

void refreshSensitivity(GtkWidget* item) {
    if (auto* binding = bindingOf(item)) gtk_widget_set_sensitive(item, binding->details.isEnabled());
}

void activated(GtkMenuItem* item, gpointer) {
    auto* binding = bindingOf(GTK_WIDGET(item));
    if (binding == nullptr || !binding->details.isEnabled()) return;
    // An action wins over a command when an item has both; with neither, nothing happens.
    if (binding->details.action) binding->details.action();
    else if (binding->details.command) sendStandardCommand(binding->window, *binding->details.command);
}

gboolean canActivateAccel(GtkWidget* item, guint, gpointer) {
    // A shortcut works while the menu is closed, when the sensitivity set at its last showing may
    // be out of date.
    refreshSensitivity(item);
    auto* binding = bindingOf(item);
    return binding != nullptr && binding->details.isEnabled();
}

void menuShown(GtkWidget* menu, gpointer) {
    GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
    for (GList* child = children; child != nullptr; child = child->next) refreshSensitivity(GTK_WIDGET(child->data));
    // Frees the list alone; the widgets in it still belong to the menu.
    g_list_free(children);
}

bool hasSignal(GtkWidget* widget, const char* name) { return g_signal_lookup(name, G_OBJECT_TYPE(widget)) != 0; }

}  // namespace

namespace {

// The model's menus as items of `shell`, with their Ctrl shortcuts in a new
// accelerator group of the window.
void fillMenus(const MenuBarModel& model, GtkWindow* window, GtkMenuShell* shell) {
    GtkAccelGroup* accelerators = gtk_accel_group_new();
    // The window takes its own reference, so the one from creation can be dropped at the end and
    // the shortcuts last as long as the window needs them.
    gtk_window_add_accel_group(window, accelerators);
    for (const MenuSpec& menuSpec : model) {
        GtkWidget* top = gtk_menu_item_new_with_label(menuSpec.title.c_str());
        GtkWidget* menu = gtk_menu_new();
        gtk_menu_set_accel_group(GTK_MENU(menu), accelerators);
        g_signal_connect(menu, "show", G_CALLBACK(menuShown), nullptr);
        for (const MenuItemSpec& details : menuSpec.items) {
            if (details.separator) {
                gtk_menu_shell_append(GTK_MENU_SHELL(menu), gtk_separator_menu_item_new());
                continue;
            }
            GtkWidget* item = gtk_menu_item_new_with_label(details.title.c_str());
            g_object_set_data_full(G_OBJECT(item), specKey, new ItemBinding{details, window},
                                   [](gpointer b) { delete static_cast<ItemBinding*>(b); });
            g_signal_connect(item, "activate", G_CALLBACK(activated), nullptr);
            g_signal_connect(item, "can-activate-accel", G_CALLBACK(canActivateAccel), nullptr);
            if (details.key != 0) {
                // The cast keeps a char above 127 from turning negative and widening into a huge
                // code point. Key 's' with `shift` set becomes Ctrl+Shift+S; a key of 0 means no
                // shortcut.
                const guint keyval = gdk_unicode_to_keyval(static_cast<unsigned char>(details.key));
                const auto modifiers = static_cast<GdkModifierType>(GDK_CONTROL_MASK |
                                                                    (details.shift ? GDK_SHIFT_MASK : 0));
                gtk_widget_add_accelerator(item, "activate", accelerators, keyval, modifiers, GTK_ACCEL_VISIBLE);
            }
            gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
        }
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(top), menu);
        gtk_menu_shell_append(shell, top);
    }
    g_object_unref(accelerators);
}

}  // namespace

GtkWidget* buildMenuBar(const MenuBarModel& model, GtkWindow* window) {
    GtkWidget* bar = gtk_menu_bar_new();
    fillMenus(model, window, GTK_MENU_SHELL(bar));
    return bar;
}

GtkWidget* buildMenuButton(const MenuBarModel& model, GtkWindow* window) {
    GtkWidget* menu = gtk_menu_new();
    fillMenus(model, window, GTK_MENU_SHELL(menu));
    // The popup is not a child of the button, so showing the button's window would not show these
    // items.
    gtk_widget_show_all(menu);
    GtkWidget* button = gtk_menu_button_new();
    gtk_menu_button_set_popup(GTK_MENU_BUTTON(button), menu);
    gtk_button_set_image(GTK_BUTTON(button), gtk_image_new_from_icon_name("open-menu-symbolic", GTK_ICON_SIZE_BUTTON));
    gtk_widget_set_tooltip_text(button, "Menu");
    return button;
}

void sendStandardCommand(GtkWindow* window, StandardCommand command) {
    if (window == nullptr) return;
    // Handled before the focus is looked at, since closing must work with no widget focused.
    if (command == StandardCommand::close) {
        gtk_window_close(window);
        return;
    }
    GtkWidget* focus = gtk_window_get_focus(window);
    if (focus == nullptr) return;
    // Editables are driven through their interface. Undo and redo are not part of it and fall
    // through to the signals below.
    if (GTK_IS_EDITABLE(focus)) {
        GtkEditable* editable = GTK_EDITABLE(focus);
        switch (command) {
            case StandardCommand::cut: gtk_editable_cut_clipboard(editable); return;
            case StandardCommand::copy: gtk_editable_copy_clipboard(editable); return;
            case StandardCommand::paste: gtk_editable_paste_clipboard(editable); return;
            // An end of -1 means the end of the text.
            case StandardCommand::selectAll: gtk_editable_select_region(editable, 0, -1); return;
            default: break;
        }
    }
    const char* signal = nullptr;
    switch (command) {
        case StandardCommand::cut: signal = "cut-clipboard"; break;
        case StandardCommand::copy: signal = "copy-clipboard"; break;
        case StandardCommand::paste: signal = "paste-clipboard"; break;
        case StandardCommand::selectAll: signal = "select-all"; break;
        case StandardCommand::undo: signal = "undo"; break;
        case StandardCommand::redo: signal = "redo"; break;
        case StandardCommand::close: break;
    }
    // GLib warns when a signal the type lacks is emitted by name, so a command the focused widget
    // does not know is dropped quietly.
    if (signal == nullptr || !hasSignal(focus, signal)) return;
    // GtkTextView's select-all takes whether to select; the view host's
    // takes nothing. Others' select-all may ask for more and are left alone.
    GSignalQuery query;
    g_signal_query(g_signal_lookup(signal, G_OBJECT_TYPE(focus)), &query);
    if (command == StandardCommand::selectAll && GTK_IS_TEXT_VIEW(focus)) g_signal_emit_by_name(focus, signal, TRUE);
    else if (command != StandardCommand::selectAll || query.n_params == 0) g_signal_emit_by_name(focus, signal);
}

}  // namespace plumi::platform
