// The app's page windows (welcome, settings, legal) as the delegate makes
// them, driven by real key events through GTK's dispatch on the private
// display: the window's menu shortcuts, the legal page's switcher, its
// title and its whole-page selection. Skipped when Xvfb is not installed.

#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <algorithm>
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

TEST(PageWindowKeys, F10OpensTheWindowsPrimaryMenu) {
    SHELL_NEEDS_GTK();
    App app(true);
    app.delegate->showLegal(Page::privacy);
    platform::AppWindow* window = app.delegate->legalWindow();
    ASSERT_NE(window, nullptr);
    platform::ViewArea* area = app.delegate->legalArea();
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

TEST(PageWindowKeys, TheLegalPageScrollsByTheKeysAsATextViewDoesAndReadsItsHeadings) {
    SHELL_NEEDS_GTK();
    App app(true);
    app.delegate->showLegal(Page::privacy);
    platform::AppWindow* window = app.delegate->legalWindow();
    ASSERT_NE(window, nullptr);
    platform::ViewArea* area = app.delegate->legalArea();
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
    for (const platform::AccessibleElement& e : area->lastLayout()->accessibleElements()) {
        if (e.info.role == platform::AccessibleRole::heading) headings.emplace_back(e.info.label, e.info.headingLevel);
        EXPECT_NE(e.info.label, "\u2022") << "a bullet is read";
    }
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
