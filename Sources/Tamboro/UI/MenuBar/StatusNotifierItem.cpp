/*
 * Publishes the app's icon on D-Bus as a StatusNotifierItem and keeps it registered with whatever
 * watcher owns the well-known name. The constructor exports the object and then watches that name;
 * each time a watcher appears, the item registers and asks whether a host is there to draw it. The
 * setters store the new value and then emit a change signal, and the panel reads the value back
 * through the property callback. Calls to the watcher are asynchronous, so their replies check
 * alive_ before they touch the item.
 */
#include "Tamboro/UI/MenuBar/StatusNotifierItem.hpp"

#include <gio/gio.h>

#include <system_error>

#include "Tamboro/UI/MenuBar/MenuBarIcon.hpp"

namespace plumi {

namespace {

// GDBus checks incoming calls and property reads against this text before the callbacks run. A
// property added here also needs a branch in Glue::property, with a value of the declared type.
constexpr const char* introspection = R"xml(<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconThemePath" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionIconName" type="s" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="XAyatanaLabel" type="s" access="read"/>
    <property name="XAyatanaLabelGuide" type="s" access="read"/>
    <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus"><arg name="status" type="s"/></signal>
    <signal name="XAyatanaNewLabel"><arg name="label" type="s"/><arg name="guide" type="s"/></signal>
    <signal name="NewXAyatanaLabel"><arg name="label" type="s"/><arg name="guide" type="s"/></signal>
  </interface>
</node>)xml";

// Returns null if the text does not parse, which the constructor checks for before it exports
// anything.
GDBusNodeInfo* nodeInfo() {
    // Parsed once from the fixed text above and never freed: it is constant.
    static GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(introspection, nullptr);
    return info;
}

// The result is a floating reference, which the property reply takes over. The element type is
// given up front, so an item without an icon still yields a valid empty array.
GVariant* pixmapsVariant(const std::vector<platform::Image>& images) {
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a(iiay)"));
    for (const platform::Image& image : images) {
        const auto bytes = StatusNotifierItem::argbPixels(image);
        // The bytes are copied into the variant, so the pixel buffer may go away at the end of the
        // pass. The builder then takes over the floating `data`.
        GVariant* data = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, bytes.data(), bytes.size(), 1);
        g_variant_builder_add(&builder, "(ii@ay)", image.width(), image.height(), data);
    }
    return g_variant_builder_end(&builder);
}

}  // namespace

// Plain C callbacks for GDBus, nested so that they can reach the item's private fields. `self` is
// the pointer the constructor passed in, so the destructor must unhook them before the item's
// memory goes.
struct StatusNotifierItem::Glue {
    static void method(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name,
                       GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
        auto* item = static_cast<StatusNotifierItem*>(self);
        const std::string method = name;
        if (method == "Activate" || method == "SecondaryActivate" || method == "ContextMenu") {
            gint32 x = 0, y = 0;
            g_variant_get(parameters, "(ii)", &x, &y);
            // The reply goes out first, so the panel does not wait while the popover opens.
            // Replying also uses up the invocation, which must not be touched afterwards.
            g_dbus_method_invocation_return_value(invocation, nullptr);
            // Every click opens the popover: it holds every action.
            item->activated(x, y);
            return;
        }
        // Scroll has no effect but still gets an empty reply; otherwise the caller would wait
        // until its call timed out.
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }

