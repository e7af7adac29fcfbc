#pragma once

// Finding the app's controls in the accessibility tree, and acting on them
// as a user does: by key, or as a panel opens the tray item's popover.

#include <optional>
#include <string>
#include <vector>

#include "AtSpi/AtSpiSession.hpp"

// After the test framework: Xlib's macros (None, Bool) clash with its names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace atspitest {

// What a user can press, choose or type into.
inline bool pressable(const Node& n) {
    switch (n.role()) {
        case ATSPI_ROLE_PUSH_BUTTON:
        case ATSPI_ROLE_TOGGLE_BUTTON:
        case ATSPI_ROLE_RADIO_BUTTON:
        case ATSPI_ROLE_COMBO_BOX:
        case ATSPI_ROLE_PAGE_TAB:
        case ATSPI_ROLE_MENU_ITEM:
        case ATSPI_ROLE_SLIDER:
        case ATSPI_ROLE_LIST_ITEM:
        case ATSPI_ROLE_ENTRY: return true;
        default: return n.actions() > 0;
    }
}

inline std::vector<Node> withRole(const std::vector<Node>& nodes, AtspiRole role) {
    std::vector<Node> out;
    for (const Node& n : nodes)
        if (n.role() == role && n.has(ATSPI_STATE_SHOWING)) out.push_back(n);
    return out;
}

inline std::optional<Node> named(const std::vector<Node>& nodes, AtspiRole role, const std::string& name) {
    for (const Node& n : withRole(nodes, role))
        if (n.name() == name) return n;
    return std::nullopt;
}

// The first showing node of that name, whatever its role.
inline std::optional<Node> named(const std::vector<Node>& nodes, const std::string& name) {
    for (const Node& n : nodes)
        if (n.has(ATSPI_STATE_SHOWING) && n.name() == name) return n;
    return std::nullopt;
}

// The app on the bus, its settings window up with its sidebar.
inline std::vector<Node> settingsTabs(const Node& app) {
    std::vector<Node> tabs;
    waitFor(
        [&] {
            tabs = withRole(everything(app), ATSPI_ROLE_PAGE_TAB);
            return tabs.size() >= 5;
        },
        45);
    return tabs;
}

// The settings pages by name, in the sidebar's order.
inline std::vector<std::string> settingsPageNames(const Node& app) {
    std::vector<std::string> names;
    for (const Node& t : settingsTabs(app)) names.push_back(t.name());
    return names;
}

// A key pressed and let go as the keyboard does it (through XTest).
inline void typeKey(KeySym symbol) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const KeyCode code = XKeysymToKeycode(display, symbol);
    XTestFakeKeyEvent(display, code, True, 0);
    XTestFakeKeyEvent(display, code, False, 0);
    XSync(display, False);
    XCloseDisplay(display);
}

// Opens the panel item's popover as a panel does on a click: Activate on the
// connection of the app that serves the item.
inline bool clickPanelItem(pid_t app) {
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus) return false;
    bool done = false;
    GVariant* names = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "ListNames", nullptr, G_VARIANT_TYPE("(as)"),
                                                  G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
    if (names) {
        GVariantIter* iter = nullptr;
        const gchar* name = nullptr;
        g_variant_get(names, "(as)", &iter);
        while (!done && g_variant_iter_loop(iter, "&s", &name)) {
            if (name[0] != ':') continue;
            GVariant* owner = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                          "org.freedesktop.DBus", "GetConnectionUnixProcessID",
                                                          g_variant_new("(s)", name), G_VARIANT_TYPE("(u)"),
                                                          G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
            guint32 pid = 0;
            if (owner) {
                g_variant_get(owner, "(u)", &pid);
                g_variant_unref(owner);
            }
            if (pid != static_cast<guint32>(app)) continue;
            // Near the top right corner, where a panel's item sits.
            GVariant* reply = g_dbus_connection_call_sync(
                bus, name, "/StatusNotifierItem", "org.kde.StatusNotifierItem", "Activate",
                g_variant_new("(ii)", 1100, 0), nullptr, G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
            if (reply) {
                g_variant_unref(reply);
                done = true;
            }
        }
        g_variant_iter_free(iter);
        g_variant_unref(names);
    }
    g_object_unref(bus);
    return done;
}

}  // namespace atspitest
