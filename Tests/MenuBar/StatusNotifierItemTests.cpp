#include <gio/gio.h>
#include <fstream>
#include <set>
#include <gtest/gtest.h>

#include "Support/BusStandInConnection.hpp"
#include "Support/HermeticBus.hpp"
#include "Support/TempFolder.hpp"
#include "Support/Needs.hpp"
#include "MenuBar/FakeTrayWatcher.hpp"

#include "../Shell/ShellTesting.hpp"
#include "Platform/Canvas.hpp"
#include "Tamboro/UI/MenuBar/MenuBarIcon.hpp"
#include "Tamboro/UI/MenuBar/StatusNotifierItem.hpp"

using namespace plumi;

namespace {

// A session bus of the test's own with two connections to it, the panel's
// and the app's; no tray watcher the machine has installed can start on it.
class PanelAndApp {
public:
    PanelAndApp() {
        if (!bus_.running()) return;
        panel = testsupport::connectToBus(bus_.address());
        app = testsupport::connectToBus(bus_.address());
    }
    ~PanelAndApp() {
        if (app) g_object_unref(app);
        if (panel) g_object_unref(panel);
    }
    PanelAndApp(const PanelAndApp&) = delete;
    PanelAndApp& operator=(const PanelAndApp&) = delete;
    bool running() const { return bus_.running(); }

    GDBusConnection* panel = nullptr;
    GDBusConnection* app = nullptr;

private:
    testsupport::HermeticBus bus_;
};

// Calls the item and runs the main loop meanwhile: the item answers from it.
GVariant* call(GDBusConnection* c, const std::string& service, const char* interface, const char* method,
               GVariant* parameters) {
    struct Answer {
        bool done = false;
        GVariant* reply = nullptr;
        std::string error;
    } answer;
    g_dbus_connection_call(
        c, service.c_str(), StatusNotifierItem::objectPath, interface, method, parameters, nullptr,
        G_DBUS_CALL_FLAGS_NONE, 2000, nullptr,
        +[](GObject* source, GAsyncResult* result, gpointer data) {
            auto* a = static_cast<Answer*>(data);
            GError* error = nullptr;
            a->reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
            if (error) {
                a->error = error->message;
                g_error_free(error);
            }
            a->done = true;
        },
        &answer);
    shelltest::spinUntil([&] { return answer.done; });
    if (!answer.error.empty()) ADD_FAILURE() << answer.error;
    return answer.reply;
}

GVariant* property(GDBusConnection* c, const std::string& service, const char* name) {
    GVariant* reply = call(c, service, "org.freedesktop.DBus.Properties", "Get",
                           g_variant_new("(ss)", "org.kde.StatusNotifierItem", name));
    if (!reply) return nullptr;
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    g_variant_unref(reply);
    return value;
}

std::string stringProperty(GDBusConnection* c, const std::string& service, const char* name) {
    GVariant* v = property(c, service, name);
    if (!v) return "<none>";
    std::string out = g_variant_get_string(v, nullptr);
    g_variant_unref(v);
    return out;
}

}  // namespace

TEST(StatusNotifierItem, RegistersWithTheWatcherAndShowsItsTitle) {
    PanelAndApp bus;
    TESTS_NEED(bus.running(), "dbus-daemon (Debian package dbus)");
    ASSERT_TRUE(bus.panel && bus.app);
    menutest::FakeWatcher watcher(bus.panel);
    StatusNotifierItem item(bus.app);
    ASSERT_TRUE(item.exported());
    std::vector<std::pair<int, int>> clicks;
    item.activated = [&](int x, int y) { clicks.emplace_back(x, y); };

    ASSERT_TRUE(shelltest::spinUntil([&] { return item.registered(); }));
    ASSERT_EQ(watcher.registered.size(), 1u);
    EXPECT_EQ(watcher.registered[0], item.serviceName());
    EXPECT_TRUE(item.watcherPresent());

    // The panel reads the label, the icon and the tooltip.
    std::vector<std::string> labelSignals;
    const unsigned subscription = g_dbus_connection_signal_subscribe(
        bus.panel, item.serviceName().c_str(), "org.kde.StatusNotifierItem", "XAyatanaNewLabel",
        StatusNotifierItem::objectPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
        +[](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
            gpointer out) {
            const gchar* label = nullptr;
            const gchar* guide = nullptr;
            g_variant_get(parameters, "(&s&s)", &label, &guide);
            static_cast<std::vector<std::string>*>(out)->push_back(label);
        },
        &labelSignals, nullptr);
    MenuBarIcon::Cache icons;
    item.setIcon(icons.image(MenuBarIcon::Mood::awake(2), true));
    item.setLabel("12m");
    item.setToolTip("Tamboro", "Next break in 12 min");
    ASSERT_TRUE(shelltest::spinUntil([&] { return !labelSignals.empty(); }));
    EXPECT_EQ(labelSignals.back(), "12m");
    EXPECT_EQ(stringProperty(bus.panel, item.serviceName(), "XAyatanaLabel"), "12m");
    EXPECT_EQ(stringProperty(bus.panel, item.serviceName(), "Title"), "Tamboro");
    EXPECT_EQ(stringProperty(bus.panel, item.serviceName(), "Status"), "Active");

    GVariant* pixmaps = property(bus.panel, item.serviceName(), "IconPixmap");
    ASSERT_TRUE(pixmaps);
    EXPECT_EQ(g_variant_n_children(pixmaps), StatusNotifierItem::pixmapSides.size());
    g_variant_unref(pixmaps);

    GVariant* tip = property(bus.panel, item.serviceName(), "ToolTip");
    ASSERT_TRUE(tip);
    const gchar* tipText = nullptr;
    g_variant_get_child(tip, 3, "&s", &tipText);
    EXPECT_STREQ(tipText, "Next break in 12 min");
    g_variant_unref(tip);

    // A click in the panel reaches the app with its point.
    GVariant* reply = call(bus.panel, item.serviceName(), "org.kde.StatusNotifierItem", "Activate",
                           g_variant_new("(ii)", 640, 12));
    ASSERT_TRUE(reply);
    g_variant_unref(reply);
    ASSERT_TRUE(shelltest::spinUntil([&] { return !clicks.empty(); }));
    EXPECT_EQ(clicks.front(), std::make_pair(640, 12));
    g_dbus_connection_signal_unsubscribe(bus.panel, subscription);
}

