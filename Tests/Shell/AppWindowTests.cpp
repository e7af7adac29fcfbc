// The app's own windows and the accessory/regular flag they drive.

#include "GtkTesting.hpp"
#include "Platform/Shell/AppWindow.hpp"
#include "Platform/Shell/AttachedSheets.hpp"

using namespace plumi::platform;
using namespace shelltest;

// Runs real GTK windows and checks how showing and closing them moves an AppPresence between
// accessory and regular. Each window test builds its own presence and passes it to its AppWindow
// objects, so the presence is declared first and is destroyed after them. Closing hides a window
// but keeps its GtkWindow for the next present(). The last test turns to modal dialogs stacked on
// such a window and the order in which they are ended.
TEST(AppWindow, ShowingMakesTheAppRegularAndTheLastCloseMakesItAnAccessory) {
    SHELL_NEEDS_GTK();
    AppPresence presence;
    std::vector<ActivationPolicy> changes;
    presence.changed = [&](ActivationPolicy p) { changes.push_back(p); };
    AppWindow settings("Tamboro settings", presence, nullptr);
    AppWindow legal("Tamboro \u00B7 Privacy", presence, nullptr);
    EXPECT_EQ(presence.policy(), ActivationPolicy::accessory);
    EXPECT_STREQ(gtk_window_get_role(settings.window()), "tamboro.window");
    EXPECT_STREQ(gtk_window_get_title(legal.window()), "Tamboro \u00B7 Privacy");
    EXPECT_FALSE(gtk_window_get_resizable(settings.window()));

    settings.present();
    legal.present();
    EXPECT_EQ(presence.policy(), ActivationPolicy::regular);

    settings.close();
    EXPECT_FALSE(settings.shown());
    EXPECT_EQ(presence.policy(), ActivationPolicy::regular) << "the legal window is still open";
    legal.close();
    EXPECT_EQ(presence.policy(), ActivationPolicy::accessory);
    // Two presents and two closes give just two entries: the second present and the first close
    // leave the policy as it was, so neither is reported.
    EXPECT_EQ(changes, (std::vector<ActivationPolicy>{ActivationPolicy::regular, ActivationPolicy::accessory}));

    // Reused: showing it again is the same window, regular again.
    GtkWindow* before = settings.window();
    settings.present();
    EXPECT_EQ(settings.window(), before);
    EXPECT_TRUE(settings.shown());
    EXPECT_EQ(presence.policy(), ActivationPolicy::regular);
    settings.close();
}

TEST(AppWindow, WindowsWithoutTheRoleDoNotKeepTheAppRegular) {
    SHELL_NEEDS_GTK();
    AppPresence presence;
    // A break screen or a note: a window of the process, but not an app window.
    GtkWidget* note = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_widget_show(note);
    AppWindow welcome("Welcome to Tamboro", presence, nullptr);
    welcome.present();
    welcome.close();
    // The plain toplevel is still visible here, so the policy must come from the closed AppWindow
    // and not from a count of the process's visible windows.
    EXPECT_EQ(presence.policy(), ActivationPolicy::accessory);
    gtk_widget_destroy(note);
}

TEST(AppWindow, TheCloseButtonHidesTheWindowAndTellsOnce) {
    SHELL_NEEDS_GTK();
    AppPresence presence;
    AppWindow window("Tamboro settings", presence, nullptr);
    int closings = 0;
    window.willClose = [&] { ++closings; };
    window.present();
    gtk_window_close(window.window());  // what the title bar's close button does
    // GTK queues the delete event for the main loop, so the window may still be shown when
    // gtk_window_close returns.
    EXPECT_TRUE(spinUntil([&] { return !window.shown(); }));
    window.close();  // already closed: nothing more
    EXPECT_EQ(closings, 1);
    EXPECT_EQ(presence.policy(), ActivationPolicy::accessory);
}

TEST(AttachedSheets, NestedSheetsEndFromTheInsideOut) {
    SHELL_NEEDS_GTK();
    AppPresence presence;
    AppWindow window("Tamboro settings", presence, nullptr);
    window.present();
    auto sheetOn = [](GtkWindow* parent) {
        GtkWidget* dialog = gtk_dialog_new();
        gtk_window_set_transient_for(GTK_WINDOW(dialog), parent);
        gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
        gtk_widget_show(dialog);
        return dialog;
    };
    GtkWidget* outer = sheetOn(window.window());
    // The inner dialog is transient for the outer one, which makes a chain of two sheets above the
    // window.
    GtkWidget* inner = sheetOn(GTK_WINDOW(outer));
    std::vector<std::string> ended;
    // The unary plus turns the captureless lambda into a plain function pointer, which G_CALLBACK
    // can cast; the log travels as user data instead.
    g_signal_connect(outer, "response", G_CALLBACK(+[](GtkDialog*, gint, gpointer log) {
                         static_cast<std::vector<std::string>*>(log)->push_back("outer");
                     }),
                     &ended);
    g_signal_connect(inner, "response", G_CALLBACK(+[](GtkDialog*, gint, gpointer log) {
                         static_cast<std::vector<std::string>*>(log)->push_back("inner");
                     }),
                     &ended);
    endAttachedSheets();
    EXPECT_EQ(ended, (std::vector<std::string>{"inner", "outer"}));
    // The sheets end up hidden but not destroyed, so the test still owns both dialogs and destroys
    // them below.
    EXPECT_FALSE(gtk_widget_get_visible(outer));
    EXPECT_FALSE(gtk_widget_get_visible(inner));
    EXPECT_TRUE(window.shown()) << "only sheets end";
    gtk_widget_destroy(inner);
    gtk_widget_destroy(outer);
}
