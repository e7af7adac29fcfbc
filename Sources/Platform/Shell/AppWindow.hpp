#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>

#include "Platform/Shell/AppPresence.hpp"
#include "Platform/Shell/MenuBarModel.hpp"

namespace plumi::platform {

// One of the app's own windows (settings, welcome, legal): a titled,
// closable, not resizable window with the app's role, a header bar whose
// menu button holds the app's menus (their shortcuts work in the window), and
// the content below. Closing it only hides it, so it can be shown again.
class AppWindow {
public:
    AppWindow(const std::string& title, AppPresence& presence, const MenuBarModel* menu);
    ~AppWindow();
    AppWindow(const AppWindow&) = delete;
    AppWindow& operator=(const AppWindow&) = delete;

    GtkWindow* window() const { return window_; }
    // Where the window's view goes; it sizes the window.
    GtkBox* content() const { return content_; }

    // Makes the app regular, centres the window the first time and brings
    // it to the front with the keyboard focus.
    void present();
    // Closes it as its close button does: tells `willClose`, returns the
    // app to an accessory when no other app window is left, then hides.
    void close();
    bool shown() const { return isShownOrIconified(window_); }
    // A new title, on the window and its header bar alike.
    void setTitle(const std::string& title);

    // Runs just before the window hides, whatever closed it.
    std::function<void()> willClose;

private:
    static gboolean deleteRequested(GtkWidget*, GdkEvent*, gpointer self);

    AppPresence& presence_;
    GtkWindow* window_;
    GtkBox* content_;
    GtkHeaderBar* header_ = nullptr;
    bool placed_ = false;
};

}  // namespace plumi::platform