    static GVariant* property(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name,
                              GError** error, gpointer self) {
        auto* item = static_cast<StatusNotifierItem*>(self);
        const std::string p = name;
        if (p == "Category") return g_variant_new_string("ApplicationStatus");
        if (p == "Id") return g_variant_new_string("tamboro");
        if (p == "Title") return g_variant_new_string("Tamboro");
        if (p == "Status") return g_variant_new_string("Active");
        if (p == "WindowId") return g_variant_new_int32(0);
        if (p == "IconName") return g_variant_new_string(item->iconName_.c_str());
        if (p == "IconThemePath") return g_variant_new_string(item->iconThemePath_.c_str());
        if (p == "AttentionIconName") return g_variant_new_string("");
        if (p == "IconPixmap") return pixmapsVariant(item->pixmaps_);
        if (p == "ItemIsMenu") return g_variant_new_boolean(FALSE);
        if (p == "XAyatanaLabel") return g_variant_new_string(item->label_.c_str());
        if (p == "XAyatanaLabelGuide") return g_variant_new_string(labelGuide(item->label_).c_str());
        if (p == "ToolTip") {
            // An empty pixmap list for the tooltip. g_variant_new ends the builder through the
            // array slot of the format, so it needs no clearing here.
            GVariantBuilder none;
            g_variant_builder_init(&none, G_VARIANT_TYPE("a(iiay)"));
            return g_variant_new("(sa(iiay)ss)", "", &none, item->toolTipTitle_.c_str(), item->toolTipText_.c_str());
        }
        // GDBus requires a getter that returns null to set the error.
        g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "No property %s", name);
        return nullptr;
    }

    // Runs for every new owner of the watcher's name, because a restarted watcher knows nothing of
    // earlier registrations. The host flag starts out false and the answer to askForHosts() raises
    // it.
    static void watcherAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer self) {
        auto* item = static_cast<StatusNotifierItem*>(self);
        item->watcherPresent_ = true;
        // Shown once the watcher says it has a host.
        item->hostRegistered_ = false;
        item->registerWithWatcher();
        item->askForHosts();
        item->watcherChanged(true);
    }

    // The watcher tells when a panel's host comes or goes.
    static void hostSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* signal, GVariant*,
                           gpointer self) {
        auto* item = static_cast<StatusNotifierItem*>(self);
        const std::string name = signal;
        // One host is enough, so an arrival counts at once. A departure says nothing about other
        // hosts that may remain, so the watcher is asked again.
        if (name == "StatusNotifierHostRegistered") item->setHostRegistered(true);
        else if (name == "StatusNotifierHostUnregistered") item->askForHosts();
    }

    static void watcherVanished(GDBusConnection*, const gchar*, gpointer self) {
        auto* item = static_cast<StatusNotifierItem*>(self);
        // Read before the flags are cleared, since shownChanged(false) is only due if the item was
        // visible until now.
        const bool wasShown = item->shown();
        item->watcherPresent_ = false;
        item->registered_ = false;
        // Also at the start when there is none: the owner falls back then.
        item->watcherChanged(false);
        if (wasShown) item->shownChanged(false);
    }
};

// Without a connection, or when the export fails, the item stays inert: the ids that were not
// obtained stay 0 and the other methods test for that. The object is exported before the watcher
// is looked for, so a panel that reacts to the registration finds its properties ready.
StatusNotifierItem::StatusNotifierItem(GDBusConnection* connection) : connection_(connection) {
    if (connection_ == nullptr || nodeInfo() == nullptr) return;
    g_object_ref(connection_);
    static const GDBusInterfaceVTable vtable{&Glue::method, &Glue::property, nullptr, {}};
    registrationId_ = g_dbus_connection_register_object(connection_, objectPath, nodeInfo()->interfaces[0], &vtable,
                                                        this, nullptr, nullptr);
    if (registrationId_ == 0) return;
    // No member name is given, so every signal of the watcher's interface arrives and hostSignal
    // picks out the two it needs.
    hostSubscription_ = g_dbus_connection_signal_subscribe(connection_, watcherName, watcherName, nullptr,
                                                           "/StatusNotifierWatcher", nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                                           &Glue::hostSignal, this, nullptr);
    // GDBus reports the current state once after this call, so one of the two handlers runs even
    // if no watcher ever appears.
    watchId_ = g_bus_watch_name_on_connection(connection_, watcherName, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                              &Glue::watcherAppeared, &Glue::watcherVanished, this, nullptr);
}

// Calls in flight are not cancelled. Each holds its own share of alive_, so the flag outlives the
// item and a late reply reads false and leaves the item alone. The hooks are removed while the
// connection is still referenced.
StatusNotifierItem::~StatusNotifierItem() {
    *alive_ = false;
    if (watchId_ != 0) g_bus_unwatch_name(watchId_);
    if (hostSubscription_ != 0) g_dbus_connection_signal_unsubscribe(connection_, hostSubscription_);
    if (registrationId_ != 0) g_dbus_connection_unregister_object(connection_, registrationId_);
    if (connection_ != nullptr) g_object_unref(connection_);
}

