// The app's page windows (welcome, settings, legal) as the delegate makes
// them, driven by real key events through GTK's dispatch on the private
// display: the window's menu shortcuts, the legal page's switcher, its
// title and its whole-page selection; and the look they take from the
// desktop, header bar and page alike. Skipped when Xvfb is not installed.

#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "../Shell/GtkTesting.hpp"
#include "Support/PortalStandIn.hpp"
#include "Platform/Shell/SystemClock.hpp"
#include "Platform/Shell/Appearance.hpp"
#include "Platform/SystemLook/SystemLook.hpp"
#include "PlumiCore/Foundation/Scheduler.hpp"
#include "Tamboro/App/MainMenu.hpp"
#include "Tamboro/Shell/AppDelegate.hpp"
#include "Tamboro/Shell/Windows/LegalPageWindow.hpp"
#include "Tamboro/UI/Legal/LegalView.hpp"
#include "ViewKit/KeyPresses.hpp"

using namespace plumi;
using namespace shelltest;
using Legal::Page;

namespace {

// A delegate as the entry makes it, on its own folder, with the app's menu.
struct App {
    TemporaryFolder folder;
    platform::AppPresence presence;
    std::unique_ptr<AppDelegate> delegate;
    std::unique_ptr<MainMenu> menu;

    explicit App(bool welcomed, const char* settings = nullptr) {
        if (welcomed) std::ofstream(folder.path() / "plumi.json") << R"({"days":{},"name":"Plumi","welcomed":true})";
        if (settings) std::ofstream(folder.path() / "settings.json") << settings;
        AppModel::Services services;
        services.scheduler = std::make_shared<ManualScheduler>();
        delegate = std::make_unique<AppDelegate>(
            presence,
            AppDelegate::Setup{
                {"Tamboro"}, folder.path(), std::move(services), AppPresenters{}, [] {}, {}, platform::systemClock()});
        menu = std::make_unique<MainMenu>([this](AppWindowKind kind) { delegate->open(kind); },
                                          [this] { return delegate->onBreak(); }, [] {});
        delegate->installMenu(menu->build());
        delegate->launch();
    }
};

void pressIn(platform::AppWindow* window, guint keyval, guint state = 0) {
    testsupport::pressKey(GTK_WIDGET(window->window()), keyval, state);
    spinUntil([] { return false; }, 0.05);  // the frame the key asked for
}

// The mean lightness (0 black, 1 white) of a strip of the window as the X
// server shows it; negative when it cannot be read.
double lightness(GtkWidget* window, GdkRectangle strip) {
    GdkPixbuf* pixels = gdk_pixbuf_get_from_window(gtk_widget_get_window(window), strip.x, strip.y, strip.width,
                                                   strip.height);
    if (!pixels) return -1;
    const int channels = gdk_pixbuf_get_n_channels(pixels), stride = gdk_pixbuf_get_rowstride(pixels);
    const guchar* data = gdk_pixbuf_get_pixels(pixels);
    double sum = 0;
    for (int y = 0; y < strip.height; ++y) {
        for (int x = 0; x < strip.width; ++x) {
            const guchar* p = data + y * stride + x * channels;
            sum += (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255;
        }
    }
    g_object_unref(pixels);
    return sum / (strip.width * strip.height);
}

// The lightness of the legal window's header bar and of its page, as the X
// server shows them: strips where nothing is drawn over the ground, left of
// the header's title and the page's bottom left margin.
struct ShownLook {
    double bar = -1;
    double page = -1;
};

ShownLook shownLook(App& app) {
    platform::AppWindow* window = app.delegate->window(AppWindowKind::legal);
    platform::ViewArea* area = app.delegate->area(AppWindowKind::legal);
    GtkWidget* top = GTK_WIDGET(window->window());
    GtkAllocation bar, page;
    gtk_widget_get_allocation(gtk_window_get_titlebar(window->window()), &bar);
    gtk_widget_translate_coordinates(area->widget(), top, 0, 0, &page.x, &page.y);
    page.width = gtk_widget_get_allocated_width(area->widget());
    page.height = gtk_widget_get_allocated_height(area->widget());
    return {.bar = lightness(top, {bar.x + bar.width / 8, bar.y + bar.height / 2 - 2, 24, 4}),
            .page = lightness(top, {page.x + 8, page.y + page.height - 20, 24, 8})};
}

std::ostream& operator<<(std::ostream& out, const ShownLook& look) {
    return out << "header bar " << look.bar << ", page " << look.page;
}

// Waits until header bar and page both show the look (a few seconds at most).
bool showsLook(App& app, bool dark) {
    return spinUntil(
        [&] {
            const ShownLook look = shownLook(app);
            const auto is = [&](double l) { return dark ? l >= 0 && l < 0.4 : l > 0.6; };
            return is(look.bar) && is(look.page);
        },
        5);
}

std::string copiedText() {
    gchar* text = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
    std::string out = text ? text : "";
    g_free(text);
    return out;
}

}  // namespace

// Every row of the delegate's window table opens the way the menus open it
// and closes by Ctrl+W.
TEST(PageWindowKeys, ControlWClosesEachPageWindow) {
    SHELL_NEEDS_GTK();
    for (int k = 0; k < static_cast<int>(AppWindowKind::count); ++k) {
        const auto kind = static_cast<AppWindowKind>(k);
        SCOPED_TRACE(k);
        // The welcome opens at the launch while the user is not welcomed.
        App app(kind != AppWindowKind::welcome);
        app.delegate->open(kind);
        platform::AppWindow* window = app.delegate->window(kind);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(
            spinUntil([&] { return gtk_widget_get_realized(GTK_WIDGET(window->window())) && window->shown(); }));
        int closings = 0;
        auto closed = window->willClose;
        window->willClose = [&closings, closed] {
            ++closings;
            if (closed) closed();
        };
        // A plain w is only a letter.
        pressIn(window, GDK_KEY_w);
        EXPECT_TRUE(window->shown());
        pressIn(window, GDK_KEY_w, GDK_CONTROL_MASK);
        EXPECT_TRUE(spinUntil([&] { return !window->shown(); }));
        EXPECT_EQ(closings, 1);
        EXPECT_EQ(app.presence.policy(), platform::ActivationPolicy::accessory) << "no window of the app is left";
    }
}

TEST(PageWindowKeys, TheLegalTitleFollowsTheTabAndControlASelectsThePage) {
    SHELL_NEEDS_GTK();
    App app(true);
    app.delegate->windowAs<LegalPageWindow>().show(Page::license);
    platform::AppWindow* window = app.delegate->window(AppWindowKind::legal);
    ASSERT_NE(window, nullptr);
    platform::ViewArea* area = app.delegate->area(AppWindowKind::legal);
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(spinUntil([&] { return area->lastLayout() != nullptr; }));
    const auto title = [&] { return std::string(gtk_window_get_title(window->window())); };
    const auto headerTitle = [&] {
        GtkWidget* bar = gtk_window_get_titlebar(window->window());
        const char* text = bar ? gtk_header_bar_get_title(GTK_HEADER_BAR(bar)) : nullptr;
        return std::string(text ? text : "");
    };
    EXPECT_EQ(title(), "Tamboro \u00B7 License agreement");

    // Tab reaches the switcher; the arrows choose the other page, and the
    // window's title, its header bar's too, follows.
    pressIn(window, GDK_KEY_Tab);
    ASSERT_EQ(area->interaction().focused.rfind("legal.page", 0), 0u) << area->interaction().focused;
    pressIn(window, GDK_KEY_Right);
    EXPECT_TRUE(spinUntil([&] { return title() == "Tamboro \u00B7 Privacy"; })) << title();
    EXPECT_EQ(headerTitle(), "Tamboro \u00B7 Privacy");
    pressIn(window, GDK_KEY_Left);
    EXPECT_TRUE(spinUntil([&] { return title() == "Tamboro \u00B7 License agreement"; })) << title();
    EXPECT_EQ(headerTitle(), "Tamboro \u00B7 License agreement");

    // Control-A selects the whole page (the switcher keeps the focus, so it
    // comes through the window's Edit menu), and Control-C copies it all.
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), "before", -1);
    pressIn(window, GDK_KEY_a, GDK_CONTROL_MASK);
    pressIn(window, GDK_KEY_c, GDK_CONTROL_MASK);
    const Legal::Document doc = Legal::document(Page::license);
    ASSERT_TRUE(spinUntil([&] { return copiedText() != "before"; })) << "nothing copied";
    const std::string copied = copiedText();
    EXPECT_EQ(copied.rfind(doc.title + "\n", 0), 0u) << copied.substr(0, 80);
    const std::string last = LegalView::linked(doc.parts.back().blocks.back().text).plain();
    ASSERT_GE(copied.size(), last.size());
    EXPECT_EQ(copied.substr(copied.size() - last.size()), last);
    EXPECT_NE(copied.find("\n" + *doc.parts[1].heading + "\n"), std::string::npos) << "a heading on its own line";
    window->close();
}

