// The crew page and its share sheet under a real X server, driven by pointer
// events sent to the windows: a click on a past day tells its story, and the
// share sheet saves a tall 8-second video through the save dialog and hands
// its picture to the desktop portal's app chooser.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <gio/gunixfdlist.h>

#include "Support/BusStandInConnection.hpp"
#include "Support/Needs.hpp"
#include "GtkTesting.hpp"
#include "Platform/Shell/SystemClock.hpp"
#include "Platform/Host/ViewArea.hpp"
#include "Platform/Shell/SheetWindow.hpp"
#include "PlumiCore/Foundation/LocaleFormat.hpp"
#include "PlumiCore/Mascot/DayKey.hpp"
#include "PlumiCore/Mascot/PlumiBase.hpp"
#include "PlumiCore/Storage/Storage.hpp"
#include "Tamboro/Shell/AppDelegate.hpp"
#include "Tamboro/Shell/Windows/SettingsPageWindow.hpp"
#include "Tamboro/App/MainMenu.hpp"
#include "Tamboro/UI/Crew/CollageScene.hpp"
#include "Tamboro/UI/Crew/SharePresenter.hpp"
#include "Tamboro/UI/Crew/ShareSheet.hpp"

using namespace plumi;
using namespace shelltest;

namespace {

// The tests' clock, which the app in them reads too (Support/PinnedClock.hpp).
Time wallNow() { return platform::systemClock().now(); }

// A button press and release at `p` (area points), as the display sends them.
void click(platform::ViewArea& area, platform::Point p) {
    GdkWindow* window = gtk_widget_get_window(area.widget());
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
    for (GdkEventType type : {GDK_MOTION_NOTIFY, GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
        GdkEvent* event = gdk_event_new(type);
        if (type == GDK_MOTION_NOTIFY) {
            event->motion.window = GDK_WINDOW(g_object_ref(window));
            event->motion.x = p.x;
            event->motion.y = p.y;
            event->motion.time = GDK_CURRENT_TIME;
        } else {
            event->button.window = GDK_WINDOW(g_object_ref(window));
            event->button.x = p.x;
            event->button.y = p.y;
            event->button.button = 1;
            event->button.time = GDK_CURRENT_TIME;
        }
        gdk_event_set_device(event, pointer);
        gtk_main_do_event(event);
        gdk_event_free(event);
        spinFor(0.02);
    }
}

// Clicks the middle of the control with that id where the area last laid it out.
// A control that still moves in (the shelf's cells come in one by one) is
// clicked where it rests: a press and a release on a moving control may land
// on two places, as a user's would.
bool clickControl(platform::ViewArea& area, const std::string& id) {
    const auto frameOf = [&]() -> std::optional<platform::Rect> {
        if (!area.lastLayout()) return std::nullopt;
        const auto control = area.lastLayout()->control(id);
        return control ? std::optional<platform::Rect>(control->frame) : std::nullopt;
    };
    std::optional<platform::Rect> before;
    int still = 0;
    if (!spinUntil(
            [&] {
                const std::optional<platform::Rect> now = frameOf();
                still = now && now == before ? still + 1 : 0;
                before = now;
                spinFor(0.05);
                return still >= 3;
            },
            20))
        return false;
    click(area, {before->x + before->width / 2, before->y + before->height / 2});
    return true;
}

std::optional<std::string> textAt(const platform::ViewArea& area, const std::string& id) {
    if (!area.lastLayout()) return std::nullopt;
    auto node = area.lastLayout()->find(id);
    if (!node) return std::nullopt;
    for (const auto& t : area.lastLayout()->texts()) {
        if (node->frame.contains({t.frame.x + t.frame.width / 2, t.frame.y + t.frame.height / 2})) return t.text;
    }
    return std::nullopt;
}

GtkFileChooser* openSaveDialog() {
    GList* windows = gtk_window_list_toplevels();
    GtkFileChooser* found = nullptr;
    for (GList* w = windows; w; w = w->next) {
        if (GTK_IS_FILE_CHOOSER_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data)))
            found = GTK_FILE_CHOOSER(w->data);
    }
    g_list_free(windows);
    return found;
}