// The unique name the bus gave this connection, in the form ":1.42". It is empty without a
// connection or when the connection has no such name.
std::string StatusNotifierItem::serviceName() const {
    if (connection_ == nullptr) return "";
    const char* name = g_dbus_connection_get_unique_name(connection_);
    return name != nullptr ? name : "";
}

// Tells the watcher which connection carries the item. The call returns at once, and registered_
// changes only when the reply arrives.
void StatusNotifierItem::registerWithWatcher() {
    if (registrationId_ == 0) return;
    struct Pending {
        std::shared_ptr<bool> alive;
        StatusNotifierItem* item;
    };
    // The callback owns this block and frees it. GIO runs the callback exactly once, whether the
    // call succeeds, fails or passes its 5000 ms limit.
    auto* pending = new Pending{alive_, this};
    g_dbus_connection_call(
        connection_, watcherName, "/StatusNotifierWatcher", watcherName, "RegisterStatusNotifierItem",
        g_variant_new("(s)", serviceName().c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
        +[](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Pending> p(static_cast<Pending*>(data));
            GError* error = nullptr;
            GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
            if (reply != nullptr) g_variant_unref(reply);
            if (error != nullptr) g_error_free(error);
            // alive comes first: after destruction p->item points at freed memory. A null reply,
            // from an error or a timeout, leaves the item unregistered.
            if (*p->alive) p->item->registered_ = reply != nullptr;
        },
        pending);
}

// Reads the watcher's host property and passes the answer to setHostRegistered(). A reply that is
// not of type "(v)" is turned into an error by GDBus, so the unpacking below can rely on its
// shape.
void StatusNotifierItem::askForHosts() {
    if (connection_ == nullptr) return;
    struct Pending {
        std::shared_ptr<bool> alive;
        StatusNotifierItem* item;
    };
    auto* pending = new Pending{alive_, this};
    g_dbus_connection_call(
        connection_, watcherName, "/StatusNotifierWatcher", "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", watcherName, "IsStatusNotifierHostRegistered"), G_VARIANT_TYPE("(v)"),
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
        +[](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Pending> p(static_cast<Pending*>(data));
            GError* error = nullptr;
            GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
            // A watcher that does not say is taken at its word that it shows items.
            bool hosts = true;
            // Only an explicit boolean false counts as having no host. An error, a timeout or a
            // value of another type leaves `hosts` true.
            if (reply != nullptr) {
                GVariant* value = nullptr;
                g_variant_get(reply, "(v)", &value);
                if (value != nullptr && g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN))
                    hosts = g_variant_get_boolean(value) != FALSE;
                if (value != nullptr) g_variant_unref(value);
                g_variant_unref(reply);
            }
            if (error != nullptr) g_error_free(error);
            if (*p->alive) p->item->setHostRegistered(hosts);
        },
        pending);
}

// shown() is compared before and after the change, so the owner hears of real flips only; a second
// host arriving while one is present causes no call.
void StatusNotifierItem::setHostRegistered(bool value) {
    const bool wasShown = shown();
    hostRegistered_ = value;
    if (shown() != wasShown) shownChanged(shown());
}

// `parameters` is a floating GVariant or null, and this method takes it over on both paths. When
// nothing is sent, sinking and then releasing it frees it; otherwise the emit call consumes it.
// Callers must not use it afterwards.
void StatusNotifierItem::emit(const char* signal, void* parameters) {
    // Only a panel behind a watcher listens; one that comes later reads every
    // property when the item registers. The tooltip's countdown changes every
    // second, and each signal wakes the bus thread and the bus.
    if (registrationId_ == 0 || !watcherPresent_) {
        if (parameters != nullptr) g_variant_unref(g_variant_ref_sink(static_cast<GVariant*>(parameters)));
        return;
    }
    g_dbus_connection_emit_signal(connection_, nullptr, objectPath, "org.kde.StatusNotifierItem", signal,
                                  static_cast<GVariant*>(parameters), nullptr);
}

