#pragma once

// A window of ours that another client takes into one of its own windows,
// as a system tray takes in an old-style tray icon (XEmbed). A tray that
// stops without keeping the window (in its save-set) takes it along: the X
// server destroys it under GTK, whose clean-up and drawing then meet X
// errors that would end the app. Those errors are the window's, not the
// app's: these trap them. Nothing happens off X11.

#include <gdk/gdk.h>

#include <functional>

namespace plumi::platform {

// Ignores the X errors of the requests made while it lives.
class X11ErrorTrap {
public:
    X11ErrorTrap();
    ~X11ErrorTrap();
    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

private:
    GdkDisplay* display_;
};

// Watches the X window `window`, the top window of a GTK widget of this
// process that another client holds. Each of its frames is drawn with its
// errors trapped; when the window is destroyed from outside, the errors are
// trapped from that moment (before GDK cleans up what the server already
// freed), GTK is kept from destroying the widget on its own, and `lost` runs
// once from the main loop, where its owner drops the widget and may drop
// this watch; the trap ends after it.
class EmbeddedWindowWatch {
public:
    EmbeddedWindowWatch(unsigned long window, std::function<void()> lost);
    ~EmbeddedWindowWatch();
    EmbeddedWindowWatch(const EmbeddedWindowWatch&) = delete;
    EmbeddedWindowWatch& operator=(const EmbeddedWindowWatch&) = delete;

private:
    static GdkFilterReturn destroyed(GdkXEvent* native, GdkEvent* event, gpointer self);
    static gboolean replace(gpointer self);
    void endPaintTrap();

    unsigned long window_;
    std::function<void()> lost_;
    bool watching_ = false;
    GdkFrameClock* frameClock_ = nullptr;
    bool paintTrapped_ = false;
    bool gone_ = false;
    guint lostCall_ = 0;
};

}  // namespace plumi::platform