// Saves under `name` in `folder` the way a user does: once the dialog shows
// that folder, press Save. The chooser checks the name on its own time and
// can let a press go while it still changes folders (under load the dialog
// once stayed open); a user then presses Save again.
bool acceptSaveDialog(GtkFileChooser* dialog, const std::filesystem::path& folder, const char* name) {
    gtk_file_chooser_set_current_folder(dialog, folder.c_str());
    gtk_file_chooser_set_current_name(dialog, name);
    const auto showsFolder = [&] {
        gchar* current = gtk_file_chooser_get_current_folder(dialog);
        std::error_code error;
        const bool shows = current && std::filesystem::equivalent(current, folder, error);
        g_free(current);
        return shows;
    };
    if (!spinUntil(showsFolder, 30)) return false;
    spinFor(0.2);
    for (int press = 0; press < 5 && openSaveDialog() == dialog; ++press) {
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
        spinUntil([&] { return openSaveDialog() != dialog; }, 10);
    }
    return openSaveDialog() != dialog;
}

// A dialog a failed case left open holds the pointer for itself, and the
// cases after it could click nothing: it goes with the case.
struct SaveDialogClosedAtEnd {
    SaveDialogClosedAtEnd() = default;
    SaveDialogClosedAtEnd(const SaveDialogClosedAtEnd&) = delete;
    SaveDialogClosedAtEnd& operator=(const SaveDialogClosedAtEnd&) = delete;
    ~SaveDialogClosedAtEnd() {
        while (GtkFileChooser* dialog = openSaveDialog()) gtk_widget_destroy(GTK_WIDGET(dialog));
    }
};

std::string run(std::vector<std::string> argv) {
    argv[0] = findProgram(argv[0]).value_or(argv[0]);
    Child child(argv, environmentWith({}));
    child.wait(60);
    return child.out();
}

}  // namespace