TEST(StatusNotifierItem, TellsWhenNoWatcherIsThereAndRegistersWhenOneComes) {
    PanelAndApp bus;
    TESTS_NEED(bus.running(), "dbus-daemon (Debian package dbus)");
    ASSERT_TRUE(bus.panel && bus.app);
    StatusNotifierItem item(bus.app);
    std::vector<bool> changes;
    item.watcherChanged = [&](bool present) { changes.push_back(present); };
    ASSERT_TRUE(shelltest::spinUntil([&] { return !changes.empty(); }));
    EXPECT_EQ(changes.front(), false);  // the owner falls back to the old tray
    EXPECT_FALSE(item.registered());
    auto watcher = std::make_unique<menutest::FakeWatcher>(bus.panel);
    ASSERT_TRUE(shelltest::spinUntil([&] { return item.registered(); }));
    EXPECT_EQ(changes.back(), true);
    watcher.reset();
    ASSERT_TRUE(shelltest::spinUntil([&] { return !item.watcherPresent(); }));
    EXPECT_EQ(changes.back(), false);
}

TEST(StatusNotifierItem, PixmapsAreStraightArgbInNetworkOrder) {
    platform::Image image(2, 1, 1);
    platform::Canvas canvas(image);
    canvas.fill(platform::Path::rect({0, 0, 1, 1}), platform::Color::rgb(0xFF8000, 0.5));
    const auto bytes = StatusNotifierItem::argbPixels(image);
    ASSERT_EQ(bytes.size(), 8u);
    EXPECT_NEAR(bytes[0], 128, 1);  // alpha first
    EXPECT_NEAR(bytes[1], 255, 2);  // red, no longer premultiplied
    EXPECT_NEAR(bytes[2], 128, 2);
    EXPECT_EQ(bytes[3], 0);
    EXPECT_EQ(bytes[4], 0);  // the clear pixel
}

