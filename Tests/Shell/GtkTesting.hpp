#pragma once

#include <gtk/gtk.h>

#include "Support/Needs.hpp"
#include "Platform/Shell/MainLoop.hpp"
#include "ShellTesting.hpp"

// GTK on the private X server; skips the test when there is none.
#define SHELL_NEEDS_GTK()                                                                     \
    do {                                                                                      \
        SHELL_NEEDS_DISPLAY();                                                                \
        TESTS_NEED(::plumi::platform::connectDisplay(), "GTK on Xvfb (Debian package xvfb)"); \
    } while (0)

namespace shelltest {

// Presses a shortcut on a window the way its key event would.
inline bool pressShortcut(GtkWindow* window, guint key, GdkModifierType modifiers) {
    return gtk_accel_groups_activate(G_OBJECT(window), key, modifiers) != FALSE;
}

inline constexpr auto ctrl = GDK_CONTROL_MASK;
inline constexpr auto ctrlShift = static_cast<GdkModifierType>(GDK_CONTROL_MASK | GDK_SHIFT_MASK);

}  // namespace shelltest