TEST(CrewOnXvfb, APastDayTellsItsStoryAndTheSheetSavesATallVideo) {
    SHELL_NEEDS_GTK();
    if (!findProgram("ffmpeg") || !findProgram("ffprobe")) TESTS_MISSING("ffmpeg (Debian package ffmpeg)");
    TemporaryFolder folder;
    TemporaryFolder saved;
    const Calendar calendar = Calendar::current();
    const Time now = wallNow();
    // A Plumi on each of the last 21 days.
    std::vector<std::string> keys;
    {
        PlumiLife life = PlumiLife::fresh();
        life.welcomed = true;
        for (int i = 21; i >= 1; --i) {
            const Time day = calendar.addingDays(now, -i).value_or(now);
            const std::string key = DayKey::string(day, calendar);
            life.days.emplace(key, PlumiDay(key, dailyBases()[static_cast<std::size_t>(i) % dailyBases().size()],
                                            PlumiTraits::seeded(key), i % 7, 0, PlumiDay::currentSpriteVersion));
        }
        Storage(folder.path()).save(life);
    }
    platform::AppPresence presence;
    AppModel::Services services;
    services.scheduler = std::make_shared<ManualScheduler>();
    AppDelegate delegate(
        presence,
        AppDelegate::Setup{{"Tamboro"}, folder.path(), std::move(services), {}, [] {}, {}, platform::systemClock()});
    MainMenu menu([&](AppWindowKind kind) { delegate.open(kind); }, [&] { return delegate.onBreak(); }, [] {});
    delegate.installMenu(menu.build());
    delegate.launch();
    const SaveDialogClosedAtEnd closeDialog;

    // The crew of a whole past week; the latest day of it is chosen first.
    const Time weekAgo = calendar.addingDays(now, -10).value_or(now);
    delegate.openCollage(Recap::Period::week, weekAgo);
    platform::ViewArea* area = delegate.area(AppWindowKind::settings);
    ASSERT_NE(area, nullptr);
    const Recap week = Recap::containing(weekAgo, Recap::Period::week, delegate.model()->life(), {}, calendar);
    const auto present = week.presentPlumis();
    ASSERT_GE(present.size(), 2u);
    const PlumiDay& first = present.front();
    const std::string firstDate = LocaleFormat::skeleton(DayKey::date(first.day, calendar).value_or(now), calendar,
                                                         "EEEEMMMd");
    ASSERT_TRUE(spinUntil([&] { return textAt(*area, "story.date").has_value(); }, 30));
    EXPECT_NE(textAt(*area, "story.date"), firstDate) << "the latest day comes first";

    ASSERT_TRUE(clickControl(*area, CollageScene::cellId(first.day)));
    EXPECT_TRUE(spinUntil([&] { return textAt(*area, "story.date") == firstDate; }, 10))
        << "the story shows " << textAt(*area, "story.date").value_or("nothing");

    // Share…, then video and tall, then Save… into a folder of our own.
    ASSERT_TRUE(clickControl(*area, "crew.share"));
    ASSERT_TRUE(spinUntil(
        [&] {
            return delegate.windowAs<SettingsPageWindow>().sharePresenter() &&
                   delegate.windowAs<SettingsPageWindow>().sharePresenter()->window();
        },
        10));
    platform::ViewArea& sheetArea = delegate.windowAs<SettingsPageWindow>().sharePresenter()->window()->area();
    ShareSheet* sheet = delegate.windowAs<SettingsPageWindow>().sharePresenter()->sheet();
    ASSERT_TRUE(clickControl(sheetArea, "share.format.1"));
    ASSERT_TRUE(clickControl(sheetArea, "share.shape.1"));
    EXPECT_EQ(sheet->format(), ShareFormat::video);
    EXPECT_EQ(sheet->shape(), ShareShape::tall);
    ASSERT_TRUE(clickControl(sheetArea, "share.save"));
    // The window keeps drawing while the video is made.
    const auto drawn = sheetArea.drawCount();
    EXPECT_TRUE(spinUntil([&] { return sheetArea.drawCount() > drawn + 3; }, 30));
    GtkFileChooser* dialog = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (dialog = openSaveDialog()) != nullptr; }, 600)) << "no save dialog";
    EXPECT_FALSE(sheet->making());
    char* suggested = gtk_file_chooser_get_current_name(dialog);
    EXPECT_STREQ(suggested, "My week with Plumi.mp4");
    g_free(suggested);
    ASSERT_TRUE(acceptSaveDialog(dialog, saved.path(), "crew.mp4")) << "the save dialog stayed";
    const std::filesystem::path file = saved.path() / "crew.mp4";
    ASSERT_TRUE(spinUntil([&] { return sheet->said() == std::optional<std::string>("Saved"); }, 30));
    ASSERT_TRUE(std::filesystem::exists(file));

    const std::string probe = run({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                                   "stream=codec_name,width,height:format=duration", "-of", "default=nw=1",
                                   file.string()});
    EXPECT_NE(probe.find("codec_name=h264"), std::string::npos) << probe;
    EXPECT_NE(probe.find("width=1080"), std::string::npos) << probe;
    EXPECT_NE(probe.find("height=1920"), std::string::npos) << probe;
    const auto at = probe.find("duration=");
    ASSERT_NE(at, std::string::npos) << probe;
    EXPECT_NEAR(std::stod(probe.substr(at + 9)), 8.0, 0.05) << probe;

    delegate.windowAs<SettingsPageWindow>().sharePresenter()->close();
    delegate.window(AppWindowKind::settings)->close();
}

namespace {

// A stand-in for the desktop portal's app chooser: it owns the portal's name
// on the test's bus and keeps what each OpenFile call handed it. One that
// does not answer takes each call and says nothing, as a stopped portal.
class StandInPortal {
public:
    struct Call {
        std::string parent;
        std::string content;  // read from the descriptor it was handed
        bool ask = false;
    };