// Images are compared by pointer, so a new image with equal pixels still counts as a change. The
// scaled squares are made once here rather than on each property read, and a null icon leaves the
// list empty.
void StatusNotifierItem::setIcon(std::shared_ptr<const platform::Image> icon) {
    if (icon == icon_) return;
    icon_ = std::move(icon);
    pixmaps_.clear();
    if (icon_)
        for (int side : pixmapSides) pixmaps_.push_back(MenuBarIcon::square(*icon_, side));
    emit("NewIcon", nullptr);
}

// Shares the NewIcon signal with setIcon(). The signal carries no data, so both fields must be
// stored before it is sent.
void StatusNotifierItem::setThemeIcon(const std::string& name, const std::string& themePath) {
    if (name == iconName_ && themePath == iconThemePath_) return;
    iconName_ = name;
    iconThemePath_ = themePath;
    emit("NewIcon", nullptr);
}

// Finds the icon theme of an installed copy from its resource folder. For /usr/share/tamboro it
// looks under /usr/share/icons and returns that folder if the 16x16 status icon is there. Any
// other layout, such as a path ending in a slash, gives no theme.
std::optional<std::filesystem::path> StatusNotifierItem::installedIconTheme(const std::filesystem::path& resources) {
    if (resources.empty() || resources.filename() != "tamboro" || resources.parent_path().filename() != "share")
        return std::nullopt;
    const std::filesystem::path theme = resources.parent_path() / "icons";
    std::error_code error;
    const std::filesystem::path icon = theme / "hicolor/16x16/status" / (std::string(themeIconName) + ".png");
    // The overload with an error code reports an unreadable path as false instead of throwing.
    if (!std::filesystem::is_regular_file(icon, error)) return std::nullopt;
    return theme;
}

void StatusNotifierItem::setLabel(const std::string& label) {
    if (label == label_) return;
    label_ = label;
    const std::string guide = labelGuide(label_);
    // Hosts differ in the name of the change signal they listen for.
    emit("XAyatanaNewLabel", g_variant_new("(ss)", label_.c_str(), guide.c_str()));
    emit("NewXAyatanaLabel", g_variant_new("(ss)", label_.c_str(), guide.c_str()));
}

void StatusNotifierItem::setToolTip(const std::string& title, const std::string& text) {
    if (title == toolTipTitle_ && text == toolTipText_) return;
    toolTipTitle_ = title;
    toolTipText_ = text;
    emit("NewToolTip", nullptr);
}

// Every digit becomes 0, so "12:47" gives "00:00". The guide therefore stays the same while a
// countdown runs, as long as the text keeps its length, and a panel can reserve a steady width
// from it.
std::string StatusNotifierItem::labelGuide(const std::string& label) {
    std::string guide = label;
    for (char& c : guide)
        if (c >= '0' && c <= '9') c = '0';
    return guide;
}

// Writes the pixels row by row from y = 0 as the bytes alpha, red, green, blue, the network byte
// order that the icon format uses on any machine. The colours are divided by alpha on the way,
// since the source holds them multiplied by it.
std::vector<std::uint8_t> StatusNotifierItem::argbPixels(const platform::Image& image) {
    std::vector<std::uint8_t> out;
    // The sides are widened before multiplying, so the product is not computed in int.
    out.reserve(static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()) * 4);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const platform::Pixel p = image.pixel(x, y);
            auto straight = [&](std::uint8_t c) -> std::uint8_t {
                if (p.alpha == 0) return 0;
                // Adding half of alpha rounds to nearest: red 64 at alpha 128 gives (16320 + 64) /
                // 128 = 128. A colour above its alpha would pass 255 and wrap in the cast, so it
                // is capped. The test above keeps a fully clear pixel from dividing by zero.
                return static_cast<std::uint8_t>(std::min(255, (c * 255 + p.alpha / 2) / p.alpha));
            };
            out.push_back(p.alpha);
            out.push_back(straight(p.red));
            out.push_back(straight(p.green));
            out.push_back(straight(p.blue));
        }
    }
    return out;
}

}  // namespace plumi