TEST(PageWindowKeys, F10OpensTheWindowsPrimaryMenu) {
    SHELL_NEEDS_GTK();
    App app(true);
    app.delegate->windowAs<LegalPageWindow>().show(Page::privacy);
    platform::AppWindow* window = app.delegate->window(AppWindowKind::legal);
    ASSERT_NE(window, nullptr);
    platform::ViewArea* area = app.delegate->area(AppWindowKind::legal);
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(spinUntil([&] { return area->lastLayout() != nullptr; }));
    GtkWidget* bar = gtk_window_get_titlebar(window->window());
    ASSERT_NE(bar, nullptr);
    GtkWidget* button = nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(bar));
    for (GList* l = children; l != nullptr; l = l->next)
        if (GTK_IS_MENU_BUTTON(l->data)) button = GTK_WIDGET(l->data);
    g_list_free(children);
    ASSERT_NE(button, nullptr) << "no menu button in the header bar";
    // F10 opens the menu while the page has the keys, with its first item
    // selected; it closes again.
    pressIn(window, GDK_KEY_Tab);
    GtkMenu* menu = gtk_menu_button_get_popup(GTK_MENU_BUTTON(button));
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(gtk_widget_get_visible(GTK_WIDGET(menu)));
    pressIn(window, GDK_KEY_F10);
    EXPECT_TRUE(spinUntil([&] { return gtk_widget_get_visible(GTK_WIDGET(menu)); })) << "F10 did not open the menu";
    EXPECT_NE(gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(menu)), nullptr) << "no item takes the keyboard";
    gtk_menu_shell_cancel(GTK_MENU_SHELL(menu));
    EXPECT_TRUE(spinUntil([&] { return !gtk_widget_get_visible(GTK_WIDGET(menu)); }));
    window->close();
}

