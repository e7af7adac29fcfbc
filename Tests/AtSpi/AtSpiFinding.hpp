#pragma once

// Finding the app's controls in the accessibility tree, and acting on them
// as a user does: by key, or as a panel opens the tray item's popover.

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "AtSpi/AtSpiKeyboard.hpp"
#include "AtSpi/AtSpiSession.hpp"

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

// The first showing node of that role in the app, once there is one
// (within `seconds`).
inline std::optional<Node> firstShown(const Node& app, AtspiRole role, double seconds) {
    std::optional<Node> found;
    waitFor(
        [&] {
            const auto all = withRole(everything(app), role);
            if (!all.empty()) found = all.front();
            return found.has_value();
        },
        seconds);
    return found;
}

// The showing node of that role and name in the app, once there is one.
inline std::optional<Node> namedShown(const Node& app, AtspiRole role, const std::string& name, double seconds) {
    std::optional<Node> found;
    waitFor(
        [&] {
            found = named(everything(app), role, name);
            return found.has_value();
        },
        seconds);
    return found;
}

// What a slider, a progress bar or a timer reads.
struct Reading {
    double minimum = 0, maximum = 0, current = 0, step = 0;
};

inline std::optional<Reading> valueOf(const Node& n) {
    AtspiValue* value = atspi_accessible_get_value_iface(n.get());
    if (!value) return std::nullopt;
    const Reading out{.minimum = atspi_value_get_minimum_value(value, nullptr),
                      .maximum = atspi_value_get_maximum_value(value, nullptr),
                      .current = atspi_value_get_current_value(value, nullptr),
                      .step = atspi_value_get_minimum_increment(value, nullptr)};
    g_object_unref(value);
    return out;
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

// The sidebar's tabs that read selected.
inline std::vector<Node> selectedTabs(const Node& app) {
    std::vector<Node> out;
    for (const Node& t : withRole(everything(app), ATSPI_ROLE_PAGE_TAB))
        if (t.has(ATSPI_STATE_SELECTED)) out.push_back(t);
    return out;
}

// The app's node on the bus once its settings window shows its sidebar
// (started with --open-settings or --open-collage).
inline void showSettings(App& app, Node& root) {
    root = applicationOf(app, 60);
    ASSERT_TRUE(root) << "the app never showed on the accessibility bus";
    ASSERT_GE(settingsTabs(root).size(), 5u) << "no settings sidebar in the tree";
}

// Presses a page's tab; true once the sidebar reports that page shown, and
// only it.
inline bool openPage(const Node& app, const std::string& page) {
    auto tab = named(everything(app), ATSPI_ROLE_PAGE_TAB, page);
    if (!tab || !tab->press()) return false;
    return waitFor(
        [&] {
            const auto selected = selectedTabs(app);
            return selected.size() == 1 && selected.front().name() == page;
        },
        20);
}

// The app's node on the bus once its settings window shows `page`.
inline void showSettingsPage(App& app, Node& root, const std::string& page) {
    ASSERT_NO_FATAL_FAILURE(showSettings(app, root));
    ASSERT_TRUE(openPage(root, page)) << "the page \"" << page << "\" did not open";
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

// The app's node on the bus with its popover open from the panel item, its
// "More" button in the tree.
inline void openPopover(App& app, Node& root) {
    root = applicationOf(app, 60);
    ASSERT_TRUE(root) << "the app never showed on the accessibility bus";
    ASSERT_TRUE(waitFor([&] { return clickPanelItem(app.pid()); }, 20)) << "the panel item never showed on the bus";
    ASSERT_TRUE(namedShown(root, ATSPI_ROLE_PUSH_BUTTON, "More", 15))
        << "the popover's \"More\" button is not in the tree";
}

// A press and release of the real pointer's first button at the middle of
// the node, as the X server delivers it.
// A node that still moves (a sheet that grows, a page that slides in) is
// clicked where it comes to rest, as a user's click would be.
inline void clickOn(const Node& n) {
    auto box = n.extents();
    const auto same = [](const std::optional<AtspiRect>& a, const std::optional<AtspiRect>& b) {
        return a && b && a->x == b->x && a->y == b->y && a->width == b->width && a->height == b->height;
    };
    for (int still = 0, looks = 0; still < 2 && looks < 200; ++looks) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const auto now = n.extents();
        still = same(now, box) ? still + 1 : 0;
        box = now;
    }
    ASSERT_TRUE(box && box->width > 0 && box->height > 0) << n.name() << " is not on the screen";
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XTestFakeMotionEvent(display, DefaultScreen(display), box->x + box->width / 2, box->y + box->height / 2, 0);
    XTestFakeButtonEvent(display, 1, True, 0);
    XTestFakeButtonEvent(display, 1, False, 0);
    XSync(display, False);
    XCloseDisplay(display);
}

// Presses the crew page's share button once it can be pressed.
inline void pressShare(const Node& root) {
    std::optional<Node> share;
    ASSERT_TRUE(waitFor(
        [&] {
            share = named(everything(root), ATSPI_ROLE_PUSH_BUTTON, "Share\u2026");
            return share && share->has(ATSPI_STATE_SENSITIVE);
        },
        20))
        << "the crew page has no Share\u2026 button to press";
    clickOn(*share);
}

}  // namespace atspitest
