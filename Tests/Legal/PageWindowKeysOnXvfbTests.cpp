// The app's page windows (welcome, settings, legal) as the delegate makes
// them, driven by real key events through GTK's dispatch on the private
// display: the window's menu shortcuts, the legal page's switcher, its
// title and its whole-page selection. Skipped when Xvfb is not installed.

#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <fstream>

#include "../Shell/GtkTesting.hpp"
#include "PlumiCore/Foundation/Scheduler.hpp"
#include "Tamboro/App/MainMenu.hpp"
#include "Tamboro/Shell/AppDelegate.hpp"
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

    explicit App(bool welcomed) {
        if (welcomed) std::ofstream(folder.path() / "plumi.json") << R"({"days":{},"name":"Plumi","welcomed":true})";
        AppModel::Services services;
        services.scheduler = std::make_shared<ManualScheduler>();
        delegate = std::make_unique<AppDelegate>(
            presence, AppDelegate::Setup{{"Tamboro"}, folder.path(), std::move(services), AppPresenters{}, [] {}});
        menu = std::make_unique<MainMenu>([this] { delegate->showSettings(); }, [this] { return delegate->onBreak(); },
                                          [] {});
        delegate->installMenu(menu->build());
        delegate->launch();
    }
};

void pressIn(platform::AppWindow* window, guint keyval, guint state = 0) {
    testsupport::pressKey(GTK_WIDGET(window->window()), keyval, state);
    spinUntil([] { return false; }, 0.05);  // the frame the key asked for
}

std::string copiedText() {
    gchar* text = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
    std::string out = text ? text : "";
    g_free(text);
    return out;
}

}  // namespace

TEST(PageWindowKeys, ControlWClosesEachPageWindow) {
    SHELL_NEEDS_GTK();
    struct Case {
        const char* name;
        bool welcomed;
        std::function<platform::AppWindow*(AppDelegate&)> open;
    };
    const Case cases[] = {
        {"welcome", false, [](AppDelegate& d) { return d.welcomeWindow(); }},
        {"settings", true,
         [](AppDelegate& d) {
             d.showSettings();
             return d.settingsWindow();
         }},
        {"legal", true,
         [](AppDelegate& d) {
             d.showLegal(Page::license);
             return d.legalWindow();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        App app(c.welcomed);
        platform::AppWindow* window = c.open(*app.delegate);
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
    app.delegate->showLegal(Page::license);
    platform::AppWindow* window = app.delegate->legalWindow();
    ASSERT_NE(window, nullptr);
    platform::ViewArea* area = app.delegate->legalArea();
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