// Indicator hosts (the ayatana indicators, xfce4's panel) read the time as
// the item's label with its guide, and hear of each change by one of the
// two names the change signal goes by.
TEST(StatusNotifierItem, TheLabelComesWithItsGuideUnderBothSignalNames) {
    PanelAndApp bus;
    TESTS_NEED(bus.running(), "dbus-daemon (Debian package dbus)");
    ASSERT_TRUE(bus.panel && bus.app);
    StatusNotifierItem item(bus.app);
    ASSERT_TRUE(item.exported());
    struct Heard {
        std::string signal, label, guide;
    };
    std::vector<Heard> heard;
    const unsigned subscription = g_dbus_connection_signal_subscribe(
        bus.panel, item.serviceName().c_str(), "org.kde.StatusNotifierItem", nullptr, StatusNotifierItem::objectPath,
        nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
        +[](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* signal, GVariant* parameters,
            gpointer out) {
            if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ss)"))) return;
            const gchar* label = nullptr;
            const gchar* guide = nullptr;
            g_variant_get(parameters, "(&s&s)", &label, &guide);
            static_cast<std::vector<Heard>*>(out)->push_back({signal, label, guide});
        },
        &heard, nullptr);
    // A call through the bus after the subscription: the match is in place.
    EXPECT_EQ(stringProperty(bus.panel, item.serviceName(), "Title"), "Tamboro");
    // With no watcher there is no panel to tell: the item stays quiet.
    item.setLabel("7m");
    EXPECT_EQ(stringProperty(bus.panel, item.serviceName(), "XAyatanaLabel"), "7m");
    // The item's signals come before its answer to a call made after them.
    ASSERT_TRUE(shelltest::busRoundTrip(bus.panel, item.serviceName().c_str()));
    EXPECT_TRUE(heard.empty());
    menutest::FakeWatcher watcher(bus.panel);
    ASSERT_TRUE(shelltest::spinUntil([&] { return item.registered(); }));
    struct Case {
        const char* label;
        const char* guide;
    };
    for (const Case c : {Case{"12m", "00m"}, Case{"4:37", "0:00"}, Case{"Paused", "Paused"}, Case{"", ""}}) {
        SCOPED_TRACE(c.label);
        heard.clear();
        item.setLabel(c.label);
        ASSERT_TRUE(shelltest::spinUntil([&] { return heard.size() >= 2; }));
        ASSERT_TRUE(shelltest::busRoundTrip(bus.panel, item.serviceName().c_str()));
        EXPECT_EQ(heard.size(), 2u);
        std::set<std::string> names;
        for (const Heard& h : heard) {
            names.insert(h.signal);
            EXPECT_EQ(h.label, c.label);
            EXPECT_EQ(h.guide, c.guide);
        }
        EXPECT_EQ(names, (std::set<std::string>{"XAyatanaNewLabel", "NewXAyatanaLabel"}));
        EXPECT_EQ(stringProperty(bus.panel, item.serviceName(), "XAyatanaLabel"), c.label);
        EXPECT_EQ(stringProperty(bus.panel, item.serviceName(), "XAyatanaLabelGuide"), c.guide);
        EXPECT_EQ(stringProperty(bus.panel, item.serviceName(), "Title"), "Tamboro") << "the label stands beside it";
    }
    g_dbus_connection_signal_unsubscribe(bus.panel, subscription);
}

namespace {

// The pixmaps a panel reads: side, side and the alpha of each pixel.
struct Pixmap {
    int width = 0, height = 0;
    std::vector<std::uint8_t> alpha;
};

std::vector<Pixmap> pixmapsOnTheBus(GDBusConnection* c, const std::string& service) {
    std::vector<Pixmap> out;
    GVariant* pixmaps = property(c, service, "IconPixmap");
    if (!pixmaps) return out;
    for (std::size_t i = 0; i < g_variant_n_children(pixmaps); ++i) {
        Pixmap p;
        GVariant* data = nullptr;
        g_variant_get_child(pixmaps, i, "(ii@ay)", &p.width, &p.height, &data);
        gsize size = 0;
        const auto* bytes = static_cast<const std::uint8_t*>(g_variant_get_fixed_array(data, &size, 1));
        if (std::size_t(p.width) * std::size_t(p.height) * 4 == size)
            for (gsize k = 0; k < size; k += 4) p.alpha.push_back(bytes[k]);
        g_variant_unref(data);
        out.push_back(std::move(p));
    }
    g_variant_unref(pixmaps);
    return out;
}

}  // namespace

// Some hosts (swaybar) keep only square pixmaps and draw a stand-in for
// anything else: every size a host asks for is there, square, with the
// mascot in the middle of it.
TEST(StatusNotifierItem, OffersSquarePixmapsAtTheSizesHostsAskForWithTheMascotCentred) {
    PanelAndApp bus;
    TESTS_NEED(bus.running(), "dbus-daemon (Debian package dbus)");
    ASSERT_TRUE(bus.panel && bus.app);
    StatusNotifierItem item(bus.app);
    ASSERT_TRUE(item.exported());
    MenuBarIcon::Cache icons;
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark panel" : "light panel");
        item.setIcon(icons.image(MenuBarIcon::Mood::awake(0), dark));
        const std::vector<Pixmap> pixmaps = pixmapsOnTheBus(bus.panel, item.serviceName());
        std::vector<int> sides;
        for (const Pixmap& p : pixmaps) {
            SCOPED_TRACE(p.width);
            sides.push_back(p.width);
            EXPECT_EQ(p.width, p.height) << "not square";
            ASSERT_EQ(p.alpha.size(), std::size_t(p.width) * std::size_t(p.height)) << "no pixels";
            // The glyph: a good share of the square is inked, and its
            // box sits in the middle, nearly as wide as the square.
            int minX = p.width, maxX = -1, minY = p.height, maxY = -1;
            std::size_t inked = 0;
            for (int y = 0; y < p.height; ++y)
                for (int x = 0; x < p.width; ++x)
                    if (p.alpha[std::size_t(y) * std::size_t(p.width) + std::size_t(x)] > 128) {
                        ++inked;
                        minX = std::min(minX, x), maxX = std::max(maxX, x);
                        minY = std::min(minY, y), maxY = std::max(maxY, y);
                    }
            EXPECT_GT(inked, std::size_t(p.width * p.height / 8)) << "the mascot does not show";
            EXPECT_LE(std::abs((minX + maxX) - (p.width - 1)), 2) << "not centred across";
            EXPECT_LE(std::abs((minY + maxY) - (p.height - 1)), 3) << "not centred down";
            EXPECT_GE((maxX - minX + 1) * 5, p.width * 4) << "the mascot does not fill the square's width";
        }
        EXPECT_EQ(sides,
                  std::vector<int>(StatusNotifierItem::pixmapSides.begin(), StatusNotifierItem::pixmapSides.end()));
        for (int side : {16, 22, 24, 32, 48})
            EXPECT_NE(std::find(sides.begin(), sides.end(), side), sides.end()) << side << " px is missing";
    }
}