    explicit StandInPortal(bool answers = true) : answers_(answers) {
        connection_ = testsupport::connectToBus(Session::shared().busAddress());
        if (!connection_) return;
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(
            "<node><interface name='org.freedesktop.portal.OpenURI'><method name='OpenFile'>"
            "<arg type='s' direction='in'/><arg type='h' direction='in'/><arg type='a{sv}' direction='in'/>"
            "<arg type='o' direction='out'/></method></interface></node>",
            nullptr);
        static const GDBusInterfaceVTable vtable{&StandInPortal::answer, nullptr, nullptr, {}};
        object_ = g_dbus_connection_register_object(connection_, "/org/freedesktop/portal/desktop", node->interfaces[0],
                                                    &vtable, this, nullptr, nullptr);
        g_dbus_node_info_unref(node);
        // The portal's well-known name, asked for directly: no queue, no replacing.
        owned_ = testsupport::ownName(connection_, "org.freedesktop.portal.Desktop");
    }
    ~StandInPortal() {
        if (!connection_) return;
        for (GDBusMethodInvocation* held : held_)
            g_dbus_method_invocation_return_dbus_error(held, "org.freedesktop.DBus.Error.Failed", "gone");
        if (object_) g_dbus_connection_unregister_object(connection_, object_);
        g_dbus_connection_close_sync(connection_, nullptr, nullptr);
        g_object_unref(connection_);
    }
    StandInPortal(const StandInPortal&) = delete;
    StandInPortal& operator=(const StandInPortal&) = delete;

    bool ready() const { return owned_ && object_ != 0; }
    const std::vector<Call>& calls() const { return calls_; }

private:
    static void answer(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                       GDBusMethodInvocation* invocation, gpointer data) {
        auto* self = static_cast<StandInPortal*>(data);
        const gchar* parent = nullptr;
        gint32 handle = -1;
        GVariant* options = nullptr;
        g_variant_get(parameters, "(&sh@a{sv})", &parent, &handle, &options);
        Call call{.parent = parent};
        gboolean ask = FALSE;
        if (g_variant_lookup(options, "ask", "b", &ask)) call.ask = ask;
        g_variant_unref(options);
        GUnixFDList* fds = g_dbus_message_get_unix_fd_list(g_dbus_method_invocation_get_message(invocation));
        const int fd = fds ? g_unix_fd_list_get(fds, handle, nullptr) : -1;
        if (fd >= 0) {
            char buffer[65536];
            ssize_t n = 0;
            while ((n = ::read(fd, buffer, sizeof buffer)) > 0) call.content.append(buffer, static_cast<size_t>(n));
            ::close(fd);
        }
        self->calls_.push_back(std::move(call));
        if (!self->answers_) {
            self->held_.push_back(invocation);
            return;
        }
        g_dbus_method_invocation_return_value(invocation,
                                              g_variant_new("(o)", "/org/freedesktop/portal/desktop/request/1_1/t"));
    }

    bool answers_ = true;
    GDBusConnection* connection_ = nullptr;
    guint object_ = 0;
    bool owned_ = false;
    std::vector<Call> calls_;
    std::vector<GDBusMethodInvocation*> held_;
};

// Names the bus could start on demand.
std::vector<std::string> activatableNames() {
    std::vector<std::string> names;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus) return names;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ListActivatableNames", nullptr,
        G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    if (reply) {
        GVariantIter* iter = nullptr;
        const gchar* name = nullptr;
        g_variant_get(reply, "(as)", &iter);
        while (g_variant_iter_loop(iter, "&s", &name)) names.emplace_back(name);
        g_variant_iter_free(iter);
        g_variant_unref(reply);
    }
    g_object_unref(bus);
    return names;
}