TEST(PageWindowKeys, TheLegalPageScrollsByTheKeysAsATextViewDoesAndReadsAsOneTextWithHeadings) {
    SHELL_NEEDS_GTK();
    App app(true);
    app.delegate->windowAs<LegalPageWindow>().show(Page::privacy);
    platform::AppWindow* window = app.delegate->window(AppWindowKind::legal);
    ASSERT_NE(window, nullptr);
    platform::ViewArea* area = app.delegate->area(AppWindowKind::legal);
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(spinUntil([&] { return area->lastLayout() != nullptr; }));
    // How far the page is scrolled, read off where its title stands.
    const auto titleY = [&] { return area->lastLayout()->find("legal.text.0")->visualFrame.y; };
    const double top = titleY();
    const auto offset = [&] {
        spinUntil([] { return false; }, 0.05);
        return top - titleY();
    };
    const double line = LegalView::lineStep, page = LegalView::pageStep();
    // With the page switcher focused too: the arrows scroll, not switch.
    for (bool switcherFocused : {false, true}) {
        SCOPED_TRACE(switcherFocused);
        if (switcherFocused) {
            pressIn(window, GDK_KEY_Tab);
            ASSERT_EQ(area->interaction().focused.rfind("legal.page", 0), 0u);
        }
        pressIn(window, GDK_KEY_Down);
        EXPECT_DOUBLE_EQ(offset(), line);
        pressIn(window, GDK_KEY_Up);
        EXPECT_DOUBLE_EQ(offset(), 0);
        pressIn(window, GDK_KEY_Page_Down);
        EXPECT_DOUBLE_EQ(offset(), page);
        pressIn(window, GDK_KEY_Page_Up);
        EXPECT_DOUBLE_EQ(offset(), 0);
        pressIn(window, GDK_KEY_End);
        const double end = offset();
        EXPECT_GT(end, page) << "the page is shorter than the test thinks";
        pressIn(window, GDK_KEY_Down);
        EXPECT_DOUBLE_EQ(offset(), end) << "scrolled past the end";
        pressIn(window, GDK_KEY_Home);
        EXPECT_DOUBLE_EQ(offset(), 0);
        pressIn(window, GDK_KEY_End, GDK_CONTROL_MASK);
        EXPECT_DOUBLE_EQ(offset(), end);
        pressIn(window, GDK_KEY_Home, GDK_CONTROL_MASK);
        EXPECT_DOUBLE_EQ(offset(), 0);
    }
    EXPECT_STREQ(gtk_window_get_title(window->window()), "Tamboro \u00B7 Privacy") << "an arrow switched the page";
    // Space pages down and Shift-Space up where no control takes it.
    area->focus({});
    pressIn(window, GDK_KEY_space);
    EXPECT_DOUBLE_EQ(offset(), page);
    pressIn(window, GDK_KEY_space, GDK_SHIFT_MASK);
    EXPECT_DOUBLE_EQ(offset(), 0);

    // Tab goes to controls only, never to the page's texts.
    for (const std::string& id : area->lastLayout()->focusableControls())
        EXPECT_NE(id.rfind("legal.text.", 0), 0u) << id << " takes the focus";
    // The title and the parts' headings read as headings with their level;
    // the bullets are not read.
    const Legal::Document doc = Legal::document(Page::privacy);
    std::vector<std::pair<std::string, int>> headings;
    std::vector<std::string> documents;
    for (const platform::AccessibleElement& e : area->lastLayout()->accessibleElements()) {
        if (e.info.role == platform::AccessibleRole::heading) headings.emplace_back(e.info.label, e.info.headingLevel);
        if (e.info.role == platform::AccessibleRole::document) documents.push_back(e.info.value);
        EXPECT_NE(e.info.role, platform::AccessibleRole::text) << "\"" << e.info.label << "\" reads on its own";
        EXPECT_NE(e.info.label, "\u2022") << "a bullet is read";
    }
    // The page's text is one object, a line for each paragraph, heading and
    // item, without the bullets; the links' and bold runs' markup gone.
    ASSERT_EQ(documents.size(), 1u);
    const std::string& text = documents.front();
    EXPECT_EQ(text.rfind(doc.title + "\nUpdated ", 0), 0u);
    EXPECT_NE(text.find("\n" + Legal::plain(doc.summary) + "\n"), std::string::npos);
    for (const Legal::Part& part : doc.parts) {
        if (part.heading) {
            EXPECT_NE(text.find("\n" + *part.heading + "\n"), std::string::npos) << *part.heading;
        }
        for (const Legal::Block& block : part.blocks) {
            for (const std::string& item : block.items)
                EXPECT_NE(text.find("\n" + Legal::plain(item)), std::string::npos) << item;
            if (!block.text.empty()) {
                EXPECT_NE(text.find(Legal::plain(block.text)), std::string::npos) << block.text;
            }
        }
    }
    EXPECT_EQ(text.find("\u2022"), std::string::npos);
    EXPECT_EQ(text.find("**"), std::string::npos);
    std::vector<std::pair<std::string, int>> expected{{doc.title, 1}};
    for (const Legal::Part& part : doc.parts)
        if (part.heading) expected.emplace_back(*part.heading, 2);
    // Those the page lays out, at least the title and the first part's.
    ASSERT_GE(headings.size(), 2u);
    for (const auto& heading : headings)
        EXPECT_NE(std::find(expected.begin(), expected.end(), heading), expected.end())
            << heading.first << " at level " << heading.second;
    EXPECT_EQ(headings.front(), expected.front());
    window->close();
}