// An installed copy also names its icon in the installed theme; one run
// from its build has none to name.
TEST(StatusNotifierItem, AnInstalledCopyNamesItsIconInTheInstalledTheme) {
    testsupport::TempFolder root;
    const auto share = root.path() / "usr" / "share";
    std::filesystem::create_directories(share / "tamboro");
    EXPECT_FALSE(StatusNotifierItem::installedIconTheme(share / "tamboro")) << "no icon installed yet";
    const auto icons = share / "icons" / "hicolor" / "16x16" / "status";
    std::filesystem::create_directories(icons);
    std::ofstream(icons / (std::string(StatusNotifierItem::themeIconName) + ".png")) << "png";
    EXPECT_EQ(StatusNotifierItem::installedIconTheme(share / "tamboro"), share / "icons");
    // A build's own resources folder is no installed copy.
    std::filesystem::create_directories(root.path() / "build" / "Resources");
    EXPECT_FALSE(StatusNotifierItem::installedIconTheme(root.path() / "build" / "Resources"));
    EXPECT_FALSE(StatusNotifierItem::installedIconTheme({}));

    PanelAndApp bus;
    TESTS_NEED(bus.running(), "dbus-daemon (Debian package dbus)");
    ASSERT_TRUE(bus.panel && bus.app);
    StatusNotifierItem item(bus.app);
    EXPECT_EQ(stringProperty(bus.panel, item.serviceName(), "IconName"), "");
    item.setThemeIcon(StatusNotifierItem::themeIconName, (share / "icons").string());
    EXPECT_EQ(stringProperty(bus.panel, item.serviceName(), "IconName"), "app.tamboro.Tamboro-tray");
    EXPECT_EQ(stringProperty(bus.panel, item.serviceName(), "IconThemePath"), (share / "icons").string());
}

// A watcher with no panel's host registered shows nothing: the item counts
// as shown only once a host comes. A watcher that does not say is believed.
TEST(StatusNotifierItem, CountsAsShownOnlyWhileTheWatcherHasAHost) {
    PanelAndApp bus;
    TESTS_NEED(bus.running(), "dbus-daemon (Debian package dbus)");
    ASSERT_TRUE(bus.panel && bus.app);
    StatusNotifierItem item(bus.app);
    std::vector<bool> shown;
    item.shownChanged = [&](bool value) { shown.push_back(value); };
    ASSERT_TRUE(shelltest::spinUntil([&] { return !item.watcherPresent() && item.exported(); }));
    EXPECT_FALSE(item.shown());
    {
        menutest::FakeWatcher watcher(bus.panel, false);
        ASSERT_TRUE(shelltest::spinUntil([&] { return item.registered(); }));
        // The answer about hosts comes after the registration's.
        ASSERT_TRUE(shelltest::spinUntil([&] { return watcher.hostAsks > 0; }));
        // The watcher's answer reached the item before the answer to a call
        // made after it.
        ASSERT_TRUE(shelltest::busRoundTrip(bus.app, "org.kde.StatusNotifierWatcher"));
        EXPECT_FALSE(item.shown()) << "a watcher without a host shows no item";
        watcher.hostCame();
        ASSERT_TRUE(shelltest::spinUntil([&] { return item.shown(); })) << "the host's coming was not heard";
        EXPECT_EQ(shown.back(), true);
    }
    ASSERT_TRUE(shelltest::spinUntil([&] { return !item.shown(); }));
    EXPECT_EQ(shown.back(), false);
    menutest::FakeWatcher silent(bus.panel);
    ASSERT_TRUE(shelltest::spinUntil([&] { return item.registered(); }));
    EXPECT_TRUE(shelltest::spinUntil([&] { return item.shown(); }));
}