// The app with a few past days, its crew page of a past week open, and
// Share… clicked on the share sheet: the menu under it, and its first item.
struct ShareMenu {
    TemporaryFolder folder;
    platform::AppPresence presence;
    std::unique_ptr<AppDelegate> delegate;
    ShareSheet* sheet = nullptr;
    platform::ViewArea* sheetArea = nullptr;
    GtkMenuShell* menu = nullptr;
    GtkWidget* openWith = nullptr;

    // Whether it got that far; each step says what failed.
    ::testing::AssertionResult open() {
        const Calendar calendar = Calendar::current();
        const Time now = wallNow();
        {
            PlumiLife life = PlumiLife::fresh();
            life.welcomed = true;
            for (int i = 12; i >= 8; --i) {
                const Time day = calendar.addingDays(now, -i).value_or(now);
                const std::string key = DayKey::string(day, calendar);
                life.days.emplace(key, PlumiDay(key, dailyBases()[static_cast<std::size_t>(i) % dailyBases().size()],
                                                PlumiTraits::seeded(key), 3, 0, PlumiDay::currentSpriteVersion));
            }
            Storage(folder.path()).save(life);
        }
        AppModel::Services services;
        services.scheduler = std::make_shared<ManualScheduler>();
        delegate = std::make_unique<AppDelegate>(
            presence, AppDelegate::Setup{
                          {"Tamboro"}, folder.path(), std::move(services), {}, [] {}, {}, platform::systemClock()});
        delegate->launch();
        delegate->openCollage(Recap::Period::week, calendar.addingDays(now, -10).value_or(now));
        platform::ViewArea* area = delegate->area(AppWindowKind::settings);
        if (!area) return ::testing::AssertionFailure() << "no crew page";
        if (!clickControl(*area, "crew.share")) return ::testing::AssertionFailure() << "no Share button";
        if (!spinUntil(
                [&] {
                    return delegate->windowAs<SettingsPageWindow>().sharePresenter() &&
                           delegate->windowAs<SettingsPageWindow>().sharePresenter()->window();
                },
                10))
            return ::testing::AssertionFailure() << "no share sheet";
        sheetArea = &delegate->windowAs<SettingsPageWindow>().sharePresenter()->window()->area();
        sheet = delegate->windowAs<SettingsPageWindow>().sharePresenter()->sheet();
        if (!clickControl(*sheetArea, ShareSheet::shareButtonId))
            return ::testing::AssertionFailure() << "no Share… button";
        const bool shown = spinUntil(
            [&] {
                GList* menus = gtk_menu_get_for_attach_widget(sheetArea->widget());
                for (GList* m = menus; m; m = m->next)
                    if (gtk_widget_get_visible(GTK_WIDGET(m->data))) menu = GTK_MENU_SHELL(m->data);
                return menu != nullptr;
            },
            20);
        if (!shown) return ::testing::AssertionFailure() << "no menu under Share…";
        GList* items = gtk_container_get_children(GTK_CONTAINER(menu));
        if (!items) return ::testing::AssertionFailure() << "an empty menu";
        openWith = GTK_WIDGET(items->data);
        g_list_free(items);
        return ::testing::AssertionSuccess();
    }
    ~ShareMenu() {
        if (delegate && delegate->windowAs<SettingsPageWindow>().sharePresenter())
            delegate->windowAs<SettingsPageWindow>().sharePresenter()->close();
    }
};

}  // namespace