// Each way a desktop says it prefers dark, on its own, gives a dark header
// bar over a dark page; saying nothing gives both light.
TEST(PageWindowKeys, EachDarkPreferenceDarkensTheHeaderBarAndThePageAlike) {
    SHELL_NEEDS_GTK();
    ASSERT_TRUE(Session::shared().hasBus());
    struct Case {
        const char* name;
        const char* gtkTheme;                 // GTK_THEME, or none
        std::optional<std::uint32_t> portal;  // the portal's colour scheme, or no portal
        const char* gnomeScheme;              // GNOME's color-scheme key, or left alone
        bool dark;
    };
    const Case cases[] = {
        {"nothing said", nullptr, std::nullopt, nullptr, false},
        {"GTK_THEME=Adwaita:dark", "Adwaita:dark", std::nullopt, nullptr, true},
        {"the portal prefers dark", nullptr, 1u, nullptr, true},
        {"GNOME's key prefers dark", nullptr, std::nullopt, "prefer-dark", true},
    };
    GSettings* interface = g_settings_new("org.gnome.desktop.interface");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.gtkTheme) ::setenv("GTK_THEME", c.gtkTheme, 1);
        else ::unsetenv("GTK_THEME");
        if (c.gnomeScheme) g_settings_set_string(interface, "color-scheme", c.gnomeScheme);
        else g_settings_reset(interface, "color-scheme");
        std::optional<testsupport::PortalStandIn> portal;
        if (c.portal) {
            portal.emplace(Session::shared().busAddress(), *c.portal);
            ASSERT_TRUE(portal->ready()) << "the stand-in did not get the portal's name";
        }
        {
            // The look as the app reads it at its start.
            platform::SystemLook::Override look(platform::resolveSystemLook(platform::readSystemLookSources()));
            App app(true);
            app.delegate->windowAs<LegalPageWindow>().show(Page::license);
            platform::AppWindow* window = app.delegate->window(AppWindowKind::legal);
            ASSERT_NE(window, nullptr);
            ASSERT_TRUE(spinUntil([&] { return app.delegate->area(AppWindowKind::legal)->drawCount() > 0; }));
            EXPECT_TRUE(showsLook(app, c.dark)) << shownLook(app);
            window->close();
        }
        // GTK's theme back to the app's own choice, with nothing said.
        ::unsetenv("GTK_THEME");
        g_settings_reset(interface, "color-scheme");
        portal.reset();
        platform::SystemLook::Override light(platform::SystemLookValues{});
        platform::applyApplicationLook(std::nullopt);
    }
    g_object_unref(interface);
}