// Share… then "Open With Another App…" on a desktop without the portal that
// holds the app chooser: the sheet's own line says why nothing opened. The
// test's bus starts none of the machine's services, so an installed portal
// stays out of it.
TEST(CrewOnXvfb, OpenWithAnotherAppSaysWhyWhenTheDesktopHasNoChooser) {
    SHELL_NEEDS_GTK();
    SHELL_NEEDS_BUS();
    const auto activatable = activatableNames();
    ASSERT_EQ(std::count(activatable.begin(), activatable.end(), "org.freedesktop.portal.Desktop"), 0)
        << "the test's bus could start the machine's portal";
    ShareMenu share;
    ASSERT_TRUE(share.open());
    ShareSheet* sheet = share.sheet;
    platform::ViewArea& sheetArea = *share.sheetArea;
    EXPECT_STREQ(gtk_menu_item_get_label(GTK_MENU_ITEM(share.openWith)), "Open With Another App\u2026");
    EXPECT_FALSE(sheet->said());
    gtk_menu_shell_activate_item(share.menu, share.openWith, TRUE);

    EXPECT_TRUE(spinUntil([&] { return sheet->said().has_value(); }, 10));
    EXPECT_EQ(sheet->said().value_or(""), SharePresenter::noChooserWords);
    // The words fit the button row beside the buttons.
    ASSERT_TRUE(spinUntil([&] { return sheetArea.lastLayout() && sheetArea.lastLayout()->find("share.said"); }, 5));
    const platform::Rect said = sheetArea.lastLayout()->find("share.said")->frame;
    const platform::Rect shareButton = sheetArea.lastLayout()->control(ShareSheet::shareButtonId)->frame;
    EXPECT_GE(said.x, 0);
    EXPECT_LE(said.maxX(), std::min(shareButton.x, ShareSheet::width));
}

// With the portal there, "Open With Another App…" hands it the sheet's
// picture, asks for the chooser over the sheet's window, and the sheet says
// nothing of a missing chooser.
TEST(CrewOnXvfb, OpenWithAnotherAppHandsThePictureToThePortalsChooser) {
    SHELL_NEEDS_GTK();
    SHELL_NEEDS_BUS();
    StandInPortal portal;
    ASSERT_TRUE(portal.ready());
    ShareMenu share;
    ASSERT_TRUE(share.open());
    gtk_menu_shell_activate_item(share.menu, share.openWith, TRUE);

    ASSERT_TRUE(spinUntil([&] { return !portal.calls().empty(); }, 20)) << "the portal was not asked";
    const StandInPortal::Call& call = portal.calls().front();
    EXPECT_TRUE(call.ask) << "the chooser, not the default app";
    EXPECT_EQ(call.parent.rfind("x11:", 0), 0u) << call.parent;
    EXPECT_GT(call.content.size(), 1000u);
    EXPECT_EQ(call.content.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << "the picture, whole";
    // The portal's answer came back (it came before the answer to a call
    // made after it): no words of a missing chooser follow.
    GDBusConnection* appBus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    ASSERT_NE(appBus, nullptr);
    EXPECT_TRUE(busRoundTrip(appBus, "org.freedesktop.portal.Desktop"));
    g_object_unref(appBus);
    EXPECT_EQ(portal.calls().size(), 1u);
    EXPECT_FALSE(share.sheet->said()) << share.sheet->said().value_or("");
}

// A portal that takes the call and never answers (a stopped process holds
// its name): the sheet says no chooser opened after a moment, not after
// GDBus's 25 seconds.
TEST(CrewOnXvfb, OpenWithAnotherAppGivesUpOnAPortalThatNeverAnswers) {
    SHELL_NEEDS_GTK();
    SHELL_NEEDS_BUS();
    StandInPortal portal(false);
    ASSERT_TRUE(portal.ready());
    ShareMenu share;
    ASSERT_TRUE(share.open());
    gtk_menu_shell_activate_item(share.menu, share.openWith, TRUE);
    ASSERT_TRUE(spinUntil([&] { return !portal.calls().empty(); }, 20)) << "the portal was not asked";
    const auto asked = std::chrono::steady_clock::now();

    EXPECT_TRUE(spinUntil([&] { return share.sheet->said().has_value(); }, 15))
        << "the sheet still waits on the portal after "
        << std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count() << " s";
    EXPECT_EQ(share.sheet->said().value_or(""), SharePresenter::noChooserWords);
    EXPECT_EQ(portal.calls().size(), 1u);
}