namespace {

// The desktop says nothing again, and GTK and the look are read afresh.
void clearDesktopLook(GSettings* interface) {
    ::unsetenv("GTK_THEME");
    g_settings_reset(interface, "color-scheme");
    g_settings_reset(interface, "gtk-theme");
    platform::SystemLook::take(platform::readSystemLookSources());
    platform::applyApplicationLook(std::nullopt);
}

}  // namespace

// The app's own appearance wins over the desktop's for the whole window:
// GTK_THEME's variant no longer holds the header bar against it.
TEST(PageWindowKeys, TheAppsOwnAppearanceWinsForHeaderBarAndPage) {
    SHELL_NEEDS_GTK();
    ASSERT_TRUE(Session::shared().hasBus());
    struct Case {
        const char* gtkTheme;
        std::optional<std::uint32_t> portal;  // the portal's colour scheme, or no portal
        const char* appearance;
        bool dark;
    };
    const Case cases[] = {
        {"Adwaita:dark", std::nullopt, "light", false},
        {"Adwaita", std::nullopt, "dark", true},
        {"Adwaita:dark", 2u, "system", true},
        // The desktop's dark preference, where GTK_THEME names no variant.
        {"Adwaita", 1u, "system", true},
    };
    GSettings* interface = g_settings_new("org.gnome.desktop.interface");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gtkTheme) + ", app " + c.appearance);
        ::setenv("GTK_THEME", c.gtkTheme, 1);
        std::optional<testsupport::PortalStandIn> portal;
        if (c.portal) {
            portal.emplace(Session::shared().busAddress(), *c.portal);
            ASSERT_TRUE(portal->ready()) << "the stand-in did not get the portal's name";
        }
        // The look as the app reads it at its start.
        platform::SystemLook::take(platform::readSystemLookSources());
        {
            App app(true, (std::string(R"({"appearance":")") + c.appearance + "\"}").c_str());
            app.delegate->windowAs<LegalPageWindow>().show(Page::license);
            ASSERT_NE(app.delegate->window(AppWindowKind::legal), nullptr);
            ASSERT_TRUE(spinUntil([&] { return app.delegate->area(AppWindowKind::legal)->drawCount() > 0; }));
            EXPECT_TRUE(showsLook(app, c.dark)) << shownLook(app);
            app.delegate->window(AppWindowKind::legal)->close();
        }
        portal.reset();
        clearDesktopLook(interface);
    }
    g_object_unref(interface);
}

// An open window follows the desktop's look as the user switches it: the
// portal's colour scheme (its SettingChanged), GNOME's colour-scheme and
// gtk-theme keys each turn header bar and page dark at the next redraw,
// and back to light.
TEST(PageWindowKeys, AnOpenWindowFollowsTheDesktopsLookAsItChanges) {
    SHELL_NEEDS_GTK();
    ASSERT_TRUE(Session::shared().hasBus());
    GSettings* interface = g_settings_new("org.gnome.desktop.interface");
    ::unsetenv("GTK_THEME");
    testsupport::PortalStandIn portal(Session::shared().busAddress(), 2u);
    ASSERT_TRUE(portal.ready()) << "the stand-in did not get the portal's name";
    platform::SystemLook::take(platform::readSystemLookSources());
    {
        App app(true);
        app.delegate->windowAs<LegalPageWindow>().show(Page::license);
        ASSERT_NE(app.delegate->window(AppWindowKind::legal), nullptr);
        ASSERT_TRUE(spinUntil([&] { return app.delegate->area(AppWindowKind::legal)->drawCount() > 0; }));
        ASSERT_TRUE(showsLook(app, false)) << shownLook(app);
        struct Step {
            const char* what;
            std::function<void()> change;
            bool dark;
        };
        const Step steps[] = {
            {"the portal switches to dark", [&] { portal.changeScheme(1u); }, true},
            {"the portal switches to light", [&] { portal.changeScheme(2u); }, false},
            // The portal states no preference: GNOME's keys have the word.
            {"the portal says nothing", [&] { portal.changeScheme(0u); }, false},
            {"GNOME's colour scheme prefers dark",
             [&] { g_settings_set_string(interface, "color-scheme", "prefer-dark"); }, true},
            {"GNOME's colour scheme is the default", [&] { g_settings_reset(interface, "color-scheme"); }, false},
            {"GNOME's theme is a dark one", [&] { g_settings_set_string(interface, "gtk-theme", "Adwaita-dark"); },
             true},
            {"GNOME's theme is a light one", [&] { g_settings_set_string(interface, "gtk-theme", "Adwaita"); }, false},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            step.change();
            EXPECT_TRUE(showsLook(app, step.dark)) << shownLook(app);
        }
        app.delegate->window(AppWindowKind::legal)->close();
    }
    clearDesktopLook(interface);
    g_object_unref(interface);
}
